/*
 * Builds the play document in memory with pugixml and returns it as UTF-8 text. For each video, in
 * the order given, it goes through the examples twice: first for those shown before the video,
 * then, once the movie element exists, for those within it. Examples keep their given order, and
 * one whose videoId matches no video in the list is left out.
 */
#include "api/PlayXml.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace server::api {

std::string PlayXml::number(double value) {
    if (std::trunc(value) == value) {
        return std::to_string(static_cast<long long>(value));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string result = text;
    // Three decimals are printed and the zeros at the end removed: 18.5 becomes "18.500", then
    // "18.5".
    while (!result.empty() && result.back() == '0') {
        result.pop_back();
    }
    return result;
}

std::string PlayXml::build(const store::TopicRecord& topic, const std::vector<store::VideoRecord>& videos,
                           const std::vector<store::ExampleRecord>& examples, const PublicUrls& urls) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("topic");
    root.append_attribute("id") = std::to_string(topic.id).c_str();
    root.append_attribute("name") = topic.name.c_str();
    for (const store::VideoRecord& video : videos) {
        pugi::xml_node interval;
        for (const store::ExampleRecord& example : examples) {
            if (example.videoId == video.id && example.beforeVideo) {
                // Created with the first matching example, so a video without any gets no empty
                // interval, and several examples share one. Appending it before the movie element
                // puts it ahead of that movie in the document.
                if (!interval) {
                    interval = root.append_child("interval");
                }
                pugi::xml_node exam = interval.append_child("exam");
                exam.append_attribute("id") = std::to_string(example.exerciseId).c_str();
                exam.append_attribute("time") = "0";
            }
        }
        pugi::xml_node movie = root.append_child("movie");
        movie.append_attribute("id") = std::to_string(video.id).c_str();
        movie.append_attribute("name") = video.name.c_str();
        movie.append_attribute("duration") = number(video.duration).c_str();
        movie.append_attribute("url1") = urls.media(video.low).c_str();
        movie.append_attribute("url2") = urls.media(video.medium).c_str();
        movie.append_attribute("url3") = urls.media(video.high).c_str();
        // The attribute is left out altogether when the video has no captions, rather than written
        // empty.
        if (std::string captions = video.captions(); !captions.empty()) {
            movie.append_attribute("captions") = urls.media(captions).c_str();
        }
        for (const store::ExampleRecord& example : examples) {
            if (example.videoId == video.id && !example.beforeVideo) {
                pugi::xml_node exam = movie.append_child("exam");
                exam.append_attribute("id") = std::to_string(example.exerciseId).c_str();
                exam.append_attribute("time") = std::to_string(example.timeMs).c_str();
            }
        }
    }
    std::ostringstream text;
    // Besides the two-space indent, the default format puts an XML declaration at the top, as the
    // document has none of its own.
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

}  // namespace server::api
