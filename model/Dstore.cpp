/*
 * Implements the DataStore tree: typed nodes, their value cells, lookup and creation by path,
 * numbered arrays, moving nodes between collections, and change notices to a watcher. A node owns
 * its children through children_ and each child points back through owner_. Destroying a child
 * therefore unlinks it from its owner, except while the owner is itself destroying children and
 * has set releasing_. Changing a node's type always runs releaseValue, then initValue, so the old
 * value and subtree are gone before the new value exists. Notify reports to the node's own Watcher
 * and then sends ncChildChanged up through every enclosing collection.
 */
#include "Dstore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Convert.h"
#include "Utilities.h"

// The base object yields nothing when asked to read itself, so a node whose Factory is this base
// class loads no object.
TDSUsrObject* TDSUsrObject::Stream(::Stream&, DataStore*) {
    return nullptr;
}

// --- construction -------------------------------------------------------------

DataStore::DataStore() : Name("NoName") {}

DataStore::DataStore(AnsiString name) : Name(std::move(name)) {}

// The value is stored directly, without SetType; the node starts with no Watcher, so this notice
// reaches nobody.
DataStore::DataStore(AnsiString name, int32_t value) : Name(std::move(name)) {
    type_ = dsInt;
    int_ = value;
    Notify(ncChanged);
}

DataStore::DataStore(AnsiString name, TDataStoreType type) : Name(std::move(name)) {
    SetType(type);
}

// The node joins no tree here; the caller still has to adopt it.
DataStore::DataStore(AnsiString name, TDataStoreType type, DataStore* parent)
    : Factory(parent ? parent->Factory : nullptr), Watcher(parent ? parent->Watcher : nullptr),
      Name(std::move(name)) {
    SetType(type);
}

// pointer_ is cleared before releaseValue, so a held pointer never blocks destruction the way it
// blocks SetType.
DataStore::~DataStore() {
    // A destructor has no way to report a failure: a pointer still held is
    // dropped (the tree never owned its object) and a failing watcher is not
    // asked again, since the node is gone either way.
    try {
        if (type_ != dsEmpty) {
            pointer_ = nullptr;
            releaseValue();
            type_ = dsEmpty;
            Notify(ncChanged);
        }
        Notify(ncDestroyed);
    } catch (const std::exception&) {
    }
    // If the owner is releasing its children, detach returns at once and leaves its
    // already-emptied list alone.
    if (owner_ != nullptr)
        owner_->detach(this);
}

// --- types and values ---------------------------------------------------------

AnsiString DataStore::TypeName(int code) {
    // The names are in enum order, so a type code indexes its own name.
    static const char* const names[] = {"dsEmpty",     "dsCollection", "dsBool",  "dsInt",
                                        "dsDouble",    "dsString",     "dsText",  "dsMemory",
                                        "dsUsrObject", "dsPointer",    "dsArray", "dsDSPtr"};
    if (code < 0 || code > dsDSPtr)
        return "unknown type";
    return names[code];
}

void DataStore::raiseWrongType(TDataStoreType requested) const {
    throw Exception("wrong data type requested (" + Name + "=" + TypeName(type_) + " not " +
                    TypeName(requested));
}

void DataStore::raiseNotCollection(const char* operation) const {
    const DataStore* parent = Parent();
    // A root node is shown as "nil/nil".
    AnsiString parentText = parent ? parent->Name + "/" + TypeName(parent->type_) : "nil/nil";
    throw Exception("Current DataStore object (" + Name + ") is not a collection.(" +
                    TypeName(type_) + ") (Parent=" + parentText + ") " + operation);
}

// Checks this node, its array counter and all descendants, since SetType would destroy the whole
// subtree.
bool DataStore::holdsPointer() const {
    if (type_ == dsPointer)
        return pointer_ != nullptr;
    if (counter_ != nullptr && counter_->holdsPointer())
        return true;
    return std::any_of(children_.begin(), children_.end(),
                       [](const DataStore* child) { return child->holdsPointer(); });
}

void DataStore::releaseValue() {
    switch (type_) {
    case dsCollection:
    case dsArray: {
        // The children die in order; each still reports to this node, which
        // already looks empty to anyone asking.
        std::vector<DataStore*> doomed;
        // Swapping first empties children_ before any child dies, and releasing_ turns each dying
        // child's detach call into a no-op.
        doomed.swap(children_);
        DataStore* counter = counter_;
        counter_ = nullptr;
        releasing_ = true;
        delete counter;
        for (DataStore* child : doomed)
            delete child;
        releasing_ = false;
        break;
    }
    case dsString:
        string_ = AnsiString();
        break;
    case dsText:
        text_.reset();
        break;
    case dsMemory:
        memory_.reset();
        break;
    case dsUsrObject:
        object_.reset();
        break;
    case dsPointer:
        pointer_ = nullptr;
        break;
    case dsDSPtr:
        link_ = nullptr;
        break;
    default:
        break;
    }
}

// type_ is set first because SetString requires the node to already be dsString. A fresh array
// gets its counter with a count of 0, because releaseValue has just emptied children_.
void DataStore::initValue(TDataStoreType type) {
    type_ = type;
    switch (type) {
    case dsBool:
        bool_ = 0;
        Notify(ncChanged);
        break;
    case dsInt:
        int_ = 0;
        Notify(ncChanged);
        break;
    case dsDouble:
        double_ = 0.0;
        Notify(ncChanged);
        break;
    case dsString:
        SetString("");
        break;
    case dsText:
        text_ = std::make_unique<StringList>();
        break;
    case dsMemory:
        memory_ = std::make_unique<MemoryStream>();
        break;
    case dsArray:
        counter();
        break;
    default:
        break;
    }
}

void DataStore::SetType(TDataStoreType type) {
    // Setting the type the node already has keeps its current value and sends no notice.
    if (type == type_)
        return;
    if (type > dsDSPtr)
        raiseWrongType(type);
    // This check comes before releaseValue, so a refused change leaves the node and its subtree
    // untouched.
    if (holdsPointer())
        throw Exception("Cannot delete NON-empty dsPointer");
    releaseValue();
    initValue(type);
    Notify(ncChanged);
}

uint8_t& DataStore::BoolCell() {
    requireType(dsBool);
    return bool_;
}

int32_t& DataStore::IntCell() {
    requireType(dsInt);
    return int_;
}

double& DataStore::DoubleCell() {
    requireType(dsDouble);
    return double_;
}

AnsiString& DataStore::StringCell() {
    requireType(dsString);
    return string_;
}

StringList& DataStore::TextCell() {
    requireType(dsText);
    return *text_;
}

MemoryStream& DataStore::MemoryCell() {
    requireType(dsMemory);
    return *memory_;
}

void*& DataStore::PointerCell() {
    requireType(dsPointer);
    return pointer_;
}

DataStore*& DataStore::LinkCell() {
    requireType(dsDSPtr);
    return link_;
}

TDSUsrObject* DataStore::UsrObject() {
    requireType(dsUsrObject);
    return object_.get();
}

void DataStore::SetUsrObject(TDSUsrObject* object) {
    // Ownership is taken before the type check, so the object is destroyed even when the node is
    // not dsUsrObject. Passing the object already held releases the new owner, so the object is
    // not deleted twice.
    std::unique_ptr<TDSUsrObject> owned(object);
    requireType(dsUsrObject);
    if (object != object_.get())
        object_ = std::move(owned);
    else
        owned.release();
}

int32_t DataStore::AsInt() {
    switch (type_) {
    case dsBool:
        return bool_;
    case dsInt:
        return int_;
    case dsDouble:
        // Truncation toward zero, but only of a value an int can hold.
        if (!(double_ > -2147483649.0 && double_ < 2147483648.0))
            break;
        return static_cast<int32_t>(double_);
    case dsString:
        return StrToInt(string_);
    case dsDSPtr: {
        // Links may form a ring; a ring has no number to give.
        std::vector<const DataStore*> seen;
        DataStore* node = this;
        while (node->type_ == dsDSPtr) {
            if (node->link_ == nullptr || std::find(seen.begin(), seen.end(), node) != seen.end())
                throw Exception("cannot convert to type integer " + TypeName(dsDSPtr));
            seen.push_back(node);
            node = node->link_;
        }
        return node->AsInt();
    }
    default:
        break;
    }
    throw Exception("cannot convert to type integer " + TypeName(type_));
}

void DataStore::SetInt(int32_t value) {
    SetType(dsInt);
    int_ = value;
    Notify(ncChanged);
    Notify(ncChanged);
}

void DataStore::SetString(const AnsiString& value) {
    requireType(dsString);
    string_ = value;
    Notify(ncChanged);
}

// --- tree -----------------------------------------------------------------------

DataStore* DataStore::linkTarget(bool acceptArray) const {
    if (type_ != dsDSPtr || link_ == nullptr)
        return nullptr;
    if (link_->type_ == dsCollection || (acceptArray && link_->type_ == dsArray))
        return link_;
    return nullptr;
}

DataStore* DataStore::findChild(const AnsiString& name) const {
    for (DataStore* child : children_)
        if (child->Name == name)
            return child;
    return nullptr;
}

namespace {

void splitPath(const AnsiString& path, AnsiString& head, AnsiString& rest) {
    SplitAtChar(path, '*', head, rest);
    if (head.empty())
        throw Exception("Empty name string submitted.");
}

} // namespace

// A plain node is searched only when it links to a collection or an array. A missing name at any
// step returns nullptr, and no node is created.
DataStore* DataStore::Get(const AnsiString& path) {
    if (type_ != dsCollection && type_ != dsArray) {
        if (DataStore* target = linkTarget(true))
            return target->Get(path);
        raiseNotCollection("(Get)");
    }
    AnsiString head, rest;
    splitPath(path, head, rest);
    DataStore* child = findChild(head);
    if (child == nullptr || rest.empty())
        return child;
    return child->Get(rest);
}

// Unlike Get, only a link to a collection is followed, so Use through a link to an array raises.
// On an empty root, "Sponsor*Picture" creates the collection Sponsor and then Picture with the
// requested type.
DataStore* DataStore::Use(const AnsiString& path, TDataStoreType type) {
    if (type_ != dsCollection) {
        if (DataStore* target = linkTarget(false))
            return target->Use(path, type);
        raiseNotCollection("(Use)");
    }
    AnsiString head, rest;
    splitPath(path, head, rest);
    DataStore* child = findChild(head);
    if (child == nullptr) {
        auto fresh = std::make_unique<DataStore>(head, rest.empty() ? type : dsCollection, this);
        child = fresh.release();
        // The first child is adopted directly. Later children go through the first child's Append
        // or InsertSorted, which also fill in an unset Factory and Watcher.
        if (children_.empty())
            adopt(child, 0);
        else if ((Flags & KeepSorted) == 0)
            children_.front()->Append(child);
        else
            children_.front()->InsertSorted(child);
        child->Notify(ncCreated);
    }
    return rest.empty() ? child : child->Use(rest, type);
}

DataStore* DataStore::Item(int32_t index) {
    // The link is followed before this node's own type is checked, so a link to an array indexes
    // that array.
    if (DataStore* target = linkTarget(true))
        return target->Item(index);
    if (type_ == dsCollection) {
        // In a collection, any index of 1 or below gives the first child, or nullptr when there
        // are no children. An index past the end raises instead of creating a child.
        if (index <= 1)
            return children_.empty() ? nullptr : children_.front();
        if (static_cast<size_t>(index) > children_.size())
            throw Exception("Not enough elements in collction");
        return children_[static_cast<size_t>(index) - 1];
    }
    if (type_ != dsArray)
        SetType(dsArray);
    if (index < 0)
        throw Exception("Arrays cannot have a negative index (" + std::to_string(index) + ")");
    if (index == 0)
        return counter();
    // Reading element 5 of a 3-element array first grows the array to 5 elements.
    if (static_cast<size_t>(index) > children_.size() && !SetArrayCount(index))
        throw Exception("Array " + Name + " cannot grow to " + std::to_string(index) + " elements");
    return children_[static_cast<size_t>(index) - 1];
}

// The counter lives outside children_, so it never counts as an element, and it reports back to
// this array through owner_.
DataStore* DataStore::counter() {
    if (counter_ == nullptr) {
        auto fresh =
            std::make_unique<DataStore>("!ArrayCounter", static_cast<int32_t>(children_.size()));
        fresh->Factory = Factory;
        fresh->Watcher = Watcher;
        fresh->owner_ = this;
        counter_ = fresh.release();
    }
    return counter_;
}

void DataStore::resizeArray(int32_t count) {
    const auto n = static_cast<size_t>(count);
    // Elements past the new count are cut from the vector before they are deleted, and releasing_
    // keeps their detach calls from searching children_.
    if (n < children_.size()) {
        std::vector<DataStore*> doomed(children_.begin() + static_cast<ptrdiff_t>(n),
                                       children_.end());
        children_.resize(n);
        releasing_ = true;
        for (DataStore* element : doomed)
            delete element;
        releasing_ = false;
    } else {
        while (children_.size() < n) {
            // New elements are named by their 1-based position ("4", "5", …) and start out
            // dsEmpty.
            auto element = std::make_unique<DataStore>(std::to_string(children_.size() + 1));
            element->Factory = Factory;
            element->Watcher = Watcher;
            element->owner_ = this;
            children_.push_back(element.release());
        }
    }
    counter()->SetInt(count);
}

bool DataStore::SetArrayCount(int32_t count) {
    if (count < 0)
        return false;
    try {
        // A node that holds a pointer makes SetType throw; that exception, like any failure while
        // resizing, becomes false.
        if (type_ != dsArray)
            SetType(dsArray);
        if (static_cast<size_t>(count) != children_.size())
            resizeArray(count);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int32_t DataStore::ArrayCount() {
    // Neither count follows a link, and both raise unless the node has exactly that type.
    requireType(dsArray);
    return static_cast<int32_t>(children_.size());
}

int32_t DataStore::ChildCount() {
    requireType(dsCollection);
    return static_cast<int32_t>(children_.size());
}

void DataStore::adopt(DataStore* node, size_t position) {
    node->owner_ = this;
    children_.insert(children_.begin() + static_cast<ptrdiff_t>(position), node);
}

void DataStore::detach(DataStore* child) {
    if (releasing_)
        return;
    // A counter being destroyed only clears counter_, because it is not in children_.
    if (child == counter_) {
        counter_ = nullptr;
        return;
    }
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    children_.erase(it);
    child->owner_ = nullptr;
    // Keep the counter truthful for callers that read it.
    if (type_ == dsArray && counter_ != nullptr && counter_->type_ == dsInt)
        counter_->int_ = static_cast<int32_t>(children_.size());
}

DataStore* DataStore::memberCollection(DataStore* node, const char* operation) {
    if (owner_ == nullptr || owner_->type_ != dsCollection)
        throw Exception("Current DataStore object (" + Name + ") is not in a collection. " +
                        operation);
    // A node linked below itself would own itself.
    for (const DataStore* up = owner_; up != nullptr; up = up->owner_)
        if (up == node)
            throw Exception("Cannot link DataStore object (" + node->Name + ") below itself. " +
                            operation);
    return owner_;
}

void DataStore::Append(DataStore* node) {
    // Passing this node itself, or nullptr, does nothing.
    if (node == nullptr || node == this)
        return;
    DataStore* collection = memberCollection(node, "(Append)");
    // Detaching from the old owner comes first, so a node moved within the same collection is
    // never listed twice.
    if (node->owner_ != nullptr)
        node->owner_->detach(node);
    if (node->Factory == nullptr)
        node->Factory = Factory;
    if (node->Watcher == nullptr)
        node->Watcher = Watcher;
    collection->adopt(node, collection->children_.size());
}

void DataStore::InsertSorted(DataStore* node) {
    if (node == nullptr || node == this)
        return;
    DataStore* collection = memberCollection(node, "(InsertSorted)");
    if (node->owner_ != nullptr)
        node->owner_->detach(node);
    std::vector<DataStore*>& chain = collection->children_;
    // The scan starts at this member rather than at the front. With members "a", "c" and "e",
    // calling on "a" to insert "d" passes "a" and "c" and places "d" before "e".
    auto it = std::find(chain.begin(), chain.end(), this);
    // std::string compares bytes as unsigned, a prefix before the longer name.
    while (it != chain.end() && node->Name > (*it)->Name)
        ++it;
    if (it == chain.end()) {
        // A name larger than every member from here on goes after the last member.
        chain.back()->Append(node);
        return;
    }
    DataStore* member = *it;
    if (node->Factory == nullptr)
        node->Factory = member->Factory;
    if (node->Watcher == nullptr)
        node->Watcher = member->Watcher;
    collection->adopt(node, static_cast<size_t>(it - chain.begin()));
}

DataStore* DataStore::Parent() const {
    // Only a collection is a parent; an array element reports to the
    // collection that holds its array.
    for (const DataStore* node = this; node->owner_ != nullptr; node = node->owner_)
        if (node->owner_->type_ == dsCollection)
            return node->owner_;
    return nullptr;
}

void DataStore::Notify(NotificationCode code) {
    if (Watcher == nullptr)
        return;
    try {
        if (!Watcher->IsEnabled())
            return;
        Watcher->Changed(this, code);
        // The parent notifies its own Watcher and then its parent, so one change reaches every
        // enclosing collection up to the root.
        if (DataStore* parent = Parent())
            parent->Notify(ncChildChanged);
    } catch (const std::exception& e) {
        // A std::exception from the watcher, or from a notice further up, is raised again as an
        // Exception that names this node. A failure several levels up is therefore wrapped once
        // per level.
        throw Exception("Watcher Error: " + Name + " (" + TypeName(type_) + ") -> " + e.what());
    }
}
