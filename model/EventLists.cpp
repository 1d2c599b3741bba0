/*
 * Keeps each post's result list in step with the patrol list, and builds the status-line summary.
 * SyncValueList sorts both lists by patrol id, takes a quick path when results already pair one to
 * one with patrols, and otherwise finds or adds a result per patrol, drops orphans and re-sorts.
 * SyncAllValueLists runs this for each post.
 */
#include "EventLists.h"

#include "Convert.h"

void SyncValueList(PostenData& post, StarterListe& starter, const int32_t* filter) {
    // Sorting both by id lets the quick path pair the k-th result with the k-th patrol.
    starter.Sort(StarterData::kById);
    ValueListe& werte = post.Werte;
    werte.SetFilter(filter);
    werte.Sort(ValueData::kByStarterId);

    // The usual case: one result per patrol, in the same order.
    bool matching = werte.Count() == starter.Count();
    for (int32_t k = 1; matching && k <= starter.Count(); ++k) {
        if (werte.At(k)->StarterId != starter.At(k)->Id)
            matching = false;
        else
            werte.At(k)->Starter = starter.At(k);
    }
    if (matching)
        return;

    for (int32_t k = 1; k <= starter.Count(); ++k) {
        StarterData* patrol = starter.At(k);
        ValueData probe;
        probe.StarterId = patrol->Id;
        ValueData* result = werte.Find(probe, ValueData::kByStarterId);
        if (!result) {
            result = werte.Add();
            // A failed Add leaves only this patrol without a result; the rest are still linked.
            if (!result)
                continue;
            result->StarterId = patrol->Id;
            result->Punkte = 0.0;
            result->Zeit = 1.0;
            result->Erfasst = 0;
        }
        result->Starter = patrol;
    }
    // Runs backwards so Delete(k) does not shift results not yet checked.
    for (int32_t k = werte.Count(); k >= 1; --k) {
        StarterData probe;
        probe.Id = werte.At(k)->StarterId;
        if (!starter.Find(probe, StarterData::kById))
            werte.Delete(k);
    }
    // Added results went at the end, so the list is sorted by patrol id again.
    werte.Sort(ValueData::kByStarterId);
}

void SyncAllValueLists(PostenListe& posten, StarterListe& starter, const int32_t* filter) {
    for (int32_t i = 1; i <= posten.GetCount(); ++i)
        SyncValueList(*posten.GetItem(i), starter, filter);
}

AnsiString StatusLineText(const PostenListe& posten, const StarterListe& starter) {
    int32_t patrols = starter.GetCount();
    int trailers = 0;
    int ages = 0;
    double ageSum = 0.0;
    for (int32_t i = 1; i <= starter.Count(); ++i) {
        const StarterData& s = *starter.At(i);
        if (!starter.Passes(s))
            continue;
        if (s.Anhaenger)
            ++trailers;
        for (int32_t age : s.Alter)
            if (age > 0) {
                ageSum += age;
                ++ages;
            }
    }
    // Ages 8 and 11 give 9.5; an age of 0 is not counted.
    double average = ages > 0 ? ageSum / ages : 0.0;
    return " " + IntToStr(posten.GetCount()) + " Posten    " + IntToStr(patrols) +
           " Patrouillen    " + IntToStr(trailers) + " Anh\xE4nger    " +
           "Durchschnittsalter der Pferde " + FormatFloat("0.0", average) + " Jahre";
}
