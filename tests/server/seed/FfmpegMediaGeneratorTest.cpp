// One small real run of the media generator: the files ffmpeg makes, and that a second run keeps them.
#include "seed/FfmpegMediaGenerator.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "seed/Catalogue.h"
#include "seed/FontLocator.h"
#include "seed/PictureLayout.h"
#include "seed/ProcessRunner.h"

namespace server::seed {
namespace {

// Returns the whole file as raw bytes; binary mode keeps them unchanged. A file that cannot be
// opened gives an empty string, which the size and emptiness checks of the tests then report.
std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Joins four bytes, most significant first, as PNG stores its numbers: 00 00 06 40 gives 0x640 =
// 1600. Each byte goes through unsigned char, since a negative char would set the higher bits too.
// The caller must have at + 3 inside the string.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

TEST(FfmpegMediaGeneratorTest, MakesVideosInThreeSizesAndTextPictures) {
    std::filesystem::path font;
    try {
        font = FontLocator::chineseFont();
    } catch (const std::exception& error) {
        // A machine without a Chinese font skips the test instead of failing it.
        GTEST_SKIP() << error.what();
    }
    // mkdtemp replaces the X's in this very string, so it must be writable, and it names the
    // folder only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-media-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::path media = pattern;

    MediaJobs jobs;
    MediaJobs::Video video;
    video.outputs = {"videos/a-low.mp4", "videos/a-medium.mp4", "videos/a-high.mp4"};
    video.title = "第1课 认识数字";
    video.subtitle = "小学一年级数学";
    video.seconds = 2;
    video.colour = "0x2f6db5";
    jobs.videos.push_back(video);
    jobs.pictures.push_back(
        PictureLayout::question("exercises/1/q.png", "计算：3 + 9 = ？", {"A. 12", "B. 11"}));
    // The space and the brackets in this name check that such a path reaches the drawn file
    // unchanged.
    jobs.pictures.push_back(PictureLayout::examplePage("exercises/2/q (2).png", "分析：凑十法", 2, 2));
    Catalogue::Course course;
    course.name = "小学一年级数学";
    course.version = "人教版";
    course.gradeName = "小学一年级";
    course.subjectName = "数学";
    course.teacher = "王丽";
    course.colour = "0x2f6db5";
    // Kept apart from the jobs, so that the drawn pixels can be compared with the layout's own box
    // further down.
    const MediaJobs::Picture cover = PictureLayout::cover("covers/course-1.png", course);
    jobs.pictures.push_back(cover);

    std::ostringstream logText;
    util::Log log(&logText);
    FfmpegMediaGenerator generator({font, 2, 4, "ffmpeg"}, log);
    generator.generate(jobs, media);

    for (const auto& output : video.outputs) {
        std::string bytes = read(media / output);
        // Stops here on a missing or tiny file, because substr(4, 4) throws on a string shorter
        // than four bytes.
        ASSERT_GT(bytes.size(), 1000u) << output;
        // An MP4 box starts with a four-byte size and then its four-letter type, so the first type
        // stands at offset 4.
        EXPECT_EQ(bytes.substr(4, 4), "ftyp") << output;
        // faststart: the index comes before the media data, so playback can begin at once.
        EXPECT_LT(bytes.find("moov"), bytes.find("mdat")) << output;
    }
    ProcessRunner::Result probe = ProcessRunner::run(
        {"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries", "stream=codec_name,width,height",
         "-of", "csv=p=0", (media / "videos/a-low.mp4").string()});
    // Codec and size are compared only when ffprobe ran successfully; p=0 leaves the section name
    // out of its line.
    if (probe.exitCode == 0) {
        EXPECT_EQ(probe.output, "h264,320,180\n");
    }
    std::string png = read(media / "exercises/2/q (2).png");
    // A PNG has an 8-byte signature, then the length and type of its header chunk, 8 bytes more.
    // The width is therefore at 16 and the height at 20, and both need 24 bytes.
    ASSERT_GT(png.size(), 24u);
    // Byte 0 of the signature is not a letter, so the name is looked for from byte 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(bigEndian(png, 16), 1600u);
    EXPECT_EQ(bigEndian(png, 20), 900u);
    std::string question = read(media / "exercises/1/q.png");
    EXPECT_EQ(bigEndian(question, 16), static_cast<std::uint32_t>(PictureLayout::SHEET_WIDTH));

    // The cover as drawn: its background alone where the card lays the ring panel and the band, the
    // rule where the layout put it, and text elsewhere.
    ProcessRunner::Result pixels =
        ProcessRunner::run({"ffmpeg", "-v", "error", "-i", (media / cover.output).string(), "-f", "rawvideo",
                            "-pix_fmt", "rgb24", "-"});
    ASSERT_EQ(pixels.exitCode, 0) << pixels.errors;
    // Raw rgb24 has no header and no row padding: 650 * 365 * 3 = 711750 bytes. With exactly that
    // size, every position the scan below asks for lies within the output.
    ASSERT_EQ(pixels.output.size(), 650u * 365u * 3u);
    // Gives a pixel as 0xRRGGBB, to compare with colour literals. Rows follow each other from the
    // top: pixel (1, 1) starts at (650 + 1) * 3 = 1953.
    auto rgb = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 650 + static_cast<std::size_t>(x)) * 3;
        return (static_cast<unsigned char>(pixels.output[at]) << 16) |
               (static_cast<unsigned char>(pixels.output[at + 1]) << 8) |
               static_cast<unsigned char>(pixels.output[at + 2]);
    };
    int drawnOutside = 0;
    int drawnInside = 0;
    for (int y = 0; y < 365; ++y) {
        for (int x = 0; x < 650; ++x) {
            // Any pixel that is not exactly the background counts as drawn, the blended edges of
            // letters included.
            if (rgb(x, y) == 0x2f6db5) {
                continue;
            }
            // The panel's right and bottom limits still belong to it, hence <=; the band reaches
            // from BAND_TOP to the lower edge.
            const bool covered = y >= PictureLayout::BAND_TOP || (x <= PictureLayout::RING_PANEL_RIGHT &&
                                                                  y <= PictureLayout::RING_PANEL_BOTTOM);
            ++(covered ? drawnInside : drawnOutside);
        }
    }
    EXPECT_EQ(drawnInside, 0);
    // A cover left blank would pass the check above, so a good number of the 237250 pixels must be
    // drawn elsewhere.
    EXPECT_GT(drawnOutside, 5000);
    ASSERT_EQ(cover.boxes.size(), 1u);
    const MediaJobs::Box& rule = cover.boxes.front();
    // Taken from the middle of the rule, away from its edges.
    EXPECT_EQ(rgb(rule.x + rule.width / 2, rule.y + rule.height / 2), 0xf57e20);

    // An unchanged modification time after the second run shows that the file was not written
    // again; the log line below says the same for all the jobs.
    auto before = std::filesystem::last_write_time(media / "videos/a-high.mp4");
    generator.generate(jobs, media);
    EXPECT_EQ(std::filesystem::last_write_time(media / "videos/a-high.mp4"), before);
    EXPECT_NE(logText.str().find("generating 0 videos and 0 pictures"), std::string::npos) << logText.str();
    std::filesystem::remove_all(media);
}

// The loudest sample, in dB, of the high-quality file's sound from `from` for `seconds`.
double loudest(const std::filesystem::path& file, double from, double seconds) {
    // With -ss and -t before -i, ffmpeg reads only that stretch of the file. volumedetect reports
    // on the error stream, and the null output throws the decoded sound away.
    ProcessRunner::Result run = ProcessRunner::run(
        {"ffmpeg", "-hide_banner", "-nostdin", "-ss", std::to_string(from), "-t", std::to_string(seconds),
         "-i", file.string(), "-vn", "-af", "volumedetect", "-f", "null", "-"});
    const auto at = run.errors.find("max_volume: ");
    // Skips the 12 characters of the label; stod then stops at the unit, so "max_volume: -15.3 dB"
    // gives -15.3. Without a measurement the result is -1000, which fails every check for a
    // minimum loudness.
    return at == std::string::npos ? -1000 : std::stod(run.errors.substr(at + 12));
}

// Prepares one four-second video with two cues and a silent gap between them, where the tone can
// be measured alone. Each test runs its own generator over these jobs.
class SpokenLessonTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            font = FontLocator::chineseFont();
        } catch (const std::exception& error) {
            // Skipping in SetUp keeps the test body from running.
            GTEST_SKIP() << error.what();
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-speech-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        media = pattern;
        video.outputs = {"videos/b-low.mp4", "videos/b-medium.mp4", "videos/b-high.mp4"};
        video.captions = "videos/b.vtt";
        // Start and end in seconds, then the text. The gap from 1.4 to 2.2 holds the stretch
        // measured between the cues.
        video.cues = {{0.2, 1.4, "同学们好！"}, {2.2, 3.4, "再见！"}};
        video.title = "第1课";
        video.subtitle = "小学一年级数学";
        video.seconds = 4;
        video.colour = "0x2f6db5";
        jobs.videos.push_back(video);
    }
    // Also runs after a skipped SetUp, when media is still empty and nothing is removed.
    void TearDown() override { std::filesystem::remove_all(media); }

    std::filesystem::path font;
    std::filesystem::path media;
    MediaJobs::Video video;
    MediaJobs jobs;
    std::ostringstream logText;
    // Holds a pointer to logText, which must therefore be declared before it.
    util::Log log{&logText};
};

TEST_F(SpokenLessonTest, TheVideoSpeaksItsCuesAndItsCaptionsFileHoldsThem) {
    if (ProcessRunner::run({"espeak-ng", "--version"}).exitCode != 0) {
        GTEST_SKIP() << "espeak-ng is not installed";
    }
    // The speaker option stays at its default here.
    FfmpegMediaGenerator({font, 2, 4, "ffmpeg"}, log).generate(jobs, media);
    EXPECT_EQ(read(media / video.captions),
              "WEBVTT\n\n00:00.200 --> 00:01.400\n同学们好！\n\n00:02.200 --> 00:03.400\n再见！\n");
    // The tone alone peaks near -30 dB; a voice is far louder.
    EXPECT_GT(loudest(media / "videos/b-high.mp4", 0.2, 1.0), -15) << "speaking the first cue";
    // Measures 1.6 to 2.1, wholly inside the gap.
    EXPECT_LT(loudest(media / "videos/b-high.mp4", 1.6, 0.5), -20) << "between the cues: the tone";
    // Another file and the second cue, so speech in the best quality alone would not pass.
    EXPECT_GT(loudest(media / "videos/b-low.mp4", 2.2, 1.0), -15) << "every quality speaks";
}

TEST_F(SpokenLessonTest, WithoutTheSpeakerTheVideoKeepsItsToneAndStillHasCaptions) {
    FfmpegMediaGenerator::Options options{font, 2, 4, "ffmpeg"};
    options.speaker = "no-such-speaker";
    FfmpegMediaGenerator(options, log).generate(jobs, media);
    EXPECT_NE(logText.str().find("no-such-speaker is missing: the demo videos keep their tone"),
              std::string::npos);
    EXPECT_FALSE(read(media / video.captions).empty());
    // The first cue's own stretch, where a voice would exceed -20 dB; the lower limit below tells
    // the tone from silence.
    EXPECT_LT(loudest(media / "videos/b-high.mp4", 0.2, 1.0), -20);
    EXPECT_GT(loudest(media / "videos/b-high.mp4", 0.2, 1.0), -60) << "the tone is there";
}

}  // namespace
}  // namespace server::seed
