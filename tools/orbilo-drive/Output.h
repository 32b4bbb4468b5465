#pragma once
// Where the driver writes: every trace, event and dump line to standard output,
// in the order they happen (traces may come from worker threads), and failures
// to standard error.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace drive {

class Output {
public:
    explicit Output(std::FILE* out = stdout, std::FILE* err = stderr) : out_(out), err_(err) {}

    void line(std::string_view text);
    void error(std::string_view text);

    // From now on traces go out as "trace TEXT" lines; the previous sink is put
    // back when the object goes.
    void captureTraces();
    ~Output();

private:
    std::mutex mutex_;
    std::FILE* out_;
    std::FILE* err_;
    bool capturing_ = false;
};

// A text as a quoted, escaped word: "a \"b\"\n" (the form scripts write).
std::string quotedText(std::string_view text);

}  // namespace drive
