/*
 * Keeps, for each patrol the list lets through, its Id and its 1-based position in the list at
 * fill time. The Id decides what a row shows, and the position is only a cached guess. PatrolOf
 * trusts that guess while the patrol there still carries the row's Id; otherwise matchUp rebuilds
 * every row's position from an Id map in one pass, and the check is repeated.
 */
#include "StarterRows.h"

#include <unordered_map>

void StarterRows::Fill(const StarterListe& starter) {
    ids_.clear();
    index_.clear();
    ids_.reserve(static_cast<size_t>(starter.Count()));
    index_.reserve(static_cast<size_t>(starter.Count()));
    for (int32_t i = 1; i <= starter.Count(); ++i) {
        const StarterData& patrol = *starter.At(i);
        if (!starter.Passes(patrol))
            continue;
        ids_.push_back(patrol.Id);
        index_.push_back(i);
    }
}

int32_t StarterRows::IdOf(int row) const {
    return row >= 0 && row < Count() ? ids_[static_cast<size_t>(row)] : 0;
}

int StarterRows::RowOf(int32_t id) const {
    for (int row = 0; row < Count(); ++row)
        if (ids_[static_cast<size_t>(row)] == id)
            return row;
    return -1;
}

StarterData* StarterRows::PatrolOf(const StarterListe& starter, int row) const {
    if (row < 0 || row >= Count())
        return nullptr;
    const auto r = static_cast<size_t>(row);
    StarterData* patrol = starter.At(index_[r]);
    if (patrol && patrol->Id == ids_[r])
        return patrol;
    matchUp(starter);
    patrol = starter.At(index_[r]);
    return patrol && patrol->Id == ids_[r] ? patrol : nullptr;
}

bool StarterRows::HasHeader(const StarterData& patrol) {
    return !patrol.GruppenName.empty() || patrol.Kategorie > 0;
}

void StarterRows::matchUp(const StarterListe& starter) const {
    std::unordered_map<int32_t, int32_t> where;
    where.reserve(static_cast<size_t>(starter.Count()));
    for (int32_t i = 1; i <= starter.Count(); ++i)
        where.emplace(starter.At(i)->Id, i);
    for (size_t r = 0; r < ids_.size(); ++r) {
        auto it = where.find(ids_[r]);
        // An Id no longer in the list is marked 0.
        index_[r] = it == where.end() ? 0 : it->second;
    }
}
