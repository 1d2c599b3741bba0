#include "ValueSync.h"

#include <algorithm>
#include <vector>

namespace {

bool matchesOneToOne(const ValueListe& werte, const StarterListe& starter) {
    if (werte.Count() != starter.Count())
        return false;
    for (int32_t k = 1; k <= starter.Count(); ++k)
        if (werte.At(k)->StarterId != starter.At(k)->Id)
            return false;
    return true;
}

} // namespace

void SyncValueList(PostenData& post, StarterListe& starter) {
    starter.Sort(StarterData::kById);
    ValueListe& werte = post.Werte;
    werte.SetFilter(starter.Filter());
    werte.Sort(ValueData::kByStarterId);

    const int32_t patrols = starter.Count();
    if (matchesOneToOne(werte, starter)) {
        for (int32_t k = 1; k <= patrols; ++k)
            werte.At(k)->Starter = starter.At(k);
        return;
    }

    // Both lists are sorted by Id: walk them side by side. The results of
    // one Id form a run; its patrols take them in turn, entered ones first.
    const int32_t results = werte.Count();
    std::vector<char> kept(static_cast<size_t>(results) + 1, 0);
    std::vector<StarterData*> missing;
    std::vector<int32_t> run;
    size_t nextInRun = 0;
    int32_t j = 1;
    for (int32_t k = 1; k <= patrols; ++k) {
        StarterData* patrol = starter.At(k);
        if (k == 1 || patrol->Id != starter.At(k - 1)->Id) {
            while (j <= results && werte.At(j)->StarterId < patrol->Id)
                ++j;
            run.clear();
            nextInRun = 0;
            for (; j <= results && werte.At(j)->StarterId == patrol->Id; ++j)
                run.push_back(j);
            std::stable_partition(run.begin(), run.end(),
                                  [&](int32_t x) { return werte.At(x)->Erfasst != 0; });
        }
        if (nextInRun < run.size()) {
            const int32_t x = run[nextInRun++];
            werte.At(x)->Starter = patrol;
            kept[static_cast<size_t>(x)] = 1;
        } else {
            missing.push_back(patrol);
        }
    }

    for (StarterData* patrol : missing) {
        ValueData* added = werte.Add();
        if (!added)
            break;
        added->StarterId = patrol->Id;
        added->Starter = patrol;
    }
    // From the end, so that the records still to be looked at stay where
    // they are whichever way Delete closes the gap.
    for (int32_t k = results; k >= 1; --k)
        if (!kept[static_cast<size_t>(k)])
            werte.Delete(k);
    werte.Sort(ValueData::kByStarterId);
}

void SyncAllValueLists(PostenListe& posten, StarterListe& starter) {
    for (int32_t i = 1; i <= posten.GetCount(); ++i)
        SyncValueList(*posten.GetItem(i), starter);
}
