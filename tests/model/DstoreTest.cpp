/*
 * Tests DataStore trees: Get and Use walk '*'-separated paths, Use creating missing names, and
 * both follow dsDSPtr links. Arrays keep their element count apart from the counter node at
 * Item(0), and a collection can keep its children sorted by byte. The tests also cover AsInt
 * conversions, the exact error texts, and refusals to drop non-empty pointers. A watcher set on a
 * node hears each change, and the change then climbs through every parent collection.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Dstore.h"
#include "MessageOf.h"

namespace {

// Item is 1-based for collections, so this walks 1..ChildCount and returns the names in the tree's
// stored order.
std::vector<std::string> childNames(DataStore& collection) {
    std::vector<std::string> names;
    for (int32_t i = 1; i <= collection.ChildCount(); ++i)
        names.push_back(collection.Item(i)->Name);
    return names;
}

} // namespace

// Use creates every missing name on the path, with the intermediate ones as dsCollection and only
// the last with the requested type.
TEST(DataStore, UseCreatesThePathOnceAndNeverRetypes) {
    DataStore options("Options", dsCollection);
    DataStore* picture = options.Use("Sponsor*Picture", dsString);
    DataStore* sponsor = options.Get("Sponsor");
    ASSERT_NE(sponsor, nullptr);
    EXPECT_EQ(sponsor->Type(), dsCollection);
    EXPECT_EQ(picture->Type(), dsString);
    EXPECT_EQ(picture->StringCell(), "");
    EXPECT_EQ(picture->Parent(), sponsor);
    EXPECT_EQ(sponsor->Parent(), &options);

    // A repeated Use returns the existing node and ignores the requested type, so dsBool leaves
    // Picture a dsString and no sibling appears.
    EXPECT_EQ(options.Use("Sponsor*Picture", dsString), picture);
    EXPECT_EQ(options.Use("Sponsor*Picture", dsBool), picture);
    EXPECT_EQ(picture->Type(), dsString);
    EXPECT_EQ(options.ChildCount(), 1);
    EXPECT_EQ(sponsor->ChildCount(), 1);
    // Get never creates anything: a missing last name and a missing intermediate name both give
    // nullptr rather than an error.
    EXPECT_EQ(options.Get("Sponsor*Missing"), nullptr);
    EXPECT_EQ(options.Get("Missing*Picture"), nullptr);
}

TEST(DataStore, PathErrorsCarryTheirTexts) {
    DataStore options("Options", dsCollection);
    options.Use("Count", dsInt);
    options.Use("A*B", dsInt);
    DataStore list("List", dsArray);
    DataStore lone("Lone", dsInt);

    // The text names the node that is not a collection, its type, its parent's name and type, and
    // the method. A node without a parent shows nil/nil.
    EXPECT_EQ(messageOf([&] { options.Get("Count*X"); }),
              "Current DataStore object (Count) is not a collection.(dsInt) "
              "(Parent=Options/dsCollection) (Get)");
    EXPECT_EQ(messageOf([&] { lone.Get("X"); }),
              "Current DataStore object (Lone) is not a collection.(dsInt) (Parent=nil/nil) (Get)");
    EXPECT_EQ(
        messageOf([&] { list.Use("X", dsInt); }),
        "Current DataStore object (List) is not a collection.(dsArray) (Parent=nil/nil) (Use)");
    EXPECT_EQ(messageOf([&] { options.Use("Count*X", dsInt); }),
              "Current DataStore object (Count) is not a collection.(dsInt) "
              "(Parent=Options/dsCollection) (Use)");

    // An empty path, a leading separator and a doubled separator all yield an empty name, and Get
    // and Use refuse each of them alike.
    for (const char* path : {"", "*A", "A**B"}) {
        EXPECT_EQ(messageOf([&] { options.Get(path); }), "Empty name string submitted.") << path;
        EXPECT_EQ(messageOf([&] { options.Use(path, dsInt); }), "Empty name string submitted.")
            << path;
    }
    // The first name of "New**X" is created before the empty second one fails.
    EXPECT_EQ(messageOf([&] { options.Use("New**X", dsInt); }), "Empty name string submitted.");
    // Use is not all-or-nothing: names created before the failing step stay in the tree.
    ASSERT_NE(options.Get("New"), nullptr);
    EXPECT_EQ(options.Get("New")->Type(), dsCollection);
}

// A dsDSPtr node stands in for its LinkCell target, so Get, Use and Item all act on Target's
// children.
TEST(DataStore, LinksAreFollowedByGetUseAndItem) {
    DataStore root("Root", dsCollection);
    DataStore* target = root.Use("Target*Value", dsInt)->Parent();
    DataStore* link = root.Use("Link", dsDSPtr);
    link->LinkCell() = target;
    EXPECT_EQ(root.Get("Link*Value"), target->Get("Value"));
    DataStore* other = link->Use("Other", dsBool);
    EXPECT_EQ(other, target->Get("Other"));
    EXPECT_EQ(link->Item(1), target->Get("Value"));

    // Once the link points at an array, Get("2") reaches the element. Use still fails because the
    // target is no collection.
    DataStore* list = root.Use("List", dsArray);
    list->SetArrayCount(2);
    link->LinkCell() = list;
    EXPECT_EQ(link->Get("2"), list->Item(2));
    EXPECT_NE(messageOf([&] { link->Use("X", dsInt); }).find("(Use)"), std::string::npos);
}

// With KeepSorted, each new child goes in by byte order. "B" (0x42) comes before "a" (0x61), "ab"
// follows "a", and 0xE4 sorts after ASCII. Without the flag, children keep their insertion order.
TEST(DataStore, KeepSortedOrdersNewChildrenByByte) {
    DataStore sorted("S", dsCollection);
    sorted.Flags = DataStore::KeepSorted;
    DataStore plain("P", dsCollection);
    for (const char* name : {"b", "a", "B", "ab", "\xE4"}) {
        sorted.Use(name, dsEmpty);
        plain.Use(name, dsEmpty);
    }
    EXPECT_EQ(childNames(sorted), (std::vector<std::string>{"B", "a", "ab", "b", "\xE4"}));
    EXPECT_EQ(childNames(plain), (std::vector<std::string>{"b", "a", "B", "ab", "\xE4"}));

    // A second node of an existing name goes before it.
    auto* twin = new DataStore("a");
    // InsertSorted is called on a sibling and inserts into that sibling's parent collection. A
    // node whose name already exists lands before the existing one, so twin takes place 2 and the
    // old "a" moves to 3.
    sorted.Item(1)->InsertSorted(twin);
    EXPECT_EQ(sorted.Item(2), twin);
    EXPECT_NE(sorted.Item(3), twin);
    EXPECT_EQ(sorted.Item(3)->Name, "a");
    EXPECT_EQ(sorted.ChildCount(), 6);
}

// Append and InsertSorted place the new node beside the node they are called on. A node outside
// any collection has no such place, and a node may not be inserted below itself.
TEST(DataStore, AppendAndInsertSortedRefuseNodesWithoutAPlace) {
    DataStore root("Root", dsCollection);
    DataStore* child = root.Use("Child", dsCollection);
    DataStore* grandchild = child->Use("Grandchild", dsEmpty);
    DataStore orphan("Orphan", dsInt);
    auto* node = new DataStore("Node");
    EXPECT_EQ(messageOf([&] { orphan.Append(node); }),
              "Current DataStore object (Orphan) is not in a collection. (Append)");
    EXPECT_EQ(messageOf([&] { grandchild->InsertSorted(child); }),
              "Cannot link DataStore object (Child) below itself. (InsertSorted)");
    // Item(1) of Child is Grandchild, so node joins Child.
    child->Item(1)->Append(node);
    EXPECT_EQ(node->Parent(), child);
    // Appending a linked node moves it.
    root.Item(1)->Append(node);
    EXPECT_EQ(node->Parent(), &root);
    EXPECT_EQ(child->ChildCount(), 1);
    EXPECT_EQ(root.ChildCount(), 2);
}

// Item on a non-array node first turns it into dsArray. It then grows the array to the index,
// naming each element by its number and typing it dsEmpty.
TEST(DataStore, ItemGrowsArraysAndWalksCollections) {
    DataStore node("N");
    DataStore* third = node.Item(3);
    EXPECT_EQ(node.Type(), dsArray);
    EXPECT_EQ(node.ArrayCount(), 3);
    EXPECT_EQ(third->Name, "3");
    EXPECT_EQ(third->Type(), dsEmpty);
    EXPECT_EQ(node.Item(1)->Name, "1");
    DataStore* counter = node.Item(0);
    EXPECT_EQ(counter->Name, "!ArrayCounter");
    EXPECT_EQ(counter->AsInt(), 3);
    EXPECT_EQ(messageOf([&] { node.Item(-1); }), "Arrays cannot have a negative index (-1)");

    DataStore number("Number", dsInt);
    EXPECT_EQ(messageOf([&] { number.Item(-2); }), "Arrays cannot have a negative index (-2)");
    // The retype happens before the index check, so a failed call still leaves an array behind.
    EXPECT_EQ(number.Type(), dsArray); // already turned into an array

    DataStore collection("C", dsCollection);
    // An empty collection gives nullptr, and Item(0) there means the first child. An index beyond
    // a non-empty collection throws instead.
    EXPECT_EQ(collection.Item(1), nullptr);
    DataStore* only = collection.Use("Only", dsInt);
    EXPECT_EQ(collection.Item(1), only);
    EXPECT_EQ(collection.Item(0), only);
    EXPECT_EQ(messageOf([&] { collection.Item(2); }), "Not enough elements in collction");
}

// Shrinking keeps the leading elements as the same objects with their values, and updates the
// counter node.
TEST(DataStore, SetArrayCountKeepsTheFirstElements) {
    DataStore list("L");
    ASSERT_TRUE(list.SetArrayCount(3));
    DataStore* first = list.Item(1);
    first->SetInt(7);
    ASSERT_TRUE(list.SetArrayCount(1));
    EXPECT_EQ(list.Item(1), first);
    EXPECT_EQ(first->AsInt(), 7);
    EXPECT_EQ(list.ArrayCount(), 1);
    EXPECT_EQ(list.Item(0)->AsInt(), 1);
    EXPECT_EQ(list.Get("2"), nullptr);
    // A negative count is refused by returning false, not by throwing, and the count stays as it
    // was.
    EXPECT_FALSE(list.SetArrayCount(-1));
    EXPECT_EQ(list.ArrayCount(), 1);
    ASSERT_TRUE(list.SetArrayCount(0));
    EXPECT_EQ(list.Item(0)->AsInt(), 0);
}

TEST(DataStore, TheArrayCountIsTheContainersNotTheCounterNode) {
    // Callers can reach the counter node and overwrite or retype it; the
    // array must still know how many elements it owns.
    DataStore list("L");
    // The counter node is only a view: writing 100 into it changes neither ArrayCount nor which
    // elements Get finds.
    list.SetArrayCount(3);
    list.Item(0)->SetInt(100);
    EXPECT_EQ(list.ArrayCount(), 3);
    EXPECT_EQ(list.Get("3")->Name, "3");
    EXPECT_EQ(list.Get("4"), nullptr);
    ASSERT_TRUE(list.SetArrayCount(2));
    EXPECT_EQ(list.ArrayCount(), 2);

    // Even a counter retyped to a string does not disturb the elements.
    list.Item(0)->SetType(dsString);
    list.Item(0)->SetString("garbage");
    EXPECT_EQ(list.Item(2)->Name, "2");
    EXPECT_EQ(list.ArrayCount(), 2);

    // Deleting the counter or an element keeps the array consistent.
    delete list.Item(0);
    // After the counter is deleted, Item(0) yields a counter that again reads the true count of 2.
    EXPECT_EQ(list.Item(0)->AsInt(), 2);
    // Deleting element 1 shrinks the count from 2 to 1.
    delete list.Item(1);
    EXPECT_EQ(list.ArrayCount(), 1);
    EXPECT_EQ(list.Item(0)->AsInt(), 1);
    list.SetType(dsEmpty);
}

// Parent() skips over link and pointer siblings and arrays, and reports the nearest collection
// holding the node.
TEST(DataStore, OnlyACollectionIsAParent) {
    // A node whose value points at its next sibling is not that sibling's
    // parent; the collection holding both is.
    DataStore root("Root", dsCollection);
    DataStore* link = root.Use("Link", dsDSPtr);
    DataStore* pointer = root.Use("Pointer", dsPointer);
    DataStore* last = root.Use("Last", dsInt);
    link->LinkCell() = pointer;
    pointer->PointerCell() = last;
    EXPECT_EQ(pointer->Parent(), &root);
    EXPECT_EQ(last->Parent(), &root);
    pointer->PointerCell() = nullptr;

    // An array element reports to the collection that holds the array.
    DataStore* list = root.Use("List", dsArray);
    EXPECT_EQ(list->Item(2)->Parent(), &root);
    EXPECT_EQ(list->Item(0)->Parent(), &root);
    EXPECT_EQ(root.Parent(), nullptr);
    // The third constructor argument does not make Loose a child of Root, so it reports no parent.
    DataStore loose("Loose", dsInt, &root);
    EXPECT_EQ(loose.Parent(), nullptr);
}

// Deleting a child removes it from its collection's list. Deleting B also discards Inner below it.
TEST(DataStore, DeletingAChildUnlinksIt) {
    DataStore root("Root", dsCollection);
    root.Use("A", dsInt);
    DataStore* b = root.Use("B", dsCollection);
    b->Use("Inner", dsString);
    root.Use("C", dsInt);
    delete b;
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"A", "C"}));
    // Each delete of Item(1) removes the current first child, first A and then C.
    delete root.Item(1);
    delete root.Item(1);
    EXPECT_EQ(root.ChildCount(), 0);
}

// Doubles truncate toward zero (2.9 gives 2, -2.9 gives -2), strings are parsed, and a bool
// returns its stored byte (200).
TEST(DataStore, AsIntConvertsWhatItCan) {
    DataStore node("N");
    struct Case {
        TDataStoreType type;
        double number;
        const char* text;
        int32_t expected;
    } cases[] = {
        {dsDouble, 2.9, "", 2},
        {dsDouble, -2.9, "", -2},
        {dsString, 0, "12", 12},
        {dsString, 0, "-7", -7},
        {dsBool, 200, "", 200},
        {dsInt, -5, "", -5},
        // The ends of the range, with a fraction that truncation drops.
        {dsDouble, 2147483647.9, "", 2147483647},
        {dsDouble, -2147483647.9, "", -2147483647},
        {dsDouble, -2147483648.9, "", -2147483647 - 1},
    };
    // SetType comes before each write, because the typed accessors throw when the node has another
    // type.
    for (const Case& c : cases) {
        node.SetType(c.type);
        if (c.type == dsDouble)
            node.DoubleCell() = c.number;
        else if (c.type == dsString)
            node.SetString(c.text);
        else if (c.type == dsBool)
            node.BoolCell() = static_cast<uint8_t>(c.number);
        else
            node.SetInt(static_cast<int32_t>(c.number));
        EXPECT_EQ(node.AsInt(), c.expected) << DataStore::TypeName(c.type) << " " << c.number;
    }

    node.SetType(dsText);
    EXPECT_EQ(messageOf([&] { node.AsInt(); }), "cannot convert to type integer dsText");
    node.SetType(dsString);
    node.SetString("x1");
    EXPECT_EQ(messageOf([&] { node.AsInt(); }), "'x1' is not a valid integer value");
    node.SetType(dsDouble);
    // A double whose truncated value falls outside int32 throws. So 2147483648.0 and -2147483649.0
    // fail, while -2147483648.9 gives INT_MIN.
    for (double beyond : {3e9, 2147483648.0, -2147483649.0}) {
        node.DoubleCell() = beyond;
        EXPECT_EQ(messageOf([&] { node.AsInt(); }), "cannot convert to type integer dsDouble")
            << beyond;
    }

    // AsInt follows a chain of links to the node at its end. A null link fails, and so does a ring
    // back to the start, with the same dsDSPtr error.
    DataStore target("T", 42);
    DataStore first("First", dsDSPtr);
    DataStore second("Second", dsDSPtr);
    EXPECT_EQ(messageOf([&] { first.AsInt(); }), "cannot convert to type integer dsDSPtr");
    first.LinkCell() = &second;
    second.LinkCell() = &target;
    EXPECT_EQ(first.AsInt(), 42);
    second.LinkCell() = &first; // a ring
    EXPECT_EQ(messageOf([&] { first.AsInt(); }), "cannot convert to type integer dsDSPtr");
}

TEST(DataStore, WrongTypeAndPointerErrors) {
    DataStore n("n", 5);
    // Each typed accessor checks the node's type and names the node, its actual type and the
    // requested one.
    EXPECT_EQ(messageOf([&] { n.SetString("x"); }),
              "wrong data type requested (n=dsInt not dsString");
    EXPECT_EQ(messageOf([&] { n.BoolCell(); }), "wrong data type requested (n=dsInt not dsBool");
    EXPECT_EQ(messageOf([&] { n.ChildCount(); }),
              "wrong data type requested (n=dsInt not dsCollection");

    int object = 0;
    DataStore pointer("P", dsPointer);
    pointer.PointerCell() = &object;
    // SetType refuses to drop a non-null dsPointer, and leaves both the type and the value
    // untouched.
    EXPECT_EQ(messageOf([&] { pointer.SetType(dsEmpty); }), "Cannot delete NON-empty dsPointer");
    EXPECT_EQ(pointer.Type(), dsPointer);
    EXPECT_EQ(pointer.PointerCell(), &object);

    // A pointer anywhere below stops the retype before anything is released.
    DataStore root("Root", dsCollection);
    root.Use("Before", dsInt);
    root.Use("Deep*P", dsPointer)->PointerCell() = &object;
    // The whole subtree is checked before anything is released, so both children of Root survive
    // the refusal.
    EXPECT_EQ(messageOf([&] { root.SetType(dsInt); }), "Cannot delete NON-empty dsPointer");
    EXPECT_EQ(root.ChildCount(), 2);
    root.Get("Deep*P")->PointerCell() = nullptr;
    // With the pointer cleared the retype succeeds, and the new dsInt reads 0.
    root.SetType(dsInt);
    EXPECT_EQ(root.AsInt(), 0);

    // Destroying a tree that still holds a pointer drops it quietly: the
    // tree never owned the object.
    auto* doomed = new DataStore("Doomed", dsCollection);
    doomed->Use("P", dsPointer)->PointerCell() = &object;
    delete doomed;
}

TEST(DataStore, TypeNames) {
    const char* names[] = {"dsEmpty",     "dsCollection", "dsBool",  "dsInt",
                           "dsDouble",    "dsString",     "dsText",  "dsMemory",
                           "dsUsrObject", "dsPointer",    "dsArray", "dsDSPtr"};
    // Codes 0 to 11 map to the names in this order. Codes above or below that range give "unknown
    // type".
    for (int code = 0; code < 12; ++code)
        EXPECT_EQ(DataStore::TypeName(code), names[code]);
    EXPECT_EQ(DataStore::TypeName(12), "unknown type");
    EXPECT_EQ(DataStore::TypeName(-1), "unknown type");
    EXPECT_EQ(DataStore().Name, "NoName");
}

namespace {

// Records each notification as a (name, code) pair. IsEnabled reports enabled, and Changed throws
// when the node's name equals failOn.
struct RecordingWatcher : DataStoreWatcher {
    bool enabled = true;
    const char* failOn = nullptr;
    std::vector<std::pair<std::string, int>> events;
    bool IsEnabled() override { return enabled; }
    void Changed(DataStore* node, NotificationCode code) override {
        if (failOn != nullptr && node->Name == failOn)
            throw Exception("boom");
        events.emplace_back(node->Name, code);
    }
};

} // namespace

TEST(DataStore, NotificationsReachTheWatcherAndClimbToTheParents) {
    RecordingWatcher watcher;
    DataStore options("Options", dsCollection);
    options.Watcher = &watcher;
    DataStore* picture = options.Use("Sponsor*Picture", dsString);
    using Events = std::vector<std::pair<std::string, int>>;
    // Each new node reports code 2 and then 1. Code 3 then climbs through every ancestor, so
    // Picture's creation reaches Sponsor and then Options.
    EXPECT_EQ(watcher.events, (Events{{"Sponsor", 2},
                                      {"Sponsor", 1},
                                      {"Options", 3},
                                      {"Picture", 2},
                                      {"Picture", 2},
                                      {"Picture", 1},
                                      {"Sponsor", 3},
                                      {"Options", 3}}));
    // Nodes created by Use take over the watcher of the node they were created from.
    EXPECT_EQ(picture->Watcher, &watcher);

    watcher.events.clear();
    // Deleting a subtree also notifies: it starts at the deepest node, Picture, and ends with code
    // 3 at Options.
    delete options.Get("Sponsor");
    EXPECT_EQ(watcher.events.front(), (std::pair<std::string, int>{"Picture", 2}));
    EXPECT_EQ(watcher.events.back(), (std::pair<std::string, int>{"Options", 3}));

    watcher.events.clear();
    // A disabled watcher receives nothing from creation or from value changes.
    watcher.enabled = false;
    options.Use("Quiet", dsInt)->SetInt(3);
    EXPECT_TRUE(watcher.events.empty());

    watcher.enabled = true;
    watcher.failOn = "Options";
    DataStore* loud = options.Get("Quiet");
    // The change to Quiet climbs to Options, where the watcher throws. Each level passed on the
    // way prefixes "Watcher Error: name (type) -> " to the message.
    EXPECT_EQ(messageOf([&] { loud->SetInt(4); }),
              "Watcher Error: Quiet (dsInt) -> Watcher Error: Options (dsCollection) -> boom");
    // Reset so that no later notification reaching Options throws.
    watcher.failOn = nullptr;
}
