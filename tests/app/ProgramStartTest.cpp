// The program's start: a failure before its application object exists is
// told on standard error, one of the running program in a message box.

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Exceptions.h"
#include "ProgramStart.h"
#include "WidgetDoubles.h"

namespace {

// Each case throws a different kind of value from the first callable; the test expects RunProgram
// to return 1, write the told line to the given stream, never call the second callable and show no
// box. A message follows "Kavalkado kann nicht starten: ", and a thrown non-exception ends the
// line with a full stop instead.
TEST(ProgramStart, AFailureBeforeTheApplicationExistsIsToldOnStandardError) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string told;
    } const cases[] = {
        {"our exception", [] { throw Exception("Keine Anzeige gefunden"); },
         "Kavalkado kann nicht starten: Keine Anzeige gefunden\n"},
        {"a standard exception", [] { throw std::runtime_error("out of memory"); },
         "Kavalkado kann nicht starten: out of memory\n"},
        {"something that is no exception", [] { throw 42; }, "Kavalkado kann nicht starten.\n"},
    };
    for (const Case& c : cases) {
        // A box recorder for this case alone, so one case's boxes cannot count for the next.
        ScriptedMessageBoxes boxes;
        std::ostringstream errors;
        bool ran = false;
        EXPECT_EQ(RunProgram(
                      c.fail, [&] { ran = true; }, errors),
                  1)
            << c.what;
        EXPECT_EQ(errors.str(), c.told) << c.what;
        EXPECT_FALSE(ran) << c.what;
        EXPECT_TRUE(boxes.shown.empty()) << c.what;
    }
}

// A failure of the second callable is shown in one box with its text, writes nothing to the
// stream, and still returns 0.
TEST(ProgramStart, AFailureOfTheRunningProgramIsShownAndItEndsNormally) {
    ScriptedMessageBoxes boxes;
    std::ostringstream errors;
    EXPECT_EQ(RunProgram([] {}, [] { throw Exception("Fenster fehlt"); }, errors), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Fenster fehlt");
    EXPECT_EQ(errors.str(), "");

    // The same boxes and stream are reused: a clean run adds no box, so the count stays at one.
    EXPECT_EQ(RunProgram([] {}, [] {}, errors), 0);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

} // namespace
