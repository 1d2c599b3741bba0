#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "Dataclasses.h"
#include "Evaluation.h"
#include "Utils.h"

namespace {

constexpr double kSecond = 1.0 / 86400;

// One patrol's result at a post; not entered unless made by P, T or PT.
struct Entry {
    bool entered = false;
    double punkte = 0.0;
    double sekunden = 0.0;
};
const Entry none;
Entry P(double punkte) {
    return {true, punkte, 0.0};
}
Entry T(double sekunden) {
    return {true, 0.0, sekunden};
}
Entry PT(double punkte, double sekunden) {
    return {true, punkte, sekunden};
}

struct PostSetup {
    std::vector<Entry> results; // one per patrol, in Id order
    uint8_t bewertung = kJudgePoints;
    double faktor = 1.0;
    bool entscheidung = false;
    double gewichtung = 0.9;
    double zielPunkte = 10.0;
    double nullPunkte = 0.0;
    double zielSekunden = 0.0;
    double nullSekunden = 180.0;
};

// An event as the main window holds it: patrols with Ids 1, 2, ..., posts
// whose result lists hold one linked result per patrol, and one category
// filter that all lists point to. Patrols start with marker values so that
// a test sees what the evaluation left alone.
class Event {
public:
    static constexpr int32_t kMarkPunkte = 77, kMarkDecisive = 44, kMarkScore = 33, kMarkRang = 55;

    Event(const std::vector<int32_t>& kategorien, const std::vector<PostSetup>& posts,
          int32_t filter = 0)
        : filter(filter) {
        starter.SetFilter(&this->filter);
        for (size_t i = 0; i < kategorien.size(); ++i) {
            StarterData* p = starter.Add();
            p->Id = p->StartNummer = static_cast<int32_t>(i) + 1;
            p->Kategorie = kategorien[i];
            p->Punkte = kMarkPunkte;
            p->Wertung.fill(kMarkScore);
            p->Wertung[0] = kMarkDecisive;
            p->Rang = kMarkRang;
        }
        for (const PostSetup& setup : posts) {
            PostenData* post = posten.Add();
            post->Position = posten.Count();
            post->Bewertung = setup.bewertung;
            post->Wertungsfaktor = setup.faktor;
            post->Entscheidung = setup.entscheidung;
            post->Gewichtung = setup.gewichtung;
            post->ZielPunkte = setup.zielPunkte;
            post->NullPunkte = setup.nullPunkte;
            post->ZielZeit = setup.zielSekunden * kSecond;
            post->NullZeit = setup.nullSekunden * kSecond;
            post->Werte.SetFilter(&this->filter);
            for (size_t i = 0; i < setup.results.size(); ++i) {
                ValueData* v = post->Werte.Add();
                v->StarterId = static_cast<int32_t>(i) + 1;
                v->Starter = starter.At(v->StarterId);
                if (setup.results[i].entered) {
                    v->Erfasst = 1;
                    v->Punkte = setup.results[i].punkte;
                    v->Zeit = setup.results[i].sekunden * kSecond;
                }
            }
        }
    }
    Event(const Event&) = delete;

    AnsiString evaluate(int methode) { return Evaluate(methode, posten, starter); }

    StarterData& patrol(int32_t id) {
        for (int32_t i = 1; i <= starter.Count(); ++i)
            if (starter.At(i)->Id == id)
                return *starter.At(i);
        throw std::out_of_range("no patrol " + std::to_string(id));
    }
    std::vector<int32_t> order() const {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= starter.Count(); ++i)
            ids.push_back(starter.At(i)->Id);
        return ids;
    }
    static std::vector<int32_t> ids(const StarterListe& list) {
        std::vector<int32_t> out;
        for (int32_t i = 1; i <= list.Count(); ++i)
            out.push_back(list.At(i)->Id);
        std::sort(out.begin(), out.end());
        return out;
    }

    int32_t filter;
    PostenListe posten;
    StarterListe starter;
};

struct Expected {
    int32_t id;
    std::vector<int32_t> scores; // Wertung[1..] for each post
    int32_t punkte;
    int32_t decisive; // Wertung[0]
    int32_t rang;
};

} // namespace

// Each fixture: the event, the method, and for every patrol its scores,
// total, deciding-post value and rank, the order of the patrol list after
// the evaluation and whether the tie warning came.
TEST(Evaluation, FixturesForBothMethods) {
    const int R = kMethodRankPoints, Pz = kMethodPercentage;
    const int32_t mS = Event::kMarkScore, mP = Event::kMarkPunkte, mD = Event::kMarkDecisive,
                  mR = Event::kMarkRang;
    const int32_t noR = kNoScoreRankPoints, noP = kNoScorePercentage;
    PostSetup threeEqual{{P(8), P(5), P(8), P(8)}};
    PostSetup decidingFirst{{P(5), P(10)}};
    decidingFirst.entscheidung = true;
    PostSetup decidingSecond{{P(10), P(5)}};
    PostSetup timesOne{{none, P(10), P(9)}}, timesTwo{{P(10), P(9), P(8)}},
        timesThree{{P(9), none, P(10)}};
    PostSetup factor{{P(10), P(9), P(8)}};
    factor.faktor = 1.5;
    PostSetup mixed{{P(8), P(10), P(9), P(9)}};
    PostSetup large{{P(10), P(10), P(8), none}};
    large.faktor = 6000;
    PostSetup pointsThenTime{{PT(10, 120), PT(10, 60), PT(5, 60)}};
    pointsThenTime.bewertung = kJudgePointsThenTime;
    pointsThenTime.gewichtung = 0.5;

    const struct {
        const char* name;
        int methode;
        std::vector<int32_t> kategorien;
        int32_t filter;
        std::vector<PostSetup> posts;
        std::vector<Expected> expected;
        std::vector<int32_t> order;
        bool warning;
    } fixtures[] = {
        {"rank points: three equal, one behind",
         R,
         {1, 1, 1, 1},
         0,
         {threeEqual},
         {{1, {1}, 1, 0, 1}, {2, {4}, 4, 0, 4}, {3, {1}, 1, 0, 1}, {4, {1}, 1, 0, 1}},
         {3, 4, 1, 2},
         true},
        {"percentage: three equal, one behind",
         Pz,
         {1, 1, 1, 1},
         0,
         {threeEqual},
         {{1, {100}, 100, 0, 1}, {2, {62}, 62, 0, 4}, {3, {100}, 100, 0, 1}, {4, {100}, 100, 0, 1}},
         {3, 4, 1, 2},
         false},
        {"rank points: the deciding post breaks a tie",
         R,
         {1, 1},
         0,
         {decidingFirst, decidingSecond},
         {{1, {2, 1}, 3, 2, 2}, {2, {1, 2}, 3, 1, 1}},
         {2, 1},
         false},
        {"percentage: the deciding post breaks a tie",
         Pz,
         {1, 1},
         0,
         {decidingFirst, decidingSecond},
         {{1, {50, 100}, 150, 50, 2}, {2, {100, 50}, 150, 100, 1}},
         {2, 1},
         false},
        // A patrol lacking a result has no total, whatever the posts after
        // add; those without one follow the others by start number.
        {"rank points: missing results",
         R,
         {1, 1, 1},
         0,
         {timesOne, timesTwo, timesThree},
         {{1, {noR, 1, 2}, noR, 0, 2}, {2, {1, 2, noR}, noR, 0, 3}, {3, {2, 3, 1}, 6, 0, 1}},
         {3, 1, 2},
         false},
        {"percentage: missing results",
         Pz,
         {1, 1, 1},
         0,
         {timesOne, timesTwo, timesThree},
         {{1, {noP, 100, 90}, noP, 0, 2},
          {2, {100, 90, noP}, noP, 0, 3},
          {3, {90, 80, 100}, 270, 0, 1}},
         {3, 1, 2},
         false},
        // Totals of 10000 and more are totals like any other: ranked, tied
        // and ahead of the patrol without one.
        {"rank points: large totals",
         R,
         {1, 1, 1, 1},
         0,
         {large, large},
         {{1, {6000, 6000}, 12000, 0, 1},
          {2, {6000, 6000}, 12000, 0, 1},
          {3, {18000, 18000}, 36000, 0, 3},
          {4, {noR, noR}, noR, 0, 4}},
         {2, 1, 3, 4},
         true}, // the ties weigh 6000 each
        {"percentage: large totals",
         Pz,
         {1, 1, 1, 1},
         0,
         {large, large},
         {{1, {600000, 600000}, 1200000, 0, 1},
          {2, {600000, 600000}, 1200000, 0, 1},
          {3, {480000, 480000}, 960000, 0, 3},
          {4, {noP, noP}, noP, 0, 4}},
         {2, 1, 3, 4},
         false},
        {"rank points: factor 1.5",
         R,
         {1, 1, 1},
         0,
         {factor},
         {{1, {1}, 1, 0, 1}, {2, {3}, 3, 0, 2}, {3, {4}, 4, 0, 3}},
         {1, 2, 3},
         false},
        {"percentage: factor 1.5",
         Pz,
         {1, 1, 1},
         0,
         {factor},
         {{1, {150}, 150, 0, 1}, {2, {135}, 135, 0, 2}, {3, {120}, 120, 0, 3}},
         {1, 2, 3},
         false},
        {"rank points: category filter",
         R,
         {1, 2, 1, 2},
         1,
         {mixed},
         {{1, {2}, 2, 0, 2}, {2, {mS}, mP, mD, mR}, {3, {1}, 1, 0, 1}, {4, {mS}, mP, mD, mR}},
         {3, 1, 4, 2},
         false},
        {"percentage: category filter",
         Pz,
         {1, 2, 1, 2},
         1,
         {mixed},
         {{1, {88}, 88, 0, 2}, {2, {mS}, mP, mD, mR}, {3, {100}, 100, 0, 1}, {4, {mS}, mP, mD, mR}},
         {3, 1, 4, 2},
         false},
        {"rank points: points, then time",
         R,
         {1, 1, 1},
         0,
         {pointsThenTime},
         {{1, {2}, 2, 0, 2}, {2, {1}, 1, 0, 1}, {3, {3}, 3, 0, 3}},
         {2, 1, 3},
         false},
        {"percentage: points and time weighted half and half",
         Pz,
         {1, 1, 1},
         0,
         {pointsThenTime},
         {{1, {75}, 75, 0, 2}, {2, {100}, 100, 0, 1}, {3, {75}, 75, 0, 2}},
         {2, 3, 1},
         false},
    };
    for (const auto& f : fixtures) {
        SCOPED_TRACE(f.name);
        Event event(f.kategorien, f.posts, f.filter);
        const AnsiString warning = event.evaluate(f.methode);
        EXPECT_EQ(!warning.empty(), f.warning);
        EXPECT_EQ(event.order(), f.order);
        for (const Expected& e : f.expected) {
            const StarterData& p = event.patrol(e.id);
            for (size_t k = 0; k < e.scores.size(); ++k)
                EXPECT_EQ(p.Wertung[k + 1], e.scores[k]) << "patrol " << e.id << ", post " << k + 1;
            EXPECT_EQ(p.Punkte, e.punkte) << "patrol " << e.id;
            EXPECT_EQ(p.Wertung[0], e.decisive) << "patrol " << e.id;
            EXPECT_EQ(p.Rang, e.rang) << "patrol " << e.id;
        }
    }
}

TEST(Evaluation, TieWarningNamesTheLongestRunAndTheTotal) {
    Event event({1, 1, 1, 1}, {PostSetup{{P(8), P(5), P(8), P(8)}}});
    EXPECT_EQ(event.evaluate(kMethodRankPoints),
              "Es gibt sehr viele Patrouillen mit gleichen Postenbewertungen.\n"
              "Die prozentuale Auswertung w\xE4re hier vermutlich besser geeignet als die "
              "Rangpunktemethode.\nMax:  2.0   bei Posten 1   Total:  2.0");
}

TEST(Evaluation, TieWarningCountsRunsOfEqualEnteredResults) {
    // Ten patrols, five posts; at post 2 four patrols reach the same points,
    // a run of three equal neighbours, which is more than 0.2 x 10.
    std::vector<PostSetup> posts;
    for (int k = 1; k <= 5; ++k) {
        PostSetup post;
        for (int i = 0; i < 10; ++i)
            post.results.push_back(P(10.0 - 0.5 * i));
        posts.push_back(post);
    }
    posts[1].results = {P(8), P(8), P(8), P(8), P(10), P(9.5), P(9), P(7), P(6), P(5)};
    const std::vector<int32_t> tenPatrols(10, 1);
    Event ties(tenPatrols, posts);
    const AnsiString warning = ties.evaluate(kMethodRankPoints);
    EXPECT_NE(warning.find("\nMax:  3.0   bei Posten 2   Total:  3.0"), AnsiString::npos)
        << warning;

    Event same(tenPatrols, posts);
    EXPECT_EQ(same.evaluate(kMethodPercentage), "");

    // Results without an entry are equal among themselves, but they are not
    // ties between patrols.
    PostSetup halfEntered;
    for (int i = 0; i < 10; ++i)
        halfEntered.results.push_back(i < 5 ? P(10.0 - i) : none);
    Event missing(tenPatrols, {halfEntered});
    EXPECT_EQ(missing.evaluate(kMethodRankPoints), "");
}

TEST(Evaluation, TieWarningStartsJustAboveItsThresholds) {
    // Ten patrols, five posts: the warning comes when a run of equal
    // neighbours at one post is longer than 0.2 x 10 = 2 pairs, or when
    // the ties of all posts add up to more than 0.2 x 10 x 5 = 10.
    const auto post = [](int equal, int pairs = 0) {
        // The first `equal` patrols share a result; then `pairs` pairs of
        // equal results follow, each pair apart from the other ones.
        PostSetup p;
        for (int i = 0; i < equal; ++i)
            p.results.push_back(P(50));
        for (int i = 0; i < pairs; ++i) {
            p.results.push_back(P(40.0 - i));
            p.results.push_back(P(40.0 - i));
        }
        while (p.results.size() < 10)
            p.results.push_back(P(10.0 - static_cast<double>(p.results.size()) * 0.5));
        return p;
    };
    const PostSetup none0 = post(0);
    const struct {
        const char* name;
        std::vector<PostSetup> posts;
        bool warning;
    } cases[] = {
        {"a run of two pairs at one post", {post(3), none0, none0, none0, none0}, false},
        {"a run of three pairs", {post(4), none0, none0, none0, none0}, true},
        {"ten ties in all", {post(3), post(3), post(3), post(3), post(3)}, false},
        {"eleven ties in all", {post(3), post(3), post(3), post(3), post(3, 1)}, true},
    };
    const std::vector<int32_t> tenPatrols(10, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Event event(tenPatrols, c.posts);
        const AnsiString warning = event.evaluate(kMethodRankPoints);
        EXPECT_EQ(!warning.empty(), c.warning) << warning;
    }
}

TEST(Evaluation, PostStatisticsAndWinners) {
    PostSetup entered{{PT(8, 60), PT(5, 30), none, PT(8, 90)}};
    PostSetup empty{{none, none, none, none}};
    Event event({1, 1, 1, 1}, {entered, empty});
    PostenData& second = *event.posten.At(2);
    second.MinPunkte = 3.0;
    second.MaxPunkte = 4.0;
    second.MinZeit = 0.1;
    second.MaxZeit = 0.2;
    second.Sieger.Add()->Id = 99;

    event.evaluate(kMethodRankPoints);

    PostenData& first = *event.posten.At(1);
    EXPECT_EQ(first.EnteredResults, 3);
    EXPECT_DOUBLE_EQ(first.MittelPunkte, 7.0);
    EXPECT_EQ(first.MinPunkte, 5.0);
    EXPECT_EQ(first.MaxPunkte, 8.0);
    EXPECT_DOUBLE_EQ(first.MittelZeit, 60 * kSecond);
    EXPECT_EQ(first.MinZeit, 30 * kSecond);
    EXPECT_EQ(first.MaxZeit, 90 * kSecond);
    EXPECT_EQ(Event::ids(first.Sieger), (std::vector<int32_t>{1, 4}));
    for (int32_t i = 1; i <= first.Sieger.Count(); ++i)
        EXPECT_EQ(first.Sieger.At(i)->Wertung[1], 0); // copies carry no per-post scores

    // A post nobody has a result at: no statistics to show (means 0,
    // extremes as they were), no winner.
    EXPECT_EQ(second.EnteredResults, 0);
    EXPECT_EQ(second.MittelPunkte, 0.0);
    EXPECT_EQ(second.MittelZeit, 0.0);
    EXPECT_EQ(second.MinPunkte, 3.0);
    EXPECT_EQ(second.MaxPunkte, 4.0);
    EXPECT_EQ(second.MinZeit, 0.1);
    EXPECT_EQ(second.MaxZeit, 0.2);
    EXPECT_EQ(second.Sieger.Count(), 0);
    for (int32_t id = 1; id <= 4; ++id) {
        EXPECT_EQ(event.patrol(id).Wertung[2], kNoScoreRankPoints);
        EXPECT_EQ(event.patrol(id).Punkte, kNoScoreRankPoints);
    }

    // Every result list ends best first, results without an entry last.
    std::vector<int32_t> order;
    for (int32_t j = 1; j <= first.Werte.Count(); ++j)
        order.push_back(first.Werte.At(j)->StarterId);
    EXPECT_EQ(order.back(), 3);
    EXPECT_EQ(order[2], 2);

    // Every result cleared: the statistics of before are no longer any.
    for (int32_t j = 1; j <= first.Werte.Count(); ++j)
        first.Werte.At(j)->Erfasst = 0;
    event.evaluate(kMethodRankPoints);
    EXPECT_EQ(first.EnteredResults, 0);
    EXPECT_EQ(first.Sieger.Count(), 0);
}

TEST(Evaluation, EveryResultIsLinkedToItsPostBeforeTheSort) {
    // The patrols of category 2 are outside the filter; their results are
    // still sorted with the others and need their post for that.
    Event event({1, 2, 1, 2}, {PostSetup{{P(8), P(10), P(9), P(7)}}}, 1);
    ValueData* orphan = event.posten.At(1)->Werte.Add();
    orphan->Erfasst = 1;
    orphan->Punkte = 10.0; // the best value, but it belongs to no patrol
    event.evaluate(kMethodPercentage);

    const PostenData& post = *event.posten.At(1);
    for (int32_t j = 1; j <= post.Werte.Count(); ++j)
        EXPECT_EQ(post.Werte.At(j)->Posten, &post);
    EXPECT_EQ(event.patrol(3).Wertung[1], 100); // the orphan set no best value
    EXPECT_EQ(event.patrol(3).Rang, 1);
    EXPECT_EQ(Event::ids(post.Sieger), (std::vector<int32_t>{3}));
}

TEST(Evaluation, BestValuesComeFromTheFirstEnteredResult) {
    // The first patrol has no result. Its empty points of 0 lie closer to
    // the target than any entered result and must not count as the best.
    PostSetup post{{none, PT(25, 60), PT(30, 60)}};
    post.bewertung = kJudgePointsThenTime;
    post.gewichtung = 0.5;
    post.nullPunkte = 40.0;
    Event event({1, 1, 1}, {post});
    event.evaluate(kMethodPercentage);
    EXPECT_EQ(event.patrol(2).Wertung[1], 100);
    // points 10 of 15 (the best one's range), time full: 0.5 x 2/3 + 0.5
    EXPECT_EQ(event.patrol(3).Wertung[1], 83);
}

TEST(Evaluation, ResultsAtOrBeyondTheZeroPercentValueScoreZero) {
    const auto timePost = [](double nullSekunden, Entry a, Entry b) {
        PostSetup post{{a, b}};
        post.bewertung = kJudgeTime;
        post.nullSekunden = nullSekunden;
        return post;
    };
    const auto pointsPost = [](double nullPunkte, Entry a, Entry b) {
        PostSetup post{{a, b}};
        post.nullPunkte = nullPunkte;
        return post;
    };
    const struct {
        const char* what;
        PostSetup post;
    } cases[] = {
        // Both beyond: the range of the best result would be negative and
        // turn the order round.
        {"both beyond", pointsPost(20.0, P(25), P(30))},
        // Both exactly as far from the target as the 0 % value.
        {"both at", pointsPost(0.0, P(0), P(20))},
        // The same for times: both slower than the 0 % time of a minute.
        {"both slower", timePost(60.0, T(90), T(120))},
        // Both as far as the 0 % value, measured at the typed hundredths:
        // in raw doubles 12.03 lies a hair closer to 10 than 7.97 does and
        // would take the whole range.
        {"both at, with decimals", pointsPost(7.97, P(7.97), P(12.03))},
    };
    for (const auto& c : cases) {
        Event percent({1, 1}, {c.post});
        percent.evaluate(kMethodPercentage);
        EXPECT_EQ(percent.patrol(1).Wertung[1], 0) << c.what;
        EXPECT_EQ(percent.patrol(2).Wertung[1], 0) << c.what;
        EXPECT_EQ(percent.patrol(1).Rang, 1) << c.what;
        EXPECT_EQ(percent.patrol(2).Rang, 1) << c.what;
    }
    Event ranks({1, 1}, {PostSetup{{P(30), P(25)}, kJudgePoints, 1.0, false, 0.9, 10.0, 20.0}});
    ranks.evaluate(kMethodRankPoints);
    EXPECT_EQ(ranks.patrol(2).Rang, 1); // closer to the target, whatever the 0 % value
    EXPECT_EQ(ranks.patrol(1).Rang, 2);
}

TEST(Evaluation, BestResultScoresExactlyHundredTimesTheFactor) {
    // 100 x 1.15 is 114.99999999999999 in doubles.
    const struct {
        double faktor;
        int32_t best;
    } cases[] = {{1.15, 115}, {0.29, 29}, {0.57, 57}, {2.3, 230}, {1.0, 100}};
    for (const auto& c : cases) {
        PostSetup points{{P(10), P(5)}};
        points.faktor = c.faktor;
        PostSetup time{{T(60), T(75)}};
        time.bewertung = kJudgeTime;
        time.faktor = c.faktor;
        Event event({1, 1}, {points, time});
        event.evaluate(kMethodPercentage);
        EXPECT_EQ(event.patrol(1).Wertung[1], c.best) << c.faktor;
        EXPECT_EQ(event.patrol(1).Wertung[2], c.best) << c.faktor;
        EXPECT_EQ(event.patrol(1).Punkte, 2 * c.best) << c.faktor;
    }
}

TEST(Evaluation, PercentageTotalLackingAPostStaysTheSentinel) {
    // Adding the later posts' percentages would give -9900, which reads as
    // a valid total.
    Event event({1, 1}, {PostSetup{{none, P(10)}}, PostSetup{{P(10), P(10)}}});
    event.evaluate(kMethodPercentage);
    EXPECT_EQ(event.patrol(1).Wertung[2], 100);
    EXPECT_EQ(event.patrol(1).Punkte, kNoScorePercentage);
    EXPECT_EQ(event.patrol(2).Punkte, 200);
    EXPECT_EQ(event.order(), (std::vector<int32_t>{2, 1}));
}

TEST(Evaluation, HundredPostsFillEveryScoreSlot) {
    std::vector<PostSetup> posts(kMaxPosten, PostSetup{{P(10), P(9)}});
    Event event({1, 1}, posts);
    event.evaluate(kMethodRankPoints);
    EXPECT_EQ(event.patrol(1).Wertung[kMaxPosten], 1);
    EXPECT_EQ(event.patrol(2).Wertung[kMaxPosten], 2);
    EXPECT_EQ(event.patrol(2).Punkte, 2 * kMaxPosten);
    EXPECT_EQ(event.posten.Add(), nullptr); // the list takes no 101st post
}

TEST(Evaluation, EmptyEventGivesNoWarning) {
    Event event({}, {});
    EXPECT_EQ(event.evaluate(kMethodRankPoints), "");
}

namespace {

// A post and three results as the entry page makes them from typed text:
// two equally far from the target on either side, and one a step further.
// Each field's texts: target, 0 % value, below, above, further; "" leaves
// the field at its default.
struct TypedTie {
    const char* what;
    uint8_t bewertung;
    const char* points[5];
    const char* times[5];
};

double typed(bool points, const char* text, double otherwise) {
    if (!text || !*text)
        return otherwise;
    return points ? ParseZahl(text) : ParseZeit(text);
}

} // namespace

TEST(Evaluation, ResultsEquallyFarFromTheTargetTie) {
    const TypedTie cases[] = {
        {"time, whole seconds", kJudgeTime, {}, {"5:00", "10:00", "4:30", "5:30", "5:30.001"}},
        {"time, milliseconds",
         kJudgeTime,
         {},
         {"1:00", "3:00", "0:59.875", "1:00.125", "0:59.874"}},
        {"time across the hour",
         kJudgeTime,
         {},
         {"1:00:00", "1:10:00", "59:59", "1:00:01", "1:00:01.001"}},
        {"points, one decimal", kJudgePoints, {"10", "0", "7.5", "12.5", "7.49"}, {}},
        {"points, two decimals", kJudgePoints, {"10", "0", "7.97", "12.03", "12.04"}, {}},
        {"points, comma", kJudgePoints, {"0,3", "5", "0,1", "0,5", "0,51"}, {}},
        {"points, negative target", kJudgePoints, {"-5", "-20", "-7.26", "-2.74", "-7.27"}, {}},
        {"points, then time",
         kJudgePointsThenTime,
         {"10", "0", "9.9", "10.1", "10.1"},
         {"5:00", "10:00", "4:30", "5:30", "4:29.999"}},
        {"time, then points",
         kJudgeTimeThenPoints,
         {"10", "0", "9.9", "10.1", "10.11"},
         {"5:00", "10:00", "4:30", "5:30", "5:30"}},
    };
    for (const TypedTie& c : cases) {
        const auto point = [&](int i, double otherwise) {
            return typed(true, c.points[i], otherwise);
        };
        const auto time = [&](int i, double otherwise) {
            return typed(false, c.times[i], otherwise);
        };
        for (const int methode : {kMethodRankPoints, kMethodPercentage}) {
            SCOPED_TRACE(std::string(c.what) +
                         (methode == kMethodRankPoints ? ", rank points" : ", percentage"));
            PostSetup setup{{PT(0, 0), PT(0, 0), PT(0, 0)}, c.bewertung};
            setup.entscheidung = true;
            Event event({1, 1, 1}, {setup});
            PostenData& post = *event.posten.At(1);
            post.ZielPunkte = point(0, post.ZielPunkte);
            post.ZielZeit = time(0, post.ZielZeit);
            post.NullPunkte = point(1, post.NullPunkte);
            post.NullZeit = time(1, post.NullZeit);
            std::vector<std::pair<double, double>> stored;
            for (int32_t j = 1; j <= 3; ++j) {
                ValueData& v = *post.Werte.At(j);
                v.Punkte = point(j + 1, v.Punkte);
                v.Zeit = time(j + 1, v.Zeit);
                stored.emplace_back(v.Punkte, v.Zeit);
            }

            const AnsiString warning = event.evaluate(methode);

            const StarterData &below = event.patrol(1), &above = event.patrol(2),
                              &further = event.patrol(3);
            EXPECT_EQ(below.Wertung[1], above.Wertung[1]);
            EXPECT_EQ(below.Wertung[0], above.Wertung[0]); // the deciding post
            EXPECT_EQ(below.Punkte, above.Punkte);
            EXPECT_EQ(below.Rang, 1);
            EXPECT_EQ(above.Rang, 1);
            EXPECT_EQ(further.Rang, 3);
            EXPECT_NE(further.Wertung[1], above.Wertung[1]);
            EXPECT_EQ(Event::ids(post.Sieger), (std::vector<int32_t>{1, 2}));
            // The one tie of three patrols at one post is above a fifth.
            EXPECT_EQ(!warning.empty(), methode == kMethodRankPoints);
            // The results keep the values as typed: only their distances
            // are measured at the typed resolution.
            for (int32_t id = 1; id <= 3; ++id) {
                const ValueData* v = nullptr;
                for (int32_t j = 1; j <= post.Werte.Count(); ++j)
                    if (post.Werte.At(j)->StarterId == id)
                        v = post.Werte.At(j);
                ASSERT_NE(v, nullptr);
                EXPECT_EQ(std::memcmp(&v->Punkte, &stored[id - 1].first, 8), 0) << id;
                EXPECT_EQ(std::memcmp(&v->Zeit, &stored[id - 1].second, 8), 0) << id;
            }
        }
    }
}

namespace {

// "m:ss", or "h:mm:ss" from an hour on, as a user types a time.
std::string clockText(int seconds) {
    char text[16];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// Hundredths of a point as typed with two decimals: -725 is "-7.25".
std::string pointsText(int hundredths) {
    char text[24];
    std::snprintf(text, sizeof text, "%s%d.%02d", hundredths < 0 ? "-" : "",
                  std::abs(hundredths) / 100, std::abs(hundredths) % 100);
    return text;
}

int compareTyped(uint8_t bewertung, double ziel, double a, double b) {
    PostenData post;
    post.Bewertung = bewertung;
    (bewertung == kJudgeTime ? post.ZielZeit : post.ZielPunkte) = ziel;
    ValueData va, vb;
    va.Erfasst = vb.Erfasst = 1;
    va.Posten = vb.Posten = &post;
    (bewertung == kJudgeTime ? va.Zeit : va.Punkte) = a;
    (bewertung == kJudgeTime ? vb.Zeit : vb.Punkte) = b;
    return va.Compare(vb, ValueData::kByResult);
}

} // namespace

// Every typed pair either side of a few targets, as a whole ride meets them.
TEST(ValueDataDistance, EveryTypedPairEquallyFarFromTheTargetIsEqual) {
    for (const int target : {180, 300, 600, 3600}) {
        const double ziel = ParseZeit(clockText(target).c_str());
        for (int s = 1; s <= std::min(600, target - 1); ++s) {
            const double below = ParseZeit(clockText(target - s).c_str());
            const double above = ParseZeit(clockText(target + s).c_str());
            ASSERT_EQ(compareTyped(kJudgeTime, ziel, below, above), kCompareEqual)
                << clockText(target - s) << " and " << clockText(target + s) << " around "
                << clockText(target);
            const double later = ParseZeit((clockText(target + s) + ".001").c_str());
            ASSERT_EQ(compareTyped(kJudgeTime, ziel, below, later), kCompareBefore)
                << clockText(target + s) << ".001";
        }
    }
    for (const int target : {1000, 0, -500, 10000, 250}) {
        const double ziel = ParseZahl(pointsText(target).c_str());
        for (int d = 1; d <= 1000; ++d) {
            const double below = ParseZahl(pointsText(target - d).c_str());
            const double above = ParseZahl(pointsText(target + d).c_str());
            ASSERT_EQ(compareTyped(kJudgePoints, ziel, below, above), kCompareEqual)
                << pointsText(target - d) << " and " << pointsText(target + d) << " around "
                << pointsText(target);
            const double further = ParseZahl(pointsText(target + d + 1).c_str());
            ASSERT_EQ(compareTyped(kJudgePoints, ziel, further, below), kCompareAfter)
                << pointsText(target + d + 1);
        }
    }
}
