/*
 * Checks how the attributes of a Data tag become a provider's properties, and how the parameters
 * text becomes a JSON object of texts.
 */
#include "orvex/data/provider/PropertyLoader.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

using orvex::data::provider::PropertyLoader;
using Json = nlohmann::ordered_json;

TEST(PropertyLoader, ParametersAreTextPairsCutAtTheFirstTwoColons) {
    struct Case {
        const char* text;
        const char* json;
    };
    // Values stay text, so 1 becomes "1". A pair without a colon gives null, but k: gives an empty
    // text. t:10:30:00 splits into t, 10, 30 and 00, and the pieces after the second are dropped.
    // A closing semicolon adds no entry, and an empty text gives null instead of an empty object.
    const Case cases[] = {
        {"a:1;b:2", R"({"a":"1","b":"2"})"},
        {"x:1;y", R"({"x":"1","y":null})"},
        {"t:10:30:00", R"({"t":"10"})"},
        {"k:", R"({"k":""})"},
        {"a:1;", R"({"a":"1"})"},
        {"", "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PropertyLoader::parseParameters(c.text).dump(), c.json) << c.text;
    }
}

TEST(PropertyLoader, ReadsTheDataTag) {
    pugi::xml_document doc;
    doc.load_string(R"(<Data name="getQuestion" method="Course/GetErrorQuestionDetail" type="get"
                             parameters="errorId:0" auto="true"/>)");
    struct Probe : PropertyLoader {};
    Probe provider;
    provider.loadProperties(doc.first_child());
    EXPECT_EQ(provider.name(), "getQuestion");
    EXPECT_EQ(provider.method(), "Course/GetErrorQuestionDetail");
    EXPECT_EQ(provider.type(), "GET");
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(provider.parameter(), (Json{{"errorId", "0"}}));
    EXPECT_TRUE(provider.isAuto());

    for (const char* other : {R"(<Data name="n" type="GET" auto="TRUE"/>)", R"(<Data name="n" type="post"/>)",
                              R"(<Data name="n"/>)"}) {
        pugi::xml_document tag;
        tag.load_string(other);
        Probe p;
        p.loadProperties(tag.first_child());
        EXPECT_EQ(p.type(), "POST") << other << ": only exactly \"get\" selects GET";
        EXPECT_FALSE(p.isAuto()) << other;
        EXPECT_TRUE(p.parameter().is_null()) << other;
    }
}

}  // namespace
