// orbilo-play [--quiet] ADDRESS
//
// Plays a video file or web address to its end without a window: the stream decodes, the
// pictures go to the stage's video plane and the software renderer draws each new one into an
// off-screen surface the size of the video; the sound goes to SDL audio (SDL_AUDIODRIVER=dummy
// for no device). Exits 0 at the end, 1 when the address cannot be played.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/media/VideoStream.h"
#include "platform/render/Renderer.h"

using namespace platform;

int main(int argc, char** argv) {
    bool quiet = false;
    std::string address;
    // --quiet may stand before or after the address. The first other argument is taken as the
    // address.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;
        } else if (address.empty()) {
            address = argv[i];
        } else {
            // A second address empties the first, so "a b" ends in the usage message below just
            // like no address at all. Leaving the loop keeps a third argument from filling it
            // again.
            address.clear();
            break;
        }
    }
    if (address.empty()) {
        std::fprintf(stderr, "usage: orbilo-play [--quiet] ADDRESS\n");
        return 2;
    }

    Loop loop(ClockKind::Real);
    display::Stage stage(&loop);
    // 640x360 is only the starting size; the Metadata event replaces it with the video's own.
    auto created = render::Renderer::createHeadless(640, 360);
    if (!created) {
        std::fprintf(stderr, "orbilo-play: %s\n", created.error().message.c_str());
        return 1;
    }
    std::unique_ptr<render::Renderer> renderer = std::move(created.value());
    stage.setSize(renderer->outputWidth(), renderer->outputHeight());
    stage.videoPlane().setViewport({0, 0, double(renderer->outputWidth()), double(renderer->outputHeight())});
    // The callback uses the renderer and the stage by reference, so both have to live as long as
    // the loop runs.
    loop.addFrameCallback([&] { renderer->render(stage); }, FrameStage::Render);

    // Declared after the loop and the stage, so it is destroyed before them; it uses the loop and
    // is handed a pointer to the stage's video plane.
    media::VideoStream stream(loop);
    stream.attachPlane(&stage.videoPlane());
    // The plane and the listener are set before play(), so events raised from the start of
    // playback reach this code. The listener is also what ends the program, by calling
    // loop.quit().
    stream.setListener([&](media::VideoStreamEvent event) {
        if (!quiet) {
            std::fprintf(stderr, "%8.3f  %s\n", stream.currentTime(),
                         std::string(media::videoStreamEventName(event)).c_str());
        }
        switch (event) {
            case media::VideoStreamEvent::Metadata: {
                const media::VideoMetadata meta = stream.metadata();
                // Without a usable width and height the starting size stays.
                if (meta.width > 0 && meta.height > 0) {
                    // Output, stage and viewport change together; if one kept the old size, the
                    // picture would no longer fill the surface exactly.
                    renderer->resizeOutput(meta.width, meta.height);
                    stage.setSize(meta.width, meta.height);
                    stage.videoPlane().setViewport({0, 0, double(meta.width), double(meta.height)});
                }
                if (!quiet) {
                    std::fprintf(stderr, "          %dx%d, %.3f s, %.3f fps, %s\n", meta.width, meta.height,
                                 meta.length, meta.frameRate, meta.hasAudio ? "with sound" : "silent");
                }
                break;
            }
            // The code given to quit() is what run() returns below, and so the exit status: 0
            // here, 1 for NotFound.
            case media::VideoStreamEvent::PlaybackStopped:
                loop.quit(0);
                break;
            case media::VideoStreamEvent::NotFound:
                // Printed even with --quiet, which silences only the event log and the statistics.
                std::fprintf(stderr, "orbilo-play: cannot play %s\n", address.c_str());
                loop.quit(1);
                break;
            // Other events do not affect the run; they appear only in the log above.
            default:
                break;
        }
    });
    stream.play(address);
    const int code = loop.run();
    if (!quiet) {
        // The counters are read while the stream is still open, before close() below.
        const render::RenderStats& stats = renderer->stats();
        std::fprintf(stderr, "frames drawn %llu, video uploads %llu, bytes %lld of %lld\n",
                     static_cast<unsigned long long>(stats.framesDrawn),
                     static_cast<unsigned long long>(stats.videoUploads),
                     static_cast<long long>(stream.bytesLoaded()),
                     static_cast<long long>(stream.bytesTotal()));
    }
    stream.close();
    return code;
}
