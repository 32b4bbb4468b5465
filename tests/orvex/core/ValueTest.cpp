/*
 * Pins down the rules of Value, which holds nothing, a boolean, number, text, JSON, a weakly held
 * display element or a shared object. The tests cover how each kind reads as number, integer,
 * truth and text, and how == differs from sameAs. JSON is equal by content under == but the same
 * only as the shared instance, while a removed element is not even the same as itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "orvex/core/Value.h"
#include "platform/display/Container.h"

namespace orvex::core {
namespace {

TEST(Value, NoneReadsAsZeroFalseAndEmpty) {
    Value none;
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none.toNumber(), 0);
    EXPECT_EQ(none.toInt(), 0);
    EXPECT_FALSE(none.toBool());
    EXPECT_EQ(none.toText(), "");
    EXPECT_EQ(none.describe(), "null");
    EXPECT_EQ(Value(nullptr), none);
}

TEST(Value, ConversionsBetweenKinds) {
    struct Case {
        Value value;
        double number;
        std::int64_t integer;
        bool truth;
        const char* text;
    };
    // toInt cuts towards zero, so -2.5 gives -2. Blanks around " 3.5 " are ignored for the number
    // but kept in the text, and a JSON string reads like plain text, without quotes. A JSON object
    // is no number: NaN, yet 0 as an integer and true.
    for (const Case& c :
         {Case{Value(true), 1, 1, true, "true"}, Case{Value(7), 7, 7, true, "7"},
          Case{Value(-2.5), -2.5, -2, true, "-2.5"}, Case{Value(480.0), 480, 480, true, "480"},
          Case{Value("12"), 12, 12, true, "12"}, Case{Value(" 3.5 "), 3.5, 3, true, " 3.5 "},
          Case{Value(""), 0, 0, false, ""}, Case{Value(Value::Json(5)), 5, 5, true, "5"},
          Case{Value(Value::Json("9")), 9, 9, true, "9"},
          Case{Value(Value::Json::parse(R"({"a":1})")), NAN, 0, true, R"({"a":1})"}}) {
        // NaN equals nothing, itself included, so it needs its own check.
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(c.value.toNumber())) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(c.value.toNumber(), c.number) << c.text;
        }
        EXPECT_EQ(c.value.toInt(), c.integer) << c.text;
        EXPECT_EQ(c.value.toBool(), c.truth) << c.text;
        EXPECT_EQ(c.value.toText(), c.text);
    }
    EXPECT_TRUE(std::isnan(Value("abc").toNumber()));
    EXPECT_EQ(Value("abc").toInt(), 0);
    // The word is refused as a number, although the C library's own parsing would accept it.
    EXPECT_TRUE(std::isnan(Value("inf").toNumber()));
    EXPECT_DOUBLE_EQ(Value("+20").toNumber(), 20);
}

TEST(Value, JsonIsSharedAndComparedByContent) {
    auto answer = std::make_shared<Value::Json>(Value::Json::parse(R"({"State":1,"Data":[1,2]})"));
    Value a(answer), b(answer);
    EXPECT_EQ(a.json(), answer) << "the same object for every receiver";
    EXPECT_EQ(a, Value(Value::Json::parse(R"({"State":1,"Data":[1,2]})")));
    EXPECT_EQ(a.toJson()["State"], 1);
    EXPECT_EQ(Value(3).toJson(), Value::Json(3));
    // An empty shared pointer counts as no value, not as JSON null held in a pointer.
    EXPECT_EQ(Value(Value::SharedJson()), Value());
    // The same record is the shared instance, not equal content.
    EXPECT_TRUE(a.sameAs(b));
    EXPECT_FALSE(a.sameAs(Value(Value::Json::parse(R"({"State":1,"Data":[1,2]})"))));
    // Texts have no shared instance to compare, so for them equal content is enough.
    EXPECT_TRUE(Value("x").sameAs(Value("x")));
}

TEST(Value, ElementsAreWeak) {
    auto parent = std::make_unique<platform::display::Container>();
    auto* child = parent->emplaceChild<platform::display::Container>();
    child->setName("card");
    Value v(child);
    EXPECT_EQ(v.kind(), Value::Kind::Element);
    EXPECT_EQ(v.element(), child);
    EXPECT_EQ(v.element<platform::display::Container>(), child);
    EXPECT_EQ(v.toText(), "card");
    EXPECT_TRUE(v.toBool());
    EXPECT_TRUE(v.sameAs(Value(child)));
    // Removal alone makes the value read as null; releaseDestroyed has not run yet at the checks
    // below.
    parent->removeChild(child);
    EXPECT_EQ(v.element(), nullptr);
    EXPECT_FALSE(v.sameAs(v)) << "a gone element is no record any more";
    EXPECT_FALSE(v.toBool());
    platform::display::DisplayObject::releaseDestroyed();
}

struct Record : Object {
    int n = 4;
};
struct Special : Record {};

// A stored Special can be read as Special, Record or Object, while an unrelated type gives null. A
// type outside the Object family, such as a vector, reads back as itself.
TEST(Value, ObjectsReadBackAsTheirTypeOrABaseOfObject) {
    auto special = std::make_shared<Special>();
    Value v = Value::object(special);
    EXPECT_EQ(v.object<Special>(), special);
    EXPECT_EQ(v.object<Record>()->n, 4);
    EXPECT_NE(v.object<Object>(), nullptr);
    EXPECT_EQ(v.object<std::string>(), nullptr);
    auto list = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    Value l = Value::object(list);
    EXPECT_EQ(l.object<std::vector<int>>()->size(), 2u);
    EXPECT_EQ(l, Value::object(list));
    // Objects are equal by identity: a copy with the same two numbers is a different value.
    EXPECT_NE(l, Value::object(std::make_shared<std::vector<int>>(*list)));
    EXPECT_TRUE(std::isnan(l.toNumber()));
}

TEST(Value, NumbersPrintShortest) {
    // Gives the fewest digits that still read back as the same double; the sum is not exactly 0.3,
    // and the text shows it.
    EXPECT_EQ(Value::formatNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(Value::formatNumber(-0.0), "0");
    EXPECT_EQ(Value::formatNumber(1e21), "1e+21");
    EXPECT_EQ(Value::formatNumber(NAN), "NaN");
}

}  // namespace
}  // namespace orvex::core
