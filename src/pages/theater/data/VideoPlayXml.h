#pragma once
// The video play XML of one topic: the text in Data of "Course/GetVideoPlayXml".
//
//   <anything status="...">            root; its tag does not matter
//     <movie id name duration url1 url2 url3>
//       <exam id time/>                 time in milliseconds from the movie's start
//     </movie>
//     <interval><exam id/></interval>   due at second 0 of the next movie
//   </anything>
//
// parse() either gives the whole document or nothing, so a text that is not
// well-formed never reaches a table half read. Needs no stage: the lesson parsers
// are fed from here by fuzzers as well as by the theater.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace pages::theater::data {

class VideoPlayXml {
public:
    static constexpr std::string_view MOVIE = "movie";
    static constexpr std::string_view INTERVAL = "interval";
    static constexpr std::string_view EXAM = "exam";

    // None when the text is not well-formed XML or has no root element.
    static std::optional<VideoPlayXml> parse(std::string_view text);

    pugi::xml_node root() const { return document_->document_element(); }
    // The root's `movie` children, in document order.
    std::vector<pugi::xml_node> movies() const;
    // Every child node of the root, in document order.
    std::vector<pugi::xml_node> children() const;
    // The root's `status` attribute as an integer (0 when missing).
    int status() const;

    // Attribute readings shared by the lesson records. An integer is the text's
    // numeric value truncated toward zero; missing, empty or non-numeric text gives 0,
    // and values beyond the int range are held at its ends.
    static int integer(pugi::xml_attribute attribute);
    static int integer(double value);
    // The numeric value of the text: blank gives 0, anything non-numeric NaN.
    static double number(pugi::xml_attribute attribute);

private:
    explicit VideoPlayXml(std::shared_ptr<pugi::xml_document> document) : document_(std::move(document)) {}

    // Shared so that copies of a parse result keep their nodes valid.
    std::shared_ptr<pugi::xml_document> document_;
};

}  // namespace pages::theater::data
