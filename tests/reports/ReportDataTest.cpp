// The result lookup the lists draw from: each shown patrol's result at each
// post, found by Id (by walking the results, or through the index the
// ranking keeps between pages) whether the Ids lie close together (a
// table) or far apart (a sorted list), with results of hidden patrols,
// damaged files' shared Ids and second results of a patrol at a post
// beside them.

#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "ReportData.h"

namespace {

constexpr double kNone = -1; // no result found

struct Patrol {
    int32_t id;
    int32_t category; // the filter shows category 1
};

struct Result {
    int32_t id;
    double punkte;
};

struct Case {
    const char* name;
    std::vector<Patrol> patrols;
    std::vector<std::vector<Result>> posts; // each post's results in list order
    std::vector<std::vector<double>> found; // each post's points by shown row
};

// What the lookup finds for every shown row at every post, walking the
// results or through an index kept between pages.
std::vector<std::vector<double>> foundPoints(const Case& c, bool throughIndex) {
    StarterListe patrols;
    int32_t filter = 1;
    patrols.SetFilter(&filter);
    for (const Patrol& p : c.patrols) {
        StarterData& patrol = *patrols.Add();
        patrol.Id = p.id;
        patrol.Kategorie = p.category;
    }
    PostenListe posts;
    for (const std::vector<Result>& results : c.posts) {
        PostenData& post = *posts.Add();
        for (const Result& r : results) {
            ValueData& value = *post.Werte.Add();
            value.StarterId = r.id;
            value.Punkte = r.punkte;
            value.Zeit = r.punkte / 1000;
        }
    }
    const std::vector<const StarterData*> shown = FilteredPatrols(patrols);
    ResultIndex index;
    index.Update(AllPosts(posts));
    const ResultLookup lookup = throughIndex ? ResultLookup(index, AllPosts(posts), shown)
                                             : ResultLookup(AllPosts(posts), shown);
    std::vector<std::vector<double>> out;
    for (int k = 1; k <= posts.Count(); ++k) {
        out.emplace_back();
        for (size_t row = 0; row < shown.size(); ++row) {
            const FoundResult* r = lookup.Find(k, row);
            EXPECT_TRUE(!r || r->Zeit == r->Punkte / 1000) << "post " << k << ", row " << row;
            out.back().push_back(r ? r->Punkte : kNone);
        }
    }
    return out;
}

TEST(ResultLookup, FindsEachShownPatrolsResultByIdAndNothingElse) {
    const Case cases[] = {
        {"a hidden patrol one past the highest shown Id",
         {{1, 1}, {2, 1}, {3, 1}, {4, 2}},
         {{{4, 40}, {3, 30}, {1, 10}}},
         {{10, kNone, 30}}},
        {"a hidden patrol one below the lowest shown Id",
         {{5, 2}, {6, 1}, {7, 1}},
         {{{5, 50}, {7, 70}}},
         {{kNone, 70}}},
        {"Ids far apart, a result between them and past them",
         {{1, 1}, {500, 1}},
         {{{2, 20}, {500, 5000}, {501, 5010}, {1, 10}}, {{0, 1}, {500, 5001}}},
         {{10, 5000}, {kNone, 5001}}},
        {"Ids far apart, shown in another order than by Id",
         {{700, 1}, {3, 1}, {40, 1}},
         {{{40, 400}, {3, 30}, {700, 7000}}},
         {{7000, 30, 400}}},
        // Only a damaged file has them: the first patrol of an Id keeps it.
        {"two patrols of one Id, Ids close together",
         {{8, 1}, {7, 1}, {7, 1}},
         {{{8, 80}, {7, 70}}},
         {{80, 70, kNone}}},
        {"two patrols of one Id, Ids far apart",
         {{900, 1}, {1, 1}, {900, 1}},
         {{{1, 10}, {900, 9000}}},
         {{9000, 10, kNone}}},
        // The first in the post's list counts.
        {"two results of one patrol at one post, Ids close together",
         {{1, 1}, {2, 1}},
         {{{2, 21}, {2, 22}, {1, 11}}, {{1, 12}, {1, 13}}},
         {{11, 21}, {12, kNone}}},
        {"two results of one patrol at one post, Ids far apart",
         {{1, 1}, {1000, 1}},
         {{{1000, 1}, {1000, 2}, {1, 3}}},
         {{3, 1}}},
        {"every patrol hidden", {{1, 2}}, {{{1, 10}}}, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(foundPoints(c, false), c.found);
        EXPECT_EQ(foundPoints(c, true), c.found) << "through the index";
    }
}

TEST(ResultLookup, NothingOutsideItsPostsAndRows) {
    StarterData first, second;
    first.Id = 1;
    second.Id = 2;
    PostenData a, b;
    for (PostenData* post : {&a, &b})
        for (int32_t id : {1, 2})
            post->Werte.Add()->StarterId = id;
    const ResultLookup lookup({&a, &b}, {&first, &second});
    EXPECT_NE(lookup.Find(2, 1), nullptr);
    EXPECT_EQ(lookup.Find(0, 0), nullptr);
    EXPECT_EQ(lookup.Find(-1, 1), nullptr);
    EXPECT_EQ(lookup.Find(3, 0), nullptr);
    EXPECT_EQ(lookup.Find(1, 2), nullptr);
    EXPECT_EQ(ResultLookup().Find(1, 0), nullptr);
    EXPECT_EQ(ResultLookup({}, {&first}).Find(1, 0), nullptr);
    EXPECT_EQ(ResultLookup({&a}, {}).Find(1, 0), nullptr);
}

TEST(ResultIndex, NothingOutsideItsPostsAndIds) {
    PostenData close, apart, empty;
    for (int32_t id :
         {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() - 2})
        close.Werte.Add()->StarterId = id;
    for (int32_t id : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()})
        apart.Werte.Add()->StarterId = id;
    ResultIndex index;
    index.Update({&close, &apart, &empty});
    for (size_t k : {0, 1}) {
        SCOPED_TRACE(k);
        const ValueListe& values = k == 0 ? close.Werte : apart.Werte;
        EXPECT_EQ(index.Find(k, values.At(1)->StarterId), values.At(1));
        EXPECT_EQ(index.Find(k, values.At(2)->StarterId), values.At(2));
        for (int32_t id : {0, 1, -1, std::numeric_limits<int32_t>::max() - 1,
                           std::numeric_limits<int32_t>::min() + 1})
            EXPECT_EQ(index.Find(k, id), nullptr) << id;
    }
    EXPECT_EQ(index.Find(2, 0), nullptr);
    EXPECT_EQ(index.Find(3, std::numeric_limits<int32_t>::max()), nullptr);
    index.Update({&empty});
    EXPECT_EQ(index.Find(0, std::numeric_limits<int32_t>::max()), nullptr);
    EXPECT_EQ(index.Find(1, std::numeric_limits<int32_t>::max()), nullptr);
    EXPECT_EQ(ResultIndex().Find(0, 0), nullptr);
}

} // namespace
