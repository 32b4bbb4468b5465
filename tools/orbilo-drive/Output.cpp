/*
 * Writes whole lines to a result stream and a failure stream under one shared mutex, flushing each
 * line before the lock is released, and can turn platform traces into result lines.
 */
#include "Output.h"

#include "platform/system/Trace.h"

namespace drive {

void Output::line(std::string_view text) {
    std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

void Output::error(std::string_view text) {
    std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), err_);
    std::fputc('\n', err_);
    std::fflush(err_);
}

void Output::captureTraces() {
    capturing_ = true;
    // The sink keeps a pointer to this object, so the destructor must take it out again.
    platform::system::setTraceSink([this](std::string_view text) { line("trace " + std::string(text)); });
}

Output::~Output() {
    if (capturing_)
        platform::system::setTraceSink({});
}

std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Other bytes pass unchanged, UTF-8 sequences and carriage returns included.
                out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace drive
