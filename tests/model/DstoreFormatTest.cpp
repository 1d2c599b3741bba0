/*
 * Pins the stored byte format of DataStore trees. The format is a 22-byte header, then each node
 * as its name length with the NUL, name, NUL, flags, type byte and type-specific payload, with
 * children following their collection or array. Local builders write these bytes by hand, so
 * SaveToStream output is compared exactly and LoadFromStream is fed both good and damaged input.
 * Further tests cover the compressed variant as a single zlib stream, the header check, where
 * reading starts, limits on stored sizes and nesting depth, nodes kept after a failure, and user
 * objects built through a factory.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "Dstore.h"
#include "TempDir.h"

namespace {

using ByteVector = std::vector<unsigned char>;

// Builds stored trees byte by byte, little-endian.
struct Bytes {
    ByteVector data;

    Bytes& raw(const void* bytes, size_t count) {
        auto* p = static_cast<const unsigned char*>(bytes);
        data.insert(data.end(), p, p + count);
        return *this;
    }
    Bytes& byte(uint8_t b) { return raw(&b, 1); }
    // Emits the low byte first by shifting, so the output is little-endian on any host.
    Bytes& i32(int32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            byte(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
        return *this;
    }
    Bytes& text(const std::string& s) { return raw(s.data(), s.size()); }
    // 22 bytes: the header's 21 characters plus the literal's terminating zero.
    Bytes& header() { return raw("DataStorageObject 1.0", 22); }
    // Name size (with the zero byte), name, zero, flags, type.
    Bytes& node(const std::string& name, TDataStoreType type, int32_t flags = 0) {
        i32(static_cast<int32_t>(name.size()) + 1).text(name).byte(0).i32(flags);
        return byte(type);
    }
};

ByteVector saved(DataStore& tree, bool compressed = false) {
    MemoryStream s;
    tree.SaveToStream(s, compressed);
    return s.Data();
}

// The third argument false means no rewind: reading starts at the stream's current position, here
// its start.
void load(DataStore& tree, const ByteVector& bytes, bool compressed = false) {
    MemoryStream s(bytes);
    tree.LoadFromStream(s, compressed, false);
}

// Returns the message of an Exception thrown by the load, or an empty string when the load
// succeeds.
std::string loadError(const ByteVector& bytes, bool compressed = false) {
    DataStore tree;
    try {
        load(tree, bytes, compressed);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

// Inflates into a 64 KiB buffer that must hold the whole fixture, then cuts the buffer to the size
// uncompress reports.
ByteVector inflated(const ByteVector& compressed) {
    ByteVector out(1 << 16);
    uLongf size = out.size();
    EXPECT_EQ(uncompress(out.data(), &size, compressed.data(), compressed.size()), Z_OK);
    out.resize(size);
    return out;
}

// Compresses at level 9, so its stream differs from the one SaveToStream writes, yet it must load
// the same.
ByteVector deflated(const ByteVector& plain) {
    ByteVector out(compressBound(plain.size()));
    uLongf size = out.size();
    EXPECT_EQ(compress2(out.data(), &size, plain.data(), plain.size(), 9), Z_OK);
    out.resize(size);
    return out;
}

// The options tree of an event file, as the event file code builds it.
void buildOptions(DataStore& options, const char* picture, bool start, bool rang) {
    // The '*' separates levels: Use makes Sponsor as a collection and Picture below it, matching
    // the fixture.
    options.Use("Sponsor*Picture", dsString)->SetString(picture);
    options.Use("Sponsor*Start", dsBool)->BoolCell() = start ? 1 : 0;
    options.Use("Sponsor*Rang", dsBool)->BoolCell() = rang ? 1 : 0;
}

ByteVector optionsFixture() {
    Bytes b;
    // Each collection node is followed by its child count, 1 under Options and 3 under Sponsor,
    // and then its children in order. A string carries a 4-byte length without the NUL and then
    // its bytes; a bool carries one byte.
    b.header().node("Options", dsCollection).i32(1);
    b.node("Sponsor", dsCollection).i32(3);
    b.node("Picture", dsString).i32(8).text("logo.jpg");
    b.node("Start", dsBool).byte(1);
    b.node("Rang", dsBool).byte(0);
    return b.data;
}

// One node of every type below a root whose flags carry more than the sort bit.
ByteVector everyTypeFixture() {
    Bytes b;
    // The root's flags 0x105 must read back unchanged, and 11 children follow.
    b.header().node("Root", dsCollection, 0x105).i32(11);
    // The unnamed node is stored with name length 1, that is, only its NUL.
    b.node("", dsEmpty);
    b.node("Int", dsInt).i32(-2);
    b.node("Double", dsDouble).raw("\0\0\0\0\0\0\xF8\x3F", 8); // 1.5
    b.node("Empty", dsString).i32(0);
    b.node("Town", dsString).i32(6).text("Z\xFCrich");
    // A text stores each line followed by CR LF: "a\nb" set in buildEveryType becomes these six
    // bytes.
    b.node("Lines", dsText).i32(6).text("a\r\nb\r\n");
    b.node("NoBytes", dsMemory).i32(0);
    b.node("Bytes", dsMemory).i32(3).raw("\0\x01\xFF", 3);
    // An array stores its count and then its items, named by index from 1. An item can be renamed
    // and is still stored in place.
    b.node("List", dsArray).i32(3);
    b.node("1", dsEmpty).node("2", dsInt).i32(9).node("renamed", dsBool).byte(1);
    // A pointer node stores no payload, and a link stores a 4-byte zero whatever it points at.
    b.node("Pointer", dsPointer);
    b.node("Link", dsDSPtr).i32(0);
    return b.data;
}

void buildEveryType(DataStore& root) {
    root.Name = "Root";
    root.SetType(dsCollection);
    // Use needs a name to make the node, so the name is cleared afterwards to get an unnamed
    // child.
    root.Use("Unnamed", dsEmpty)->Name = "";
    root.Use("Int", dsInt)->SetInt(-2);
    root.Use("Double", dsDouble)->DoubleCell() = 1.5;
    root.Use("Empty", dsString);
    root.Use("Town", dsString)->SetString("Z\xFCrich");
    root.Use("Lines", dsText)->TextCell().SetText("a\nb");
    root.Use("NoBytes", dsMemory);
    MemoryStream& bytes = root.Use("Bytes", dsMemory)->MemoryCell();
    bytes.Write("\0\x01\xFF", 3); // left at its end: the whole content is stored anyway
    DataStore* list = root.Use("List", dsArray);
    // On a fresh array, Item(2) and Item(3) make items 1 to 3. Item 1 is left empty, matching the
    // fixture's dsEmpty.
    list->Item(2)->SetInt(9);
    list->Item(3)->SetType(dsBool);
    list->Item(3)->BoolCell() = 1;
    list->Item(3)->Name = "renamed";
    root.Use("Pointer", dsPointer);
    root.Use("Link", dsDSPtr)->LinkCell() = &root;
    root.Flags = 0x105; // set last: with the sort bit, Use would reorder
}

} // namespace

TEST(DataStoreFormat, OptionsTreeIsWrittenAndReadByteExact) {
    DataStore options("Options", dsCollection);
    buildOptions(options, "logo.jpg", true, false);
    EXPECT_EQ(saved(options), optionsFixture());

    DataStore back;
    load(back, optionsFixture());
    EXPECT_EQ(back.Name, "Options");
    EXPECT_EQ(back.Get("Sponsor*Picture")->StringCell(), "logo.jpg");
    EXPECT_EQ(back.Get("Sponsor*Start")->BoolCell(), 1);
    EXPECT_EQ(back.Get("Sponsor*Rang")->BoolCell(), 0);
    // Saving the loaded tree gives the fixture again, so loading kept names, order and values.
    EXPECT_EQ(saved(back), optionsFixture());
}

TEST(DataStoreFormat, EveryTypeIsWrittenAndReadByteExact) {
    DataStore root;
    buildEveryType(root);
    EXPECT_EQ(saved(root), everyTypeFixture());

    DataStore back;
    load(back, everyTypeFixture());
    EXPECT_EQ(back.Flags, 0x105);
    EXPECT_EQ(back.ChildCount(), 11);
    EXPECT_EQ(back.Item(1)->Name, "");
    EXPECT_EQ(back.Get("Int")->AsInt(), -2);
    EXPECT_EQ(back.Get("Double")->DoubleCell(), 1.5);
    EXPECT_EQ(back.Get("Town")->StringCell(), "Z\xFCrich");
    EXPECT_EQ(back.Get("Lines")->TextCell().Lines(), (std::vector<AnsiString>{"a", "b"}));
    EXPECT_EQ(back.Get("NoBytes")->MemoryCell().Size(), 0);
    MemoryStream& bytes = back.Get("Bytes")->MemoryCell();
    // A loaded memory node is positioned at 0, unlike the built one, which was left at its end.
    EXPECT_EQ(bytes.Position(), 0);
    EXPECT_EQ(bytes.ToString(), std::string("\0\x01\xFF", 3));
    DataStore* list = back.Get("List");
    EXPECT_EQ(list->ArrayCount(), 3);
    // Item(0) of an array reports its element count.
    EXPECT_EQ(list->Item(0)->AsInt(), 3);
    EXPECT_EQ(list->Get("renamed")->BoolCell(), 1);
    EXPECT_EQ(back.Get("Pointer")->PointerCell(), nullptr);
    // The stored zero comes back as nullptr: a link is not restored on load.
    EXPECT_EQ(back.Get("Link")->LinkCell(), nullptr);
    EXPECT_EQ(saved(back), everyTypeFixture());
}

TEST(DataStoreFormat, StoredTextsEndAtTheirFirstZeroByte) {
    Bytes b;
    // A hand-made single node whose name length 5 covers "ab\0cd". Both the name and the string
    // are cut at their first zero byte.
    b.header().i32(5).text(std::string("ab\0cd", 5)).i32(0).byte(dsString);
    b.i32(3).text(std::string("x\0y", 3));
    DataStore node;
    load(node, b.data);
    EXPECT_EQ(node.Name, "ab");
    EXPECT_EQ(node.StringCell(), "x");

    Bytes noZero;
    // A name of length 3 with no NUL at all is still taken whole.
    noZero.header().i32(3).text("abc").i32(0).byte(dsEmpty);
    load(node, noZero.data);
    EXPECT_EQ(node.Name, "abc");
    EXPECT_EQ(node.Type(), dsEmpty);
}

TEST(DataStoreFormat, StoredChildOrderWinsOverKeepSorted) {
    Bytes b;
    b.header().node("S", dsCollection, DataStore::KeepSorted).i32(2);
    b.node("b", dsEmpty).node("a", dsEmpty);
    DataStore sorted;
    load(sorted, b.data);
    // Loaded children stay in file order b, a even though the collection keeps itself sorted.
    EXPECT_EQ(sorted.Item(1)->Name, "b");
    EXPECT_EQ(sorted.Item(2)->Name, "a");
    // Children made later do go in order.
    sorted.Use("0", dsEmpty);
    EXPECT_EQ(sorted.Item(1)->Name, "0");
}

TEST(DataStoreFormat, ArrayCountIsWrittenFromTheContainer) {
    DataStore list("L");
    // Item(0) is later set to 1000, yet the count written is 2, taken from the actual items.
    list.SetArrayCount(2);
    list.Item(0)->SetInt(1000);
    Bytes b;
    b.header().node("L", dsArray).i32(2).node("1", dsEmpty).node("2", dsEmpty);
    EXPECT_EQ(saved(list), b.data);
}

TEST(DataStoreFormat, WrongHeaderLeavesTheNodeAlone) {
    DataStore options("Options", dsCollection);
    buildOptions(options, "x.jpg", false, false);
    ByteVector newer = optionsFixture();
    newer[20] = '1'; // "DataStorageObject 1.1"
    // 21 bytes: the header lacks its zero terminator. The empty vector in the loop covers a stream
    // with no bytes.
    ByteVector shortHeader(newer.begin(), newer.begin() + 21);
    for (const ByteVector& bytes : {newer, shortHeader, ByteVector()}) {
        MemoryStream s(bytes);
        try {
            options.LoadFromStream(s, false, false);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Not a DataStorage object.");
        }
        // The tree built before the failed load is unchanged, so the header is checked before
        // anything is replaced.
        EXPECT_EQ(options.Get("Sponsor*Picture")->StringCell(), "x.jpg");
    }
}

TEST(DataStoreFormat, RewindAndPositionDecideWhereReadingStarts) {
    TempDir dir;
    const std::string name = dir.file("options.bin");
    {
        FileStream file(name, FileStream::Mode::Create);
        file.Write("PREFIX", 6);
        DataStore options("Options", dsCollection);
        buildOptions(options, "a.jpg", true, true);
        options.SaveToStream(file, false);
        file.Write("TAIL", 4);
        ASSERT_TRUE(file.Close());
    }
    FileStream file(name, FileStream::Mode::OpenRead);
    // Starting at 6 skips the prefix. With no rewind, the load ends right after the tree, leaving
    // TAIL to read.
    file.SetPosition(6);
    DataStore embedded;
    embedded.LoadFromStream(file, false, false);
    EXPECT_EQ(embedded.Get("Sponsor*Picture")->StringCell(), "a.jpg");
    char tail[4];
    ASSERT_EQ(file.Read(tail, 4), 4);
    EXPECT_EQ(std::string(tail, 4), "TAIL");

    MemoryStream s(optionsFixture());
    // The stream is at its end, and rewind true makes the load start from position 0.
    s.Seek(0, SeekOrigin::End);
    DataStore rewound;
    rewound.LoadFromStream(s, false, true);
    EXPECT_EQ(rewound.Get("Sponsor*Picture")->StringCell(), "logo.jpg");
}

TEST(DataStoreFormat, CompressedVariantIsOneZlibStream) {
    DataStore root;
    buildEveryType(root);
    ByteVector compressed = saved(root, true);
    ASSERT_GE(compressed.size(), 2u);
    EXPECT_EQ(compressed[0], 0x78);
    EXPECT_EQ(compressed[1], 0x01); // fastest level
    EXPECT_EQ(inflated(compressed), everyTypeFixture());

    // Any zlib stream of the format reads, and the stream is left after it.
    MemoryStream s;
    s.Write("XY", 2);
    ByteVector other = deflated(everyTypeFixture());
    s.Write(other.data(), static_cast<int64_t>(other.size()));
    s.Write("TAIL", 4);
    // The zlib data sits after two bytes with TAIL behind it, and position 2 marks its start.
    s.SetPosition(2);
    DataStore back;
    back.LoadFromStream(s, true, true); // rewind does not apply here
    EXPECT_EQ(saved(back), everyTypeFixture());
    // Exactly TAIL's 4 bytes remain, so the reader consumed the zlib stream and nothing past it.
    EXPECT_EQ(s.Remaining(), 4);
}

TEST(DataStoreFormat, CorruptCompressedDataRaises) {
    ByteVector good = deflated(optionsFixture());
    ByteVector flipped = good;
    // The cases are a byte flipped mid-stream, a changed last byte (the Adler-32 trailer of a zlib
    // stream), the last 5 bytes cut off, plain uncompressed bytes and an empty buffer.
    flipped[flipped.size() / 2] ^= 0x55;
    ByteVector badChecksum = good;
    badChecksum.back() ^= 0x01;
    ByteVector truncated(good.begin(), good.end() - 5);
    for (const ByteVector& bytes :
         {flipped, badChecksum, truncated, optionsFixture(), ByteVector()})
        EXPECT_EQ(loadError(bytes, true).rfind("Corrupt compressed data (", 0), 0u)
            << loadError(bytes, true);
}

TEST(DataStoreFormat, StoredSizesAreBoundedByTheBytesLeft) {
    // Sizes and counts come from the file: a damaged one must not make the
    // reader allocate or read beyond the data it has.
    const int32_t huge = 0x7FFFFFFF;
    std::vector<std::pair<const char*, ByteVector>> cases;
    auto add = [&](const char* what, Bytes& b) { cases.emplace_back(what, b.data); };
    Bytes b1, b2, b3, b4, b5, b6, b7, b8, b9, b10;
    add("huge name size", b1.header().i32(huge).text("abc"));
    add("negative name size", b2.header().i32(-1).text("abc"));
    add("huge string", b3.header().node("s", dsString).i32(huge).text("abc"));
    add("negative string", b4.header().node("s", dsString).i32(-5));
    add("huge text", b5.header().node("t", dsText).i32(huge));
    add("huge memory", b6.header().node("m", dsMemory).i32(huge).text("abc"));
    add("huge collection", b7.header().node("c", dsCollection).i32(huge).node("x", dsEmpty));
    add("huge array", b8.header().node("a", dsArray).i32(huge));
    add("negative array", b9.header().node("a", dsArray).i32(-1));
    add("unknown type", b10.header().node("u", static_cast<TDataStoreType>(12)));
    for (const auto& [what, bytes] : cases)
        EXPECT_EQ(loadError(bytes), "Stream read error") << what;

    // Every cut through a valid tree is reported, never read past.
    ByteVector whole = everyTypeFixture();
    // Every length from the bare 22-byte header up to one byte short of the fixture must end in a
    // read error.
    for (size_t size = 22; size < whole.size(); ++size)
        EXPECT_EQ(
            loadError(ByteVector(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size))),
            "Stream read error")
            << size;
}

TEST(DataStoreFormat, NodesReadBeforeADamageStay) {
    Bytes b;
    b.header().node("Root", dsCollection).i32(2);
    b.node("Good", dsInt).i32(5);
    // The string claims 10 bytes, but only 3 follow.
    b.node("Cut", dsString).i32(10).text("abc");
    DataStore root;
    EXPECT_THROW(load(root, b.data), ReadError);
    EXPECT_EQ(root.Name, "Root");
    // Root and the fully read Good child stay, while the damaged child is not added.
    ASSERT_EQ(root.ChildCount(), 1);
    EXPECT_EQ(root.Get("Good")->AsInt(), 5);
}

TEST(DataStoreFormat, NestingDeeperThanAnyRealTreeIsRefused) {
    // Each level is a collection with one child; far too deep for the
    // reader's stack if it followed.
    const int levels = 100000;
    Bytes b;
    b.header();
    for (int i = 0; i < levels; ++i)
        b.node("c", dsCollection).i32(1);
    b.node("leaf", dsEmpty);
    EXPECT_EQ(loadError(b.data), "Stream read error");

    Bytes ok;
    ok.header();
    // 100 levels load and save back unchanged, so the refused depth lies somewhere between 100 and
    // 100000.
    for (int i = 0; i < 100; ++i)
        ok.node("c", dsCollection).i32(1);
    ok.node("leaf", dsEmpty);
    DataStore deep;
    load(deep, ok.data);
    EXPECT_EQ(saved(deep), ok.data);
}

namespace {

// A user object that stores one int.
struct Counter : TDSUsrObject {
    int32_t value = 0;
    // With a null node the object writes its value. With a node it reads a new Counter from the
    // stream and returns that, so the factory instance only serves to read.
    TDSUsrObject* Stream(::Stream& s, DataStore* node) override {
        if (node == nullptr) {
            WriteInt32(s, value);
            return nullptr;
        }
        auto* read = new Counter;
        ReadInt32(s, read->value);
        return read;
    }
};

} // namespace

TEST(DataStoreFormat, UserObjectsAreStoredThroughTheirFactory) {
    DataStore root("Root", dsCollection);
    auto* counter = new Counter;
    counter->value = 77;
    root.Use("Object", dsUsrObject)->SetUsrObject(counter);
    // A user-object node with no object set is written as dsEmpty, as the expected bytes show.
    root.Use("None", dsUsrObject);
    Bytes b;
    b.header().node("Root", dsCollection).i32(2);
    b.node("Object", dsUsrObject).i32(77);
    b.node("None", dsEmpty);
    EXPECT_EQ(saved(root), b.data);

    Counter factory;
    DataStore back;
    // Factory is set before loading, and its Stream call builds the object read for "Object".
    back.Factory = &factory;
    load(back, b.data);
    auto* read = dynamic_cast<Counter*>(back.Get("Object")->UsrObject());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->value, 77);
    EXPECT_EQ(back.Get("None")->Type(), dsEmpty);
}
