// Feeds arbitrary bytes to the DataStore reader, as a plain and as a
// compressed tree. Damaged input may only ever raise Exception; a tree that
// reads must write, and read back to the very same bytes.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Dstore.h"

namespace {

std::vector<unsigned char> saved(DataStore& tree) {
    MemoryStream s;
    tree.SaveToStream(s, false);
    return s.Data();
}

void readAndRoundTrip(const uint8_t* data, size_t size, bool compressed) {
    DataStore tree;
    MemoryStream input(std::vector<unsigned char>(data, data + size));
    try {
        tree.LoadFromStream(input, compressed, false);
    } catch (const Exception&) {
        return; // refused as damaged: what damaged input should get
    }
    const std::vector<unsigned char> first = saved(tree);
    DataStore again;
    MemoryStream written(first);
    again.LoadFromStream(written, false, false);
    if (saved(again) != first)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readAndRoundTrip(data, size, false);
    readAndRoundTrip(data, size, true);
    return 0;
}
