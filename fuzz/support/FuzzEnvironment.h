#pragma once
// What every fuzz program shares: a process set up like a headless test run, input split
// into parts, and the way a broken expectation ends the run.
//
//   prepareProcess() ... once, from LLVMFuzzerInitialize: a scratch storage directory
//                        (ORBILO_STORAGE_DIR), the source tree as application directory
//                        (templates, assets, descriptor), SDL without window or sound,
//                        traces dropped (ORBILO_FUZZ_TRACES=1 prints them, for reproducing)
//   prepareFonts() ..... once, from LLVMFuzzerInitialize of a program that lays out text: the
//                        font library opened before the first input, and what fontconfig
//                        keeps of its configuration for the whole run left out of leak
//                        reports (its parser drops a few blocks of it: not ours to free)
//   splitParts() ....... an input of several texts, separated by lines "===="
//   fail() ............. an expectation did not hold: prints it and aborts, so libFuzzer
//                        keeps the input as a crash
//   skipKnownFaults() .. ORBILO_FUZZ_SKIP_KNOWN=1: inputs of a fault already reported
//                        (fuzz/crashes/) are passed over, so a run can look for others

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz::support {

void prepareProcess();
void prepareFonts();
const std::filesystem::path& scratchDirectory();

// At most `most` parts; the last part keeps any further separators.
std::vector<std::string_view> splitParts(std::string_view input, std::size_t most);

bool skipKnownFaults();
// ORBILO_FUZZ_TRACES=1: traces (and what a program shows for reproducing) are printed.
bool tracing();

[[noreturn]] void fail(std::string_view what, std::string_view detail = {});

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz::support
