#pragma once
// DataStore: a tree of named, typed values. A collection node holds an
// ordered list of children, an array node numbered elements 1..n; other nodes
// hold one value. Nodes are reached by paths of names joined by "*"
// ("Sponsor*Picture"). The tree is written to and read from streams in its
// own binary format headed "DataStorageObject 1.0", plain or zlib-compressed.
//
// Failures raise Exception with English texts. Children and elements are
// owned by their node; deleting a child (delete node) unlinks it first.

#include <cstdint>
#include <memory>
#include <vector>

#include "Ansi.h"
#include "Exceptions.h"
#include "Streams.h"
#include "StringList.h"

enum TDataStoreType : uint8_t {
    dsEmpty = 0,
    dsCollection = 1,
    dsBool = 2,
    dsInt = 3,
    dsDouble = 4,
    dsString = 5,
    dsText = 6,
    dsMemory = 7,
    dsUsrObject = 8,
    dsPointer = 9, // an object the tree does not own
    dsArray = 10,
    dsDSPtr = 11, // a link to another node of any tree
};

enum NotificationCode {
    ncDestroyed = 0,
    ncCreated = 1,
    ncChanged = 2, // value changed or loaded; also sent by callers after writing a cell
    ncChildChanged = 3,
};

class DataStore;

// An object kept in a dsUsrObject node. Stream is called on the held object
// with node == nullptr when the tree is saved (write yourself to s), and on
// the node's Factory with the node being loaded when the tree is read (read
// an object from s and return it, owned by the caller).
class TDSUsrObject {
public:
    virtual ~TDSUsrObject() = default;
    virtual TDSUsrObject* Stream(::Stream& s, DataStore* node);
};

class DataStoreWatcher {
public:
    virtual ~DataStoreWatcher() = default;
    virtual bool IsEnabled() = 0;
    virtual void Changed(DataStore* node, NotificationCode code) = 0;
};

class DataStore {
public:
    static constexpr int32_t KeepSorted = 1; // Flags bit: Use inserts children in name order

    DataStore();
    explicit DataStore(AnsiString name);
    DataStore(AnsiString name, int32_t value);
    DataStore(AnsiString name, TDataStoreType type);
    // Takes Factory and Watcher from parent but does not link itself into it.
    DataStore(AnsiString name, TDataStoreType type, DataStore* parent);
    ~DataStore();
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    TDSUsrObject* Factory = nullptr;     // not owned
    DataStoreWatcher* Watcher = nullptr; // not owned
    AnsiString Name;
    int32_t Flags = 0;

    TDataStoreType Type() const { return type_; }
    static AnsiString TypeName(int code);

    // Releases the old value (children included) and sets the type's fresh
    // value. Raises "Cannot delete NON-empty dsPointer" when this node, or a
    // node below it, still holds a pointer; nothing is changed then.
    void SetType(TDataStoreType type);

    // The value cells. Each raises the wrong-type error unless the node has
    // that type. A caller that writes a cell calls Notify(ncChanged).
    uint8_t& BoolCell();
    int32_t& IntCell();
    double& DoubleCell();
    AnsiString& StringCell();
    StringList& TextCell();
    MemoryStream& MemoryCell();
    void*& PointerCell();
    DataStore*& LinkCell();
    TDSUsrObject* UsrObject();
    // Takes ownership; the previous object is destroyed.
    void SetUsrObject(TDSUsrObject* object);

    int32_t AsInt();
    void SetInt(int32_t value);
    void SetString(const AnsiString& value);

    // The node at path, or nullptr.
    DataStore* Get(const AnsiString& path);
    // The node at path, created (with collections on the way) when missing.
    // An existing node is returned as it is, whatever its type.
    DataStore* Use(const AnsiString& path, TDataStoreType type);
    // Child index of a collection (1-based), or element index of an array,
    // which grows to hold it; element 0 is the "!ArrayCounter" node. Any other
    // node is first turned into an empty array.
    DataStore* Item(int32_t index);
    // Makes the node an array of count elements; false when that failed.
    bool SetArrayCount(int32_t count);
    int32_t ArrayCount();
    int32_t ChildCount();

    // Link node into the collection this node is a member of: after its last
    // member, or before the first member from this one whose name is not
    // smaller. The collection takes ownership.
    void Append(DataStore* node);
    void InsertSorted(DataStore* node);

    // The collection holding this node; for an array element, the collection
    // holding the array. nullptr for a root.
    DataStore* Parent() const;

    void Notify(NotificationCode code);

    // The binary format. Raises "Not a DataStorage object." for a wrong
    // header and "Stream read error" for data that ends early or is
    // inconsistent; nodes read before the failure stay in the tree.
    void SaveToStream(::Stream& s, bool compressed);
    void LoadFromStream(::Stream& s, bool compressed, bool rewind);
    static void WriteNode(DataStore* node, ::Stream& s);
    static void ReadNode(DataStore* node, ::Stream& s);

private:
    [[noreturn]] void raiseWrongType(TDataStoreType requested) const;
    void requireType(TDataStoreType requested) const {
        if (type_ != requested)
            raiseWrongType(requested);
    }
    [[noreturn]] void raiseNotCollection(const char* operation) const;
    bool holdsPointer() const;
    void releaseValue();
    void initValue(TDataStoreType type);
    DataStore* findChild(const AnsiString& name) const;
    DataStore* linkTarget(bool acceptArray) const;
    DataStore* memberCollection(DataStore* node, const char* operation);
    void adopt(DataStore* node, size_t position);
    void detach(DataStore* child);
    DataStore* counter();
    void resizeArray(int32_t count);
    static void readNode(DataStore* node, ::Stream& s, int depth);

    TDataStoreType type_ = dsEmpty;
    // The collection or array that holds this node.
    DataStore* owner_ = nullptr;
    // Children of a collection; elements 1..n of an array (at 0..n-1). The
    // array's count is the size of this vector, whatever callers write into
    // its counter node.
    std::vector<DataStore*> children_;
    DataStore* counter_ = nullptr; // an array's "!ArrayCounter"
    bool releasing_ = false;       // children are being destroyed in order

    uint8_t bool_ = 0;
    int32_t int_ = 0;
    double double_ = 0.0;
    AnsiString string_;
    std::unique_ptr<StringList> text_;
    std::unique_ptr<MemoryStream> memory_;
    std::unique_ptr<TDSUsrObject> object_;
    void* pointer_ = nullptr;
    DataStore* link_ = nullptr;
};
