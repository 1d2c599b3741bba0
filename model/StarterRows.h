#pragma once
// The patrols a patrol list box shows, row by row, as the patrol list was
// when the box was last filled. A row names its patrol by Id: the list is
// sorted under the rows (every synchronisation sorts it by Id), the Id
// stays. Finding a row's patrol costs nothing while the list keeps its
// order; after a sort the rows are matched up again once, in one walk.

#include <vector>

#include "Dataclasses.h"

class StarterRows {
public:
    // Takes the patrols the list lets through, in its current order.
    void Fill(const StarterListe& starter);

    int Count() const { return static_cast<int>(ids_.size()); }
    // The Ids of the rows, from the first row on.
    const std::vector<int32_t>& Ids() const { return ids_; }
    // The Id shown in row; 0 outside the rows.
    int32_t IdOf(int row) const;
    // The row showing that Id; -1 when none does.
    int RowOf(int32_t id) const;
    // The patrol shown in row; null outside the rows or when the patrol
    // no longer exists.
    StarterData* PatrolOf(const StarterListe& starter, int row) const;
    // Whether the row shows a second header line (group name or
    // category), which makes it taller.
    static bool HasHeader(const StarterData& patrol);

private:
    void matchUp(const StarterListe& starter) const;

    std::vector<int32_t> ids_;
    // Where each row's patrol stood in the list when last seen.
    mutable std::vector<int32_t> index_;
};
