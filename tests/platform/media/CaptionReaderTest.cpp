/*
 * Checks how caption files become timed cues, and which cues show at a given moment. Whole WebVTT
 * and SRT texts go through CaptionReader::read in two parameterized suites: one compares each
 * resulting cue with a table, the other expects an error with a message. The last test builds a
 * CaptionTrack by hand and asks it for the cues at chosen times, so it doesn't depend on the
 * parsing. To cover a new input, add a row to one of the tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/CaptionReader.h"

namespace platform::media {
namespace {

using Lines = std::vector<std::string>;

// One readable text and the cues it must give. The name becomes part of the test's name, so it has
// to be unique and made of letters, digits and underscores only.
struct Readable {
    const char* name;
    std::string text;
    std::vector<CaptionCue> cues;
};

std::string bom(const std::string& text) {
    return "\xEF\xBB\xBF" + text;
}

// Expects text with bare \n line ends; one that already had \r\n would come out with \r\r\n.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Puts the variations into one text: words after the signature, a metadata line, times with and
// without hours, a cue identifier, and settings after the times. It is read as it stands and again
// with a byte order mark and CRLF, and both must give the same cues.
const std::string HEADER_AND_TWO_FORMS =
    "WEBVTT - 第一课\n"
    "Kind: captions\n"
    "\n"
    "00:00:01.000 --> 00:00:02.500\n"
    "同学们好\n"
    "\n"
    "intro-2\n"
    "00:03.250 --> 00:04.000 align:start line:10% position:20%\n"
    "今天我们学习\n"
    "认识11～20\n"
    "\n"
    "01:02:03.004 --> 01:02:05.000\n"
    "一小时以后\n";

// Times are in seconds: 01:02:03.004 is 3600 + 120 + 3.004 = 3723.004.
const std::vector<CaptionCue> HEADER_AND_TWO_FORMS_CUES{
    {1.0, 2.5, {"同学们好"}},
    {3.25, 4.0, {"今天我们学习", "认识11～20"}},
    {3723.004, 3725.0, {"一小时以后"}},
};

std::vector<Readable> readables() {
    // Cues come out by start time, and those with the same start keep the order of the text: the
    // one from 2 to 6 stays ahead of the one from 2 to 3. A bad cue costs only itself, and its
    // neighbours are kept. The literal after \xC2\xA0 is split because the following b would
    // otherwise be read as another hex digit.
    return {
        {"HeaderIdsSettingsAndBothTimingForms", HEADER_AND_TWO_FORMS, HEADER_AND_TWO_FORMS_CUES},
        {"ByteOrderMarkAndCrlf", bom(crlf(HEADER_AND_TWO_FORMS)), HEADER_AND_TWO_FORMS_CUES},
        {"NoteStyleAndRegionBlocksSkipped",
         "WEBVTT\n\nSTYLE\n::cue { color: yellow }\n\nREGION\nid:left width:40%\n\n"
         "NOTE 这是注释\n不显示\n\n00:01.000 --> 00:02.000\n只有这一句\n\nNOTE 结尾\n",
         {{1.0, 2.0, {"只有这一句"}}}},
        {"TagsAndTimestampsStripped",
         "WEBVTT\n\n00:01.000 --> 00:05.000\n<v 王老师>先看<b>这里</b></v>\n"
         "<c.yellow>黄色</c> <i>斜体</i> <u>下划线</u>\n"
         "<lang en>one</lang> <00:00:02.000>two <00:00:03.000>three\n",
         {{1.0, 5.0, {"先看这里", "黄色 斜体 下划线", "one two three"}}}},
        {"EntitiesDecoded",
         "WEBVTT\n\n00:01.000 --> 00:02.000\n3 &lt; 5 &amp;&amp; 5 &gt; 3&lrm;&rlm;\na&nbsp;b {x}\n",
         {{1.0,
           2.0,
           {"3 < 5 && 5 > 3",
            "a\xC2\xA0"
            "b {x}"}}}},
        {"OverlappingCuesInStartOrder",
         "WEBVTT\n\n00:02.000 --> 00:06.000\n第二\n\n00:01.000 --> 00:04.000\n第一\n\n"
         "00:02.000 --> 00:03.000\n同时\n",
         {{1.0, 4.0, {"第一"}}, {2.0, 6.0, {"第二"}}, {2.0, 3.0, {"同时"}}}},
        // FFmpeg's subtitle queue holds a cue that ends before its start until the next cue
        // starts; as the last cue it has no end and is skipped.
        {"EndBeforeStartHeldToTheNextOrSkippedAtTheEnd",
         "WEBVTT\n\n00:05.000 --> 00:04.000\n倒着\n\n00:06.000 --> 00:07.000\n留下\n\n"
         "00:09.000 --> 00:08.000\n最后倒着\n",
         {{5.0, 6.0, {"倒着"}}, {6.0, 7.0, {"留下"}}}},
        {"BrokenTimingAndBadTextSkippedRestKept",
         "WEBVTT\n\n00:01.000 --> 00:02.000\n一\n\n00:0x.000 --> 00:03.000\n坏时间\n\n"
         "00:04.000 --> 00:05.000\n\xff\xfe\n\n00:06.000 --> 00:07.000\n三\n",
         {{1.0, 2.0, {"一"}}, {6.0, 7.0, {"三"}}}},
        {"SrtCommaDecimalsNumberedCues",
         "1\n00:00:01,000 --> 00:00:02,500\n<i>第一句</i>\n\n2\n00:00:03,000 --> "
         "00:00:04,200\n两行\n第二行\n",
         {{1.0, 2.5, {"第一句"}}, {3.0, 4.2, {"两行", "第二行"}}}},
        {"SrtWithBomAndCrlf", bom(crlf("1\n00:00:01,000 --> 00:00:02,000\n你好\n")), {{1.0, 2.0, {"你好"}}}},
    };
}

class CaptionReaderReads : public testing::TestWithParam<Readable> {};

TEST_P(CaptionReaderReads, TheExactCues) {
    const Readable& sample = GetParam();
    auto track = CaptionReader::read(sample.text);
    ASSERT_TRUE(track.ok()) << track.error().message;
    const auto& cues = track.value().cues();
    // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(cues.size(), sample.cues.size());
    for (std::size_t i = 0; i < cues.size(); ++i) {
        // Compared exactly, with no tolerance, so the reader's times must be the very doubles the
        // literals give.
        EXPECT_EQ(cues[i].start, sample.cues[i].start) << i;
        EXPECT_EQ(cues[i].end, sample.cues[i].end) << i;
        EXPECT_EQ(cues[i].lines, sample.cues[i].lines) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, CaptionReaderReads, testing::ValuesIn(readables()),
                         [](const testing::TestParamInfo<Readable>& param) { return param.param.name; });

struct Refused {
    const char* name;
    std::string bytes;
};

std::string binary() {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // 37 is odd, so any 256 steps in a row give each byte value once. The 600 bytes therefore
    // include zeros, the first at i = 0, and many that are not valid text.
    for (int i = 0; i < 600; ++i) bytes += static_cast<char>((i * 37) & 0xff);
    return bytes;
}

std::string tooLarge() {
    std::string text = "WEBVTT\n\n";
    // Each round adds a well-formed cue of 226 bytes, so the text ends just above the limit and
    // its size is the only reason to refuse it.
    for (int i = 0; text.size() <= CaptionReader::MOST_BYTES; ++i)
        text += "00:01.000 --> 00:02.000\n" + std::string(200, 'x') + "\n\n";
    return text;
}

class CaptionReaderRefuses : public testing::TestWithParam<Refused> {};

TEST_P(CaptionReaderRefuses, WithAnErrorToTrace) {
    auto track = CaptionReader::read(GetParam().bytes);
    ASSERT_FALSE(track.ok());
    EXPECT_FALSE(track.error().message.empty());
}

// A text that yields no cue is an error, not an empty track, even when its header is right. In
// OnlyBadCues the first cue ends before it starts and no valid cue follows to give it an end, so
// nothing is left.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CaptionReaderRefuses,
    testing::Values(Refused{"Empty", ""}, Refused{"Binary", binary()},
                    Refused{"PlainText", "同学们好，这不是字幕文件。\n第二行\n"},
                    Refused{"HeaderOnly", "WEBVTT\n\nNOTE 还没有字幕\n"},
                    Refused{"OnlyBadCues",
                            "WEBVTT\n\n00:05.000 --> 00:04.000\n倒着\n\n00:xx --> 00:01.000\n坏\n"},
                    Refused{"LargerThanTwoMegabytes", tooLarge()}),
    [](const testing::TestParamInfo<Refused>& param) { return param.param.name; });

// The cues are given out of order: the long one comes last but starts at 0, so it must be listed
// first.
TEST(CaptionTrack, ShowsTheCuesRunningAtATimeEarliestFirst) {
    CaptionTrack track({{1.0, 4.0, {"一"}},
                        {2.0, 6.0, {"二"}},
                        {2.0, 3.0, {"三"}},
                        {10.0, 11.0, {"四"}},
                        {0.0, 30.0, {"长"}}});
    auto shown = [&](double t) {
        Lines lines;
        for (const CaptionCue* cue : track.at(t)) lines.push_back(cue->lines.front());
        return lines;
    };
    EXPECT_EQ(shown(0.5), (Lines{"长"}));
    EXPECT_EQ(shown(1.0), (Lines{"长", "一"}));
    EXPECT_EQ(shown(2.5), (Lines{"长", "一", "二", "三"}));
    // A cue shows from its start up to, but not including, its end: the one from 2 to 3 is gone at
    // 3.0, while the one from 1 to 4 already shows at 1.0.
    EXPECT_EQ(shown(3.0), (Lines{"长", "一", "二"}));
    EXPECT_EQ(shown(4.0), (Lines{"长", "二"}));
    EXPECT_EQ(shown(10.999), (Lines{"长", "四"}));
    EXPECT_EQ(shown(11.0), (Lines{"长"}));
    EXPECT_EQ(shown(30.0), Lines{});
    EXPECT_TRUE(CaptionTrack().at(1.0).empty());
}

}  // namespace
}  // namespace platform::media
