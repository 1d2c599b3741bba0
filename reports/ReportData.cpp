#include "ReportData.h"

#include <algorithm>

std::vector<const StarterData*> FilteredPatrols(const StarterListe& patrols) {
    std::vector<const StarterData*> out;
    out.reserve(static_cast<size_t>(patrols.Count()));
    for (int32_t i = 1; i <= patrols.Count(); ++i)
        if (patrols.Passes(*patrols.At(i)))
            out.push_back(patrols.At(i));
    return out;
}

AnsiString ListTitleRow(const char* list, const AnsiString& title, const AnsiString& category) {
    AnsiString row = list;
    row += ' ';
    row += title;
    if (!category.empty()) {
        if (!title.empty())
            row += " - ";
        row += category;
    }
    return row;
}

std::vector<const PostenData*> AllPosts(const PostenListe& posts) {
    std::vector<const PostenData*> out;
    out.reserve(static_cast<size_t>(posts.Count()));
    for (int32_t k = 1; k <= posts.Count(); ++k)
        out.push_back(posts.At(k));
    return out;
}

ResultLookup::ResultLookup(const std::vector<const PostenData*>& posts,
                           const std::vector<const StarterData*>& patrols)
    : patrolCount_(patrols.size()) {
    if (patrols.empty() || posts.empty())
        return;
    int32_t lo = patrols[0]->Id, hi = lo;
    for (const StarterData* p : patrols) {
        lo = std::min(lo, p->Id);
        hi = std::max(hi, p->Id);
    }
    // Every result of every post is looked up, and a page's few patrols
    // spread over the Ids of the whole event: a table of their range, as
    // long as there are results to walk, costs less than a binary search
    // for each of them, which can guess none of its branches.
    int64_t results = 0;
    for (const PostenData* post : posts)
        results += post->Werte.Count();
    const int64_t room = std::max(4 * static_cast<int64_t>(patrols.size()) + 64, results);
    // Of two patrols with one Id (a damaged file) the first keeps it.
    if (static_cast<int64_t>(hi) - lo < room) {
        firstId_ = lo;
        dense_.assign(static_cast<size_t>(hi - lo) + 1, -1);
        for (size_t i = patrols.size(); i-- > 0;)
            dense_[static_cast<size_t>(patrols[i]->Id - lo)] = static_cast<int>(i);
    } else {
        for (size_t i = 0; i < patrols.size(); ++i)
            sparse_.emplace_back(patrols[i]->Id, static_cast<int>(i));
        std::stable_sort(sparse_.begin(), sparse_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    results_.resize(posts.size() * patrols.size());
    present_.assign(posts.size() * patrols.size(), 0);
    for (size_t k = 0; k < posts.size(); ++k) {
        const ValueListe& values = posts[k]->Werte;
        const size_t base = k * patrols.size();
        const int32_t count = values.Count();
        for (int32_t v = 1; v <= count; ++v) {
            // The records lie wherever they were made and are visited in
            // the list's order: ask for one a few ahead while this one is
            // read, or each read waits for the memory.
            if (v + 8 <= count)
                __builtin_prefetch(values.At(v + 8));
            const ValueData& value = *values.At(v);
            const int row = slotOf(value.StarterId);
            if (row < 0 || present_[base + row])
                continue;
            results_[base + row] = {value.Punkte, value.Zeit};
            present_[base + row] = 1;
        }
    }
}

ResultLookup::ResultLookup(const ResultIndex& index, const std::vector<const PostenData*>& posts,
                           const std::vector<const StarterData*>& patrols)
    : patrolCount_(patrols.size()) {
    if (patrols.empty() || posts.empty())
        return;
    // Of two patrols with one Id (a damaged file) the first keeps it, as
    // when the results are walked.
    std::vector<std::pair<int32_t, size_t>> byId;
    byId.reserve(patrols.size());
    for (size_t row = 0; row < patrols.size(); ++row)
        byId.emplace_back(patrols[row]->Id, row);
    std::sort(byId.begin(), byId.end());
    std::vector<unsigned char> keepsId(patrols.size(), 1);
    for (size_t i = 1; i < byId.size(); ++i)
        if (byId[i].first == byId[i - 1].first)
            keepsId[byId[i].second] = 0;
    results_.resize(posts.size() * patrols.size());
    present_.assign(posts.size() * patrols.size(), 0);
    for (size_t k = 0; k < posts.size(); ++k) {
        const size_t base = k * patrols.size();
        for (size_t row = 0; row < patrols.size(); ++row) {
            if (!keepsId[row])
                continue;
            if (const ValueData* value = index.Find(k, patrols[row]->Id)) {
                results_[base + row] = {value->Punkte, value->Zeit};
                present_[base + row] = 1;
            }
        }
    }
}

int ResultLookup::slotOf(int32_t id) const {
    if (!dense_.empty()) {
        const int64_t at = static_cast<int64_t>(id) - firstId_;
        return at >= 0 && at < static_cast<int64_t>(dense_.size()) ? dense_[at] : -1;
    }
    const auto it =
        std::lower_bound(sparse_.begin(), sparse_.end(), id,
                         [](const auto& slot, int32_t key) { return slot.first < key; });
    return it != sparse_.end() && it->first == id ? it->second : -1;
}

void ResultIndex::Update(const std::vector<const PostenData*>& posts) {
    columns_.resize(posts.size());
    for (size_t k = 0; k < posts.size(); ++k)
        if (columns_[k].stamp != posts[k]->Werte.Stamp())
            fill(columns_[k], posts[k]->Werte);
}

void ResultIndex::fill(Column& column, const ValueListe& values) {
    column = Column{};
    const int32_t count = values.Count();
    if (count > 0) {
        int32_t lo = values.At(1)->StarterId, hi = lo;
        for (int32_t v = 1; v <= count; ++v) {
            // The records lie wherever they were made and are visited in
            // the list's order: ask for one a few ahead while this one is
            // read, or each read waits for the memory.
            if (v + 8 <= count)
                __builtin_prefetch(values.At(v + 8));
            lo = std::min(lo, values.At(v)->StarterId);
            hi = std::max(hi, values.At(v)->StarterId);
        }
        if (static_cast<int64_t>(hi) - lo < 4 * static_cast<int64_t>(count) + 64) {
            column.firstId = lo;
            column.dense.assign(static_cast<size_t>(static_cast<int64_t>(hi) - lo) + 1, nullptr);
            // From the end, so that the first record of an Id keeps it.
            for (int32_t v = count; v >= 1; --v) {
                const ValueData* value = values.At(v);
                column.dense[static_cast<size_t>(value->StarterId - lo)] = value;
            }
        } else {
            column.sparse.reserve(static_cast<size_t>(count));
            for (int32_t v = 1; v <= count; ++v)
                column.sparse.emplace_back(values.At(v)->StarterId, values.At(v));
            std::stable_sort(column.sparse.begin(), column.sparse.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
    }
    column.stamp = values.Stamp();
}

const ValueData* ResultIndex::findSparse(const Column& column, int32_t id) {
    const auto it =
        std::lower_bound(column.sparse.begin(), column.sparse.end(), id,
                         [](const auto& slot, int32_t key) { return slot.first < key; });
    return it != column.sparse.end() && it->first == id ? it->second : nullptr;
}

std::vector<int> PaginateRows(const std::vector<int>& heights, int top, int bottom) {
    std::vector<int> firstRows{1};
    int y = top;
    for (size_t i = 0; i < heights.size(); ++i) {
        const int h = heights[i];
        if (y + h < bottom) {
            y += h;
        } else {
            firstRows.push_back(static_cast<int>(i) + 1);
            y = top + h;
        }
    }
    return firstRows;
}

int FirstRowOfPage(const std::vector<int>& firstRows, int page) {
    return page >= 1 && page <= static_cast<int>(firstRows.size()) ? firstRows[page - 1] : 0;
}
