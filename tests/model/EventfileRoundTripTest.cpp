// For generated events, reading what was written gives back the same event
// and writing that again the same bytes.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Eventfile.h"

namespace {

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    int32_t number(int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(random_);
    }
    bool flag() { return number(0, 1) == 1; }

    // Any bytes but NUL, mostly short, now and then long.
    AnsiString text() {
        const int32_t length = number(0, 9) == 0 ? number(0, 2000) : number(0, 30);
        AnsiString s;
        for (int32_t i = 0; i < length; ++i)
            s += static_cast<char>(number(1, 255));
        return s;
    }

    // Ordinary values and the odd ones a file may hold: infinities, NaN,
    // the smallest and largest.
    double value() {
        switch (number(0, 7)) {
        case 0: {
            const uint64_t bits =
                (uint64_t(number(0, INT32_MAX)) << 33) ^ uint64_t(number(0, INT32_MAX));
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case 1:
            return -0.0;
        default:
            return std::uniform_real_distribution<double>(-1e4, 1e4)(random_);
        }
    }

    void fill(EventData& e) {
        e.Titel = text();
        e.Methode = number(0, 1);
        const int32_t patrols = number(0, 12);
        for (int32_t i = 0; i < patrols; ++i)
            fill(*e.Starter.Add());
        const int32_t posts = number(0, 6);
        for (int32_t i = 0; i < posts; ++i)
            fill(*e.Posten.Add());
        e.Kategorien = text();
        e.Zusatzinfo = text();
        e.SponsorBild = text();
        e.SponsorStart = flag();
        e.SponsorRang = flag();
    }

private:
    uint8_t byte() { return static_cast<uint8_t>(number(0, 255)); }

    void fill(StarterData& s) {
        s.Id = number(INT32_MIN, INT32_MAX);
        s.StartNummer = number(-5, 500);
        s.GruppenName = text();
        for (int r = 0; r < 2; ++r) {
            s.Reiter[r] = text();
            s.Strasse[r] = text();
            s.Ort[r] = text();
            s.Pferd[r] = text();
            s.Rasse[r] = text();
            s.EMail[r] = text();
            s.Telefon[r] = text();
            s.Alter[r] = number(-1, 40);
        }
        s.IstStart = value();
        s.WunschStart = value();
        s.Anhaenger = byte();
        s.Startgeld = byte();
        s.Abgemeldet = byte();
        s.Warteliste = byte();
        s.Punkte = number(INT32_MIN, INT32_MAX);
        s.Wertung[0] = number(-10000, 10000);
        s.Kategorie = number(-1, 11);
    }

    void fill(PostenData& p) {
        p.Titel = text();
        p.MittelPunkte = value();
        p.MittelZeit = value();
        p.ZielPunkte = value();
        p.ZielZeit = value();
        p.Bewertung = byte();
        p.Position = number(INT32_MIN, INT32_MAX);
        p.Entscheidung = byte();
        p.Wertungsfaktor = value();
        p.NullPunkte = value();
        p.NullZeit = value();
        p.Gewichtung = value();
        const int32_t results = number(0, 15);
        for (int32_t i = 0; i < results; ++i) {
            ValueData* v = p.Werte.Add();
            v->StarterId = number(-3, 20);
            v->Punkte = value();
            v->Zeit = value();
            v->Erfasst = byte();
        }
    }

    std::mt19937 random_;
};

// Doubles are compared by their bits: NaN is a value a file can hold.
void expectSame(double a, double b, const char* field) {
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << field << ": " << a << " " << b;
}

void expectSameRecord(const StarterData& a, const StarterData& b) {
    EXPECT_EQ(a.Id, b.Id);
    EXPECT_EQ(a.StartNummer, b.StartNummer);
    EXPECT_EQ(a.GruppenName, b.GruppenName);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(a.Reiter[r], b.Reiter[r]);
        EXPECT_EQ(a.Strasse[r], b.Strasse[r]);
        EXPECT_EQ(a.Ort[r], b.Ort[r]);
        EXPECT_EQ(a.Pferd[r], b.Pferd[r]);
        EXPECT_EQ(a.Rasse[r], b.Rasse[r]);
        EXPECT_EQ(a.EMail[r], b.EMail[r]);
        EXPECT_EQ(a.Telefon[r], b.Telefon[r]);
        EXPECT_EQ(a.Alter[r], b.Alter[r]);
    }
    expectSame(a.IstStart, b.IstStart, "IstStart");
    expectSame(a.WunschStart, b.WunschStart, "WunschStart");
    EXPECT_EQ(a.Anhaenger, b.Anhaenger);
    EXPECT_EQ(a.Startgeld, b.Startgeld);
    EXPECT_EQ(a.Abgemeldet, b.Abgemeldet);
    EXPECT_EQ(a.Warteliste, b.Warteliste);
    EXPECT_EQ(a.Punkte, b.Punkte);
    EXPECT_EQ(a.Wertung[0], b.Wertung[0]);
    EXPECT_EQ(a.Kategorie, b.Kategorie);
}

void expectSameRecord(const PostenData& a, const PostenData& b) {
    EXPECT_EQ(a.Titel, b.Titel);
    expectSame(a.MittelPunkte, b.MittelPunkte, "MittelPunkte");
    expectSame(a.MittelZeit, b.MittelZeit, "MittelZeit");
    expectSame(a.ZielPunkte, b.ZielPunkte, "ZielPunkte");
    expectSame(a.ZielZeit, b.ZielZeit, "ZielZeit");
    EXPECT_EQ(a.Bewertung, b.Bewertung);
    EXPECT_EQ(a.Position, b.Position);
    EXPECT_EQ(a.Entscheidung, b.Entscheidung);
    expectSame(a.Wertungsfaktor, b.Wertungsfaktor, "Wertungsfaktor");
    expectSame(a.NullPunkte, b.NullPunkte, "NullPunkte");
    expectSame(a.NullZeit, b.NullZeit, "NullZeit");
    expectSame(a.Gewichtung, b.Gewichtung, "Gewichtung");
    ASSERT_EQ(a.Werte.Count(), b.Werte.Count());
    for (int32_t i = 1; i <= a.Werte.Count(); ++i) {
        const ValueData& x = *a.Werte.At(i);
        const ValueData& y = *b.Werte.At(i);
        EXPECT_EQ(x.StarterId, y.StarterId);
        expectSame(x.Punkte, y.Punkte, "Punkte");
        expectSame(x.Zeit, y.Zeit, "Zeit");
        EXPECT_EQ(x.Erfasst, y.Erfasst);
    }
}

template <class List> void expectSameList(const List& a, const List& b) {
    ASSERT_EQ(a.Count(), b.Count());
    for (int32_t i = 1; i <= a.Count(); ++i) {
        SCOPED_TRACE(i);
        expectSameRecord(*a.At(i), *b.At(i));
    }
}

} // namespace

TEST(EventFileRoundTrip, GeneratedEventsReadBackTheSame) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        EventData original;
        Generator(seed).fill(original);

        MemoryStream first;
        ASSERT_TRUE(WriteEvent(first, original).Ok);
        first.SetPosition(0);
        EventData read;
        const EventFileResult r = ReadEvent(first, read);
        ASSERT_TRUE(r.Ok) << r.Message;
        EXPECT_EQ(first.Remaining(), 0);

        EXPECT_EQ(read.Titel, original.Titel);
        EXPECT_EQ(read.Methode, original.Methode);
        expectSameList(read.Posten, original.Posten);
        expectSameList(read.Starter, original.Starter);
        EXPECT_EQ(read.Kategorien, original.Kategorien);
        EXPECT_EQ(read.Zusatzinfo, original.Zusatzinfo);
        EXPECT_EQ(read.SponsorBild, original.SponsorBild);
        EXPECT_EQ(read.SponsorStart, original.SponsorStart);
        EXPECT_EQ(read.SponsorRang, original.SponsorRang);

        MemoryStream second;
        ASSERT_TRUE(WriteEvent(second, read).Ok);
        EXPECT_EQ(second.Data(), first.Data());
    }
}
