#include <gtest/gtest.h>

#include "PostEditing.h"

namespace {

PostInput named(const char* titel, bool deciding = false) {
    PostInput input;
    input.Titel = titel;
    input.Entscheidung = deciding;
    return input;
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
        AnsiString order;
        for (const AnsiString& t : SortedPostTitles(posten))
            order += t;
        EXPECT_EQ(order, c.order) << c.row << (c.up ? " up" : " down");
    }
}
