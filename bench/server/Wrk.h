#pragma once

#include <string>
#include <vector>

namespace bench {

// One run of Debian's wrk against a URL, with the figures read from its report.
struct WrkRun {
    int threads = 2;
    int connections = 8;
    int seconds = 5;
    std::vector<std::string> extra;  // further options: "-s", script, "-H", header

    struct Figures {
        double requestsPerSecond = 0;  // 0: the run failed, or some answers were errors
        double medianMs = 0;
        double p99Ms = 0;
        std::string report;
    };
    Figures run(const std::string& url) const;
};

}  // namespace bench
