#pragma once
// The records of an event: its posts, its patrols of two riders and every
// patrol's result at every post, with the lists that hold them. Each record
// writes itself to a stream and reads itself back in the layout of the
// list version it is read with, compares itself with another record by a
// numbered key and says whether it passes the category filter.

#include <array>
#include <cstdint>
#include <limits>

#include "Ansi.h"
#include "QuickSort.h"
#include "Streams.h"

class PostenData;
class StarterData;
class ValueData;

using PostenListe = QuickSort<PostenData>;
using StarterListe = QuickSort<StarterData>;
using ValueListe = QuickSort<ValueData>;

// An event has at most this many posts: a patrol keeps one score per post.
inline constexpr int32_t kMaxPosten = 100;

// The score and the total of a patrol that lacks a result, by method
// ("Rangpunkte", "Prozentual"): the two ends of the int32 range. The
// evaluation keeps every real score and total inside them, so a total,
// however large, is never taken for a missing one, and a patrol without a
// total sorts after every patrol with one under either method.
inline constexpr int32_t kNoScoreRankPoints = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kNoScorePercentage = std::numeric_limits<int32_t>::min();
// False for either stand-in: the lists show "---" there.
inline constexpr bool IsScore(int32_t value) {
    return value != kNoScoreRankPoints && value != kNoScorePercentage;
}

// One patrol of two riders. Arrays of two hold rider 1 at [0] and rider 2
// at [1].
class StarterData {
public:
    static constexpr const char* kTypeName = "StarterData";
    static constexpr int32_t kListVersion = 102;
    static constexpr int32_t kMaxCount = kUnlimitedCount;

    // Compare keys.
    static constexpr int32_t kByStartNumber = 0; // StartNummer, then Id
    static constexpr int32_t kByStartTime = 1;   // IstStart, unset (0) last; then as key 0
    // Keys 2 and 5 put the patrols without a total (kNoScore...) last, by
    // start number.
    static constexpr int32_t kByRankPoints = 2;  // Punkte, then Wertung[0]; fewest first
    static constexpr int32_t kByWishedStart = 3; // waiting list last; WunschStart; Id
    static constexpr int32_t kById = 4;
    static constexpr int32_t kByPercentage = 5; // Punkte, then Wertung[0]; most first

    StarterData() = default;
    // The copy kept in a post's winners list: everything except the
    // per-post scores Wertung[1..].
    StarterData(const StarterData& other);
    StarterData& operator=(const StarterData&) = delete;

    int32_t Id = 0;
    int32_t StartNummer = 0;
    AnsiString GruppenName;
    AnsiString Reiter[2];
    AnsiString Strasse[2];
    AnsiString Ort[2];
    AnsiString Pferd[2];
    AnsiString Rasse[2];
    AnsiString EMail[2];
    AnsiString Telefon[2];
    int32_t Alter[2] = {0, 0};
    double IstStart = 0.0; // day fraction; 0 = not set
    double WunschStart = 0.0;
    uint8_t Anhaenger = 0;
    uint8_t Startgeld = 1;
    uint8_t Abgemeldet = 0;
    uint8_t Warteliste = 0;
    // Written by the evaluation: the total, [0] the value at the deciding
    // post, [k] the score at post k; a total or score the patrol lacks a
    // result for is one of the kNoScore... stand-ins.
    int32_t Punkte = 0;
    std::array<int32_t, kMaxPosten + 1> Wertung{};
    int32_t Rang = 10000;
    int32_t Kategorie = 0; // 0 = none

    bool Save(Stream& s) const;
    bool Load(Stream& s, int32_t version);
    int Compare(const StarterData& other, int32_t key) const;
    // True without a filter or when it is below 1, else for that category.
    bool MatchesFilter(const int32_t* filter) const;
    static int64_t MinStreamSize(int32_t version);
};

// One patrol's result at one post.
class ValueData {
public:
    static constexpr const char* kTypeName = "ValueData";
    static constexpr int32_t kListVersion = 100;
    static constexpr int32_t kMaxCount = kUnlimitedCount;

    // Compare keys.
    static constexpr int32_t kByStarterId = 0;
    // Entered results first, then by closeness to the targets of the post
    // in the Posten link; results without an entry are all equal.
    static constexpr int32_t kByResult = 1;

    // Erfasst sits in the gap after StarterId: an event holds hundreds of
    // thousands of results, and a smaller record is quicker to make, save
    // and read. StarterId is given when the result is made for its patrol
    // (or read) and not changed after: what finds a result by it (the
    // ranking's index) holds while the list keeps its stamp.
    int32_t StarterId = 0;
    uint8_t Erfasst = 0;
    // Not entered only because the post's judging was changed to one that
    // asks for a value the result lacked; EnteredUnder is the judging it
    // was entered under. A judging for which it holds every value again,
    // typed then or kept (the change undone), enters it again. Held while
    // the event is open, never written to the file.
    uint8_t LeftByJudging = 0;
    uint8_t EnteredUnder = 0;
    double Punkte = 0.0;
    double Zeit = 1.0;
    // Links that own nothing: the post whose list holds the result (set by
    // every evaluation) and the patrol (set when the lists are matched up).
    PostenData* Posten = nullptr;
    StarterData* Starter = nullptr;

    bool Save(Stream& s) const;
    bool Load(Stream& s, int32_t version);
    int Compare(const ValueData& other, int32_t key) const;
    // Through the linked patrol; a result without one passes.
    bool MatchesFilter(const int32_t* filter) const;
    static int64_t MinStreamSize(int32_t version);

    // The record has one size in every list version, so a list moves its
    // results in runs of many records: an event holds hundreds of
    // thousands of them.
    static constexpr int64_t kStreamSize = 4 + 8 + 8 + 1;
    void Pack(unsigned char* out) const;
    // Takes the fields that lie whole within the first size bytes, so that
    // a record cut short keeps what was read of it.
    void Unpack(const unsigned char* in, int64_t size);
};

// How a post judges its results (PostenData::Bewertung).
inline constexpr uint8_t kJudgePoints = 0;
inline constexpr uint8_t kJudgeTime = 1;
inline constexpr uint8_t kJudgePointsThenTime = 2; // weight on the points
inline constexpr uint8_t kJudgeTimeThenPoints = 3; // weight on the time

// One post of the course.
class PostenData {
public:
    static constexpr const char* kTypeName = "PostenData";
    static constexpr int32_t kListVersion = 101;
    static constexpr int32_t kMaxCount = kMaxPosten;

    static constexpr int32_t kByPosition = 0; // every other key: all equal

    PostenData() = default;
    PostenData(const PostenData&) = delete;
    PostenData& operator=(const PostenData&) = delete;

    AnsiString Titel;
    // Statistics of the last evaluation; only the means are saved. They
    // hold only while EnteredResults, the number of entered results they
    // were taken from, is above 0 (it is not saved).
    int32_t EnteredResults = 0;
    double MittelPunkte = 0.0;
    double MinPunkte = 0.0;
    double MaxPunkte = 0.0;
    double MittelZeit = 1.0;
    double MinZeit = 1.0;
    double MaxZeit = 1.0;
    double ZielPunkte = 1000.0;
    double ZielZeit = 0.0;
    uint8_t Bewertung = kJudgePoints; // the code that adds a post sets it
    int32_t Position = 0;             // likewise
    uint8_t Entscheidung = 0;         // 1 = deciding post
    double Wertungsfaktor = 1.0;
    double NullPunkte = 0.0;     // points that score 0 percent
    double NullZeit = 1.0 / 480; // time that scores 0 percent (3 minutes)
    double Gewichtung = 0.9;     // weight of the leading part of modes 2 and 3
    ValueListe Werte;            // the result of every patrol
    StarterListe Sieger;         // copies of the winners of the last evaluation

    bool Save(Stream& s) const;
    bool Load(Stream& s, int32_t version);
    int Compare(const PostenData& other, int32_t key) const;
    bool MatchesFilter(const int32_t*) const { return true; }
    static int64_t MinStreamSize(int32_t version);
};
