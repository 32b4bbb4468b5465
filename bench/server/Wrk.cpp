/*
 * Runs wrk as a child process and reads throughput and latency out of its text report. The extra
 * options go just before the URL. A figure whose line is absent from the output stays 0.
 */
#include "Wrk.h"

#include <regex>

#include "seed/ProcessRunner.h"

namespace bench {

namespace {

// Converts by wrk's unit suffix: 850 us gives 0.85, 1.2 s gives 1200, and ms stays as it is.
double milliseconds(const std::string& value, const std::string& unit) {
    double number = std::stod(value);
    if (unit == "us") {
        return number / 1000;
    }
    if (unit == "s") {
        return number * 1000;
    }
    return number;
}

}  // namespace

WrkRun::Figures WrkRun::run(const std::string& url) const {
    std::vector<std::string> arguments{"wrk", "-t" + std::to_string(threads),
                                       "-c" + std::to_string(connections),
                                       "-d" + std::to_string(seconds) + "s", "--latency"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    arguments.push_back(url);
    server::seed::ProcessRunner::Result result = server::seed::ProcessRunner::run(arguments);
    Figures figures;
    // The error output is kept for the caller's message; the figures are searched for in the
    // standard output alone.
    figures.report = result.output + result.errors;
    std::smatch match;
    if (std::regex_search(result.output, match, std::regex("Requests/sec:\\s+([0-9.]+)"))) {
        figures.requestsPerSecond = std::stod(match[1]);
    }
    // A line such as "  50%  1.23ms" yields the groups "1.23" and "ms", hence 1.23.
    if (std::regex_search(result.output, match, std::regex("\\n\\s+50%\\s+([0-9.]+)(us|ms|s)"))) {
        figures.medianMs = milliseconds(match[1], match[2]);
    }
    if (std::regex_search(result.output, match, std::regex("\\n\\s+99%\\s+([0-9.]+)(us|ms|s)"))) {
        figures.p99Ms = milliseconds(match[1], match[2]);
    }
    if (std::regex_search(result.output, match, std::regex("Non-2xx or 3xx responses: (\\d+)"))) {
        figures.requestsPerSecond = 0;  // a run with failed answers measures nothing
    }
    return figures;
}

}  // namespace bench
