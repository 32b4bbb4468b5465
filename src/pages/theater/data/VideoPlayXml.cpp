/*
 * Turns play XML text into a shared pugixml document that is accepted whole or refused, then reads
 * nodes and numbers from it. pugixml parses first and a stricter check follows, so an object
 * exists only for text that passed both. The nodes handed out are handles into that document and
 * hold only while some copy of the object lives.
 */
#include "pages/theater/data/VideoPlayXml.h"

#include <cmath>
#include <limits>

#include "orvex/core/Value.h"

namespace pages::theater::data {

namespace {

// pugixml is lenient where XML is not: it takes several root elements, text beside
// the root and an attribute given twice. None of those is a play XML. (Text at the top
// level is kept only when parsing as a fragment, so that is how the text is read.)
bool wellFormed(pugi::xml_document& document) {
    int roots = 0;
    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_element)
            ++roots;
        else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            return false;
    }
    if (roots != 1)
        return false;
    struct DuplicateAttributes : pugi::xml_tree_walker {
        bool found = false;
        bool for_each(pugi::xml_node& node) override {
            // Each attribute is compared only with those after it, so a pair is tested once.
            // Returning false from the walker ends the traversal at the first duplicate.
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute())
                    if (std::string_view(a.name()) == b.name()) {
                        found = true;
                        return false;
                    }
            return true;
        }
    } walker;
    document.traverse(walker);
    return !walker.found;
}

}  // namespace

std::optional<VideoPlayXml> VideoPlayXml::parse(std::string_view text) {
    auto document = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result result = document->load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    // When parsing a fragment, pugixml reports success even for text without an element, so the
    // result alone does not prove that there is a root.
    if (!result || !document->document_element() || !wellFormed(*document))
        return std::nullopt;
    return VideoPlayXml(std::move(document));
}

std::vector<pugi::xml_node> VideoPlayXml::movies() const {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child : root().children())
        if (child.type() == pugi::node_element && MOVIE == child.name())
            found.push_back(child);
    return found;
}

std::vector<pugi::xml_node> VideoPlayXml::children() const {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child : root().children()) found.push_back(child);
    return found;
}

int VideoPlayXml::status() const {
    return integer(root().attribute("status"));
}

double VideoPlayXml::number(pugi::xml_attribute attribute) {
    return orvex::Value::parseNumber(attribute.value());
}

int VideoPlayXml::integer(double value) {
    // NaN compares false with both bounds below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    value = std::trunc(value);
    // The bounds are tested before the cast because converting a double outside the int range is
    // undefined: 3e9 gives 2147483647, while -2.7 is truncated to -2.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int VideoPlayXml::integer(pugi::xml_attribute attribute) {
    return integer(number(attribute));
}

}  // namespace pages::theater::data
