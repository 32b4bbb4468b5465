/*
 * Compares the fast JSON reader with the plain one text by text, then checks how readJsonBody
 * sorts bodies into empty, invalid and value, and where its nesting limit falls. The plain parser
 * serves as the yardstick, so the list of texts carries no expected results of its own.
 */
#include "platform/net/JsonBody.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/net/JsonDepth.h"

using platform::net::JsonBody;
using platform::net::parseJsonFast;
using platform::net::parseJsonPlain;
using platform::net::readJsonBody;
using Json = nlohmann::ordered_json;

namespace {

// Builds nested text: two levels of '[' give [[]], two of '{' give {"k":{"k":1}}. An object needs
// a value at its core, so 1 stands in when no inner text is given; with '[' the inner text is
// ignored.
std::string nested(int levels, char open, char close, const std::string& inner = "") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open == '{' ? std::string("{\"k\":") : std::string(1, open);
    if (open == '{')
        text += inner.empty() ? "1" : inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// The fast reading must give what nlohmann's own parser gives: the same values of the same
// kinds in the same order, and refuse what it refuses.
TEST(JsonBody, TheFastReadingAgreesWithThePlainParser) {
    const char* texts[] = {
        R"({"State":1,"Data":[{"CourseId":100001,"Name":"分数的初步认识"}],"Message":""})",
        R"({"b":1,"a":2,"c":{"z":[],"y":{}}})",                       // key order kept
        R"({"a":1,"b":2,"a":3})",                                     // a repeated key
        R"({"n":[0,-0,7,-7,1.5,-0.0,1e2,1E-2,2.5e+3]})",              // kinds of numbers
        R"({"big":[9223372036854775807,9223372036854775808,18446744073709551615]})",
        R"({"huge":[18446744073709551616,-9223372036854775809,123456789012345678901234567890]})",
        R"({"tiny":1e-400})",
        R"({"t":"\u4e2d\u6587 \ud83d\ude00 \" \\ \/ \b\f\n\r\t \u0000"})",
        R"([true,false,null,"x",{}])",
        " \r\n\t{\"a\" : [ 1 , 2 ] }  \n",
        // refused
        R"({"a":1,})", R"({"a":01})", R"({"a":1.})", R"({"a":.5})", R"({"a":+1})", R"({"a":1e})",
        R"({"a":1e400})", R"({"a":NaN})", R"({"a":tru})", R"({"a":nul})", R"({"a":truex})",
        R"({"a":"\ud800"})", R"({"a":"\x"})", "{\"a\":\"tab\there\"}", "{\"a\":\"\xff\"}",
        R"({"a":1} x)", R"({"a":1}{})", R"([1,2)", R"({"a" 1})", R"({'a':1})", "",
        // scalar documents
        "17", "\"State\"", "null", " 2.5 ", "17 x",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Json plain = parseJsonPlain(text);
        const Json fast = parseJsonFast(text);
        // Both must accept or both refuse; a refused text has no value left to compare.
        ASSERT_EQ(fast.is_discarded(), plain.is_discarded());
        if (plain.is_discarded())
            continue;
        EXPECT_EQ(fast, plain);
        // Equality alone would let 1 and 1.0 pass as the same, while their printed forms differ.
        EXPECT_EQ(fast.dump(), plain.dump()) << "same kinds of numbers print the same";
    }
}

TEST(JsonBody, KindsOfBodies) {
    EXPECT_EQ(readJsonBody("").kind, JsonBody::Kind::Empty);
    EXPECT_EQ(readJsonBody("<html>busy</html>").kind, JsonBody::Kind::Invalid);
    const JsonBody list = readJsonBody("[1,2]");
    // Stops the test here on a mismatch, since the next line dereferences the value.
    ASSERT_EQ(list.kind, JsonBody::Kind::Value);
    EXPECT_TRUE(list.value->is_array());
    const JsonBody answer = readJsonBody(R"({"State":1,"Data":{"x":[1]}})");
    ASSERT_EQ(answer.kind, JsonBody::Kind::Value);
    EXPECT_EQ((*answer.value)["Data"]["x"][0], 1);
}

// 512 levels are read, 513 are refused however they nest, and texts thousands of levels
// deep never reach a recursive parser.
TEST(JsonBody, NestingDeeperThanTheGuardIsInvalid) {
    const int most = platform::net::MAX_JSON_DEPTH;
    for (char open : {'[', '{'}) {
        const char close = open == '[' ? ']' : '}';
        SCOPED_TRACE(open);
        EXPECT_EQ(readJsonBody(nested(most, open, close)).kind, JsonBody::Kind::Value);
        EXPECT_EQ(readJsonBody(nested(most + 1, open, close)).kind, JsonBody::Kind::Invalid);
        EXPECT_EQ(readJsonBody(nested(100000, open, close)).kind, JsonBody::Kind::Invalid);
    }
    // The outer object counts as a level too, so 512 arrays inside it make 513.
    EXPECT_EQ(readJsonBody("{\"a\":" + nested(most, '[', ']') + "}").kind, JsonBody::Kind::Invalid);
    EXPECT_EQ(readJsonBody("{\"a\":\"" + std::string(2000, '[') + "\"}").kind, JsonBody::Kind::Value)
        << "brackets inside a text are no nesting";
}

}  // namespace
