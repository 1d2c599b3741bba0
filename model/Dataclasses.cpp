#include "Dataclasses.h"

#include "StreamStrings.h"
#include "Utils.h"

namespace {

template <class V> int compareAscending(V a, V b) {
    if (a < b)
        return kCompareBefore;
    if (b < a)
        return kCompareAfter;
    return kCompareEqual;
}

// The first compare that is not equal decides.
int thenBy(int first, int second) {
    return first != kCompareEqual ? first : second;
}

// Fewest bytes a string field takes: its length alone, for a length of 0.
constexpr int64_t kMinStringSize = 4;
// Fewest bytes of a list block: signature, a one-byte type name, version,
// count, reserved and the sorted byte.
constexpr int64_t kMinListBlockSize = 20 + 4 + 1 + 4 + 4 + 4 + 1;

// The rider's double and int32 that the record format keeps in each rider
// slot: rider 1 holds the start time and the total, rider 2 the wished
// start and the value at the deciding post.
struct RiderSlot {
    double& time;
    int32_t& number;
};

// Patrols that both lack a total have no rank to tell them apart: the
// ranking lists them by start number.
bool lacksTotalAsWell(const StarterData& a, const StarterData& b) {
    return a.Punkte == b.Punkte && !IsScore(a.Punkte);
}

} // namespace

// --- StarterData -------------------------------------------------------------

StarterData::StarterData(const StarterData& other)
    : Id(other.Id), StartNummer(other.StartNummer), GruppenName(other.GruppenName),
      Reiter{other.Reiter[0], other.Reiter[1]}, Strasse{other.Strasse[0], other.Strasse[1]},
      Ort{other.Ort[0], other.Ort[1]}, Pferd{other.Pferd[0], other.Pferd[1]},
      Rasse{other.Rasse[0], other.Rasse[1]}, EMail{other.EMail[0], other.EMail[1]},
      Telefon{other.Telefon[0], other.Telefon[1]}, Alter{other.Alter[0], other.Alter[1]},
      IstStart(other.IstStart), WunschStart(other.WunschStart), Anhaenger(other.Anhaenger),
      Startgeld(other.Startgeld), Abgemeldet(other.Abgemeldet), Warteliste(other.Warteliste),
      Punkte(other.Punkte), Rang(other.Rang), Kategorie(other.Kategorie) {
    Wertung[0] = other.Wertung[0];
}

bool StarterData::Save(Stream& s) const {
    bool ok = WriteInt32(s, Id);
    ok &= WriteInt32(s, StartNummer);
    ok &= WriteStreamString(s, GruppenName);
    const double times[2] = {IstStart, WunschStart};
    const int32_t numbers[2] = {Punkte, Wertung[0]};
    for (int r = 0; r < 2; ++r) {
        ok &= WriteStreamString(s, Reiter[r]);
        ok &= WriteStreamString(s, Strasse[r]);
        ok &= WriteStreamString(s, Ort[r]);
        ok &= WriteStreamString(s, Pferd[r]);
        ok &= WriteStreamString(s, Rasse[r]);
        ok &= WriteStreamString(s, EMail[r]);
        ok &= WriteStreamString(s, Telefon[r]);
        ok &= WriteInt32(s, Alter[r]);
        ok &= WriteDouble(s, times[r]);
        ok &= WriteInt32(s, numbers[r]);
    }
    ok &= WriteByte(s, Anhaenger);
    ok &= WriteByte(s, Startgeld);
    ok &= WriteByte(s, Abgemeldet);
    ok &= WriteByte(s, Warteliste);
    ok &= WriteInt32(s, Kategorie);
    return ok;
}

bool StarterData::Load(Stream& s, int32_t version) {
    bool ok = ReadInt32(s, Id);
    ok &= ReadInt32(s, StartNummer);
    ok &= ReadString(s, GruppenName);
    const RiderSlot slots[2] = {{IstStart, Punkte}, {WunschStart, Wertung[0]}};
    for (int r = 0; r < 2; ++r) {
        ok &= ReadString(s, Reiter[r]);
        ok &= ReadString(s, Strasse[r]);
        ok &= ReadString(s, Ort[r]);
        ok &= ReadString(s, Pferd[r]);
        ok &= ReadString(s, Rasse[r]);
        if (version >= 101) {
            ok &= ReadString(s, EMail[r]);
            ok &= ReadString(s, Telefon[r]);
        }
        ok &= ReadInt32(s, Alter[r]);
        ok &= ReadDouble(s, slots[r].time);
        ok &= ReadInt32(s, slots[r].number);
    }
    ok &= ReadByte(s, Anhaenger);
    if (version >= 101) {
        ok &= ReadByte(s, Startgeld);
        ok &= ReadByte(s, Abgemeldet);
        ok &= ReadByte(s, Warteliste);
    }
    if (version >= 102)
        ok &= ReadInt32(s, Kategorie);
    return ok;
}

int64_t StarterData::MinStreamSize(int32_t version) {
    const int64_t stringsPerRider = version >= 101 ? 7 : 5;
    const int64_t rider = stringsPerRider * kMinStringSize + 4 + 8 + 4;
    return 4 + 4 + kMinStringSize + 2 * rider + 1 + (version >= 101 ? 3 : 0) +
           (version >= 102 ? 4 : 0);
}

int StarterData::Compare(const StarterData& other, int32_t key) const {
    const int byStartNumber =
        thenBy(compareAscending(StartNummer, other.StartNummer), compareAscending(Id, other.Id));
    switch (key) {
    case kByStartNumber:
        return byStartNumber;
    case kByStartTime: {
        // A patrol without a start time goes after every one that has one.
        const bool unset = IstStart == 0.0;
        const bool otherUnset = other.IstStart == 0.0;
        if (unset != otherUnset)
            return unset ? kCompareAfter : kCompareBefore;
        return thenBy(compareAscending(IstStart, other.IstStart), byStartNumber);
    }
    case kByRankPoints:
        if (lacksTotalAsWell(*this, other))
            return byStartNumber;
        return thenBy(compareAscending(Punkte, other.Punkte),
                      compareAscending(Wertung[0], other.Wertung[0]));
    case kByWishedStart:
        return thenBy(compareAscending(Warteliste != 0, other.Warteliste != 0),
                      thenBy(compareAscending(WunschStart, other.WunschStart),
                             compareAscending(Id, other.Id)));
    case kById:
        return compareAscending(Id, other.Id);
    case kByPercentage:
        if (lacksTotalAsWell(*this, other))
            return byStartNumber;
        return thenBy(compareAscending(other.Punkte, Punkte),
                      compareAscending(other.Wertung[0], Wertung[0]));
    default:
        return kCompareEqual;
    }
}

bool StarterData::MatchesFilter(const int32_t* filter) const {
    return !filter || *filter < 1 || *filter == Kategorie;
}

// --- ValueData ---------------------------------------------------------------

void ValueData::Pack(unsigned char* out) const {
    PutLittleEndian(out, StarterId);
    PutLittleEndian(out + 4, Punkte);
    PutLittleEndian(out + 12, Zeit);
    out[20] = Erfasst;
}

void ValueData::Unpack(const unsigned char* in, int64_t size) {
    if (size >= 4)
        StarterId = GetLittleEndian<int32_t>(in);
    if (size >= 12)
        Punkte = GetLittleEndian<double>(in + 4);
    if (size >= 20)
        Zeit = GetLittleEndian<double>(in + 12);
    if (size >= 21)
        Erfasst = in[20];
}

bool ValueData::Save(Stream& s) const {
    unsigned char record[kStreamSize];
    Pack(record);
    return s.Write(record, kStreamSize) == kStreamSize;
}

bool ValueData::Load(Stream& s, int32_t) {
    unsigned char record[kStreamSize];
    const int64_t got = s.Read(record, kStreamSize);
    Unpack(record, got);
    return got == kStreamSize;
}

int64_t ValueData::MinStreamSize(int32_t) {
    return kStreamSize;
}

int ValueData::Compare(const ValueData& other, int32_t key) const {
    if (key == kByStarterId)
        return compareAscending(StarterId, other.StarterId);
    if (key != kByResult)
        return kCompareEqual;
    if ((Erfasst != 0) != (other.Erfasst != 0))
        return Erfasst ? kCompareBefore : kCompareAfter;
    // Without a post there are no targets to measure against.
    if (!Erfasst || !Posten)
        return kCompareEqual;
    const int byPoints = compareAscending(PointsDistance(Posten->ZielPunkte, Punkte),
                                          PointsDistance(Posten->ZielPunkte, other.Punkte));
    const int byTime = compareAscending(TimeDistance(Posten->ZielZeit, Zeit),
                                        TimeDistance(Posten->ZielZeit, other.Zeit));
    switch (Posten->Bewertung) {
    case kJudgePoints:
        return byPoints;
    case kJudgeTime:
        return byTime;
    case kJudgePointsThenTime:
        return thenBy(byPoints, byTime);
    case kJudgeTimeThenPoints:
        return thenBy(byTime, byPoints);
    default:
        return kCompareEqual;
    }
}

bool ValueData::MatchesFilter(const int32_t* filter) const {
    return !filter || !Starter || Starter->MatchesFilter(filter);
}

// --- PostenData --------------------------------------------------------------

bool PostenData::Save(Stream& s) const {
    bool ok = WriteStreamString(s, Titel);
    ok &= WriteDouble(s, MittelPunkte);
    ok &= WriteDouble(s, MittelZeit);
    ok &= WriteDouble(s, ZielPunkte);
    ok &= WriteDouble(s, ZielZeit);
    ok &= WriteByte(s, Bewertung);
    ok &= WriteInt32(s, Position);
    ok &= WriteByte(s, Entscheidung);
    ok &= WriteDouble(s, Wertungsfaktor);
    ok &= WriteDouble(s, NullPunkte);
    ok &= WriteDouble(s, NullZeit);
    ok &= WriteDouble(s, Gewichtung);
    ok &= Werte.Save(s);
    return ok;
}

bool PostenData::Load(Stream& s, int32_t version) {
    bool ok = ReadString(s, Titel);
    ok &= ReadDouble(s, MittelPunkte);
    ok &= ReadDouble(s, MittelZeit);
    ok &= ReadDouble(s, ZielPunkte);
    ok &= ReadDouble(s, ZielZeit);
    ok &= ReadByte(s, Bewertung);
    ok &= ReadInt32(s, Position);
    ok &= ReadByte(s, Entscheidung);
    if (version > 100) {
        ok &= ReadDouble(s, Wertungsfaktor);
        ok &= ReadDouble(s, NullPunkte);
        ok &= ReadDouble(s, NullZeit);
        ok &= ReadDouble(s, Gewichtung);
    }
    ok &= Werte.Load(s);
    return ok;
}

int64_t PostenData::MinStreamSize(int32_t version) {
    return kMinStringSize + 4 * 8 + 1 + 4 + 1 + (version > 100 ? 4 * 8 : 0) + kMinListBlockSize;
}

int PostenData::Compare(const PostenData& other, int32_t key) const {
    return key == kByPosition ? compareAscending(Position, other.Position) : kCompareEqual;
}
