/*
 * Divides a video's length into equal slots, one per spoken line, and formats the result as WebVTT
 * text. cues() picks the lines by length and rounds their times to whole milliseconds, the
 * precision timestamp() prints. webvtt() passes both ends of a cue through timestamp().
 */
#include "seed/LessonScript.h"

#include <cmath>
#include <cstdio>

namespace server::seed {

namespace {

// Each line starts a little after its slot begins and ends a little before the next one.
constexpr double LEAD_IN = 0.2;
constexpr double LEAD_OUT = 0.1;

}  // namespace

std::vector<MediaJobs::Cue> LessonScript::cues(const std::string& title, int seconds) {
    std::vector<std::string> lines{"同学们好！", "这节课我们学习" + title + "。"};
    if (seconds >= 14) {
        lines.push_back("请认真听讲，做好笔记。");
    }
    if (seconds >= 18) {
        lines.push_back("我们一起来看一看。");
    }
    lines.push_back("这节课就到这里，再见！");
    std::vector<MediaJobs::Cue> cues;
    // At least three lines are present here, so the divisor is not zero. For 20 seconds there are
    // five lines and a slot of 4 s; the second cue runs from 4.2 to 7.9.
    const double slot = static_cast<double>(seconds) / static_cast<double>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double begin = slot * static_cast<double>(i);
        cues.push_back({std::round((begin + LEAD_IN) * 1000) / 1000,
                        std::round((begin + slot - LEAD_OUT) * 1000) / 1000, lines[i]});
    }
    return cues;
}

std::string LessonScript::timestamp(double seconds) {
    // Rounding before the split lets a carry reach the minutes: 59.9996 gives 01:00.000.
    const auto millis = static_cast<long long>(std::llround(seconds * 1000));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%03lld", millis / 60000, millis / 1000 % 60,
                  millis % 1000);
    return text;
}

std::string LessonScript::webvtt(const std::vector<MediaJobs::Cue>& cues) {
    std::string text = "WEBVTT\n";
    for (const MediaJobs::Cue& cue : cues) {
        text += '\n';
        text += timestamp(cue.start);
        text += " --> ";
        text += timestamp(cue.end);
        text += '\n';
        text += cue.text;
        text += '\n';
    }
    return text;
}

}  // namespace server::seed
