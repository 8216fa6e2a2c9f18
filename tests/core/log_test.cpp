// Error lines: a run of identical lines is written once, then its count.
#include "core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/trace.h"

namespace {

// Logs through the error functions with the echo off and a TraceRecorder alive, then compares the
// text of the recorded error events with the lines a run of repeats should leave.
std::vector<std::string> errorTexts(const kite::TraceRecorder& rec) {
    std::vector<std::string> out;
    for (const kite::TraceEvent& e : rec.ofKind("error")) out.push_back(e.str("text"));
    return out;
}

TEST(LogTest, IdenticalErrorLinesInARowCollapseIntoACount) {
    kite::setLogEcho(false);
    kite::TraceRecorder rec;
    // The first of the five is written at once and the other four are only counted; the differing
    // assertion text ends the run and brings out the count of 4.
    for (int i = 0; i < 5; ++i) kite::logError("Can not find Bone %s", "head");
    kite::logLine("a debug line does not end the run");
    kite::reportAssert("misuse", "f", 3);
    kite::reportAssert("misuse", "f", 3);
    kite::logError("Can not find Bone %s", "head");  // no longer in a row: written again
    kite::flushRepeatedErrors();
    kite::flushRepeatedErrors();  // nothing held back any more
    kite::setLogEcho(true);

    const std::vector<std::string> expected = {
        "Can not find Bone head",
        "last error repeated 4 more times: Can not find Bone head",
        "assertion failed: misuse in f at line 3",
        "last error repeated 1 more times: assertion failed: misuse in f at line 3",
        "Can not find Bone head",
    };
    EXPECT_EQ(errorTexts(rec), expected);
    EXPECT_EQ(rec.ofKind("log").size(), 1u);
}

TEST(LogTest, ANewListenerSeesTheLineAgain) {
    kite::setLogEcho(false);
    {
        // The inner scope destroys this recorder before the second one exists, so the same text
        // must arrive in full again, not be counted as a repeat.
        kite::TraceRecorder first;
        kite::logError("broken rig");
        EXPECT_EQ(errorTexts(first).size(), 1u);
    }
    kite::TraceRecorder second;
    kite::logError("broken rig");
    kite::setLogEcho(true);
    EXPECT_EQ(errorTexts(second), std::vector<std::string>{"broken rig"});
}

}  // namespace
