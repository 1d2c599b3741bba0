#pragma once
// A small event for the list reports, built record by record in the test:
// posts with their modes and factors, patrols with names, riders, scores
// and ranks as an evaluation would leave them, and every post's results.

#include <string>

#include "Dataclasses.h"
#include "ValueSync.h"

struct ListEvent {
    PostenListe posts;
    StarterListe patrols;
    int32_t filter = 0;

    ListEvent() { patrols.SetFilter(&filter); }
    ListEvent(const ListEvent&) = delete;

    PostenData& AddPost(const std::string& title, uint8_t mode = kJudgePoints, double factor = 1.0,
                        bool deciding = false) {
        PostenData& p = *posts.Add();
        p.Titel = title;
        p.Bewertung = mode;
        p.Wertungsfaktor = factor;
        p.Entscheidung = deciding ? 1 : 0;
        p.Position = posts.Count();
        return p;
    }

    // A patrol with total, rank and score 10 x k at post k.
    StarterData& AddPatrol(const std::string& group, const std::string& rider1,
                           const std::string& rider2 = "") {
        StarterData& s = *patrols.Add();
        s.Id = patrols.Count() + 100;
        s.StartNummer = patrols.Count();
        s.GruppenName = group;
        s.Reiter[0] = rider1;
        s.Reiter[1] = rider2;
        s.Punkte = 100 + patrols.Count();
        s.Rang = patrols.Count();
        for (int k = 1; k <= kMaxPosten; ++k)
            s.Wertung[k] = 10 * k;
        return s;
    }

    // Every post gets one result per patrol: points 1.5 x id, time id
    // seconds; then the lists are turned around, as an evaluation that
    // sorted them by result might leave them.
    void SyncResults() {
        SyncAllValueLists(posts, patrols);
        for (int k = 1; k <= posts.Count(); ++k) {
            PostenData& post = *posts.At(k);
            ValueListe& values = post.Werte;
            // Targets far above every result: the biggest comes first.
            post.ZielPunkte = 1e6;
            post.ZielZeit = 100;
            for (int v = 1; v <= values.Count(); ++v) {
                values.At(v)->Posten = &post;
                values.At(v)->Punkte = 1.5 * values.At(v)->StarterId;
                values.At(v)->Zeit = values.At(v)->StarterId / 86400.0;
                values.At(v)->Erfasst = 1;
            }
            values.Sort(ValueData::kByResult);
        }
    }

    ValueData* Result(int k, const StarterData& patrol) {
        ValueListe& values = posts.At(k)->Werte;
        for (int v = 1; v <= values.Count(); ++v)
            if (values.At(v)->StarterId == patrol.Id)
                return values.At(v);
        return nullptr;
    }
};
