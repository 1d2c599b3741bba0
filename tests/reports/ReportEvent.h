#pragma once
// An event for the reports, built in memory: posts, patrols, each
// patrol's result at each post, and the first-placed patrols of a post
// as the evaluation leaves them.

#include <string>

#include "Convert.h"
#include "Dataclasses.h"

struct ReportEvent {
    PostenListe posts;
    StarterListe patrols;
    int32_t filter = 0;

    ReportEvent() { patrols.SetFilter(&filter); }

    PostenData& AddPost(const AnsiString& title, uint8_t bewertung = kJudgePoints) {
        PostenData& post = *posts.Add();
        post.Titel = title;
        post.Bewertung = bewertung;
        post.Position = posts.Count();
        return post;
    }

    // Posts "Posten 1" to "Posten <count>".
    void AddPosts(int count) {
        for (int i = 1; i <= count; ++i)
            AddPost("Posten " + IntToStr(i));
    }

    // Patrol n: number n, riders "Reiter n" and "Zweiter n" with their
    // horses and addresses.
    StarterData& AddPatrol(const AnsiString& group = "") {
        StarterData& patrol = *patrols.Add();
        const int32_t n = patrols.Count();
        patrol.Id = 100 + n;
        patrol.StartNummer = n;
        patrol.GruppenName = group;
        patrol.Reiter[0] = "Reiter " + IntToStr(n);
        patrol.Reiter[1] = "Zweiter " + IntToStr(n);
        patrol.Pferd[0] = "Pferd " + IntToStr(n);
        patrol.Pferd[1] = "Ross " + IntToStr(n);
        patrol.Strasse[0] = "Weg " + IntToStr(n);
        patrol.Strasse[1] = "Gasse " + IntToStr(n);
        patrol.Ort[0] = "1000 Dorf";
        patrol.Ort[1] = "2000 Stadt";
        return patrol;
    }

    void AddPatrols(int count) {
        for (int i = 0; i < count; ++i)
            AddPatrol();
    }

    // The patrol's result at the post, and the patrol among the post's
    // first-placed; the post's statistics count the result, as an
    // evaluation's would.
    void AddWinner(PostenData& post, const StarterData& patrol, double punkte, double zeit) {
        ValueData& value = *post.Werte.Add();
        value.StarterId = patrol.Id;
        value.Punkte = punkte;
        value.Zeit = zeit;
        value.Erfasst = 1;
        post.Sieger.AddCopy(patrol);
        ++post.EnteredResults;
    }
};
