#pragma once
// The records a report walks, taken once per drawing. The lists' own
// filtered view walks from the start on every GetItem, so a report that
// indexed it row by row would be quadratic in the patrols.

#include <vector>

#include "QuickSort.h"

// The records the list's filter lets through, in the list's order.
template <typename T> std::vector<T*> FilteredRecords(const QuickSort<T>& list) {
    std::vector<T*> records;
    records.reserve(static_cast<size_t>(list.Count()));
    for (int32_t i = 1; i <= list.Count(); ++i)
        if (list.Passes(*list.At(i)))
            records.push_back(list.At(i));
    return records;
}
