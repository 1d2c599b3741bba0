// The ranking list keeps where it found its patrols' results from one page
// to the next. After every kind of change to the event, each page of a
// list that has shown its pages before draws exactly what a list made
// afresh draws.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Evaluation.h"
#include "Eventfile.h"
#include "PageTestSupport.h"
#include "PatrolEditing.h"
#include "PostEditing.h"
#include "Printrangliste.h"
#include "ResultEntry.h"
#include "ValueSync.h"

namespace {

// A ride of four posts, one of each mode, and 40 patrols over two pages,
// every result entered and evaluated. Each post's results differ from
// every other post's, so a result shown under the wrong post shows.
struct Ride {
    EventData event;
    int32_t filter = 0;
    // The records the open event let go of (a file opened in their place),
    // kept alive so that a list still showing them shows old values.
    std::unique_ptr<EventData> replaced;

    explicit Ride(int seed = 0) {
        event.Starter.SetFilter(&filter);
        for (uint8_t mode : {kJudgePoints, kJudgeTime, kJudgePointsThenTime, kJudgeTimeThenPoints})
            AddPost(event.Posten, {.Titel = "Posten " + std::to_string(mode), .Bewertung = mode});
        for (int i = 1; i <= 40; ++i) {
            PatrolInput patrol;
            patrol.GruppenName = i % 3 ? "" : "Gruppe " + std::to_string(i);
            patrol.Reiter[0] = "Reiter " + std::to_string(i);
            patrol.Reiter[1] = "Zweiter " + std::to_string(i);
            patrol.Kategorie = 1 + i % 2;
            AddPatrol(event.Starter, patrol);
        }
        SyncAllValueLists(event.Posten, event.Starter);
        for (int32_t k = 1; k <= event.Posten.Count(); ++k)
            fillResults(k, seed);
        evaluate();
    }

    void evaluate() { Evaluate(kMethodRankPoints, event.Posten, event.Starter); }

    // Results of their own at post k: points k x 100 + Id / 4, times of k
    // minutes and Id seconds.
    void fillResults(int32_t k, int seed) {
        PostenData& post = *event.Posten.At(k);
        for (int32_t v = 1; v <= post.Werte.Count(); ++v) {
            ValueData& value = *post.Werte.At(v);
            value.Punkte = k * 100 + (value.StarterId + seed) / 4.0;
            value.Zeit = (60 * k + value.StarterId + seed) / 86400.0;
            value.Erfasst = 1;
        }
    }

    ValueData& resultOf(int32_t k, int32_t id) {
        return *FindResult(event.Posten.At(k)->Werte, id);
    }
};

void setUp(CPrintRangliste& report) {
    report.SetTitle("Herbstritt");
    report.SetOptions(true, true);
    StringList names;
    for (const char* name : {"<keine Kategorie>", "Junioren", "Senioren"})
        names.Add(name);
    report.SetCategoryNames(names);
}

// Everything drawn, a record to a line.
std::vector<std::string> drawn(CPrintRangliste& report, int page) {
    RecordingCanvas canvas(kPageWidth, 565);
    report.PrintPage(page, kPageWidth, 565, &canvas);
    std::vector<std::string> out;
    for (const CanvasRecord& r : canvas.Records)
        out.push_back(std::to_string(r.kind) + " " + std::to_string(r.rect.Left) + "," +
                      std::to_string(r.rect.Top) + "-" + std::to_string(r.rect.Right) + "," +
                      std::to_string(r.rect.Bottom) + " " + std::to_string(r.from.x) + "," +
                      std::to_string(r.from.y) + " " + std::to_string(r.to.x) + "," +
                      std::to_string(r.to.y) + " " + r.font.Name + " " +
                      std::to_string(r.font.Height) + " " + std::to_string(r.font.Style) + " " +
                      r.text);
    return out;
}

std::vector<std::vector<std::string>> allPages(CPrintRangliste& report) {
    std::vector<std::vector<std::string>> pages;
    for (int page = 1; page <= report.GetPageCount(); ++page)
        pages.push_back(drawn(report, page));
    return pages;
}

bool showsText(const std::vector<std::vector<std::string>>& pages, const std::string& text) {
    for (const auto& page : pages)
        for (const std::string& line : page)
            if (line.ends_with(" " + text))
                return true;
    return false;
}

struct Change {
    const char* name;
    std::function<void(Ride&, CPrintRangliste&)> apply;
    // A text the pages show only after the change ("" for none to check).
    std::string shown;
};

} // namespace

TEST(RanglisteAfterChanges, EveryPageDrawsWhatAFreshListDraws) {
    const Change changes[] = {
        {"a result typed",
         [](Ride& r, CPrintRangliste&) {
             EntryValues typed;
             typed.Given = true;
             typed.Punkte = 77.25;
             StoreEntry(r.resultOf(1, 5), typed);
         },
         "77.25"},
        {"a patrol's results cleared (\"L\xF6schen\")",
         [](Ride& r, CPrintRangliste&) { ClearPatrolValues(r.event.Posten, 7); }, "0:00"},
        {"a post added",
         [](Ride& r, CPrintRangliste&) {
             AddPost(r.event.Posten, {.Titel = "Neu", .Bewertung = kJudgePoints});
             SyncAllValueLists(r.event.Posten, r.event.Starter);
             r.fillResults(5, 0);
         },
         "501.25"},
        {"a post deleted",
         [](Ride& r, CPrintRangliste&) {
             NumberPosts(r.event.Posten);
             r.event.Posten.Delete(2);
         },
         ""},
        // The new post's records may well lie where the deleted one's did.
        {"a post deleted and another added",
         [](Ride& r, CPrintRangliste&) {
             NumberPosts(r.event.Posten);
             r.event.Posten.Delete(4);
             AddPost(r.event.Posten, {.Titel = "Neu", .Bewertung = kJudgeTimeThenPoints});
             SyncAllValueLists(r.event.Posten, r.event.Starter);
             r.fillResults(4, 1000);
         },
         "650.25"},
        {"a post moved",
         [](Ride& r, CPrintRangliste&) {
             MovePost(r.event.Posten, 0, false);
             NumberPosts(r.event.Posten);
         },
         ""},
        {"a patrol added",
         [](Ride& r, CPrintRangliste&) {
             PatrolInput patrol;
             patrol.Reiter[0] = "Neue Reiterin";
             AddPatrol(r.event.Starter, patrol);
             SyncAllValueLists(r.event.Posten, r.event.Starter);
             r.fillResults(1, 0);
             r.resultOf(1, 41).Punkte = 123.5;
         },
         "123.5"},
        {"a patrol deleted and another added",
         [](Ride& r, CPrintRangliste&) {
             DeletePatrol(r.event.Starter, 3);
             SyncAllValueLists(r.event.Posten, r.event.Starter);
             PatrolInput patrol;
             patrol.Reiter[0] = "Neue Reiterin";
             AddPatrol(r.event.Starter, patrol);
             SyncAllValueLists(r.event.Posten, r.event.Starter);
             r.resultOf(1, 41).Punkte = 123.5;
         },
         "123.5"},
        {"a file opened",
         [](Ride& r, CPrintRangliste&) {
             Ride other(2000);
             MemoryStream file;
             ASSERT_TRUE(WriteEvent(file, other.event).Ok);
             file.SetPosition(0);
             r.replaced = std::make_unique<EventData>();
             ASSERT_TRUE(ReadEvent(file, *r.replaced).Ok);
             r.event.Posten.SwapRecords(r.replaced->Posten);
             r.event.Starter.SwapRecords(r.replaced->Starter);
         },
         "600.25"},
        {"a new evaluation of changed results",
         [](Ride& r, CPrintRangliste&) {
             for (int32_t id = 1; id <= 40; ++id)
                 r.resultOf(1, id).Punkte = 1000 - id;
             r.evaluate();
         },
         "999"},
        // Only a damaged file holds two results of a patrol at a post: the
        // list shows the first in the post's list, which the evaluation,
        // putting the one nearer the target first, changes.
        {"a new evaluation of a post holding two results of a patrol",
         [](Ride& r, CPrintRangliste& report) {
             ValueData& second = *r.event.Posten.At(1)->Werte.AddCopy(r.resultOf(1, 9));
             second.Punkte = 9321.5; // at the end of the list
             (void)allPages(report);
             r.evaluate();
         },
         "9321.5"},
        {"a change of category",
         [](Ride& r, CPrintRangliste& report) {
             r.filter = 2;
             r.evaluate();
             report.SetSubTitle("Kategorie Senioren");
         },
         "Kategorie Senioren"},
        {"the details switched off, a result typed, and on again",
         [](Ride& r, CPrintRangliste& report) {
             report.SetOptions(false, true);
             (void)allPages(report);
             r.resultOf(3, 11).Punkte = 88.5;
             report.SetOptions(true, true);
         },
         "88.5"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Ride ride;
        CPrintRangliste shown(&ride.event.Starter, &ride.event.Posten);
        setUp(shown);
        const auto before = allPages(shown);
        ASSERT_GE(before.size(), 2u);
        change.apply(ride, shown);
        const auto after = allPages(shown);
        CPrintRangliste fresh(&ride.event.Starter, &ride.event.Posten);
        setUp(fresh);
        fresh.SetSubTitle(ride.filter ? "Kategorie Senioren" : "");
        EXPECT_EQ(after, allPages(fresh));
        EXPECT_NE(after, before); // the change shows
        if (!change.shown.empty()) {
            EXPECT_FALSE(showsText(before, change.shown)) << change.shown;
            EXPECT_TRUE(showsText(after, change.shown)) << change.shown;
        }
    }
}
