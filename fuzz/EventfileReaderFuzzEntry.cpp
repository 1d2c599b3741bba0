// libFuzzer's entry into the event-file reader's fuzz check, which the
// tests also replay over the corpus.

#include <cstddef>
#include <cstdint>

int FuzzEventFileReader(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzEventFileReader(data, size);
}
