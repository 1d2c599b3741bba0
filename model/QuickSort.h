#pragma once
// The one container of the competition model: a 1-based list of owned
// records that sorts itself by a numbered key, finds, offers a view
// filtered by category, and writes itself to a stream as a list block.
//
// A record type T gives:
//   static constexpr const char* kTypeName;   the name in the list block
//   static constexpr int32_t kListVersion;    the version the block is written in
//   static constexpr int32_t kMaxCount;       the most records a list may hold
//   static int64_t MinStreamSize(int32_t version);  fewest bytes of one record
//   bool Save(Stream&) const;  bool Load(Stream&, int32_t version);
//   int Compare(const T& other, int32_t key) const;   see kCompareBefore
//   bool MatchesFilter(const int32_t* filter) const;

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Ansi.h"
#include "Streams.h"

// Results of a record's Compare (called on a record with another one).
inline constexpr int kCompareBefore = 0; // the record sorts before the other one
inline constexpr int kCompareEqual = 1;
inline constexpr int kCompareAfter = 2;

// Every list block starts with these 20 bytes: 19 characters and a NUL.
inline constexpr char kListSignature[20] = "QSort by A.Wobrak  ";
// The longest type name a list block may carry, its NUL included.
inline constexpr int32_t kMaxTypeNameSize = 200;
// kMaxCount of record types whose lists have no limit of their own.
inline constexpr int32_t kUnlimitedCount = std::numeric_limits<int32_t>::max() - 1;

template <class T> class QuickSort {
public:
    QuickSort() { items_.push_back(Record(new T(), RecordDeleter{})); }
    QuickSort(const QuickSort&) = delete;
    QuickSort& operator=(const QuickSort&) = delete;

    // The unfiltered view: records 1 to Count().
    int32_t Count() const { return static_cast<int32_t>(items_.size()) - 1; }
    // Record i of the unfiltered view; null outside 1 to Count().
    T* At(int32_t i) const { return i >= 1 && i <= Count() ? items_[i].get() : nullptr; }
    bool IsSorted() const { return sorted_; }
    // True while the list is in the order of the last Sort by key: a list
    // read from a file is sorted by a key nobody knows.
    bool IsSortedBy(int32_t key) const { return sorted_ && sortedKey_ == key; }

    // A number no list of this record type has had before: every change
    // of which records the list holds or of their order (Resize, Add,
    // AddCopy, Delete, Sort, Load, SwapRecords) gives the list a new one.
    // What was found in the list (which record holds what, a pointer to
    // it) holds as long as the list keeps the stamp it had then; a change
    // inside a record leaves the stamp as it is.
    uint64_t Stamp() const { return stamp_; }

    // Makes the list hold exactly n records: records beyond n are
    // destroyed, new ones are default records. Growing clears the sorted
    // flag. False, with the list unchanged, when n is negative, beyond
    // the record type's limit, or memory runs out.
    bool Resize(int32_t n) {
        return resize(n, [](T&, size_t) {});
    }

    // A new default record at the end; null when the list cannot grow.
    T* Add() { return Resize(Count() + 1) ? items_.back().get() : nullptr; }

    // A copy of the record at the end; null when the list cannot grow.
    T* AddCopy(const T& record) {
        if (Count() >= T::kMaxCount)
            return nullptr;
        try {
            items_.push_back(Record(new T(record), RecordDeleter{}));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        sorted_ = false;
        stamp_ = newStamp();
        return items_.back().get();
    }

    // Removes record i. A sorted list keeps its order; an unsorted one
    // fills the gap with its last record. False for i outside 1 to Count().
    bool Delete(int32_t i) {
        const int32_t count = Count();
        if (i < 1 || i > count)
            return false;
        if (i != count) {
            Record removed = std::move(items_[i]);
            if (sorted_)
                std::move(items_.begin() + i + 1, items_.end(), items_.begin() + i);
            else
                items_[i] = std::move(items_[count]);
            items_[count] = std::move(removed);
        }
        return Resize(count - 1);
    }

    // Not stable: the order in which records that compare equal end up is
    // that of this quicksort, and the ranking lists show it.
    void Sort(int32_t key) {
        if (Count() > 1)
            sortRange(1, Count(), key);
        sorted_ = true;
        sortedKey_ = key;
        stamp_ = newStamp();
    }

    // The first record that compares equal to the probe. On a sorted list a
    // binary search, which assumes the list was sorted by the same key.
    T* Find(const T& probe, int32_t key) const {
        const int32_t count = Count();
        if (!sorted_) {
            for (int32_t i = 1; i <= count; ++i)
                if (items_[i]->Compare(probe, key) == kCompareEqual)
                    return items_[i].get();
            return nullptr;
        }
        if (count < 1)
            return nullptr;
        int32_t lo = 1;
        int32_t hi = count;
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            const int c = items_[mid]->Compare(probe, key);
            if (c == kCompareEqual)
                return items_[mid].get();
            if (c == kCompareAfter)
                hi = mid - 1;
            else
                lo = mid + 1;
        }
        return items_[lo]->Compare(probe, key) == kCompareEqual ? items_[lo].get() : nullptr;
    }

    // Exchanges the records (with the sorted flag and the reserved field)
    // with another list. Each list keeps its own filter, so a list that
    // others point at, such as the open event's patrol list with its
    // category filter, can take over a freshly read list's records in one
    // step. The records themselves do not move: pointers to them stay good.
    void SwapRecords(QuickSort& other) noexcept {
        items_.swap(other.items_);
        std::swap(reserved_, other.reserved_);
        std::swap(sorted_, other.sorted_);
        std::swap(sortedKey_, other.sortedKey_);
        stamp_ = newStamp();
        other.stamp_ = newStamp();
    }

    // The category filter: a category number owned by the caller, or null.
    void SetFilter(const int32_t* filter) { filter_ = filter; }
    const int32_t* Filter() const { return filter_; }
    bool Passes(const T& record) const { return record.MatchesFilter(filter_); }

    // The filtered view. Both walk the list from the start, so a loop over
    // GetItem(i) is quadratic: long walks test Passes on the records.
    int32_t GetCount() const {
        if (!filter_)
            return Count();
        int32_t n = 0;
        for (int32_t i = 1; i <= Count(); ++i)
            if (Passes(*items_[i]))
                ++n;
        return n;
    }
    T* GetItem(int32_t i) const {
        if (!filter_)
            return At(i);
        if (i < 1)
            return nullptr;
        for (int32_t k = 1; k <= Count(); ++k)
            if (Passes(*items_[k]) && --i == 0)
                return items_[k].get();
        return nullptr;
    }

    AnsiString TypeName() const { return T::kTypeName; }

    // Writes the list block. Records are written only while every write so
    // far succeeded; the signature's own write does not count.
    bool Save(Stream& s) const {
        s.Write(kListSignature, sizeof kListSignature);
        const std::string name = T::kTypeName;
        const int32_t nameSize = static_cast<int32_t>(name.size()) + 1;
        bool ok = WriteInt32(s, nameSize);
        ok &= s.Write(name.c_str(), nameSize) == nameSize;
        ok &= WriteInt32(s, T::kListVersion);
        ok &= WriteInt32(s, Count());
        ok &= WriteInt32(s, reserved_);
        ok &= WriteByte(s, sorted_ ? 1 : 0);
        if constexpr (kFixedSize)
            return ok && saveRuns(s);
        for (int32_t i = 1; ok && i <= Count(); ++i)
            ok = items_[i]->Save(s);
        return ok;
    }

    // Replaces the contents with a list block from the stream. A wrong
    // signature or type name, or a header whose lengths the stream cannot
    // hold, is refused before the list changes. Records after a failed
    // read keep their defaults. The block's own version decides the
    // record layout.
    bool Load(Stream& s) {
        char signature[sizeof kListSignature] = {};
        s.Read(signature, sizeof signature);
        if (std::memcmp(signature, kListSignature, sizeof signature) != 0)
            return false;

        int32_t nameSize = 0;
        if (!ReadInt32(s, nameSize) || nameSize < 1 || nameSize > kMaxTypeNameSize)
            return false;
        char name[kMaxTypeNameSize + 1] = {};
        if (s.Read(name, nameSize) != nameSize || std::string(name) != T::kTypeName)
            return false;

        int32_t version = 0;
        int32_t count = 0;
        int32_t reserved = 0;
        uint8_t sorted = 0;
        bool ok = ReadInt32(s, version);
        ok &= ReadInt32(s, count);
        ok &= ReadInt32(s, reserved);
        ok &= ReadByte(s, sorted);
        if (!ok || count < 0 || count > s.Remaining() / T::MinStreamSize(version))
            return false;

        reserved_ = reserved;
        sorted_ = sorted != 0; // an empty block keeps it; growing clears it
        sortedKey_ = kUnknownKey;
        Resize(0);
        if constexpr (kFixedSize)
            return loadRuns(s, count);
        if (!Resize(count))
            return false;
        for (int32_t i = 1; ok && i <= count; ++i)
            ok = items_[i]->Load(s, version);
        return ok;
    }

private:
    // Records made many at a time, as when a list is read, share one piece
    // of memory, given back when the last of them is destroyed; a record
    // made alone has its own. Either way each record is destroyed on its
    // own, when the list lets go of it.
    struct RecordBlock {
        explicit RecordBlock(size_t n) : storage(std::allocator<T>().allocate(n)), capacity(n) {}
        ~RecordBlock() { std::allocator<T>().deallocate(storage, capacity); }
        RecordBlock(const RecordBlock&) = delete;
        RecordBlock& operator=(const RecordBlock&) = delete;
        T* storage;
        size_t capacity;
        size_t live = 0; // records made in it and not yet destroyed
    };
    struct RecordDeleter {
        RecordBlock* block = nullptr;
        void operator()(T* record) const noexcept {
            if (!block) {
                delete record;
                return;
            }
            record->~T();
            if (--block->live == 0)
                delete block;
        }
    };
    using Record = std::unique_ptr<T, RecordDeleter>;
    static constexpr size_t kBlockMinimum = 8;
    static constexpr int32_t kUnknownKey = -1;

    // One counter for all lists of the record type, so that a list made
    // where another one was destroyed does not start with its stamp.
    static uint64_t newStamp() noexcept {
        static std::atomic<uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    // Resize, with init(record, k) called on the k-th new record (from 0)
    // as soon as it is made, while it is still in the processor's cache.
    template <class Init> bool resize(int32_t n, Init init) {
        const int32_t count = Count();
        if (n < 0 || n > T::kMaxCount)
            return false;
        if (n == count)
            return true;
        if (n < count) {
            items_.erase(items_.begin() + n + 1, items_.end());
            stamp_ = newStamp();
            return true;
        }
        try {
            const size_t wanted = static_cast<size_t>(n) + 1;
            if (items_.capacity() < wanted)
                items_.reserve(std::max(wanted, items_.capacity() * 2));
            const size_t first = items_.size();
            if (wanted - first >= kBlockMinimum)
                growInBlock(wanted - first, init);
            while (items_.size() < wanted) {
                items_.push_back(Record(new T(), RecordDeleter{}));
                init(*items_.back(), items_.size() - 1 - first);
            }
        } catch (const std::bad_alloc&) {
            items_.erase(items_.begin() + count + 1, items_.end());
            return false;
        }
        sorted_ = false;
        stamp_ = newStamp();
        return true;
    }

    // Appends n new records made in one block; items_ has room for them,
    // so only making a record can throw.
    template <class Init> void growInBlock(size_t n, Init& init) {
        auto* block = new RecordBlock(n);
        if constexpr (std::is_nothrow_default_constructible_v<T>) {
            // Nothing below throws: the count is set once, not per record.
            block->live = n;
            for (size_t k = 0; k < n; ++k) {
                T* record = new (block->storage + k) T();
                init(*record, k);
                items_.push_back(Record(record, RecordDeleter{block}));
            }
            return;
        }
        try {
            for (size_t k = 0; k < n; ++k) {
                T* record = new (block->storage + k) T();
                ++block->live;
                items_.push_back(Record(record, RecordDeleter{block}));
                init(*record, k);
            }
        } catch (...) {
            if (block->live == 0)
                delete block; // else the records made so far own it
            throw;
        }
    }

    // Records of one size in every version (T::kStreamSize, T::Pack,
    // T::Unpack) go to and from the stream in runs, one call per run; the
    // outcome is that of writing or reading them one by one.
    static constexpr bool kFixedSize = requires { T::kStreamSize; };
    static constexpr int32_t kRunLength = 4096;

    // A buffer for one run of the list's records (uninitialised).
    std::unique_ptr<unsigned char[]> runBuffer() const {
        const int64_t records = std::min(kRunLength, std::max(Count(), 1));
        return std::unique_ptr<unsigned char[]>(new unsigned char[records * T::kStreamSize]);
    }

    bool saveRuns(Stream& s) const {
        const auto run = runBuffer();
        for (int32_t first = 1; first <= Count(); first += kRunLength) {
            const int32_t n = std::min(kRunLength, Count() - first + 1);
            for (int32_t k = 0; k < n; ++k)
                items_[first + k]->Pack(run.get() + int64_t{k} * T::kStreamSize);
            const int64_t bytes = int64_t{n} * T::kStreamSize;
            if (s.Write(run.get(), bytes) != bytes)
                return false;
        }
        return true;
    }

    // Makes count records from the stream. Where the stream holds all their
    // bytes in memory each record is filled from there as it is made;
    // otherwise they are made first and read in runs.
    bool loadRuns(Stream& s, int32_t count) {
        if (count >= 1) {
            if (const unsigned char* bytes = s.ReadInPlace(int64_t{count} * T::kStreamSize))
                return resize(count, [bytes](T& record, size_t k) {
                    record.Unpack(bytes + k * T::kStreamSize, T::kStreamSize);
                });
        }
        if (!Resize(count))
            return false;
        const auto run = runBuffer();
        for (int32_t first = 1; first <= Count(); first += kRunLength) {
            const int32_t n = std::min(kRunLength, Count() - first + 1);
            const int64_t bytes = int64_t{n} * T::kStreamSize;
            const int64_t got = std::max<int64_t>(0, s.Read(run.get(), bytes));
            for (int32_t k = 0; k < n && int64_t{k} * T::kStreamSize < got; ++k)
                items_[first + k]->Unpack(run.get() + int64_t{k} * T::kStreamSize,
                                          got - int64_t{k} * T::kStreamSize);
            if (got != bytes)
                return false;
        }
        return true;
    }

    // Quicksort of records lo to hi around the record in the middle slot.
    // The pivot is that record object, wherever the swaps move it.
    void sortRange(int32_t lo, int32_t hi, int32_t key) {
        // The smaller part is sorted by recursion and the larger one by the
        // loop, so no order of records in a file can nest the calls deeper
        // than the logarithm of the count. The two parts are disjoint, so
        // which one is sorted first changes nothing in the result.
        while (lo < hi) {
            const T* pivot = items_[lo + (hi - lo) / 2].get();
            int32_t i = lo;
            int32_t j = hi;
            do {
                // The bounds only matter for a compare that contradicts
                // itself; a consistent one stops the scans inside the range.
                while (i < hi && items_[i]->Compare(*pivot, key) == kCompareBefore)
                    ++i;
                while (j > lo && items_[j]->Compare(*pivot, key) == kCompareAfter)
                    --j;
                if (j >= i) {
                    std::swap(items_[i], items_[j]);
                    ++i;
                    --j;
                }
            } while (j >= i);
            if (j - lo < hi - i) {
                sortRange(lo, j, key);
                lo = i;
            } else {
                sortRange(i, hi, key);
                hi = j;
            }
        }
    }

    std::vector<Record> items_; // slot 0: a spare default record
    int32_t reserved_ = 0;      // kept only for the list block
    bool sorted_ = false;
    int32_t sortedKey_ = kUnknownKey; // the key of the last Sort
    const int32_t* filter_ = nullptr;
    uint64_t stamp_ = newStamp();
};
