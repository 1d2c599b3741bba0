/*
 * Checks the record lists for posts, patrols and results against their stored block format and
 * their list operations. A block is a 20-byte signature, a length-prefixed type name, a version, a
 * count, a reserved field and a sorted flag, followed by the records. The Bytes helper writes the
 * expected bytes field by field, and MemoryStream, CopyingStream and FullStream feed them to Load
 * or catch what Save writes. Other tests cover Sort, Find, Delete, the category filter,
 * SwapRecords and the change stamp; list positions are 1-based throughout.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Bytes.h"
#include "Dataclasses.h"

namespace {

// Lays out one result record as a block carries it: a 4-byte id, two 8-byte doubles and one flag
// byte, 21 bytes in all, which lets tests append records after a hand-built head.
Bytes valueRecord(int32_t id, double punkte, double zeit, uint8_t erfasst) {
    return Bytes().i32(id).f64(punkte).f64(zeit).u8(erfasst);
}

// Patrols given by their sort values; Id i + 1 for the i-th one.
void fillPatrols(StarterListe& list, const std::vector<int32_t>& punkte) {
    // Emptying first lets one list be refilled by several calls in the same test without keeping
    // earlier patrols.
    list.Resize(0);
    for (size_t i = 0; i < punkte.size(); ++i) {
        StarterData* p = list.Add();
        p->Id = static_cast<int32_t>(i) + 1;
        p->StartNummer = p->Id;
        p->Punkte = punkte[i];
    }
}

// Collects the Ids by walking positions 1 to Count(), so the vector shows the list's current
// order.
std::vector<int32_t> ids(const StarterListe& list) {
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= list.Count(); ++i)
        out.push_back(list.At(i)->Id);
    return out;
}

// Same walk for results, which are told apart by the patrol they belong to.
std::vector<int32_t> ids(const ValueListe& list) {
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= list.Count(); ++i)
        out.push_back(list.At(i)->StarterId);
    return out;
}

} // namespace

// Each list type writes its own record type name and version into the head: 101 for posts, 102 for
// patrols, 100 for results, shown here with zero records.
TEST(QuickSort, EachListNamesItsTypeAndVersionInTheBlock) {
    const auto head = [](auto& list) {
        MemoryStream s;
        list.Save(s);
        return s.Data();
    };
    PostenListe posten;
    StarterListe starter;
    ValueListe werte;
    EXPECT_EQ(head(posten), Bytes().listHead("PostenData", 101, 0).data);
    EXPECT_EQ(head(starter), Bytes().listHead("StarterData", 102, 0).data);
    EXPECT_EQ(head(werte), Bytes().listHead("ValueData", 100, 0).data);
    EXPECT_EQ(posten.TypeName(), "PostenData");
}

TEST(QuickSort, ListBlockIsByteExact) {
    Bytes block;
    // Nineteen characters plus the NUL make the 20 signature bytes that Load compares first.
    block.chars("QSort by A.Wobrak  ").u8(0); // signature, 20 bytes
    // The length 10 counts the nine letters of the name and its terminating NUL.
    block.i32(10).chars("ValueData").u8(0);   // type name with its NUL
    block.i32(100);                           // list version
    block.i32(2);                             // count
    block.i32(7);                             // reserved, carried along
    block.u8(1);                              // sorted
    block.append(valueRecord(4, 8.5, 0.003, 1));
    block.append(valueRecord(2, 0.0, 1.0, 0));

    ValueListe list;
    MemoryStream in = block.stream();
    // Load must use up exactly the head and both 21-byte records, leaving nothing behind.
    ASSERT_TRUE(list.Load(in));
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(ids(list), (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(list.At(1)->Punkte, 8.5);
    EXPECT_FALSE(list.IsSorted()); // records read: the stored flag is not trusted

    // Sorting by result keeps 4 (8.5 points) ahead of 2 (0 points) and sets the flag, so Save
    // writes the sorted byte as 1 and the reserved 7 unchanged, and the output matches the input
    // block.
    list.Sort(ValueData::kByResult);
    MemoryStream out;
    EXPECT_TRUE(list.Save(out));
    EXPECT_EQ(out.Data(), block.data);
}

TEST(QuickSort, LoadedListIsSortedOnlyWhenEmptyAndStoredSo) {
    const struct {
        int32_t count;
        uint8_t stored;
        bool sorted;
    } cases[] = {{0, 1, true}, {0, 0, false}, {1, 1, false}, {1, 0, false}};
    for (const auto& c : cases) {
        Bytes block = Bytes().listHead("ValueData", 100, c.count, 0, c.stored);
        if (c.count)
            block.append(valueRecord(1, 1.0, 1.0, 1));
        ValueListe list;
        // The list is made sorted before loading, so a false result shows that Load resets the
        // flag rather than keeping the old one.
        list.Add();
        list.Sort(0);
        MemoryStream s = block.stream();
        ASSERT_TRUE(list.Load(s));
        EXPECT_EQ(list.Count(), c.count);
        EXPECT_EQ(list.IsSorted(), c.sorted) << c.count << " " << int(c.stored);
    }
}

// IsSortedBy holds only for the key of the most recent Sort, and it is lost once the list grows.
TEST(QuickSort, IsSortedByNamesTheKeyOfTheLastSortOnly) {
    ValueListe list;
    list.Add()->StarterId = 2;
    list.Add()->StarterId = 1;
    EXPECT_FALSE(list.IsSortedBy(ValueData::kByStarterId));
    list.Sort(ValueData::kByStarterId);
    EXPECT_TRUE(list.IsSortedBy(ValueData::kByStarterId));
    EXPECT_FALSE(list.IsSortedBy(ValueData::kByResult));
    list.Sort(ValueData::kByResult);
    EXPECT_FALSE(list.IsSortedBy(ValueData::kByStarterId));
    list.Sort(ValueData::kByStarterId);
    list.Add();
    EXPECT_FALSE(list.IsSortedBy(ValueData::kByStarterId)); // growing

    // A block marked sorted does not say by which key.
    Bytes block = Bytes().listHead("ValueData", 100, 1, 0, 1);
    block.append(valueRecord(1, 1.0, 1.0, 1));
    MemoryStream s = block.stream();
    // Sorting right before the load shows that Load drops the remembered key even though the
    // block's sorted byte is 1.
    list.Sort(ValueData::kByStarterId);
    ASSERT_TRUE(list.Load(s));
    EXPECT_FALSE(list.IsSortedBy(ValueData::kByStarterId));
}

TEST(QuickSort, AnyDifferenceInTheSignatureIsRefused) {
    // XOR with 0x20 alters each of the 20 signature bytes in turn, so a mismatch at any single
    // position must fail the load.
    for (size_t at = 0; at < 20; ++at) {
        Bytes block = Bytes().listHead("ValueData", 100, 0);
        block.data[at] ^= 0x20;
        ValueListe list;
        MemoryStream s = block.stream();
        EXPECT_FALSE(list.Load(s)) << "byte " << at;
        // The check stops at the signature: the stream stands at byte 20, with the type name left
        // unread.
        EXPECT_EQ(s.Position(), 20) << "nothing read after the signature";
    }
}

TEST(QuickSort, DamagedHeadersAreRefusedAndLeaveTheListAlone) {
    // Builds a head whose name length and name bytes can disagree, followed by version 100, count
    // 0, reserved 0 and an unsorted flag.
    const auto withName = [](int32_t length, std::string_view name) {
        Bytes b;
        b.chars("QSort by A.Wobrak  ").u8(0).i32(length).chars(name);
        return b.i32(100).i32(0).i32(0).u8(0);
    };
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"type name of another record", Bytes().listHead("StarterData", 102, 0)},
        {"type name length 0", withName(0, "")},
        {"negative type name length", withName(-1, "ValueData")},
        {"type name longer than 200", withName(201, std::string(200, 'V') + '\0')},
        {"huge type name length", withName(0x7FFFFFFF, "ValueData")},
        {"type name cut short", Bytes().chars("QSort by A.Wobrak  ").u8(0).i32(10).chars("Value")},
        {"header cut short", Bytes().chars("QSort by A.Wobrak  ").u8(0).str("ValueData").i32(100)},
        {"negative count", Bytes().listHead("ValueData", 100, -1)},
        {"count beyond the bytes", Bytes()
                                       .listHead("ValueData", 100, 3)
                                       .append(valueRecord(1, 1, 1, 1))
                                       .append(valueRecord(2, 1, 1, 1))},
        {"huge count",
         Bytes().listHead("ValueData", 100, 0x7FFFFFFF).append(valueRecord(1, 1, 1, 1))},
    };
    // Each damaged header must fail before the list changes, so the one record with StarterId 99
    // survives every case.
    for (const auto& c : cases) {
        ValueListe list;
        list.Add()->StarterId = 99;
        MemoryStream s = c.bytes.stream();
        EXPECT_FALSE(list.Load(s)) << c.what;
        ASSERT_EQ(list.Count(), 1) << c.what;
        EXPECT_EQ(list.At(1)->StarterId, 99) << c.what;
    }
}

TEST(QuickSort, TypeNameOfTheFullLengthIsAccepted) {
    // 200 bytes is the longest name a block may carry; this one names
    // another type, so it is read and then refused by its name.
    Bytes block;
    // The length 200 covers 199 letters and the NUL, exactly the largest name that is still read
    // in full.
    block.chars("QSort by A.Wobrak  ").u8(0).i32(200).chars(std::string(199, 'x')).u8(0);
    block.i32(100).i32(0).i32(0).u8(0);
    ValueListe list;
    MemoryStream s = block.stream();
    EXPECT_FALSE(list.Load(s));
    // The 20 signature bytes, the 4 length bytes and the 200 name bytes were read; the refusal on
    // the name comes before the version.
    EXPECT_EQ(s.Position(), 20 + 4 + 200);
}

TEST(QuickSort, FailedRecordReadFailsTheLoad) {
    // Two patrols announced, the second cut off in its middle.
    Bytes patrol;
    // One patrol record: an Id of 5, a further int, a string, two runs of seven strings with an
    // int, a double and an int, then four bytes and a closing int.
    patrol.i32(5).i32(1).str("A");
    for (int r = 0; r < 2; ++r)
        patrol.str("R").str("S").str("O").str("P").str("X").str("").str("").i32(0).f64(0).i32(0);
    patrol.u8(0).u8(1).u8(0).u8(0).i32(1);
    Bytes block = Bytes().listHead("StarterData", 102, 2).append(patrol).append(patrol);
    // Dropping the last 10 bytes removes the closing int, the four flag bytes and half of the int
    // before them, so the second patrol ends in its middle.
    block.data.resize(block.data.size() - 10);

    StarterListe list;
    MemoryStream s = block.stream();
    EXPECT_FALSE(list.Load(s));
    // Unlike a refused header, a failed record leaves the announced count in place: the first
    // patrol is complete, the second keeps its default category of 0.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(1)->Id, 5);
    EXPECT_EQ(list.At(1)->Kategorie, 1);
    EXPECT_EQ(list.At(2)->Kategorie, 0);
}

TEST(QuickSort, PostsAndTheirResultsRoundTrip) {
    PostenListe posten;
    for (int k = 1; k <= 2; ++k) {
        PostenData* post = posten.Add();
        post->Titel = "Posten " + std::to_string(k);
        post->Position = k;
        // Each post carries its own result list in Werte, so the post block nests result blocks
        // inside its records.
        post->Bewertung = kJudgeTimeThenPoints;
        post->Wertungsfaktor = 1.0 + k;
        for (int id = 1; id <= 3; ++id) {
            ValueData* v = post->Werte.Add();
            v->StarterId = id;
            v->Punkte = 10.0 * k + id;
            v->Erfasst = id != 2;
        }
    }
    MemoryStream first;
    ASSERT_TRUE(posten.Save(first));

    PostenListe back;
    // Rewinding the same stream reads back exactly the bytes just written.
    first.SetPosition(0);
    ASSERT_TRUE(back.Load(first));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.At(2)->Titel, "Posten 2");
    EXPECT_EQ(back.At(2)->Wertungsfaktor, 3.0);
    ASSERT_EQ(back.At(2)->Werte.Count(), 3);
    EXPECT_EQ(back.At(2)->Werte.At(3)->Punkte, 23.0);
    EXPECT_EQ(back.At(2)->Werte.At(2)->Erfasst, 0);

    MemoryStream second;
    ASSERT_TRUE(back.Save(second));
    // A second save of the loaded posts must reproduce the first byte for byte, nested result
    // blocks included.
    EXPECT_EQ(second.Data(), first.Data());
}

TEST(QuickSort, ResultsReadInPlaceEqualThoseReadByCopy) {
    // Alone or in one block, and from memory or through Read: every count
    // gives the same records, each from its own bytes.
    for (int32_t count : {0, 1, 7, 8, 5000}) {
        Bytes block = Bytes().listHead("ValueData", 100, count);
        for (int32_t id = 1; id <= count; ++id)
            block.append(valueRecord(id, id * 0.5, id / 1440.0, static_cast<uint8_t>(id % 2)));
        block.i32(77); // what follows the list stays unread
        MemoryStream inMemory = block.stream();
        // The same bytes go through two streams: MemoryStream reads straight from memory,
        // CopyingStream hands them over through Read.
        CopyingStream copied = block.copyingStream();
        for (Stream* s : {static_cast<Stream*>(&inMemory), static_cast<Stream*>(&copied)}) {
            ValueListe list;
            // A record already in the list must not survive the load, whichever stream is used.
            list.Add()->StarterId = -1; // replaced by the loaded records
            ASSERT_TRUE(list.Load(*s)) << count;
            ASSERT_EQ(list.Count(), count);
            for (int32_t id = 1; id <= count; ++id) {
                const ValueData& v = *list.At(id);
                ASSERT_EQ(v.StarterId, id);
                ASSERT_EQ(v.Punkte, id * 0.5);
                ASSERT_EQ(v.Zeit, id / 1440.0);
                ASSERT_EQ(v.Erfasst, id % 2);
                // The links to post and patrol are not part of the block, so freshly loaded
                // results leave both null.
                ASSERT_EQ(v.Posten, nullptr);
                ASSERT_EQ(v.Starter, nullptr);
            }
            int32_t after = 0;
            // The trailing 77 is still readable, which shows that Load stopped exactly after the
            // last record.
            EXPECT_TRUE(ReadInt32(*s, after));
            EXPECT_EQ(after, 77);
        }
    }
}

TEST(QuickSort, SaveStopsAfterTheFirstFailedRecord) {
    // More results than one write carries: they go out in runs of records.
    ValueListe list;
    for (int id = 1; id <= 10000; ++id)
        list.Add()->StarterId = id;
    // Signature 20, name length 4, "ValueData" with its NUL 10, then version, count and reserved
    // field of 4 bytes each and the sorted byte: 47 bytes of head.
    const int64_t header = 20 + 4 + 10 + 4 + 4 + 4 + 1;

    // Room for the head plus 6 bytes ends the stream inside the first 21-byte record.
    FullStream inFirstRecord(header + 6);
    EXPECT_FALSE(list.Save(inFirstRecord));
    EXPECT_EQ(inFirstRecord.refusedWrites, 0); // the first run was cut short, none came after it
    EXPECT_EQ(inFirstRecord.Size(), header + 6);

    FullStream noRoom(0);
    EXPECT_FALSE(list.Save(noRoom));
    // With no room at all, the head's seven writes are refused (signature, name length, name,
    // version, count, reserved, flag) and no record write is attempted.
    EXPECT_EQ(noRoom.refusedWrites, 7); // the head only
}

TEST(QuickSort, PostListHoldsAtMostOneHundredPosts) {
    PostenListe posten;
    // A size above kMaxPosten is refused outright and leaves the list empty.
    EXPECT_FALSE(posten.Resize(kMaxPosten + 1));
    EXPECT_EQ(posten.Count(), 0);
    for (int k = 0; k < kMaxPosten; ++k)
        ASSERT_NE(posten.Add(), nullptr);
    // Add reports a full list by returning nullptr rather than growing past the limit.
    EXPECT_EQ(posten.Add(), nullptr);
    EXPECT_EQ(posten.Count(), kMaxPosten);

    // A block with more posts than that is refused, not half read.
    MemoryStream s;
    posten.Save(s);
    std::vector<unsigned char> bytes = s.Data();
    // The post head is 48 bytes, since "PostenData" with its NUL takes 11; the count starts at
    // offset 39.
    const size_t head = 20 + 4 + 11 + 4 + 4 + 4 + 1;
    // All posts here are default records of equal size, so the record size is the body length
    // divided by the post count.
    const size_t record = (bytes.size() - head) / kMaxPosten;
    // One record is copied onto the end so that the block really holds kMaxPosten + 1 posts; the
    // refusal then comes from the limit and not from missing bytes.
    bytes.insert(bytes.end(), bytes.begin() + head, bytes.begin() + head + record);
    bytes[20 + 4 + 11 + 4] = kMaxPosten + 1; // the count, low byte
    PostenListe tooMany;
    MemoryStream in(bytes);
    EXPECT_FALSE(tooMany.Load(in));
    EXPECT_EQ(tooMany.Count(), 0);
}

TEST(QuickSort, ResizeAddAndTheSortedFlag) {
    StarterListe list;
    EXPECT_FALSE(list.IsSorted());
    // An empty list can be marked sorted, and Add then clears the mark.
    list.Sort(0);
    EXPECT_TRUE(list.IsSorted()); // nothing to compare, sorted all the same
    StarterData* p = list.Add();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, list.At(1));
    EXPECT_EQ(p->Startgeld, 1); // a default record
    EXPECT_FALSE(list.IsSorted());
    list.Sort(0);
    EXPECT_TRUE(list.IsSorted());
    // Growing adds unordered default records, so the sorted mark is dropped.
    EXPECT_TRUE(list.Resize(4));
    EXPECT_FALSE(list.IsSorted());
    list.Sort(0);
    EXPECT_TRUE(list.Resize(2));
    EXPECT_TRUE(list.IsSorted()); // shrinking keeps the order
    EXPECT_FALSE(list.Resize(-1));
    EXPECT_EQ(list.Count(), 2);
    // Position 0 and positions past Count() give nullptr instead of a record.
    EXPECT_EQ(list.At(0), nullptr);
    EXPECT_EQ(list.At(3), nullptr);
}

TEST(QuickSort, DeleteKeepsTheOrderOfASortedListOnly) {
    StarterListe list;
    fillPatrols(list, {1, 2, 3, 4});
    // Positions outside 1 to Count() are refused, here 0 and 5 with four patrols.
    EXPECT_FALSE(list.Delete(0));
    EXPECT_FALSE(list.Delete(5));
    EXPECT_TRUE(list.Delete(2));
    // In an unsorted list the last record moves into the freed slot: deleting 2 from 1, 2, 3, 4
    // gives 1, 4, 3.
    EXPECT_EQ(ids(list), (std::vector<int32_t>{1, 4, 3})); // the last one fills the gap

    fillPatrols(list, {1, 2, 3, 4});
    list.Sort(StarterData::kById);
    // In a sorted list the records after the gap move up instead, so the order and the sorted mark
    // survive.
    EXPECT_TRUE(list.Delete(2));
    EXPECT_EQ(ids(list), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_TRUE(list.IsSorted());
    EXPECT_TRUE(list.Delete(3));
    EXPECT_EQ(ids(list), (std::vector<int32_t>{1, 3}));
}

TEST(QuickSort, EqualRecordsEndUpInTheOrderOfThisQuicksort) {
    // Sorted by total only; the Ids show where equal patrols went. The
    // pivot stays the same record when a swap moves it.
    const struct {
        std::vector<int32_t> punkte;
        std::vector<int32_t> order;
    } cases[] = {
        {{5, 3, 5, 1, 5}, {4, 2, 5, 1, 3}},
        {{3, 1, 1, 3, 2, 3}, {3, 2, 5, 6, 1, 4}},
    };
    for (const auto& c : cases) {
        StarterListe list;
        fillPatrols(list, c.punkte);
        list.Sort(StarterData::kByRankPoints);
        EXPECT_EQ(ids(list), c.order);
        EXPECT_TRUE(list.IsSorted());
    }
}

TEST(QuickSort, PatrolsWithoutStartTimeGoLastInStartNumberOrder) {
    StarterListe list;
    const struct {
        int32_t nr;
        double ist;
    } patrols[] = {{4, 0.0}, {1, 0.42}, {3, 0.0}, {2, 0.40}, {5, 0.41}};
    for (const auto& p : patrols) {
        StarterData* s = list.Add();
        s->StartNummer = s->Id = p.nr;
        s->IstStart = p.ist;
    }
    list.Sort(StarterData::kByStartTime);
    EXPECT_EQ(ids(list), (std::vector<int32_t>{2, 5, 1, 3, 4}));
}

TEST(QuickSort, FindScansUnsortedListsAndSearchesSortedOnes) {
    StarterListe list;
    fillPatrols(list, {5, 3, 3, 8});
    StarterData probe;
    probe.Punkte = 3;
    // The list is unsorted, so Find scans from position 1 and returns the first of the two patrols
    // with total 3.
    EXPECT_EQ(list.Find(probe, StarterData::kByRankPoints), list.At(2)); // the first in list order
    probe.Punkte = 4;
    EXPECT_EQ(list.Find(probe, StarterData::kByRankPoints), nullptr);

    StarterListe empty;
    empty.Sort(StarterData::kById);
    // A sorted empty list gives nullptr without comparing anything.
    EXPECT_EQ(empty.Find(probe, StarterData::kById), nullptr);

    fillPatrols(list, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int32_t i = 1; i <= 9; ++i)
        list.At(i)->Id = (i * 4) % 9 + 1; // the Ids 1 to 9, shuffled
    list.Sort(StarterData::kById);
    // After sorting by Id, Find searches by key; probes 0 and 10 fall outside the range and must
    // give nullptr.
    for (int32_t id = 0; id <= 10; ++id) {
        probe.Id = id;
        const StarterData* found = list.Find(probe, StarterData::kById);
        if (id >= 1 && id <= 9) {
            ASSERT_NE(found, nullptr) << id;
            EXPECT_EQ(found->Id, id);
        } else {
            EXPECT_EQ(found, nullptr) << id;
        }
    }
}

TEST(QuickSort, FilteredViewShowsTheCategory) {
    StarterListe list;
    fillPatrols(list, {0, 0, 0, 0, 0});
    const int32_t kategorien[] = {1, 2, 1, 2, 1};
    for (int32_t i = 1; i <= 5; ++i)
        list.At(i)->Kategorie = kategorien[i - 1];

    int32_t filter = 1;
    // The list keeps a pointer to the caller's category, so GetCount and GetItem always use its
    // current value.
    list.SetFilter(&filter);
    // GetCount and GetItem count only patrols of category 1, here Ids 1, 3 and 5, with positions 1
    // to 3 in the filtered view.
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItem(1)->Id, 1);
    EXPECT_EQ(list.GetItem(2)->Id, 3);
    EXPECT_EQ(list.GetItem(3)->Id, 5);
    EXPECT_EQ(list.GetItem(0), nullptr);
    EXPECT_EQ(list.GetItem(4), nullptr);

    filter = 2; // the list follows the caller's category
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetItem(2)->Id, 4);

    // Category 0 turns the filter off, so the view equals the whole list.
    filter = 0;
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetItem(5)->Id, 5);
    EXPECT_EQ(list.GetItem(6), nullptr);

    // Results pass through their patrols.
    ValueListe werte;
    for (int32_t i = 1; i <= 5; ++i) {
        ValueData* v = werte.Add();
        v->StarterId = i;
        v->Starter = list.At(i);
    }
    filter = 2;
    // Results are filtered by the category of their linked patrol: patrols 2 and 4 are in category
    // 2, so two results remain, the first with StarterId 2.
    werte.SetFilter(&filter);
    EXPECT_EQ(werte.GetCount(), 2);
    EXPECT_EQ(werte.GetItem(1)->StarterId, 2);
    werte.SetFilter(nullptr);
    EXPECT_EQ(werte.GetCount(), 5);
    // The filter only hides records from GetCount and GetItem; it never reorders them.
    EXPECT_EQ(ids(werte), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST(QuickSort, SwapRecordsKeepsEachListsFilter) {
    int32_t filter = 2;
    StarterListe open; // the open event's list, filtered by the window's category
    open.SetFilter(&filter);
    fillPatrols(open, {0, 0});
    open.Sort(StarterData::kById);

    StarterListe read; // a list just read from a file
    fillPatrols(read, {0, 0, 0});
    read.At(2)->Kategorie = 2;
    const StarterData* second = read.At(2);

    // Only records and sort state change hands; each list keeps its own filter pointer.
    open.SwapRecords(read);
    EXPECT_EQ(open.Filter(), &filter);
    EXPECT_EQ(read.Filter(), nullptr);
    EXPECT_EQ(open.Count(), 3);
    // The patrol read earlier sits at the same address after the swap, so pointers into the read
    // list remain valid.
    EXPECT_EQ(open.At(2), second); // the records themselves did not move
    EXPECT_FALSE(open.IsSorted());
    // Of the three patrols now in open, only the second has category 2, so the kept filter shows
    // just one.
    EXPECT_EQ(open.GetCount(), 1); // seen through the kept filter
    EXPECT_EQ(open.GetItem(1)->Id, 2);
    EXPECT_EQ(read.Count(), 2);
    EXPECT_TRUE(read.IsSorted());
}

// What was found in a list (which record holds what) may be used again
// while the list's stamp stays: every change of which records it holds or
// of their order gives a stamp no list had before; reading the list, or
// changing inside a record, keeps it.
TEST(QuickSort, EveryChangeOfTheRecordsOrTheirOrderGivesANewStamp) {
    const Bytes twoResults = Bytes()
                                 .listHead("ValueData", 100, 2)
                                 .append(valueRecord(7, 1, 0, 1))
                                 .append(valueRecord(8, 2, 0, 1));
    const Bytes noResults = Bytes().listHead("ValueData", 100, 0);
    const struct {
        const char* name;
        // Each case gets a list of three results (StarterIds 3, 1, 2) and a second list with one
        // record, and reports whether the list's stamp should change.
        void (*change)(ValueListe& list, ValueListe& other, const Bytes& two, const Bytes& none);
        bool changes;
    } cases[] = {
        {"Add", [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) { l.Add(); }, true},
        {"AddCopy",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) { l.AddCopy(*l.At(1)); }, true},
        {"Resize larger",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) { l.Resize(20); }, true},
        {"Resize smaller",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) { l.Resize(1); }, true},
        {"Delete the last",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) { l.Delete(3); }, true},
        {"Delete the first",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) { l.Delete(1); }, true},
        // Equal records may change places in any sort.
        {"Sort by the order it is in",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) {
             l.Sort(ValueData::kByStarterId);
             l.Sort(ValueData::kByStarterId);
         },
         true},
        {"Load",
         [](ValueListe& l, ValueListe&, const Bytes& two, const Bytes&) {
             MemoryStream s = two.stream();
             l.Load(s);
         },
         true},
        {"Load of an empty block",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes& none) {
             MemoryStream s = none.stream();
             l.Load(s);
         },
         true},
        {"SwapRecords",
         [](ValueListe& l, ValueListe& other, const Bytes&, const Bytes&) { l.SwapRecords(other); },
         true},
        {"Resize to its count",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) { l.Resize(3); }, false},
        {"Resize refused",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) { l.Resize(-1); }, false},
        {"Delete outside",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) { l.Delete(4); }, false},
        {"Load of another type's block, refused",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) {
             MemoryStream s = Bytes().listHead("PostenData", 101, 0).stream();
             l.Load(s);
         },
         false},
        {"reading it",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) {
             ValueData probe;
             probe.StarterId = 2;
             l.Find(probe, ValueData::kByStarterId);
             l.GetItem(2);
             l.GetCount();
             MemoryStream s;
             l.Save(s);
         },
         false},
        {"SetFilter",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) {
             static const int32_t filter = 1;
             l.SetFilter(&filter);
         },
         false},
        {"a value typed into a record",
         [](ValueListe& l, ValueListe&, const Bytes&, const Bytes&) { l.At(2)->Punkte = 9; },
         false},
    };
    // Gathers every stamp met across all cases, so a stamp used by any earlier list is caught.
    std::set<uint64_t> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ValueListe list, other;
        for (int32_t id : {3, 1, 2})
            list.Add()->StarterId = id;
        other.Add();
        const uint64_t before = list.Stamp();
        const uint64_t otherBefore = other.Stamp();
        c.change(list, other, twoResults, noResults);
        EXPECT_EQ(list.Stamp() != before, c.changes);
        // Of all the cases, only SwapRecords changes the other list's stamp too.
        EXPECT_EQ(other.Stamp() != otherBefore, std::string(c.name) == "SwapRecords");
        // No stamp of this case's lists was another list's before.
        const std::set<uint64_t> stamps{before, list.Stamp(), otherBefore, other.Stamp()};
        for (uint64_t stamp : stamps)
            EXPECT_TRUE(seen.insert(stamp).second) << "stamp " << stamp << " seen before";
    }
    // A list made where another one was destroyed has a stamp of its own.
    std::optional<ValueListe> list(std::in_place);
    const ValueListe* first = &*list;
    const uint64_t destroyed = list->Stamp();
    list.reset();
    list.emplace();
    // The new list occupies the very address of the destroyed one, yet its stamp must still
    // differ, so a stamp cannot come from the address.
    ASSERT_EQ(&*list, first);
    EXPECT_NE(list->Stamp(), destroyed);
}
