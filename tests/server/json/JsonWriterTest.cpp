// The streaming writer of the answers: its structure and escaping by hand, then its strings against
// nlohmann::json's dump (how every answer was written before) over every short byte sequence and many
// random ones, malformed UTF-8 included.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "json/JsonWriter.h"

namespace server::testing {
namespace {

using json::JsonWriter;

// The writer appends to the string it is given, so an empty one leaves exactly one literal, its
// own quotes included: an empty text gives two quote characters.
std::string written(std::string_view text) {
    std::string out;
    JsonWriter::appendString(out, text);
    return out;
}

// The reference for the comparison. Indent -1 gives compact output, false for ensure_ascii keeps
// non-ASCII characters as raw UTF-8, and the replace handler puts U+FFFD where text is malformed;
// the library's default handler would throw instead.
std::string dumped(std::string_view text) {
    return nlohmann::ordered_json(std::string(text))
        .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

TEST(JsonWriterTest, CommasBracketsAndValuesOfNestedObjectsAndArrays) {
    std::string out;
    JsonWriter writer(out);
    // Each link sets up another comma case: a key after a closed empty object, a first and a later
    // array element, an object inside an array. The two integer limits must keep every digit. raw
    // and continueRaw write "[1," and "2]" as one value, so no comma goes between them, yet one
    // follows before "last".
    writer.beginObject()
        .field("a", 1)
        .key("empty")
        .beginObject()
        .endObject()
        .key("list")
        .beginArray()
        .value(std::numeric_limits<std::int64_t>::min())
        .value(std::numeric_limits<std::int64_t>::max())
        .beginArray()
        .endArray()
        .beginObject()
        .field("t", true)
        .field("f", false)
        .endObject()
        .value("x")
        .endArray()
        .key("raw")
        .raw("[1,")
        .continueRaw("2]")
        .field("last", std::string("y"))
        .endObject();
    EXPECT_EQ(
        out,
        R"({"a":1,"empty":{},"list":[-9223372036854775808,9223372036854775807,[],{"t":true,"f":false},"x"],)"
        R"("raw":[1,2],"last":"y"})");
}

TEST(JsonWriterTest, EscapesQuotesBackslashesAndControlsAndNothingElse) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The control bytes that begin with a NUL need an explicit length of 3, since a string built
    // from the bare literal would end at the NUL. A cut sequence such as E4 B8 becomes one U+FFFD,
    // while ED A0 80 becomes three, because A0 may not follow ED and each byte is then wrong
    // alone.
    const Case cases[] = {
        {"", R"("")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"/</script>", R"("/</script>")"},
        {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\b\t\n\f\r\x0b\x1b", R"("\b\t\n\f\r\u000b\u001b")"},
        {"\x7f", "\"\x7f\""},
        {"第一单元～😀", "\"第一单元～😀\""},
        {"\xE2\x80\xA8\xF4\x8F\xBF\xBF", "\"\xE2\x80\xA8\xF4\x8F\xBF\xBF\""},
        // Malformed: a lone continuation byte, a cut sequence, a surrogate, an overlong form, past U+10FFFF.
        {"a\x80z", "\"a\xEF\xBF\xBDz\""},
        {"a\xE4\xB8", "\"a\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xE4\xB8z", "\"\xEF\xBF\xBDz\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(c.text), c.expected) << c.expected;
    }
}

// The text alone and amid plain letters, so that it falls at another place of the eight bytes the
// writer looks at together.
void expectAsDumped(const std::string& text, std::size_t before = 5) {
    // A fatal assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // end the whole test at the first mismatch.
    ASSERT_EQ(written(text), dumped(text));
    // With 5 letters before it, a four-byte text fills offsets 5 to 8 and so crosses from one
    // block of eight into the next. The ten letters after it keep plain text following.
    std::string amid = std::string("abcdefg").substr(0, before) + text + "hijklmnopq";
    ASSERT_EQ(written(amid), dumped(amid));
}

TEST(JsonWriterTest, StringsAreWhatNlohmannDumpGaveForEveryShortByteSequence) {
    std::string text;
    for (int a = 0; a < 256; ++a) {
        // -1 stands for no second byte, so the loops make 256 * 257 = 65792 texts, each tried at
        // eight offsets.
        for (int b = -1; b < 256; ++b) {
            text.assign(1, static_cast<char>(a));
            if (b >= 0) {
                text.push_back(static_cast<char>(b));
            }
            for (std::size_t before = 0; before < 8; ++before) {
                ASSERT_NO_FATAL_FAILURE(expectAsDumped(text, before));
            }
        }
    }
    // Three and four bytes from the boundaries of the UTF-8 ranges.
    const unsigned char edges[] = {0x00, 0x1f, 0x22, 0x2f, 0x41, 0x5c, 0x7f, 0x80, 0x8f, 0x90,
                                   0x9f, 0xa0, 0xbf, 0xc0, 0xc1, 0xc2, 0xdf, 0xe0, 0xe1, 0xec,
                                   0xed, 0xee, 0xef, 0xf0, 0xf1, 0xf3, 0xf4, 0xf5, 0xff};
    for (unsigned char a : edges) {
        for (unsigned char b : edges) {
            for (unsigned char c : edges) {
                // -1 leaves the text at three bytes. The cast keeps the comparison signed: against
                // the unsigned sizeof, -1 would turn into a huge number and the loop would not run
                // at all.
                for (int d = -1; d < static_cast<int>(sizeof edges); ++d) {
                    text = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
                    if (d >= 0) {
                        text.push_back(static_cast<char>(edges[d]));
                    }
                    ASSERT_NO_FATAL_FAILURE(expectAsDumped(text));
                }
            }
        }
    }
}

TEST(JsonWriterTest, StringsAreWhatNlohmannDumpGaveForRandomTexts) {
    // A fixed seed with plain remainders gives the same texts on every run, so a failure can be
    // repeated.
    std::mt19937 random(20240304);
    // Broken pieces can also join into a valid character: E4, B8 and 80 in a row make one
    // three-byte sequence.
    const std::string pieces[] = {"a",  "\"",   "\\",   "\n",   "\x01",     "\x7f",         "中",   "😀",
                                  "～", "\xE4", "\xB8", "\x80", "\xF0\x9F", "\xED\xA0\x80", "\xC3", "/"};
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            if (random() % 4 == 0) {
                text.push_back(static_cast<char>(random() % 256));
            } else {
                text += pieces[random() % std::size(pieces)];
            }
        }
        ASSERT_NO_FATAL_FAILURE(expectAsDumped(text));
    }
}

}  // namespace
}  // namespace server::testing
