/*
 * Checks how the driver's Output writes event lines, traces and errors to two streams, and how
 * quotedText escapes a text. Temporary files stand for the streams, so what was written can be
 * read back and compared whole.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Output.h"
#include "platform/system/Trace.h"

namespace drive {
namespace {

// Flushes and rewinds first, because the stream was just written and is now read from its start.
// The int keeps EOF apart from a byte of value 255.
std::string contentOf(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(char(c));
    return text;
}

TEST(DriveOutput, TracesBecomeLinesOfTheOutputInOrderAndTheSinkGoesBack) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    {
        // The inner block ends this object's life before the later trace, which is what gives the
        // trace sink back.
        Output output(out, err);
        output.captureTraces();
        output.line("event pag1 origin=instance1 dataA=\"parlour.Page\" dataB=null");
        platform::system::trace("Can't find definition named \"x.Y\"");
        output.error("orbilo-drive: line 3: frames 1: failed");
    }
    // The sink is the default again: this one must not reach the closed output.
    platform::system::trace("after the driver");
    EXPECT_EQ(contentOf(out),
              "event pag1 origin=instance1 dataA=\"parlour.Page\" dataB=null\n"
              "trace Can't find definition named \"x.Y\"\n");
    EXPECT_EQ(contentOf(err), "orbilo-drive: line 3: frames 1: failed\n");
    std::fclose(out);
    std::fclose(err);
}

TEST(DriveOutput, QuotedTextsReadBackAsScriptsWriteThem) {
    EXPECT_EQ(quotedText(""), "\"\"");
    EXPECT_EQ(quotedText("say \"hi\"\n\\ok\t"), "\"say \\\"hi\\\"\\n\\\\ok\\t\"");
    // Characters outside ASCII pass through without escapes.
    EXPECT_EQ(quotedText("课程"), "\"课程\"");
}

}  // namespace
}  // namespace drive
