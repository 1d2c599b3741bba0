// The DataStore's binary format: a 22-byte header, then the root node.
// A node is its name (int32 size including a zero byte, the bytes), its
// flags (int32), its type (one byte) and a payload by type; collections and
// arrays carry their children as full nodes. All integers little-endian.
// The compressed variant is the same bytes in one zlib stream.

#include <cstring>
#include <zlib.h>

#include "Dstore.h"

namespace {

constexpr char kHeader[] = "DataStorageObject 1.0"; // with its zero byte: 22 bytes
constexpr int64_t kHeaderSize = sizeof kHeader;
static_assert(kHeaderSize == 22);

// The smallest stored node: name size, flags and type byte.
constexpr int64_t kMinNodeSize = 9;
// Far deeper than any tree the program builds; deeper files are refused
// rather than run the reader out of stack.
constexpr int kMaxDepth = 1000;
constexpr size_t kChunk = 10000;

void putInt32(Stream& s, int32_t value) {
    if (!WriteInt32(s, value))
        throw WriteError();
}

void putByte(Stream& s, uint8_t value) {
    if (!WriteByte(s, value))
        throw WriteError();
}

void putSize(Stream& s, size_t size) {
    if (size > static_cast<size_t>(INT32_MAX))
        throw WriteError();
    putInt32(s, static_cast<int32_t>(size));
}

void putBytes(Stream& s, const void* data, size_t size) {
    putSize(s, size);
    s.WriteBuffer(data, static_cast<int64_t>(size));
}

int32_t getInt32(Stream& s) {
    int32_t value = 0;
    if (!ReadInt32(s, value))
        throw ReadError();
    return value;
}

uint8_t getByte(Stream& s) {
    uint8_t value = 0;
    if (!ReadByte(s, value))
        throw ReadError();
    return value;
}

// A stored count of items of at least itemSize bytes each. A count that the
// rest of the stream cannot hold is damage, found before anything is
// allocated for it.
int32_t getCount(Stream& s, int64_t itemSize) {
    int32_t count = getInt32(s);
    if (count < 0 || count > s.Remaining() / itemSize)
        throw ReadError();
    return count;
}

std::string getBytes(Stream& s) {
    std::string bytes(static_cast<size_t>(getCount(s, 1)), '\0');
    s.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

// A stored text ends at its first zero byte, if it has one.
AnsiString getText(Stream& s) {
    std::string bytes = getBytes(s);
    size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}

[[noreturn]] void raiseCorrupt(const char* reason) {
    throw Exception(std::string("Corrupt compressed data (") + (reason ? reason : "damaged") + ")");
}

void deflateInto(const std::vector<unsigned char>& plain, Stream& target) {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
        throw WriteError();
    struct End {
        z_stream& z;
        ~End() { deflateEnd(&z); }
    } end{z};
    z.next_in = const_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    unsigned char out[65536];
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        z.next_out = out;
        z.avail_out = sizeof out;
        result = deflate(&z, Z_FINISH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            throw WriteError();
        target.WriteBuffer(out, static_cast<int64_t>(sizeof out - z.avail_out));
    }
}

// Inflates the zlib stream at the source's position into plain and leaves
// the source just after it.
void inflateFrom(Stream& source, MemoryStream& plain) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        raiseCorrupt(nullptr);
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};
    unsigned char in[kChunk];
    unsigned char out[65536];
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (z.avail_in == 0) {
            int64_t got = source.Read(in, sizeof in);
            if (got <= 0)
                raiseCorrupt("unexpected end of data");
            z.next_in = in;
            z.avail_in = static_cast<uInt>(got);
        }
        z.next_out = out;
        z.avail_out = sizeof out;
        result = inflate(&z, Z_NO_FLUSH);
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR ||
            result == Z_STREAM_ERROR)
            raiseCorrupt(z.msg);
        plain.WriteBuffer(out, static_cast<int64_t>(sizeof out - z.avail_out));
    }
    if (z.avail_in > 0)
        source.Seek(-static_cast<int64_t>(z.avail_in), SeekOrigin::Current);
}

} // namespace

void DataStore::WriteNode(DataStore* node, Stream& s) {
    const AnsiString& name = node->Name;
    putSize(s, name.size() + 1);
    s.WriteBuffer(name.c_str(), static_cast<int64_t>(name.size()) + 1);
    putInt32(s, node->Flags);
    const bool noObject = node->type_ == dsUsrObject && !node->object_;
    putByte(s, noObject ? dsEmpty : node->type_);
    switch (node->type_) {
    case dsCollection:
    case dsArray:
        putSize(s, node->children_.size());
        for (DataStore* child : node->children_)
            WriteNode(child, s);
        break;
    case dsBool:
        putByte(s, node->bool_);
        break;
    case dsInt:
        putInt32(s, node->int_);
        break;
    case dsDouble:
        if (!WriteDouble(s, node->double_))
            throw WriteError();
        break;
    case dsString:
        putBytes(s, node->string_.data(), node->string_.size());
        break;
    case dsText: {
        AnsiString text = node->text_->Text();
        putBytes(s, text.data(), text.size());
        break;
    }
    case dsMemory: {
        const std::vector<unsigned char>& bytes = node->memory_->Data();
        putBytes(s, bytes.data(), bytes.size());
        break;
    }
    case dsUsrObject:
        if (node->object_)
            node->object_->Stream(s, nullptr);
        break;
    case dsDSPtr:
        // The link cannot be stored; readers skip these four bytes.
        putInt32(s, 0);
        break;
    default:
        break;
    }
}

void DataStore::ReadNode(DataStore* node, Stream& s) {
    readNode(node, s, 0);
}

void DataStore::readNode(DataStore* node, Stream& s, int depth) {
    if (depth > kMaxDepth)
        throw ReadError();
    node->Name = getText(s);
    node->Flags = getInt32(s);
    const uint8_t code = getByte(s);
    if (code > dsDSPtr)
        throw ReadError();
    const auto type = static_cast<TDataStoreType>(code);
    node->SetType(dsEmpty);
    node->SetType(type);
    switch (type) {
    case dsCollection: {
        const int32_t count = getCount(s, kMinNodeSize);
        for (int32_t i = 0; i < count; ++i) {
            auto child = std::make_unique<DataStore>();
            child->Factory = node->Factory;
            child->Watcher = node->Watcher;
            readNode(child.get(), s, depth + 1);
            node->adopt(child.release(), node->children_.size());
        }
        break;
    }
    case dsBool:
        node->bool_ = getByte(s);
        break;
    case dsInt:
        node->int_ = getInt32(s);
        break;
    case dsDouble:
        if (!ReadDouble(s, node->double_))
            throw ReadError();
        break;
    case dsString:
        node->string_ = getText(s);
        break;
    case dsText:
        node->text_->SetText(getBytes(s));
        break;
    case dsMemory: {
        std::string bytes = getBytes(s);
        node->memory_ =
            std::make_unique<MemoryStream>(std::vector<unsigned char>(bytes.begin(), bytes.end()));
        break;
    }
    case dsUsrObject:
        // Without a factory nobody knows how long the object's bytes are;
        // they are left where they are.
        if (node->Factory != nullptr) {
            std::unique_ptr<TDSUsrObject> object(node->Factory->Stream(s, node));
            if (node->type_ == dsUsrObject) {
                node->object_ = std::move(object);
                node->Notify(ncChanged);
            }
        }
        break;
    case dsArray: {
        const int32_t count = getCount(s, kMinNodeSize);
        if (!node->SetArrayCount(count))
            throw ReadError();
        for (DataStore* element : node->children_) {
            element->Factory = node->Factory;
            element->Watcher = node->Watcher;
            readNode(element, s, depth + 1);
        }
        break;
    }
    case dsDSPtr:
        getInt32(s);
        break;
    default:
        break;
    }
    node->Notify(ncChanged);
}

void DataStore::SaveToStream(Stream& s, bool compressed) {
    if (!compressed) {
        s.WriteBuffer(kHeader, kHeaderSize);
        WriteNode(this, s);
        return;
    }
    MemoryStream plain;
    plain.WriteBuffer(kHeader, kHeaderSize);
    WriteNode(this, plain);
    deflateInto(plain.Data(), s);
}

void DataStore::LoadFromStream(Stream& s, bool compressed, bool rewind) {
    MemoryStream plain;
    Stream* source = &s;
    if (compressed) {
        inflateFrom(s, plain);
        plain.SetPosition(0);
        source = &plain;
    } else if (rewind) {
        s.SetPosition(0);
    }
    char header[kHeaderSize];
    if (source->Read(header, kHeaderSize) != kHeaderSize ||
        std::memcmp(header, kHeader, kHeaderSize) != 0)
        throw Exception("Not a DataStorage object.");
    ReadNode(this, *source);
}
