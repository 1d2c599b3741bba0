// The status line's summary of the open event.

#include <gtest/gtest.h>

#include "StatusLine.h"

namespace {

TEST(StatusLine, CountsThePatrolsShownAndAveragesTheKnownHorseAges) {
    PostenListe posten;
    posten.Add();
    posten.Add();
    StarterListe starter;
    struct Patrol {
        int32_t category;
        bool trailer;
        int32_t age1, age2;
    };
    const Patrol patrols[] = {{1, true, 10, 0}, {1, false, 5, 6}, {2, true, 20, 20}};
    for (const Patrol& p : patrols) {
        StarterData* s = starter.Add();
        s->Kategorie = p.category;
        s->Anhaenger = p.trailer;
        s->Alter[0] = p.age1;
        s->Alter[1] = p.age2;
    }
    // Only nonzero ages count as known: 10, 5, 6, 20 and 20 sum to 61 over five horses, giving
    // 12.2, while the first patrol's 0 is left out.
    EXPECT_EQ(StatusLineText(posten, starter),
              " 2 Posten    3 Patrouillen    2 Anh\xE4nger    Durchschnittsalter der Pferde "
              "12.2 Jahre");

    // Through the category filter only that category counts.
    int32_t filter = 1;
    starter.SetFilter(&filter);
    // Category 1 leaves ages 10, 5 and 6, so 21 / 3 = 7.0 and one trailer; the station count stays
    // 2 because the filter is on the patrols only.
    EXPECT_EQ(StatusLineText(posten, starter),
              " 2 Posten    2 Patrouillen    1 Anh\xE4nger    Durchschnittsalter der Pferde "
              "7.0 Jahre");

    StarterListe none;
    // With no known age at all the average still prints as 0.0.
    EXPECT_EQ(StatusLineText(PostenListe(), none),
              " 0 Posten    0 Patrouillen    0 Anh\xE4nger    Durchschnittsalter der Pferde "
              "0.0 Jahre");
}

} // namespace
