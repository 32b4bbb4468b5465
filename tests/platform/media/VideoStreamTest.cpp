/*
 * Runs VideoStream through whole plays, pauses, seeks, failures, stalls and changed rates, and
 * checks the notifications it sends, the position it reports and the threads it leaves. The
 * fixture starts a local HTTP server whose routes serve the clips whole, cut, paused or stalled.
 * Each test hands a stream a Recorder's listener, pumps the shared real-time loop until a given
 * notification has come, and then compares the recorded sequence with the expected one. Heard does
 * the same for sound, collecting samples on the audio thread under a lock. Recorders and Heard
 * objects are captured by pointer, so they must be declared before the streams that call them.
 */
#include "platform/media/VideoStream.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/display/VideoPlane.h"
#include "platform/loop/Loop.h"
#include "platform/media/MediaClips.h"
#include "platform/net/TestHttpServer.h"

using namespace platform;
using namespace platform::media;
using mediatest::Clip;
using E = VideoStreamEvent;

namespace {

// The ceiling for a wait, not an expected duration: a wait ends as soon as its condition holds, so
// a generous value costs time only when a test fails.
constexpr Millis WATCHDOG_MS = 20000;

// The server mounts the clip folder at /media, so a URL needs only the last part of the clip's
// path.
std::string fileName(Clip clip) {
    return std::filesystem::path(mediatest::clipPath(clip)).filename().string();
}

// Binary mode and stream-buffer iterators keep every byte as it is. A file that cannot be opened
// gives an empty string.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Linux keeps one entry in /proc/self/task for each thread of the process. The server's and the
// test's own threads are counted too, so the result means something only beside an earlier count.
int threadCount() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ++n;
    }
    return n;
}

// Where the index (the "moov" box) of an MP4 file ends; 0 without one.
std::size_t indexEnd(const std::string& mp4) {
    // An MP4 is a row of boxes, each starting with a 4-byte big-endian size, which includes the
    // 8-byte header, and a 4-byte type. With a 32-byte first box and a "moov" of 4000 bytes behind
    // it, the walk goes from 0 to 32 and returns 4032.
    std::size_t at = 0;
    while (at + 8 <= mp4.size()) {
        std::size_t size = 0;
        // The cast to unsigned char matters: a byte of 0x80 or more would otherwise be
        // sign-extended where char is signed, and would fill the upper bits of the size. The bytes
        // 00 00 01 20 give 288.
        for (int i = 0; i < 4; ++i) size = size << 8 | static_cast<unsigned char>(mp4[at + i]);
        // A size below 8 cannot cover its own header. Stopping here also keeps a size of 0 from
        // holding the loop at the same place for ever.
        if (size < 8)
            return 0;
        if (mp4.compare(at + 4, 4, "moov") == 0)
            return at + size;
        // A WebM starts with the bytes 1A 45 DF A3, which read as a size of some 440 million. That
        // leads far past the end of a short clip, so the loop ends and the result is 0.
        at += size;
    }
    return 0;
}

// CPU seconds this process has used so far, all threads.
double cpuSeconds() {
    rusage usage{};
    // User and system time are added, and both cover all threads, so the sum can grow by more than
    // one second per second of real time on several cores.
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Used for failure messages, to show the whole sequence that was received.
std::string names(const std::vector<E>& events) {
    std::string text;
    for (E e : events) {
        text += std::string(videoStreamEventName(e)) + " ";
    }
    return text;
}

// Starving for a moment on a busy machine is legitimate: drop each BufferEmpty together with
// the BufferFull that ends it.
std::vector<E> withoutRebuffering(const std::vector<E>& events) {
    std::vector<E> kept;
    // Only a BufferFull that follows a BufferEmpty is dropped; the first one of a play, and the
    // one after a seek without a starve, stay. Started, Metadata, Full, Empty, Full, Flushed,
    // Stopped becomes Started, Metadata, Full, Flushed, Stopped.
    bool starving = false;
    for (E e : events) {
        if (e == E::BufferEmpty) {
            starving = true;
        } else if (e == E::BufferFull && starving) {
            starving = false;
        } else {
            kept.push_back(e);
        }
    }
    return kept;
}

// The notifications of one stream with the moment each was received; entry i of one vector belongs
// to entry i of the other. The listener holds a pointer to this object, so it must neither move
// nor go away while a stream may still call it.
struct Recorder {
    std::vector<E> events;
    std::vector<std::chrono::steady_clock::time_point> times;

    VideoStream::Listener listener() {
        // Both vectors grow together here and nowhere else, which keeps their indexes matched.
        // There is no lock, so the calls must come on the thread that runs the loop and reads the
        // vectors.
        return [this](E e) {
            events.push_back(e);
            times.push_back(std::chrono::steady_clock::now());
        };
    }
    int count(E e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    bool has(E e) const { return count(e) > 0; }
    // Seconds between the first a and the last b.
    double secondsBetween(E a, E b) const {
        const auto first = std::find(events.begin(), events.end(), a);
        const auto last = std::find(events.rbegin(), events.rend(), b);
        // Without one of the two events the result is -1, which fails any check for a minimum
        // duration.
        if (first == events.end() || last == events.rend()) {
            return -1;
        }
        // The second search runs backwards, so its iterator has to be turned into a forward index.
        // With five events and b as the last, the distance to rend() is 5, and 5 - 1 gives index
        // 4.
        return std::chrono::duration<double>(times[std::distance(last, events.rend()) - 1] -
                                             times[std::distance(events.begin(), first)])
            .count();
    }
};

// Common ground of the tests: the HTTP server with its misbehaving routes, the loop that drives
// the streams, and a plane for their pictures. A fresh set is built for each test, so recorded
// ranges and picture serials start anew.
class VideoStreamTest : public ::testing::Test {
protected:
    // Makes the clips before the first test, so that the time ffmpeg takes does not eat into a
    // test's watchdog or its measured durations.
    static void SetUpTestSuite() {
        for (Clip clip : {Clip::H264Aac, Clip::Vp9Opus, Clip::VideoOnly, Clip::AudioOnly, Clip::IndexLast,
                          Clip::NotAVideo}) {
            mediatest::clipPath(clip);
        }
    }

    void SetUp() override {
        httplib::Server& s = http.server();
        s.set_mount_point("/media", mediatest::clipFolder());
        // Runs before routing, so it sees requests for the mounted folder as well as for the
        // routes below.
        s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            // Handlers run on the server's threads while the test reads the list on its own, hence
            // the lock.
            std::lock_guard lock(rangesMutex);
            if (req.has_header("Range")) {
                ranges.push_back(req.get_header_value("Range"));
            }
            // Unhandled passes the request on to normal routing; this handler only looks at it.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        s.Get("/error", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        s.Get("/empty",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("", "video/mp4"); });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Announces a million bytes and sends none, so the client gets headers and then waits
            // for a body.
            res.set_content_provider(1000000, "video/mp4",
                                     [this](std::size_t, std::size_t, httplib::DataSink&) {
                                         // Holds the connection for up to 1000 times 10 ms, about
                                         // 10 s, which is far longer than the time-out and the
                                         // close limit the tests check against it. Sleeping in
                                         // short steps lets the server stop without waiting out
                                         // the rest.
                                         for (int i = 0; i < 1000 && !http.stopping(); ++i) {
                                             std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                         }
                                         return false;
                                     });
        });
        s.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
            // The provider is called again until the announced length is sent, at most 4096 bytes
            // at a time. The gigabyte never exists in memory, and a client that hangs up early
            // ends the transfer.
            res.set_content_provider(std::size_t{1} << 30, "video/mp4",
                                     [this](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                         static const std::string line(4096, 'z');
                                         sink.write(line.data(), std::min(length, line.size()));
                                         return !http.stopping();
                                     });
        });
        // The whole clip is announced, but the connection drops after 40 % of it.
        s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // The provider runs after this handler has returned, so it shares ownership of the
            // bytes instead of referring to a local.
            auto bytes = std::make_shared<std::string>(readWhole(mediatest::clipPath(Clip::H264Aac)));
            res.set_content_provider(
                bytes->size(), "video/mp4",
                [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    // The limit is tested only between writes of up to 16384 bytes, so slightly
                    // more than 40 % may go out. For 100000 bytes the limit is 40000: writes start
                    // at 0, 16384 and 32768, and the connection drops at 49152. Returning false is
                    // what breaks it off.
                    if (offset >= bytes->size() * 2 / 5) {
                        return false;
                    }
                    sink.write(bytes->data() + offset, std::min<std::size_t>(length, 16384));
                    return true;
                });
        });
        // 60 % of a clip at once, then nothing for 1.5 s, then the rest.
        s.Get(R"(/pausing/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            // The pattern accepts any word, and everything but "video" gets the audio clip.
            const Clip clip = req.matches[1] == "video" ? Clip::VideoOnly : Clip::AudioOnly;
            auto bytes = std::make_shared<std::string>(readWhole(mediatest::clipPath(clip)));
            res.set_content_provider(
                bytes->size(), "video/mp4",
                [this, bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    const std::size_t pauseAt = bytes->size() * 3 / 5;
                    // The test is for equality, so it relies on a write ending exactly at this
                    // offset, which the clamp below ensures. A request for a range that starts
                    // later is served without a pause.
                    if (offset == pauseAt) {
                        for (int i = 0; i < 150 && !http.stopping(); ++i) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        }
                    }
                    // Keeps a write from crossing the pause. For 100000 bytes, the first part ends
                    // at 60000; the next call starts there, waits 150 times 10 ms and then sends
                    // the remaining 40000.
                    const std::size_t end = offset < pauseAt ? pauseAt : bytes->size();
                    sink.write(bytes->data() + offset, std::min(length, end - offset));
                    return true;
                });
        });
        // A clip's head (an MP4's index, a WebM's first bytes) and 64 bytes more, or 30 % of it
        // (middle); then nothing until the server stops, also for another byte range.
        s.Get(
            R"(/stalling/(\w+)/(head|middle))", [this](const httplib::Request& req, httplib::Response& res) {
                const Clip clip = req.matches[1] == "webm"    ? Clip::Vp9Opus
                                  : req.matches[1] == "video" ? Clip::VideoOnly
                                                              : Clip::H264Aac;
                auto bytes = std::make_shared<std::string>(readWhole(mediatest::clipPath(clip)));
                // A WebM has no "moov" box, so indexEnd gives 0 and the head is just its first 64
                // bytes. For an MP4 the 64 bytes come on top of the complete index, so the client
                // knows the streams but has almost no media.
                const std::size_t stallAt =
                    req.matches[2] == "head" ? indexEnd(*bytes) + 64 : bytes->size() * 3 / 10;
                res.set_content_provider(
                    bytes->size(), "video/mp4",
                    [this, bytes, stallAt](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                        // The wait has no limit of its own, so that the stream's time-out is what
                        // ends the connection. Comparing with >= catches requests that begin
                        // beyond the stall point too.
                        if (offset >= stallAt) {
                            while (!http.stopping()) {
                                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                            }
                            return false;
                        }
                        sink.write(bytes->data() + offset, std::min(length, stallAt - offset));
                        return true;
                    });
            });
        // A clip whose file simply ends early (the index is at the front).
        s.Get("/short.mp4", [](const httplib::Request&, httplib::Response& res) {
            // The announced length is that of the shortened body, so for HTTP the download is
            // complete. This is the difference from /cut, and the reason dataLost() is expected to
            // differ between the two.
            const std::string bytes = readWhole(mediatest::clipPath(Clip::H264Aac));
            res.set_content(bytes.substr(0, bytes.size() * 2 / 5), "video/mp4");
        });
        // Started last, once every route and the range recorder are in place.
        http.start();
    }

    std::string url(Clip clip) const { return http.url("/media/" + fileName(clip)); }

    // Pumps the loop until the condition holds, and returns false if the time runs out first. The
    // condition is evaluated repeatedly, and one test uses that to sample positions along the way.
    bool runUntil(const std::function<bool()>& done, Millis ms = WATCHDOG_MS) {
        return loop.runUntil(done, ms);
    }
    void runFor(Millis ms) {
        // A condition that never holds makes the loop run for the whole time. Unlike a plain
        // sleep, this lets notifications be delivered meanwhile.
        loop.runUntil([] { return false; }, ms);
    }
    // Waits for a SeekDone at or after index `from` of the events, and a BufferFull after it.
    bool runUntilSeekSettled(const Recorder& r, std::size_t from) {
        return runUntil([&] {
            const auto begin =
                r.events.begin() + static_cast<std::ptrdiff_t>(std::min(from, r.events.size()));
            const auto done = std::find(begin, r.events.end(), E::SeekDone);
            // The search for BufferFull starts at the SeekDone, so the one that opened the play
            // cannot satisfy it.
            return done != r.events.end() && std::find(done, r.events.end(), E::BufferFull) != r.events.end();
        });
    }

    std::vector<std::string> rangeRequests() {
        // Returns a copy made under the lock, since a server thread may append at any moment.
        std::lock_guard lock(rangesMutex);
        return ranges;
    }

    nettest::TestHttpServer http;
    std::mutex rangesMutex;
    std::vector<std::string> ranges;
    // The real clock, because connections, decoding and sound go on in real time beside the loop.
    Loop loop{ClockKind::Real};
    display::VideoPlane plane;
};

struct PlayCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    Clip clip;
    bool overHttp;
    bool video;
    bool audio;
    // Expected length in seconds; the checks allow some slack around it, as encoded streams rarely
    // end exactly on the second.
    double length;
};

class FullPlayTest : public VideoStreamTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(FullPlayTest, PlaysToTheEndWithNotificationsInOrder) {
    const PlayCase& c = GetParam();
    Recorder r;
    VideoStream stream(loop);
    stream.setListener(r.listener());
    stream.attachPlane(&plane);
    stream.play(c.overHttp ? url(c.clip) : mediatest::clipPath(c.clip));
    // Waiting for NotFound as well makes a failed open show up at once instead of after the whole
    // watchdog time.
    ASSERT_TRUE(runUntil([&] { return r.has(E::PlaybackStopped) || r.has(E::NotFound); })) << names(r.events);

    EXPECT_EQ(withoutRebuffering(r.events), (std::vector<E>{E::PlaybackStarted, E::Metadata, E::BufferFull,
                                                            E::BufferFlushed, E::PlaybackStopped}))
        << names(r.events);
    const VideoMetadata meta = stream.metadata();
    EXPECT_NEAR(meta.length, c.length, 0.15);
    EXPECT_NEAR(stream.length(), c.length, 0.15);
    EXPECT_EQ(meta.hasVideo, c.video);
    EXPECT_EQ(meta.hasAudio, c.audio);
    EXPECT_EQ(meta.width, c.video ? 320 : 0);
    EXPECT_EQ(meta.height, c.video ? 180 : 0);
    // The file's size on disk is the reference for both ways of reading, over HTTP and straight
    // from the folder.
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(mediatest::clipPath(c.clip)));
    EXPECT_EQ(stream.bytesTotal(), size);
    EXPECT_EQ(stream.bytesLoaded(), size);
    EXPECT_GE(stream.currentTime(), c.length - 0.3);
    EXPECT_LE(stream.currentTime(), meta.length);
    // A play that ran out stands where its data ends: the whole length.
    EXPECT_NEAR(stream.currentTime(), meta.length, 0.05);
    EXPECT_FALSE(stream.dataLost());
    // In real time, not as fast as the machine can decode.
    EXPECT_GE(r.secondsBetween(E::BufferFull, E::PlaybackStopped), 0.8 * c.length);
    if (c.video) {
        // At 25 pictures a second a 5 s clip has 125, of which at least 75 must reach the plane;
        // for 2 s it is 30 of 50. The margin is for pictures skipped on a slow machine.
        EXPECT_GE(plane.frameSerial(), static_cast<std::uint64_t>(0.6 * 25 * c.length));
        EXPECT_EQ(plane.frame().width, 320);
        EXPECT_EQ(plane.frame().height, 180);
    } else {
        EXPECT_FALSE(plane.hasFrame());
    }
    // Already stopped: closing reports nothing more.
    const std::size_t before = r.events.size();
    stream.close();
    EXPECT_EQ(r.events.size(), before);
    // The last picture stays on the plane when a play runs out, and close() takes it away.
    EXPECT_FALSE(plane.hasFrame());
}

INSTANTIATE_TEST_SUITE_P(
    Clips, FullPlayTest,
    ::testing::Values(PlayCase{"H264AacOverHttp", Clip::H264Aac, true, true, true, 5.0},
                      PlayCase{"Vp9OpusOverHttp", Clip::Vp9Opus, true, true, true, 5.0},
                      PlayCase{"VideoWithoutAudioFromFile", Clip::VideoOnly, false, true, false, 2.0},
                      PlayCase{"AudioWithoutVideoOverHttp", Clip::AudioOnly, true, false, true, 2.0}),
    [](const ::testing::TestParamInfo<PlayCase>& param) { return param.param.name; });

TEST_F(VideoStreamTest, PauseHoldsThePositionAndResumeGoesOn) {
    Recorder r;
    VideoStream stream(loop);
    stream.setListener(r.listener());
    stream.attachPlane(&plane);
    stream.play(url(Clip::H264Aac));
    ASSERT_TRUE(runUntil([&] { return r.has(E::BufferFull); })) << names(r.events);
    // Lets the position move clear of zero, so that holding it can be told from never having
    // started.
    runFor(300);
    stream.pause();
    // The second call must change nothing; the count of Paused at the end of the test shows that
    // it was reported once.
    stream.pause();
    ASSERT_TRUE(runUntil([&] { return r.has(E::Paused); }));
    EXPECT_TRUE(stream.isPaused());
    // Pictures due before the paused position may still arrive from a busy decoder.
    std::uint64_t picture = plane.frameSerial();
    for (int i = 0; i < 20; ++i) {
        runFor(100);
        // Two equal serials 100 ms apart mean the decoder has settled. At most 20 rounds are
        // tried, about 2 s.
        if (plane.frameSerial() == picture) {
            break;
        }
        picture = plane.frameSerial();
    }
    const double held = stream.currentTime();
    EXPECT_GT(held, 0.1);
    runFor(400);
    // Compared exactly on purpose: a paused position must stand still, and even a tiny drift would
    // mean that its clock is running.
    EXPECT_EQ(stream.currentTime(), held);
    EXPECT_EQ(plane.frameSerial(), picture);
    stream.resume();
    ASSERT_TRUE(runUntil([&] { return r.has(E::Unpaused); }));
    runFor(400);
    // Of the 400 ms just run, over 200 ms must have been played; the rest is allowance for the
    // sound to start again.
    EXPECT_GT(stream.currentTime(), held + 0.2);
    EXPECT_GT(plane.frameSerial(), picture);
    EXPECT_EQ(r.count(E::Paused), 1);
    EXPECT_EQ(r.count(E::Unpaused), 1);

    // Closing while playing reports the stop at once, and nothing after it.
    stream.close();
    // Asserted first because back() on an empty vector is undefined.
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.back(), E::PlaybackStopped);
    const std::size_t closedAt = r.events.size();
    runFor(100);
    EXPECT_EQ(r.events.size(), closedAt);
    // close() resets the position to 0, unlike a play that runs out, which keeps its end position.
    EXPECT_EQ(stream.currentTime(), 0.0);
}

TEST_F(VideoStreamTest, SeekLandsNearTheTargetAndAsksForByteRanges) {
    Recorder r;
    VideoStreamOptions options;
    options.readAheadSeconds = 1;  // so the target has not arrived yet
    VideoStream stream(loop, options);
    stream.setListener(r.listener());
    stream.attachPlane(&plane);
    stream.play(url(Clip::H264Aac));
    ASSERT_TRUE(runUntil([&] { return r.has(E::BufferFull); })) << names(r.events);

    // Mid-way between key frames (one every 2 s).
    std::size_t seekAt = r.events.size();
    // The event count was taken before this call, so the wait looks only at what the seek brings.
    // Key frames lie at 2 and 4 s, and the tolerance covers 2.8 to 3.8 s, so simply landing on a
    // key frame would fail.
    stream.seek(3.3);
    ASSERT_TRUE(runUntilSeekSettled(r, seekAt)) << names(r.events);
    EXPECT_NEAR(stream.currentTime(), 3.3, 0.5);

    // Back, while paused: the data there is gone from the buffers, so it is asked for again
    // by range; the picture at the new position shows, and the position holds.
    stream.pause();
    ASSERT_TRUE(runUntil([&] { return r.has(E::Paused); }));
    // Taken while paused; a higher serial later shows that the seek itself brought a picture.
    const std::uint64_t picture = plane.frameSerial();
    seekAt = r.events.size();
    stream.seek(1.2);
    ASSERT_TRUE(runUntilSeekSettled(r, seekAt)) << names(r.events);
    runFor(200);
    EXPECT_TRUE(stream.isPaused());
    EXPECT_NEAR(stream.currentTime(), 1.2, 0.5);
    EXPECT_GT(plane.frameSerial(), picture);
    // "bytes=0-" asks for the whole file from its start, so any other value shows a read that
    // begins or ends elsewhere.
    const auto requested = rangeRequests();
    EXPECT_TRUE(std::any_of(requested.begin(), requested.end(), [](const std::string& range) {
        return range != "bytes=0-";
    })) << "no byte-range request after seeking back";
    const double held = stream.currentTime();
    runFor(200);
    EXPECT_EQ(stream.currentTime(), held);

    // Near the end: the rest arrives and plays out.
    stream.resume();
    // Sent without waiting for Unpaused, yet the sequence below expects Unpaused to be reported
    // before SeekStarted.
    stream.seek(4.6);
    ASSERT_TRUE(runUntil([&] { return r.has(E::PlaybackStopped); })) << names(r.events);
    EXPECT_GE(stream.currentTime(), 4.6);

    // Each seek must give SeekStarted, SeekDone and a fresh BufferFull, in that order, whether
    // playing or paused.
    EXPECT_EQ(withoutRebuffering(r.events),
              (std::vector<E>{E::PlaybackStarted, E::Metadata, E::BufferFull,           //
                              E::SeekStarted, E::SeekDone, E::BufferFull,               //
                              E::Paused, E::SeekStarted, E::SeekDone, E::BufferFull,    //
                              E::Unpaused, E::SeekStarted, E::SeekDone, E::BufferFull,  //
                              E::BufferFlushed, E::PlaybackStopped}))
        << names(r.events);
}

TEST_F(VideoStreamTest, UnreachableOrNotAVideoIsNotFound) {
    // Counted with the server already started, so the threads it has by now belong to the
    // baseline.
    const int threadsBefore = threadCount();
    const std::vector<std::string> addresses = {
        "http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/video.mp4",  // refused
        http.url("/missing.mp4"),                                                    // 404
        http.url("/error"),                                                          // 500
        http.url("/empty"),                                                          // empty body
        url(Clip::NotAVideo),                                                        // text
        http.url("/huge"),                                                           // 1 GB of text
        http.url("/slow"),                                                           // headers, then nothing
        url(Clip::IndexLast),                                                        // its index cut off
        mediatest::clipPath(Clip::NotAVideo),                                        // a local text file
        mediatest::clipFolder() + "/no-such-file.mp4",                               // a missing file
        "ftp://127.0.0.1/video.mp4",                                                 // not a web address
    };
    VideoStreamOptions options;
    // Short, so that the address which sends only headers fails after about half a second.
    options.ioTimeoutMs = 500;
    // Sized once and never grown: the listeners point into this vector, and a reallocation would
    // leave them dangling.
    std::vector<Recorder> recorders(addresses.size());
    std::vector<std::unique_ptr<VideoStream>> streams;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        streams.push_back(std::make_unique<VideoStream>(loop, options));
        streams.back()->setListener(recorders[i].listener());
        // All streams share one plane, so a single check at the end shows that none of them
        // delivered a picture.
        streams.back()->attachPlane(&plane);
        streams.back()->play(addresses[i]);
    }
    ASSERT_TRUE(runUntil([&] {
        return std::all_of(recorders.begin(), recorders.end(),
                           [](const Recorder& r) { return !r.events.empty(); });
    })) << "a stream neither started nor failed";
    // Gives a stray second notification time to arrive before the lists are compared.
    runFor(100);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        EXPECT_EQ(recorders[i].events, std::vector<E>{E::NotFound})
            << addresses[i] << ": " << names(recorders[i].events);
        EXPECT_EQ(streams[i]->currentTime(), 0.0);
    }
    EXPECT_FALSE(plane.hasFrame());
    // Destroys the streams, and with them their threads, before counting again.
    streams.clear();
    EXPECT_EQ(threadCount(), threadsBefore);
}

TEST_F(VideoStreamTest, ATruncatedVideoPlaysWhatArrivedAndStops) {
    const std::vector<std::string> addresses = {http.url("/cut"), http.url("/short.mp4")};
    std::vector<Recorder> recorders(addresses.size());
    std::vector<std::unique_ptr<VideoStream>> streams;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        streams.push_back(std::make_unique<VideoStream>(loop));
        streams.back()->setListener(recorders[i].listener());
        streams.back()->play(addresses[i]);
    }
    ASSERT_TRUE(runUntil([&] {
        return std::all_of(recorders.begin(), recorders.end(),
                           [](const Recorder& r) { return r.has(E::PlaybackStopped) || r.has(E::NotFound); });
    })) << names(recorders[0].events)
        << "/ " << names(recorders[1].events);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        SCOPED_TRACE(addresses[i]);
        EXPECT_EQ(withoutRebuffering(recorders[i].events),
                  (std::vector<E>{E::PlaybackStarted, E::Metadata, E::BufferFull, E::BufferFlushed,
                                  E::PlaybackStopped}))
            << names(recorders[i].events);
        // The index at the front states the full 5 s even though only about 40 % of the data
        // arrives.
        EXPECT_NEAR(streams[i]->length(), 5.0, 0.15);
        // 40 % of the bytes is roughly 2 s of media, but bytes are not spread evenly over time, so
        // the bounds are wide.
        EXPECT_GT(streams[i]->currentTime(), 0.5);
        EXPECT_LT(streams[i]->currentTime(), 4.0);
    }
    // The dropped connection broke the download off; the short file simply ended.
    EXPECT_TRUE(streams[0]->dataLost());
    EXPECT_FALSE(streams[1]->dataLost());
}

TEST_F(VideoStreamTest, StarvingWhilePlayingReportsBufferEmptyUntilDataArrives) {
    // Audio starves the device callback; video alone starves the picture clock.
    const std::vector<std::string> addresses = {http.url("/pausing/audio"), http.url("/pausing/video")};
    VideoStreamOptions options;
    // The first 60 % holds about 1.2 s of a 2 s clip, so half a second of buffer lets playback
    // begin before the data pauses.
    options.bufferSeconds = 0.5;
    std::vector<Recorder> recorders(addresses.size());
    std::vector<std::unique_ptr<VideoStream>> streams;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        streams.push_back(std::make_unique<VideoStream>(loop, options));
        streams.back()->setListener(recorders[i].listener());
        streams.back()->play(addresses[i]);
    }
    // A negative value means that this stream has not starved yet.
    double heldAt[2] = {-1, -1};
    ASSERT_TRUE(runUntil([&] {
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            // The position is taken inside the wait, when the first BufferEmpty is noticed,
            // because it moves on again as soon as the rest arrives.
            if (heldAt[i] < 0 && recorders[i].has(E::BufferEmpty)) {
                heldAt[i] = streams[i]->currentTime();
            }
        }
        return std::all_of(recorders.begin(), recorders.end(),
                           [](const Recorder& r) { return r.has(E::PlaybackStopped) || r.has(E::NotFound); });
    })) << names(recorders[0].events)
        << "/ " << names(recorders[1].events);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        SCOPED_TRACE(addresses[i]);
        const std::vector<E>& events = recorders[i].events;
        // Guards the begin() + 5 below, which would be invalid for a shorter list.
        ASSERT_GE(events.size(), 5u) << names(events);
        EXPECT_EQ(
            std::vector<E>(events.begin(), events.begin() + 5),
            (std::vector<E>{E::PlaybackStarted, E::Metadata, E::BufferFull, E::BufferEmpty, E::BufferFull}))
            << names(events);
        // A busy machine may starve once more before the end.
        EXPECT_EQ(withoutRebuffering(std::vector<E>(events.begin() + 5, events.end())),
                  (std::vector<E>{E::BufferFlushed, E::PlaybackStopped}))
            << names(events);
        // Starved short of the end, then played the rest.
        EXPECT_GT(heldAt[i], 0.5);
        // The expected point is about 1.2 s, 60 % of the clip. Staying under 1.6 shows that the
        // stop came before the end, and the last check shows that playback then went on.
        EXPECT_LT(heldAt[i], 1.6);
        EXPECT_GE(streams[i]->currentTime(), 1.7);
    }
}

TEST_F(VideoStreamTest, ClosingLeavesNoThreadBehind) {
    const int threadsBefore = threadCount();
    Recorder playing;
    Recorder opening;
    Recorder dropped;
    {
        // Lives in an inner block so that its destructor runs before the last two checks.
        VideoStream stream(loop);
        stream.setListener(playing.listener());
        stream.attachPlane(&plane);
        stream.play(url(Clip::Vp9Opus));
        ASSERT_TRUE(runUntil([&] { return playing.has(E::BufferFull); })) << names(playing.events);
        // Without this, the equal counts after close() would also hold for a stream that never
        // started a thread.
        EXPECT_GT(threadCount(), threadsBefore);
        stream.close();
        // Checked without waiting: the threads must have ended by the time close() returns.
        EXPECT_EQ(threadCount(), threadsBefore);
        EXPECT_EQ(playing.events.back(), E::PlaybackStopped);

        // Again, on a connection that never delivers: close does not wait for its time-out.
        stream.setListener(opening.listener());
        stream.play(http.url("/slow"));
        // Gives the connection time to get under way, so that close() has to interrupt a pending
        // read.
        runFor(100);
        const auto start = std::chrono::steady_clock::now();
        stream.close();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        // The test server's own thread for the stalled connection may take a moment to
        // notice the hang-up; the stream's threads are gone once close() returned.
        EXPECT_TRUE(runUntil([&] { return threadCount() == threadsBefore; })) << threadCount();
        // No PlaybackStarted had been reported, so there is no stop to report either.
        EXPECT_TRUE(opening.events.empty());

        // A new play replaces the old one without a stop; the destructor reports nothing.
        stream.setListener(dropped.listener());
        stream.play(url(Clip::H264Aac));
        ASSERT_TRUE(runUntil([&] { return dropped.has(E::BufferFull); }));
        stream.play(url(Clip::Vp9Opus));
        // The second BufferFull belongs to the replacing clip; both plays report to the same
        // recorder.
        ASSERT_TRUE(runUntil([&] { return dropped.count(E::BufferFull) == 2; })) << names(dropped.events);
        EXPECT_EQ(dropped.count(E::PlaybackStopped), 0);
        EXPECT_EQ(dropped.count(E::PlaybackStarted), 2);
    }
    EXPECT_EQ(dropped.count(E::PlaybackStopped), 0);
    EXPECT_EQ(threadCount(), threadsBefore);
}

}  // namespace

// ---- playback rate ---------------------------------------------------------------------------

namespace {

// What the audio device was handed, collected on its thread.
struct Heard {
    // Guards the samples and the rate, which the audio thread writes while the test reads them.
    std::mutex mutex;
    std::vector<float> left;  // the first channel
    int rate = 0;

    VideoStreamOptions options() {
        VideoStreamOptions options;
        // Captures this object, so it must outlive the stream that was given these options.
        options.audioTap = [this](const float* samples, int frames, int channels, int deviceRate) {
            std::lock_guard lock(mutex);
            rate = deviceRate;
            for (int i = 0; i < frames; ++i) {
                // Samples are interleaved by channel: in stereo, the first channel of frame 3 is
                // at index 6.
                left.push_back(samples[static_cast<std::size_t>(i) * channels]);
            }
        };
        return options;
    }
    double seconds() {
        std::lock_guard lock(mutex);
        // The rate is 0 until the device has been handed something, and the result is then 0 as
        // well. 240000 samples at 48000 per second give 5 s.
        return rate > 0 ? static_cast<double>(left.size()) / rate : 0;
    }
    // Frequency of the tone from its rising zero crossings, over the middle of what was heard.
    double frequency() {
        std::lock_guard lock(mutex);
        // Leaving out the first and last quarter keeps silence or a fade at either end from
        // distorting the count.
        const std::size_t from = left.size() / 4;
        const std::size_t to = left.size() * 3 / 4;
        int crossings = 0;
        std::size_t first = 0;
        std::size_t last = 0;
        for (std::size_t i = from + 1; i < to; ++i) {
            // A step from below zero to zero or above happens once per period of a clean tone, so
            // falling crossings are not counted.
            if (left[i - 1] < 0 && left[i] >= 0) {
                if (crossings == 0) {
                    first = i;
                }
                last = i;
                ++crossings;
            }
        }
        // n crossings enclose n - 1 periods. At 48000 samples per second, 441 crossings that span
        // 48000 samples give 440 * 48000 / 48000 = 440 Hz. Fewer than two enclose no period, and
        // the result is 0.
        return crossings > 1 ? (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first)
                             : 0;
    }
};

}  // namespace

// The 5 s clip with its 440 Hz tone played to its end at each rate: the device is handed
// 5 / rate seconds of samples, and the tone keeps its pitch.
TEST_F(VideoStreamTest, ARateStretchesTheSoundNotItsPitch) {
    struct Case {
        double rate;
    };
    // The 5 s clip should yield about 2.5, 3.3 and 6.7 s of sound at these rates.
    for (Case c : {Case{2.0}, Case{1.5}, Case{0.75}}) {
        SCOPED_TRACE(c.rate);
        Heard heard;
        Recorder r;
        {
            VideoStream stream(loop, heard.options());
            stream.setListener(r.listener());
            // Set before play(), so the rate must carry over into the play that follows.
            stream.setRate(c.rate);
            stream.play(url(Clip::H264Aac));
            ASSERT_TRUE(runUntil([&] { return r.has(E::PlaybackStopped); }, 30000)) << names(r.events);
            // The position counts media seconds, so it ends near 5 whatever the rate.
            EXPECT_NEAR(stream.currentTime(), 5.0, 0.3);
            EXPECT_EQ(stream.rate(), c.rate);
        }
        EXPECT_NEAR(heard.seconds(), 5.0 / c.rate, 0.06 * 5.0 / c.rate);
        // Within 8.8 Hz of the original tone. Merely playing the samples faster would give 880 Hz
        // at double rate.
        EXPECT_NEAR(heard.frequency(), 440.0, 440.0 * 0.02);
    }
}

// The rate stays through a seek: what is heard after it still runs at the rate.
TEST_F(VideoStreamTest, TheRateSurvivesASeek) {
    Heard heard;
    Recorder r;
    VideoStream stream(loop, heard.options());
    stream.setListener(r.listener());
    stream.setRate(2.0);
    stream.play(url(Clip::H264Aac));
    ASSERT_TRUE(runUntil([&] { return r.has(E::BufferFull); })) << names(r.events);
    const std::size_t before = r.events.size();
    stream.seek(3.0);
    ASSERT_TRUE(runUntilSeekSettled(r, before)) << names(r.events);
    // The total includes what was heard before the seek, so the later check uses only the
    // difference from here.
    const double heardAtSeek = heard.seconds();
    ASSERT_TRUE(runUntil([&] { return r.has(E::PlaybackStopped); }, 30000)) << names(r.events);
    EXPECT_EQ(stream.rate(), 2.0);
    // From second 3 to the end: 2 media seconds, 1 second heard.
    EXPECT_NEAR(heard.seconds() - heardAtSeek, 1.0, 0.15);
}

// Without sound the picture clock alone runs at the rate.
TEST_F(VideoStreamTest, ASilentVideoRunsItsPictureClockAtTheRate) {
    Recorder r;
    VideoStream stream(loop);
    stream.setListener(r.listener());
    stream.setRate(2.0);
    stream.play(url(Clip::VideoOnly));
    ASSERT_TRUE(runUntil([&] { return r.has(E::PlaybackStopped); }, 30000)) << names(r.events);
    // The 2 s clip plays in about 1 s (a wall-clock span, wide enough for a loaded machine).
    EXPECT_LT(r.secondsBetween(E::BufferFull, E::PlaybackStopped), 1.7);
    // The position reaches the full 2 s of media although only about half that time has passed.
    EXPECT_NEAR(stream.currentTime(), 2.0, 0.2);
}

// A connection that delivers nothing ends once, after the stall time: in the head (probing
// and the first packets would otherwise each wait that long: twice for the MP4, six times for
// the WebM) as in the middle, after a starve (the sound has run out there, and the last
// pictures must still play out). Then nothing runs on: no frames are held, the process idles.
TEST_F(VideoStreamTest, AStalledConnectionEndsOnceAfterTheStallTime) {
    constexpr long STALL_MS = 2500;
    VideoStreamOptions options;
    // Long enough that one wait and two waits can be told apart by the clock.
    options.ioTimeoutMs = STALL_MS;
    options.bufferSeconds = 0.5;  // the middle's 1.5 s of media start playing, then starve
    const std::vector<std::string> addresses = {
        http.url("/stalling/video/head"), http.url("/stalling/webm/head"), http.url("/stalling/av/middle")};
    std::vector<Recorder> recorders(addresses.size());
    std::vector<std::unique_ptr<VideoStream>> streams;
    // Taken before the first play(), as the common starting point for all three streams.
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        streams.push_back(std::make_unique<VideoStream>(loop, options));
        streams.back()->setListener(recorders[i].listener());
        streams.back()->play(addresses[i]);
    }
    // Either ending counts here; a stream stalled in its head may fail to open or may start and
    // then stop.
    auto ended = [](const Recorder& r) { return r.has(E::PlaybackStopped) || r.has(E::NotFound); };
    ASSERT_TRUE(runUntil([&] { return std::all_of(recorders.begin(), recorders.end(), ended); }))
        << names(recorders[0].events) << "/ " << names(recorders[1].events) << "/ "
        << names(recorders[2].events);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        SCOPED_TRACE(addresses[i]);
        const Recorder& r = recorders[i];
        const auto end = std::find_if(r.events.begin(), r.events.end(),
                                      [](E e) { return e == E::PlaybackStopped || e == E::NotFound; });
        const double waited =
            std::chrono::duration<double>(r.times[std::distance(r.events.begin(), end)] - start).count();
        EXPECT_GE(waited, STALL_MS / 1000.0 - 0.1);
        // The allowed range is 2.4 to 4.0 s; two waits in a row would take at least 5 s.
        EXPECT_LT(waited, 1.6 * STALL_MS / 1000.0) << "waited for the stalled connection twice";
        // A stream that did start must flush exactly once and report the loss, since the rest of
        // its data never came.
        if (*end == E::PlaybackStopped) {
            EXPECT_EQ(r.count(E::BufferFlushed), 1) << names(r.events);
            EXPECT_TRUE(streams[i]->dataLost());
        }
    }
    EXPECT_TRUE(recorders[2].has(E::BufferEmpty)) << "the middle starved before the stall time";
    EXPECT_EQ(recorders[2].events.back(), E::PlaybackStopped) << names(recorders[2].events);
    // No stream may go on asking the loop for frames once it has ended, although all three objects
    // still exist.
    EXPECT_FALSE(loop.frameWanted());
    const double cpuBefore = cpuSeconds();
    runFor(1000);
    // A thread spinning in a loop would use about a full CPU second here. The allowance of 0.1
    // also has to cover the server's stalled handlers, which wake every 10 ms.
    EXPECT_LT(cpuSeconds() - cpuBefore, 0.1) << "CPU seconds in one second after the end";
}
