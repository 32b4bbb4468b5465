/*
 * Renders lesson videos, their captions and still pictures by running ffmpeg, and skips whatever
 * an earlier run already made. A JSON manifest in the media folder maps each output path to a
 * fingerprint of its description, and work is queued only where the two disagree or the file is
 * gone. The queued tasks share one scratch folder and run on a pool of threads. Each task returns
 * the fingerprints of the files it made, and these enter the manifest after all threads have
 * joined. The scratch folder, font and tone must therefore be ready before the first thread
 * starts.
 */
#include "seed/FfmpegMediaGenerator.h"

#include <sched.h>
#include <sodium.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "seed/LessonScript.h"
#include "seed/ProcessRunner.h"
#include "util/Hex.h"

namespace server::seed {

namespace {

// Upper limit of pictures drawn by one ffmpeg process, which saves starting a process for each.
// With 40 pending pictures the runs hold 16, 16 and 8.
constexpr std::size_t PICTURES_PER_RUN = 16;
// Ordered from low to high. The last size is the canvas the video is drawn on and the other two
// are scaled down from it, so the order must match the labels and the outputs used in generate().
// The sizes are not part of a video's fingerprint, so changing them calls for a new STYLE.
constexpr std::array<std::pair<int, int>, 3> VIDEO_SIZES{{{320, 180}, {480, 270}, {640, 360}}};
// Bump when the look of the generated files changes, so the manifest no longer matches.
constexpr const char* STYLE = "orbilo-seed-media-1";

// A scratch folder for the text files and the tone; ffmpeg runs inside it and names everything in
// its filter graphs by short relative names, so no path ever needs filter escaping.
class WorkFolder {
public:
    WorkFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // afterwards the pattern holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-seed-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a scratch folder in " + pattern);
        }
        path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code error;
        // The error_code overload keeps a failed clean-up from throwing out of the destructor.
        std::filesystem::remove_all(path_, error);
    }
    // A copy would delete the folder while the other object still uses it.
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here turns a full disk into an exception now, before ffmpeg reads a truncated
        // file.
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + (path_ / name).string());
        }
    }

private:
    std::filesystem::path path_;
};

// An unkeyed 16-byte BLAKE2b hash written as hex. It only has to tell descriptions apart and is
// compared as plain text with the manifest.
std::string fingerprint(const std::string& description) {
    unsigned char digest[16];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(description.data()),
                       description.size(), nullptr, 0);
    return util::Hex::encode(digest, sizeof digest);
}

// Serialises what affects the look of a picture. The result is hashed, so adding a field or
// changing the order here changes the fingerprint and makes the pictures render again. The output
// path is left out because it is the manifest key.
std::string describe(const MediaJobs::Picture& picture) {
    nlohmann::ordered_json text;
    text["w"] = picture.width;
    text["h"] = picture.height;
    text["bg"] = picture.background;
    for (const auto& block : picture.blocks) {
        text["blocks"].push_back(
            {block.lines, block.x, block.y, block.size, block.colour, block.lineSpacing, block.centred});
    }
    // Only pictures with boxes describe them, so the others keep their fingerprints.
    for (const auto& box : picture.boxes) {
        text["boxes"].push_back({box.x, box.y, box.width, box.height, box.colour});
    }
    return text.dump();
}

std::string describe(const MediaJobs::Video& video, int frameRate, bool speaking) {
    // The frame rate is an option rather than part of the job, but it changes the files, so it
    // belongs in the description.
    nlohmann::ordered_json text = {video.title, video.subtitle, video.seconds, video.colour, frameRate};
    // Only videos with cues describe them, so the others keep their fingerprints.
    if (!video.cues.empty()) {
        nlohmann::ordered_json cues = nlohmann::ordered_json::array();
        for (const MediaJobs::Cue& cue : video.cues) {
            cues.push_back({cue.start, cue.end, cue.text});
        }
        // Including the speaking flag means that installing or removing the speech program renders
        // the videos with cues again, while silent ones stay as they are.
        text.push_back({video.captions.generic_string(), cues, speaking});
    }
    return text.dump();
}

// Whether the speech program runs at all (it is optional: the seed works without it).
bool canSpeak(const std::string& speaker) {
    // A nonzero exit code and a thrown exception both count as no, so a failed probe never stops
    // the seed.
    try {
        return ProcessRunner::run({speaker, "--version"}, std::filesystem::current_path()).exitCode == 0;
    } catch (const std::exception&) {
        return false;
    }
}

// The sound of a video that speaks its cues: the tone (input 0), quieter, and each cue's speech
// (the inputs after it) from its start. Encoded once; the three qualities copy it.
std::string speechGraph(const std::vector<MediaJobs::Cue>& cues, const std::string& seconds) {
    // Input 0 is the tone, so cue i is input i + 1. The caller must add the speech files in cue
    // order. A first cue starting at 2.5 seconds becomes
    // "[1:a]aresample=22050,adelay=2500:all=1[s0];", since adelay counts in milliseconds.
    const int firstInput = 1;
    std::string graph = "[0:a]atrim=0:" + seconds + ",volume=0.4[tone];";
    std::string mix = "[tone]";
    for (std::size_t i = 0; i < cues.size(); ++i) {
        std::string delay = std::to_string(std::llround(cues[i].start * 1000));
        std::string label = "[s" + std::to_string(i) + "]";
        graph += '[';
        graph += std::to_string(firstInput + static_cast<int>(i));
        graph += ":a]aresample=22050,adelay=";
        graph += delay;
        graph += ":all=1";
        graph += label;
        graph += ';';
        mix += label;
    }
    // The input count is the cues plus the tone. With duration=first the trimmed tone sets the
    // length, so speech running past the end is cut off, and normalize=0 stops amix from lowering
    // the volume as cues are added.
    return graph + mix + "amix=inputs=" + std::to_string(cues.size() + 1) +
           ":duration=first:normalize=0[sound]";
}

std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i > 0 ? "\n" : "") + lines[i];
    }
    return text;
}

// The text is read from a file, so quotes, colons and commas in it never reach the filter parser.
// Without expansion a "%" is drawn literally; only the clock passes expand. The positions are
// strings because ffmpeg evaluates them as expressions such as "(w-tw)/2".
std::string drawText(const std::string& textFile, const std::string& colour, int size, int spacing,
                     const std::string& x, const std::string& y, bool expand = false) {
    return "drawtext=fontfile=font:textfile=" + textFile + (expand ? "" : ":expansion=none") +
           ":fontcolor=" + colour + ":fontsize=" + std::to_string(size) +
           ":line_spacing=" + std::to_string(spacing) + ":x=" + x + ":y=" + y;
}

// Accepts only what the seed itself writes ("0xRRGGBB"), so a colour cannot change the filter graph.
std::string colour(const std::string& text) {
    // The size test fixes the length at two prefix characters plus six digits: "0x12ab9F" passes,
    // while "red" and "0x12ab9" throw.
    bool ok = text.size() == 8 && text.rfind("0x", 0) == 0 &&
              text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
    if (!ok) {
        throw std::invalid_argument("not a colour: " + text);
    }
    return text;
}

// Turns a nonzero exit code into an exception. The error output is cut to 2000 bytes because it
// ends up in the message that generate() throws.
void runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                const std::string& name) {
    ProcessRunner::Result result = ProcessRunner::run(arguments, folder);
    if (result.exitCode != 0) {
        throw std::runtime_error(name + " failed: " + result.errors.substr(0, 2000));
    }
}

// The ffmpeg command line as every run starts it: quiet, no input from the terminal, outputs
// overwritten; `more` follows.
std::vector<std::string> ffmpegCommand(const std::string& program, std::initializer_list<std::string> more) {
    std::vector<std::string> command{program, "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    command.insert(command.end(), more);
    return command;
}

void runFfmpeg(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    runProgram(arguments, folder, "ffmpeg");
}

}  // namespace

FfmpegMediaGenerator::FfmpegMediaGenerator(Options options, util::Log& log)
    : options_(std::move(options)), log_(log) {
    // Zero means choose automatically; any other value is kept as given.
    if (options_.workers == 0) {
        // The cores this process may run on (as nproc counts them), not all of the machine's.
        cpu_set_t cores;
        CPU_ZERO(&cores);
        options_.workers = sched_getaffinity(0, sizeof cores, &cores) == 0
                               ? static_cast<unsigned>(CPU_COUNT(&cores))
                               : std::thread::hardware_concurrency();
        // hardware_concurrency() may return 0 when the number is unknown, and a pool without
        // workers would finish no task.
        options_.workers = std::max(1u, options_.workers);
    }
}

void FfmpegMediaGenerator::generate(const MediaJobs& jobs, const std::filesystem::path& mediaFolder) {
    // Must come before the first fingerprint. sodium_init returns 1 when the library is already
    // initialised, so only a negative result is a failure.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium cannot be initialised");
    }
    // ffmpeg runs inside the scratch folder, where a relative output path would point to the wrong
    // place.
    std::filesystem::path media = std::filesystem::absolute(mediaFolder);
    std::filesystem::create_directories(media);
    nlohmann::json manifest = nlohmann::json::object();
    {
        std::ifstream in(media / MANIFEST);
        if (in) {
            // With exceptions turned off, a damaged manifest parses to a discarded value. It is
            // then replaced by an empty object, which simply makes everything render again.
            manifest = nlohmann::json::parse(in, nullptr, false);
            if (!manifest.is_object()) {
                manifest = nlohmann::json::object();
            }
        }
    }
    // An output is current when its manifest entry equals the new fingerprint and the file still
    // exists. The content is not read, so a file edited by hand still counts as current.
    auto upToDate = [&](const std::filesystem::path& output, const std::string& print) {
        std::error_code error;
        auto known = manifest.find(output.generic_string());
        return known != manifest.end() && *known == print &&
               std::filesystem::is_regular_file(media / output, error);
    };

    WorkFolder work;
    std::error_code linkError;
    // The link target must be absolute, because a relative one would be resolved from the scratch
    // folder. Where links cannot be made, the font is copied instead.
    std::filesystem::create_symlink(std::filesystem::absolute(options_.font), work.path() / "font",
                                    linkError);
    if (linkError) {
        std::filesystem::copy_file(options_.font, work.path() / "font");
    }

    // Each task makes some files and reports their fingerprints.
    struct Done {
        std::filesystem::path output;
        std::string print;
    };
    std::vector<std::function<std::vector<Done>()>> tasks;

    bool anyCues = std::any_of(jobs.videos.begin(), jobs.videos.end(),
                               [](const MediaJobs::Video& video) { return !video.cues.empty(); });
    // Decided once for the whole run, so the fingerprints checked below and those recorded by the
    // tasks agree. Without any cues the program is not even probed.
    const bool speaking = anyCues && canSpeak(options_.speaker);
    if (anyCues && !speaking) {
        log_.line(options_.speaker + " is missing: the demo videos keep their tone");
    }
    std::vector<std::size_t> videos;
    for (std::size_t i = 0; i < jobs.videos.size(); ++i) {
        std::string print =
            fingerprint(std::string(STYLE) + describe(jobs.videos[i], options_.frameRate, speaking));
        bool fresh = true;
        for (const auto& output : jobs.videos[i].outputs) {
            // One ffmpeg run writes all qualities of a video, so a single stale or missing output,
            // or stale captions, queues the whole video.
            fresh = fresh && upToDate(output, print);
        }
        if (!jobs.videos[i].captions.empty()) {
            fresh = fresh && upToDate(jobs.videos[i].captions, print);
        }
        if (!fresh) {
            videos.push_back(i);
        }
    }
    if (!videos.empty()) {
        // One soft beep a second, long enough for the longest video; every video copies it.
        runFfmpeg(ffmpegCommand(options_.program,
                                {"-f", "lavfi", "-i",
                                 "aevalsrc=0.06*sin(2*PI*660*t)*lt(mod(t\\,1)\\,0.12):s=22050:d=65", "-ac",
                                 "1", "-c:a", "aac", "-b:a", "32k", "tone.m4a"}),
                  work.path());
    }
    for (std::size_t index : videos) {
        // The references stay valid because the threads are joined before generate() returns; the
        // index is copied since it changes with the loop.
        tasks.push_back([this, &jobs, &work, &media, index, speaking] {
            const MediaJobs::Video& video = jobs.videos[index];
            std::string print =
                fingerprint(std::string(STYLE) + describe(video, options_.frameRate, speaking));
            // The prefix keeps the names of parallel tasks apart in the shared scratch folder.
            std::string id = "v" + std::to_string(index);
            std::vector<Done> done;
            if (!video.captions.empty()) {
                std::filesystem::create_directories((media / video.captions).parent_path());
                std::ofstream out(media / video.captions, std::ios::binary | std::ios::trunc);
                out << LessonScript::webvtt(video.cues);
                if (!out.flush()) {
                    throw std::runtime_error("cannot write " + (media / video.captions).string());
                }
                // Reaches the manifest only if the whole task succeeds, since a later exception
                // discards this list.
                done.push_back({video.captions, print});
            }
            std::string seconds = std::to_string(video.seconds);
            std::string sound = "tone.m4a";
            if (speaking && !video.cues.empty()) {
                std::vector<std::string> mix =
                    ffmpegCommand(options_.program, {"-threads", "1", "-i", "tone.m4a"});
                for (std::size_t c = 0; c < video.cues.size(); ++c) {
                    std::string speech = id + "-speech" + std::to_string(c) + ".wav";
                    runProgram({options_.speaker, "-v", "cmn", "-s", "260", "-w", speech, video.cues[c].text},
                               work.path(), options_.speaker);
                    // Each file becomes the next input, which gives cue c the input number c + 1
                    // that speechGraph() expects.
                    mix.insert(mix.end(), {"-i", speech});
                }
                sound = id + "-sound.m4a";
                mix.insert(mix.end(), {"-filter_complex", speechGraph(video.cues, seconds), "-map", "[sound]",
                                       "-ac", "1", "-c:a", "aac", "-b:a", "48k", sound});
                runFfmpeg(mix, work.path());
            }
            work.write(id + "-title.txt", video.title);
            work.write(id + "-subtitle.txt", video.subtitle);
            work.write(id + "-clock.txt", "%{pts:hms}");
            std::string rate = std::to_string(options_.frameRate);
            auto [width, height] = VIDEO_SIZES[2];
            // Text is drawn once on the largest canvas, then split into three. The bar moves from
            // the left edge to the right over the whole duration: halfway through a 60-second
            // video it stands at (640 - 96) * 30 / 60 = 272.
            std::string graph =
                "[0:v]" + drawText(id + "-title.txt", "white", 40, 10, "(w-tw)/2", "h/2-80") + "," +
                drawText(id + "-subtitle.txt", "0xe6e6e6", 22, 8, "(w-tw)/2", "h/2+10") + "," +
                drawText(id + "-clock.txt", "white", 22, 0, "(w-tw)/2", "h-64", true) + "[base];" +
                "[base][1:v]overlay=x=(W-w)*t/" + seconds + ":y=H-h-6:shortest=1,split=3[high][m][l];" +
                "[m]scale=" + std::to_string(VIDEO_SIZES[1].first) + ":" +
                std::to_string(VIDEO_SIZES[1].second) +
                "[medium];[l]scale=" + std::to_string(VIDEO_SIZES[0].first) + ":" +
                std::to_string(VIDEO_SIZES[0].second) + "[low]";
            // The input order is fixed: 0 is the background, 1 the bar and 2 the sound, as the
            // graph and the "2:a" mapping assume. ffmpeg is held to one thread because the worker
            // pool already provides the parallelism.
            std::vector<std::string> arguments = ffmpegCommand(
                options_.program, {"-threads", "1", "-filter_complex_threads", "1", "-f", "lavfi", "-i",
                                   "color=c=" + colour(video.colour) + ":s=" + std::to_string(width) + "x" +
                                       std::to_string(height) + ":r=" + rate + ":d=" + seconds,
                                   "-f", "lavfi", "-i", "color=c=0xf57e20:s=96x8:r=" + rate + ":d=" + seconds,
                                   "-i", sound, "-filter_complex", graph});
            const char* labels[] = {"[low]", "[medium]", "[high]"};
            for (std::size_t q = 0; q < 3; ++q) {
                std::filesystem::path output = media / video.outputs[q];
                std::filesystem::create_directories(output.parent_path());
                // ffmpeg applies these options only to the next output file, so they are repeated
                // for each quality. The -t limit is needed because the plain tone is longer than
                // the video. A keyframe every two seconds helps seeking (20 frames at a rate of
                // 10), and faststart puts the index first so playback can begin before the
                // download ends.
                arguments.insert(arguments.end(), {"-map",         labels[q],
                                                   "-map",         "2:a",
                                                   "-t",           seconds,
                                                   "-c:v",         "libx264",
                                                   "-preset",      "ultrafast",
                                                   "-threads",     "1",
                                                   "-g",           std::to_string(options_.frameRate * 2),
                                                   "-pix_fmt",     "yuv420p",
                                                   "-c:a",         "copy",
                                                   "-movflags",    "+faststart",
                                                   output.string()});
                done.push_back({video.outputs[q], print});
            }
            runFfmpeg(arguments, work.path());
            return done;
        });
    }

    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < jobs.pictures.size(); ++i) {
        if (!upToDate(jobs.pictures[i].output, fingerprint(STYLE + describe(jobs.pictures[i])))) {
            pending.push_back(i);
        }
    }
    for (std::size_t start = 0; start < pending.size(); start += PICTURES_PER_RUN) {
        std::vector<std::size_t> batch(pending.begin() + static_cast<std::ptrdiff_t>(start),
                                       pending.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                             pending.size(), start + PICTURES_PER_RUN)));
        // The batch is captured by value because the local vector is gone by the time a worker
        // runs the task.
        tasks.push_back([this, &jobs, &work, &media, batch] {
            std::string graph;
            std::vector<std::string> outputs;
            std::vector<Done> done;
            for (std::size_t n = 0; n < batch.size(); ++n) {
                const MediaJobs::Picture& picture = jobs.pictures[batch[n]];
                std::string id = "p" + std::to_string(batch[n]);
                if (n > 0) {
                    // A semicolon separates independent chains; each one starts from its own
                    // colour source and ends in a label named after the picture.
                    graph.append(";");
                }
                graph.append("color=c=").append(colour(picture.background)).append(":s=");
                graph.append(std::to_string(picture.width))
                    .append("x")
                    .append(std::to_string(picture.height));
                graph.append(":d=1");
                // Boxes come before the text in the chain, so the text is drawn on top of them.
                for (const MediaJobs::Box& box : picture.boxes) {
                    graph.append(",drawbox=x=").append(std::to_string(box.x));
                    graph.append(":y=").append(std::to_string(box.y));
                    graph.append(":w=").append(std::to_string(box.width));
                    graph.append(":h=").append(std::to_string(box.height));
                    graph.append(":color=").append(colour(box.colour)).append(":t=fill");
                }
                for (std::size_t b = 0; b < picture.blocks.size(); ++b) {
                    const MediaJobs::TextBlock& block = picture.blocks[b];
                    std::string file = id + "-" + std::to_string(b) + ".txt";
                    work.write(file, join(block.lines));
                    // A centred block ignores its x and lets ffmpeg work it out from the measured
                    // text width.
                    graph.append(",").append(drawText(
                        file, colour(block.colour), block.size, block.lineSpacing,
                        block.centred ? "(w-tw)/2" : std::to_string(block.x), std::to_string(block.y)));
                }
                graph.append("[").append(id).append("]");
                std::filesystem::path output = media / picture.output;
                std::filesystem::create_directories(output.parent_path());
                // One frame is enough for a still, and -update 1 makes ffmpeg treat the name as a
                // single file instead of a numbered sequence.
                outputs.insert(outputs.end(), {"-map", std::string("[").append(id).append("]"), "-frames:v",
                                               "1", "-update", "1", "-f", "image2", output.string()});
                done.push_back({picture.output, fingerprint(STYLE + describe(picture))});
            }
            std::vector<std::string> arguments =
                ffmpegCommand(options_.program, {"-filter_complex_threads", "1", "-filter_complex", graph});
            arguments.insert(arguments.end(), outputs.begin(), outputs.end());
            // The batch succeeds or fails as one: if ffmpeg fails, none of its pictures is
            // recorded and all are tried again next time.
            runFfmpeg(arguments, work.path());
            return done;
        });
    }

    log_.line("generating " + std::to_string(videos.size()) + " videos and " +
              std::to_string(pending.size()) + " pictures with " + std::to_string(options_.workers) +
              " workers (" +
              std::to_string(jobs.videos.size() - videos.size() + jobs.pictures.size() - pending.size()) +
              " files unchanged)");
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::string failure;
    std::vector<Done> finished;
    auto worker = [&] {
        while (true) {
            // The atomic counter hands each task index to exactly one worker.
            std::size_t index = next.fetch_add(1);
            if (index >= tasks.size()) {
                return;
            }
            {
                std::lock_guard lock(mutex);
                // After a failure no new task starts, but those already running finish and are
                // still recorded.
                if (!failure.empty()) {
                    return;
                }
            }
            try {
                // The task runs before the lock is taken, so workers block each other only while
                // storing results.
                std::vector<Done> done = tasks[index]();
                std::lock_guard lock(mutex);
                finished.insert(finished.end(), done.begin(), done.end());
            } catch (const std::exception& error) {
                std::lock_guard lock(mutex);
                // Only the first error is kept for the caller.
                if (failure.empty()) {
                    failure = error.what();
                }
            }
        }
    };
    std::vector<std::thread> threads;
    // Never more threads than tasks. With nothing to do, one thread starts and returns at once.
    for (unsigned i = 0; i < std::min<std::size_t>(options_.workers, std::max<std::size_t>(1, tasks.size()));
         ++i) {
        threads.emplace_back(worker);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    // All threads have joined, so no lock is needed. New entries are merged into the old manifest,
    // and entries of skipped files stay.
    for (const Done& done : finished) {
        manifest[done.output.generic_string()] = done.print;
    }
    std::filesystem::path manifestFile = media / MANIFEST;
    std::filesystem::path temporary = manifestFile;
    temporary += ".tmp";
    {
        // Written beside the real manifest and then renamed over it, so a run stopped during the
        // write leaves the previous one in place. The inner scope closes the stream before the
        // rename.
        std::ofstream out(temporary, std::ios::trunc);
        out << manifest.dump(1);
    }
    std::filesystem::rename(temporary, manifestFile);
    // Thrown only after the manifest is saved, so the next run repeats just the work that did not
    // finish.
    if (!failure.empty()) {
        throw std::runtime_error(failure);
    }
}

}  // namespace server::seed
