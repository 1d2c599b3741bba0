#pragma once
// What the list reports read from the event, gathered once per drawing or
// export: the patrols the filter lets through, in list order (a loop over
// GetItem would walk the list once per row), and each post's result of each
// patrol by Id (the result lists stay in whatever order the evaluation
// left them; nothing is re-sorted while painting), which the ranking's
// pages find through an index kept while the result lists stay as they
// are.

#include <utility>
#include <vector>

#include "Convert.h"
#include "Dataclasses.h"
#include "StringList.h"

// The patrols the list's filter passes, in the list's order.
std::vector<const StarterData*> FilteredPatrols(const StarterListe& patrols);
std::vector<const PostenData*> AllPosts(const PostenListe& posts);

// A patrol's measured result at a post.
struct FoundResult {
    double Punkte = 0;
    double Zeit = 0;
};

// Which record of each post's result list holds each patrol's result, by
// patrol Id (the first record of the Id in the list's order), kept from one
// page to the next: a page then finds its results in a few steps per row
// and post instead of walking every result of the ride. A post's part is
// found again when its list has another stamp than when it was found, so
// no record a list has let go of, and no record of another post, is ever
// reached through it. Values are read from the records when asked for: a
// result typed or cleared in place shows at once.
class ResultIndex {
public:
    // Brings every post's part up to date with its list, the posts in the
    // order given; the parts of lists that kept their stamps stay as they
    // are.
    void Update(const std::vector<const PostenData*>& posts);
    // The record holding the result of the patrol with this Id at the k-th
    // post (from 0) of the last Update; null when its list holds none.
    const ValueData* Find(size_t k, int32_t id) const {
        if (k >= columns_.size())
            return nullptr;
        const Column& c = columns_[k];
        if (!c.dense.empty()) {
            const int64_t at = static_cast<int64_t>(id) - c.firstId;
            return at >= 0 && at < static_cast<int64_t>(c.dense.size()) ? c.dense[at] : nullptr;
        }
        return findSparse(c, id);
    }

private:
    struct Column {
        uint64_t stamp = 0; // of the list it was found in; no list has 0
        // From the smallest Id while the Ids lie close together, else Id
        // and record pairs sorted by Id.
        int32_t firstId = 0;
        std::vector<const ValueData*> dense;
        std::vector<std::pair<int32_t, const ValueData*>> sparse;
    };
    static void fill(Column& column, const ValueListe& values);
    static const ValueData* findSparse(const Column& column, int32_t id);

    std::vector<Column> columns_;
};

// The results of some patrols at every post, found by patrol Id. The values
// are copied out once, in the order the lists hold them, so a drawing or an
// export reads them side by side instead of chasing every record.
class ResultLookup {
public:
    ResultLookup() = default;
    // For the given patrols (any subset) at the given posts.
    ResultLookup(const std::vector<const PostenData*>& posts,
                 const std::vector<const StarterData*>& patrols);
    // The same through an index brought up to date with these posts: in
    // steps of the patrols times the posts, whatever the lists hold.
    ResultLookup(const ResultIndex& index, const std::vector<const PostenData*>& posts,
                 const std::vector<const StarterData*>& patrols);
    // The result of the patrol in row (from 0 in the patrols given) at post
    // number k (from 1); null when the post's list holds none for it.
    const FoundResult* Find(int k, size_t row) const {
        const size_t at = static_cast<size_t>(k - 1) * patrolCount_ + row;
        return k >= 1 && row < patrolCount_ && at < present_.size() && present_[at] ? &results_[at]
                                                                                    : nullptr;
    }

private:
    int slotOf(int32_t id) const;

    size_t patrolCount_ = 0;
    // Id to row: a table from the smallest Id while the Ids are close
    // together (as they are) or the table no bigger than the results
    // looked up, else Id and row pairs sorted by Id.
    int32_t firstId_ = 0;
    std::vector<int> dense_;
    std::vector<std::pair<int32_t, int>> sparse_;
    std::vector<FoundResult> results_; // post (from 0) x row
    std::vector<unsigned char> present_;
};

// Pages of rows with these heights between top and bottom: a row fits
// while it ends above bottom. The first row (from 1) of every page; one
// page without rows when there are none.
std::vector<int> PaginateRows(const std::vector<int>& heights, int top, int bottom);
// The first row of page (from 1) by such a pagination; 0 beyond the last.
int FirstRowOfPage(const std::vector<int>& firstRows, int page);

// The patrols the list's filter passes and the first row of every page,
// each patrol heightOf(patrol) units high.
struct PatrolPages {
    std::vector<const StarterData*> patrols;
    std::vector<int> firstRows;
    int Count() const { return static_cast<int>(firstRows.size()); }
};
template <typename HeightOf>
PatrolPages PaginatePatrols(const StarterListe& list, HeightOf heightOf, int top, int bottom) {
    PatrolPages pages;
    pages.patrols = FilteredPatrols(list);
    std::vector<int> heights;
    heights.reserve(pages.patrols.size());
    for (const StarterData* p : pages.patrols)
        heights.push_back(heightOf(*p));
    pages.firstRows = PaginateRows(heights, top, bottom);
    return pages;
}

// What the lists show for a value that is missing: the score, total and
// rank of a patrol that lacks a result, the statistics of a post without
// an entered result.
inline constexpr const char* kNoValueText = "---";
// Whether the last evaluation took a post's minimum, maximum and mean from
// entered results; where nobody has one at the post the lists show
// kNoValueText instead.
inline bool HasStatistics(const PostenData& post) {
    return post.EnteredResults > 0;
}
// A post's minimum, maximum or mean as the lists show it.
inline AnsiString StatisticText(const PostenData& post, AnsiString text) {
    return HasStatistics(post) ? std::move(text) : AnsiString(kNoValueText);
}
// A score or total that can be printed: any but the stand-ins of a patrol
// that lacks a result, which print kNoValueText.
inline bool IsPrintable(int32_t value) {
    return IsScore(value);
}
// "P" + the post's number, as headings and the legend name post k.
inline AnsiString PostLabel(int64_t k) {
    AnsiString label = IntToStr(k);
    label.insert(label.begin(), 'P');
    return label;
}
inline AnsiString ScoreText(int32_t value) {
    return IsPrintable(value) ? IntToStr(value) : AnsiString(kNoValueText);
}

// A list's title as its exports' title row and its mail's subject give it:
// list + " " + title, followed by the category line when the list holds
// only one category ("Startliste Herbstritt - Kategorie Junioren").
AnsiString ListTitleRow(const char* list, const AnsiString& title, const AnsiString& category);

// The category names of the selector, handed over before each showing, or
// none yet. A category number without a name (files may hold any number)
// has no name.
class CategoryNames {
public:
    void Set(const StringList& names) {
        names_ = names.Lines();
        set_ = true;
    }
    void Clear() {
        names_.clear();
        set_ = false;
    }
    bool IsSet() const { return set_; }
    // The name of category k; null for 0, negative numbers, numbers past
    // the names and while no names are set.
    const AnsiString* Find(int32_t k) const {
        return set_ && k >= 1 && k < static_cast<int32_t>(names_.size()) ? &names_[k] : nullptr;
    }

private:
    std::vector<AnsiString> names_;
    bool set_ = false;
};
