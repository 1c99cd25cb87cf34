/*
 * Checks that the tracer's process id is parsed out of status text and that a break request
 * without a debugger returns false and lets the process go on.
 */
#include "engine/Debugger.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(DebuggerTest, TheTracerIsReadFromItsOwnLineOfTheStatus) {
    struct Case {
        std::string_view status;
        long pid;
    };
    // An absent key, an empty text and a value that does not fit all give 0, the same answer as no
    // tracer. The twenty-digit row is about 1e20, beyond the 9.2e18 a 64-bit long can hold.
    for (const Case c : {
             Case{"Name:\tgame\nState:\tR (running)\nTracerPid:\t0\nUid:\t1000\n", 0},
             Case{"Name:\tgame\nTracerPid:\t4242\nUid:\t1000\n", 4242},
             Case{"TracerPid: 17", 17},
             Case{"Name:\tNoTracerPid:\t5\nTracerPid:\t0\n", 0}, // only a key that starts a line counts
             Case{"Name:\tgame\n", 0},
             Case{"TracerPid:\t99999999999999999999\n", 0}, // not a process id
             Case{"", 0},
         }) {
        EXPECT_EQ(engine::Debugger::tracerPid(c.status), c.pid) << c.status;
    }
}

TEST(DebuggerTest, WithoutADebuggerTheBreakDoesNothing) {
    if (engine::Debugger::attached()) {
        GTEST_SKIP() << "the tests run under a debugger";
    }
    EXPECT_FALSE(engine::Debugger::breakIfAttached()) << "and the process is still here";
}

} // namespace
