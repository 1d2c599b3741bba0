// The mail of a list without its exports: the recipients of 2,000 patrols
// (both riders with an address), the check of every address and the
// hand-over to a mail program that only takes the message, under a
// category filter and without. It must stay inside one frame; the program
// prints the medians and fails above that.

#include <benchmark/benchmark.h>
#include <string>

#include "EntryBench.h"
#include "Mailunit.h"
#include "MedianReporter.h"

namespace {

void BM_ListMail(benchmark::State& state) {
    StarterListe starter;
    for (int32_t i = 1; i <= kEntryPatrols; ++i) {
        StarterData* s = starter.Add();
        s->Id = i;
        s->Kategorie = i % 4;
        for (int rider = 0; rider < 2; ++rider) {
            s->Reiter[rider] = "Reiterin " + std::to_string(i) + "/" + std::to_string(rider);
            s->EMail[rider] =
                "reiterin." + std::to_string(i) + "." + std::to_string(rider) + "@example.ch";
        }
    }
    int32_t kategorie = 2;
    if (state.range(0) != 0)
        starter.SetFilter(&kategorie);
    size_t handedOver = 0;
    const MailClient previous = SetMailClient([&handedOver](const MailHandOver& mail) {
        handedOver += mail.Bcc.size();
        return 0;
    });
    const MailMessage message = ListMailMessage(MailList::Rangliste, "Herbstritt", "/tmp/");
    for (auto _ : state) {
        MailFields fields;
        fields.Subject = message.Subject;
        fields.Lines = message.Lines;
        fields.Recipients = MailRecipientEntries(starter);
        benchmark::DoNotOptimize(SendMail(fields));
    }
    SetMailClient(previous);
    benchmark::DoNotOptimize(handedOver);
}

BENCHMARK(BM_ListMail)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return RunWithinLimit(argc, argv);
}
