#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PostEditing.h"

namespace {

PostInput named(const char* titel, bool deciding = false) {
    PostInput input;
    input.Titel = titel;
    input.Entscheidung = deciding;
    return input;
}

AnsiString titlesOf(PostenListe& posten) {
    AnsiString order;
    for (const AnsiString& t : SortedPostTitles(posten))
        order += t;
    return order;
}

std::vector<int32_t> positionsOf(const PostenListe& posten) {
    std::vector<int32_t> positions;
    for (int32_t i = 1; i <= posten.Count(); ++i)
        positions.push_back(posten.At(i)->Position);
    return positions;
}

} // namespace

TEST(AddPost, KeepsTheExtendedDefaultsAndSortsLastAfterADelete) {
    PostenListe posten;
    PostInput input = named("Karte");
    input.Wertungsfaktor = 3.0;
    input.NullZeit = 0.5;
    input.Gewichtung = 0.0;
    ASSERT_TRUE(AddPost(posten, input).Ok);
    const PostenData& post = *posten.At(1);
    EXPECT_EQ(post.Wertungsfaktor, 1.0);
    EXPECT_EQ(post.NullZeit, 1.0 / 480);
    EXPECT_EQ(post.Gewichtung, 0.9);

    ASSERT_TRUE(AddPost(posten, named("Seil")).Ok);
    ASSERT_TRUE(AddPost(posten, named("Wasser")).Ok);
    posten.Delete(1);
    EditResult added = AddPost(posten, named("Tor"));
    ASSERT_TRUE(added.Ok);
    // Two posts sharing a position would swap places at some later sort.
    EXPECT_EQ(added.Post->Position, 4);
    posten.Sort(PostenData::kByPosition);
    EXPECT_EQ(posten.At(posten.Count())->Titel, "Tor");
}

TEST(AddPost, RefusesTheHundredAndFirstPost) {
    PostenListe posten;
    for (int i = 0; i < kMaxPosten; ++i)
        ASSERT_TRUE(AddPost(posten, named("P")).Ok);
    EditResult r = AddPost(posten, named("zu viel"));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, kTooManyPosten);
    EXPECT_EQ(posten.Count(), kMaxPosten);
}

TEST(PostEditing, AtMostOnePostDecides) {
    PostenListe posten;
    AddPost(posten, named("A", true));
    AddPost(posten, named("B"));
    AddPost(posten, named("C", true));
    EXPECT_EQ(posten.At(1)->Entscheidung, 0);
    EXPECT_EQ(posten.At(3)->Entscheidung, 1);
    PostInput change = named("B", true);
    ChangePost(posten, *posten.At(2), change);
    EXPECT_EQ(posten.At(2)->Entscheidung, 1);
    EXPECT_EQ(posten.At(3)->Entscheidung, 0);
}

TEST(MovePost, SwapsWithItsNeighbourAndRefusesTheEnds) {
    struct Case {
        int row;
        bool up;
        const char* order; // titles after the move
    } cases[] = {
        {1, true, "BAC"},  {0, true, "ABC"},   {2, false, "ABC"}, {1, false, "ACB"},
        {-1, true, "ABC"}, {-1, false, "ABC"}, {3, true, "ABC"},
    };
    for (const Case& c : cases) {
        PostenListe posten;
        for (const char* t : {"A", "B", "C"})
            AddPost(posten, named(t));
        posten.Sort(PostenData::kByPosition);
        MovePost(posten, c.row, c.up);
        EXPECT_EQ(titlesOf(posten), c.order) << c.row << (c.up ? " up" : " down");
    }
}

// Posts A to E, the first two deleted: the rest are posts 1 to 3, and E
// moved up changes places with D alone.
TEST(NumberPosts, ADeleteLeavesNoGapAndAMoveSwapsNeighboursOnly) {
    PostenListe posten;
    for (const char* t : {"A", "B", "C", "D", "E"})
        AddPost(posten, named(t));
    posten.Sort(PostenData::kByPosition);
    posten.Delete(1);
    posten.Delete(1);
    EXPECT_EQ(titlesOf(posten), "CDE");
    EXPECT_EQ(positionsOf(posten), (std::vector<int32_t>{1, 2, 3}));

    ASSERT_TRUE(MovePost(posten, 2, true).Ok);
    EXPECT_EQ(titlesOf(posten), "CED");
    ASSERT_TRUE(MovePost(posten, 0, false).Ok);
    EXPECT_EQ(titlesOf(posten), "ECD");
    EXPECT_EQ(positionsOf(posten), (std::vector<int32_t>{1, 2, 3}));
}

// Files may hold posts that share a position or leave gaps. The order the
// first sort gives them is the one the lists showed when the file was
// opened; from then on it stays, and moves go by the rows shown.
TEST(NumberPosts, SharedPositionsKeepTheOrderOfTheFirstSort) {
    auto asStored = [](PostenListe& list) {
        const std::pair<const char*, int32_t> stored[] = {{"A", 1}, {"B", 4}, {"C", 4}, {"D", 9}};
        for (const auto& [titel, position] : stored) {
            PostenData* post = list.Add();
            post->Titel = titel;
            post->Position = position;
        }
    };
    PostenListe posten;
    asStored(posten);
    PostenListe sortedOnce; // what a single sort of the file's order gives
    asStored(sortedOnce);
    sortedOnce.Sort(PostenData::kByPosition);
    AnsiString shown;
    for (int32_t i = 1; i <= sortedOnce.Count(); ++i)
        shown += sortedOnce.At(i)->Titel;

    for (int refresh = 0; refresh < 4; ++refresh)
        EXPECT_EQ(titlesOf(posten), shown) << "refresh " << refresh;
    EXPECT_EQ(positionsOf(posten), (std::vector<int32_t>{1, 2, 3, 4}));

    ASSERT_TRUE(MovePost(posten, 2, true).Ok);
    AnsiString moved = shown;
    std::swap(moved[1], moved[2]);
    EXPECT_EQ(titlesOf(posten), moved);
}
