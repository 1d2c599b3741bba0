#pragma once
// An event that fills the list pages to their edges: a long title, posts
// (20 unless told) with long titles in every mode, long category names
// shown in the rows, patrols with and without a group name, four-digit
// numbers, withdrawn and waiting-list patrols.

#include <string>

#include "ListFixture.h"
#include "Printpatrouillenblatt.h"
#include "Printpostenblatt.h"
#include "Printrangliste.h"
#include "Printstartliste.h"
#include "Printstatistik.h"
#include "StringList.h"

struct CrowdedEvent : ListEvent {
    StringList categories;

    explicit CrowdedEvent(int postCount = 20) {
        categories.Add("<keine Kategorie>");
        categories.Add(Utf8ToAnsi("Fortgeschrittene Einsteigerinnen und Einsteiger"));
        categories.Add("Einsteiger");
        categories.Add(Utf8ToAnsi("Könner"));
        for (int k = 1; k <= postCount; ++k)
            AddPost(Utf8ToAnsi("Geschicklichkeit im Gelände beim Waldrand, Posten ") +
                        std::to_string(k),
                    static_cast<uint8_t>(k % 4), k == 3 ? 0.75 : 1.0, k == 3);
        const char* groups[] = {"", "Blitz und Donner", "", "Die wilden Reiterinnen vom Hof"};
        for (int i = 0; i < 8; ++i) {
            StarterData& p = AddPatrol(groups[i % 4], Utf8ToAnsi("Jürg Müller-Lüthi"),
                                       i % 3 ? Utf8ToAnsi("Anna-Katharina Schönbächler") : "");
            p.Kategorie = i % 4;
            p.StartNummer = 1995 + i;
            p.Rang = 1995 + i;
            p.Punkte = 9990 + i;
            p.IstStart = 0.4 + i / 1440.0;
            p.Ort[0] = Utf8ToAnsi("8000 Zürich");
            p.Pferd[0] = "Wirbelwind";
            p.Rasse[0] = "Freiberger";
            p.Pferd[1] = "Sturm";
            for (int k = 1; k <= 20; ++k)
                p.Wertung[k] = 90 * k + i;
        }
        StarterData& far = *patrols.At(2);
        far.Ort[1] = Utf8ToAnsi("8050 Zürich-Oerlikon bei der Rennbahn, Hinterhaus im Hof");
        far.Pferd[1] = "Wirbelwind vom Sonnenhof";
        far.Rasse[1] = "Deutsches Reitpony";
        patrols.At(6)->Abgemeldet = 1;
        patrols.At(7)->Warteliste = 1;
        patrols.At(2)->Wertung[5] = kNoScorePercentage;
        SyncResults();
    }
};

// A title of 55 letters, more than a page holds at the title's size.
inline const AnsiString kLongEventTitle =
    Utf8ToAnsi("Patrouillenritt Bülach Frühling 2025 – Jugend & Könner");

// The reports over the crowded event: the ranking with the details and the
// categories shown, the start list of all categories and of the first.
struct CrowdedReports {
    CrowdedEvent event;
    CPrintRangliste ranking{&event.patrols, &event.posts};
    CPrintStartliste start{&event.patrols};
    explicit CrowdedReports(int posts = 20) : event(posts) {
        ranking.SetTitle(kLongEventTitle);
        ranking.SetOptions(true, true);
        ranking.SetCategoryNames(event.categories);
        start.SetTitle(kLongEventTitle);
        start.SetCategoryNames(event.categories);
    }
    // The list named, with the filter it is shown with.
    CPrintBase& list(const std::string& name) {
        event.filter = name == "Startliste Kategorie 1" ? 1 : 0;
        return name == "Rangliste" ? static_cast<CPrintBase&>(ranking) : start;
    }
};

inline const char* const kCrowdedLists[] = {"Rangliste", "Startliste", "Startliste Kategorie 1"};

// The sheets and the statistics over the crowded event, with the deciding
// post's marker; patrols 2 to 4 (two group names, a long horse) came first
// at every post. The targets are "max" and "min": the statistics draw a
// target as it stands.
struct CrowdedSheets {
    CrowdedEvent event;
    CPrintPostenblatt posten{&event.patrols, &event.posts};
    CPrintPatrouillenblatt patrouillen{&event.patrols, &event.posts};
    CPrintStatistik statistik{&event.posts};
    CrowdedSheets() {
        posten.SetMarkerImage(TBitmap(200, 200, clRed));
        statistik.SetTitle(kLongEventTitle);
        for (int k = 1; k <= event.posts.Count(); ++k) {
            PostenData& post = *event.posts.At(k);
            post.ZielPunkte = 9999.99;
            post.ZielZeit = 0;
            for (int i = 2; i <= 4; ++i)
                post.Sieger.AddCopy(*event.patrols.At(i));
        }
    }
    CPrintBase& sheet(const std::string& name) {
        if (name == "Postenblatt")
            return posten;
        return name == "Patrouillenblatt" ? static_cast<CPrintBase&>(patrouillen) : statistik;
    }
};

inline const char* const kCrowdedSheets[] = {"Postenblatt", "Patrouillenblatt", "Statistik"};
