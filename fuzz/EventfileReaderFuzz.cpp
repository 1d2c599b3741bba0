// Feeds arbitrary bytes to the event-file reader. Damaged input may only be
// refused, with a reason. An event that reads must write, read back and
// write the very same bytes; brought in line the way the main window does
// it after a load, it must hold one result per patrol and still write.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "Eventfile.h"
#include "ValueSync.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

std::vector<unsigned char> written(const EventData& event) {
    MemoryStream s;
    check(WriteEvent(s, event).Ok);
    return s.Data();
}

// Every post holds one result per patrol, linked to it, in Id order. (Two
// patrols of one Id, which only a damaged file holds, get a result each.)
void checkInStep(const EventData& event) {
    std::set<const StarterData*> patrols;
    for (int32_t k = 1; k <= event.Starter.Count(); ++k)
        patrols.insert(event.Starter.At(k));
    for (int32_t i = 1; i <= event.Posten.Count(); ++i) {
        const ValueListe& werte = event.Posten.At(i)->Werte;
        check(werte.Count() == event.Starter.Count());
        std::set<const StarterData*> linked;
        for (int32_t k = 1; k <= werte.Count(); ++k) {
            const ValueData& v = *werte.At(k);
            check(v.StarterId == event.Starter.At(k)->Id);
            check(v.Starter && v.Starter->Id == v.StarterId);
            linked.insert(v.Starter);
        }
        check(linked == patrols);
    }
}

} // namespace

int FuzzEventFileReader(const uint8_t* data, size_t size) {
    EventData event;
    MemoryStream input(std::vector<unsigned char>(data, data + size));
    const EventFileResult result = ReadEvent(input, event);
    if (!result.Ok) {
        check(!result.Message.empty());
        return 0;
    }
    check(result.Version >= 0 && result.Version <= kEventFileVersion);
    check(event.Methode == 0 || event.Methode == 1);

    const std::vector<unsigned char> first = written(event);
    EventData again;
    MemoryStream stored(first);
    check(ReadEvent(stored, again).Ok);
    check(written(again) == first);

    int32_t category = 1;
    event.Starter.SetFilter(&category);
    SyncAllValueLists(event.Posten, event.Starter);
    checkInStep(event);
    written(event);
    return 0;
}
