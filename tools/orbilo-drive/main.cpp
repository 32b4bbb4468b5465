// orbilo-drive: runs the application headless and drives it with a script of
// steps (see docs/orbilo-drive.md). Exit status: 0 every step held, 1 a wait
// timed out or an expectation failed, 2 a bad script.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "AppSession.h"
#include "CommandLine.h"
#include "OsOverride.h"
#include "Output.h"
#include "Script.h"
#include "StepRunner.h"

namespace {

constexpr int BAD_SCRIPT = 2;
constexpr int FAILED = 1;

// Fills text with the whole script and returns false when it cannot be opened or read; "-" means
// standard input.
bool readScript(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    // Binary mode keeps the bytes as they are in the file, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    // An empty file sets the fail bit on content, not on in, so it still counts as read and yields
    // an empty text.
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    const auto command = drive::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (command.help) {
        std::puts(drive::USAGE);
        return 0;
    }
    if (command.error) {
        std::fprintf(stderr, "orbilo-drive: %s\n%s\n", command.error->c_str(), drive::USAGE);
        return BAD_SCRIPT;
    }
    const drive::DriveOptions& options = command.options;

    std::string text;
    // The script is read and parsed before the session is opened, so a bad one ends with 2 without
    // starting the application.
    if (!readScript(options.script, text)) {
        std::fprintf(stderr, "orbilo-drive: cannot read the script %s\n", options.script.c_str());
        return BAD_SCRIPT;
    }
    auto script = drive::parseScript(text);
    if (script.error) {
        std::fprintf(stderr, "orbilo-drive: %s:%d: %s\n", options.script.c_str(), script.error->line,
                     script.error->message.c_str());
        return BAD_SCRIPT;
    }

    // Applied before the session opens, so the override is already in place while the application
    // starts.
    if (options.osDescription)
        drive::overrideOsDescription(*options.osDescription);
    drive::Output output;
    output.captureTraces();
    auto session = drive::AppSession::open(options);
    if (!session) {
        output.error("orbilo-drive: cannot start the application: " + session.error().message);
        return FAILED;
    }
    int status = FAILED;
    {
        // The runner keeps references to the session and the output, so both are declared outside
        // this block and outlive it. The steps are moved out; script.steps must not be used
        // afterwards.
        drive::StepRunner runner(*session.value(), std::move(script.steps), output, options.events);
        // Runs the steps up to the first wait; later ones need the loop below to turn.
        runner.start();
        session.value()->loop().run();
        // Asked only after the loop has returned, since the application may have ended before the
        // script did; that case gives 1.
        status = runner.exitStatus();
    }
    return status;
}
