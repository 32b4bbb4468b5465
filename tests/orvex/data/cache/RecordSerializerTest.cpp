/*
 * Checks the JSON text form of cache records: how classes register, what writeList produces, and
 * what readList restores or refuses. Most tests send records through both calls and compare the
 * result, while the rejection tests feed handwritten text to readList. A record class becomes
 * known through its first instance, and that registration is shared by the whole process, so a
 * test about unregistered classes needs a class of its own. One bad item or field makes readList
 * fail for the whole list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "orvex/core/JsonDepth.h"
#include "orvex/data/cache/RecordSerializer.h"
#include "orvex/data/cache/SampleRecords.h"
#include "orvex/data/cache/TableFile.h"

namespace {

using orvex::data::cache::RecordClass;
using orvex::data::cache::RecordSerializer;
using Json = nlohmann::ordered_json;

// No other test may construct this class: one earlier instance would register it and break the
// first expectation below.
struct NeverBuiltRecord : orvex::data::cache::CacheRecord<NeverBuiltRecord> {
    static constexpr std::string_view ALIAS = "tests.cache::NeverBuiltRecord";
};

TEST(RecordSerializer, RegistersTheClassWithItsFirstInstance) {
    EXPECT_FALSE(RecordSerializer::isRegistered(NeverBuiltRecord::ALIAS));
    NeverBuiltRecord first;
    // The alias is spelled out rather than taken from ALIAS, so a changed constant is noticed too.
    EXPECT_TRUE(RecordSerializer::isRegistered("tests.cache::NeverBuiltRecord"));
    EXPECT_EQ(first.classAlias(), "tests.cache::NeverBuiltRecord");
    auto made = RecordSerializer::create("tests.cache::NeverBuiltRecord");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<NeverBuiltRecord*>(made.get()), nullptr);
    EXPECT_EQ(RecordSerializer::create("tests.cache::NoSuchRecord"), nullptr);
}

TEST(RecordSerializer, WritesEachRecordWithItsClassAndFieldNames) {
    auto record = tests::sample(7, "小明");
    record->active = true;
    // Above 4294967295, so a path through 32 bits would lose it.
    record->stamp = 5'000'000'000;
    record->score = 2.5;
    record->version = "人教版";
    // ordered_json compares objects in key order, so this fixes the order of the fields as well as
    // their values.
    const Json expected = Json::parse(R"({"@list":"tests.cache::SampleRecord","items":[
        {"@class":"tests.cache::SampleRecord","ID":7,"name":"小明","active":true,
         "stamp":5000000000,"score":2.5,"version":"人教版"}]})");
    EXPECT_EQ(Json::parse(RecordSerializer::writeList(RecordClass::of<tests::SampleRecord>(), {record})),
              expected);
}

TEST(RecordSerializer, RoundTripKeepsValuesAndClasses) {
    auto plain = tests::sample(-3, "a \"quoted\" \\ text\n");
    // The lowest 64-bit value has no positive counterpart, which catches a reader that parses the
    // digits first and negates afterwards.
    plain->stamp = std::numeric_limits<std::int64_t>::min();
    plain->score = -0.125;
    auto child = std::make_shared<tests::SampleChild>();
    child->ID = 9;
    child->extra = "kept";
    // JSON has no number for infinity or NaN, so these two check that the serialiser carries them
    // in some other form.
    child->score = std::numeric_limits<double>::infinity();
    auto odd = tests::sample(1, "");
    odd->score = std::nan("");

    auto text = RecordSerializer::writeList(RecordClass::of<tests::SampleRecord>(), {plain, child, odd});
    auto back = RecordSerializer::readList(text, RecordClass::of<tests::SampleRecord>());
    ASSERT_TRUE(back) << back.error().message;
    ASSERT_EQ(back.value().size(), 3u);

    auto first = std::dynamic_pointer_cast<tests::SampleRecord>(back.value()[0]);
    EXPECT_EQ(first->ID, -3);
    EXPECT_EQ(first->name, plain->name);
    EXPECT_EQ(first->stamp, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(first->score, -0.125);
    EXPECT_FALSE(first->version.has_value());

    auto second = std::dynamic_pointer_cast<tests::SampleChild>(back.value()[1]);
    ASSERT_NE(second, nullptr) << "a subclass record must come back as the subclass";
    EXPECT_EQ(second->ID, 9);
    EXPECT_EQ(second->extra, "kept");
    EXPECT_TRUE(std::isinf(second->score));

    auto third = std::dynamic_pointer_cast<tests::SampleRecord>(back.value()[2]);
    // NaN differs from itself, so comparing for equality could not succeed here.
    EXPECT_TRUE(std::isnan(third->score));
}

TEST(RecordSerializer, NestedRecordsListsAndJsonRoundTrip) {
    auto inner = std::make_shared<tests::HolderRecord>();
    // The inner "@class" key is plain data. A reader that looked for records inside a JSON field
    // would fail on it or change it.
    inner->data = Json::parse(R"({"State":1,"Data":[1,2,{"@class":"not a record"}],"Message":""})");
    auto outer = std::make_shared<tests::HolderRecord>();
    // The field is declared for SampleRecord but holds a subclass, so the class must be taken from
    // the written name and not from the field's type.
    outer->single = std::make_shared<tests::SampleChild>();
    outer->single->ID = 4;
    outer->many = {tests::sample(1, "x"), tests::sample(2, "y")};
    outer->next = inner;
    outer->shared = std::make_shared<const Json>(Json::parse(R"({"b":1,"a":2})"));

    auto cls = RecordClass::of<tests::HolderRecord>();
    auto back = RecordSerializer::readList(RecordSerializer::writeList(cls, {outer}), cls);
    ASSERT_TRUE(back) << back.error().message;
    auto holder = std::dynamic_pointer_cast<tests::HolderRecord>(back.value().at(0));
    ASSERT_NE(holder->single, nullptr);
    EXPECT_NE(dynamic_cast<tests::SampleChild*>(holder->single.get()), nullptr);
    EXPECT_EQ(holder->single->ID, 4);
    ASSERT_EQ(holder->many.size(), 2u);
    EXPECT_EQ(holder->many[1]->name, "y");
    ASSERT_NE(holder->next, nullptr);
    EXPECT_EQ(holder->next->data, inner->data);
    // Null pointers have to come back as null, not as default-built records.
    EXPECT_EQ(holder->next->next, nullptr);
    EXPECT_EQ(holder->next->shared, nullptr);
    ASSERT_NE(holder->shared, nullptr);
    EXPECT_EQ(holder->shared->dump(), R"({"b":1,"a":2})") << "JSON keeps its key order";
}

TEST(RecordSerializer, MissingFieldsKeepDefaultsAndUnknownFieldsAreIgnored) {
    // Only ID is given, so name and active must keep their initial values, and "gone" matches no
    // field of the class.
    auto back = RecordSerializer::readList(
        R"({"@list":"tests.cache::SampleRecord","items":[{"@class":"tests.cache::SampleRecord","ID":5,"gone":[1]}]})",
        RecordClass::of<tests::SampleRecord>());
    ASSERT_TRUE(back) << back.error().message;
    auto record = std::dynamic_pointer_cast<tests::SampleRecord>(back.value().at(0));
    EXPECT_EQ(record->ID, 5);
    EXPECT_EQ(record->name, "");
    EXPECT_FALSE(record->active);
}

TEST(RecordSerializer, ReplacesInvalidUtf8InsteadOfFailingToWrite) {
    // The byte 0xFF can never occur in UTF-8. It comes back as EF BF BD, the encoding of the
    // replacement character U+FFFD, with "ok" untouched.
    auto record = tests::sample(1, std::string("ok\xff", 3));
    auto cls = RecordClass::of<tests::SampleRecord>();
    auto back = RecordSerializer::readList(RecordSerializer::writeList(cls, {record}), cls);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::dynamic_pointer_cast<tests::SampleRecord>(back.value()[0])->name, "ok\xEF\xBF\xBD");
}

// A text that readList must refuse, with a label printed when it is accepted.
struct BadPayload {
    const char* what;
    std::string text;
};

class RecordSerializerRejects : public ::testing::TestWithParam<BadPayload> {};

TEST_P(RecordSerializerRejects, TheWholeList) {
    // These two instances register their classes, so a payload naming OtherRecord is refused for
    // being the wrong class and not for being unknown.
    tests::OtherRecord registersOther;
    tests::SampleRecord registersSample;
    auto back = RecordSerializer::readList(GetParam().text, RecordClass::of<tests::SampleRecord>());
    EXPECT_FALSE(back) << GetParam().what;
}

// Both prefixes are left open and the payload closes them: LIST + ITEM + "ID":7.5}]} gives one
// list holding one record with a single field.
const std::string LIST = R"({"@list":"tests.cache::SampleRecord","items":[)";
const std::string ITEM = R"({"@class":"tests.cache::SampleRecord",)";

// Builds a chain of holders linked by "next". Depth 2 gives one record whose next is a second
// record, whose own next is null.
std::string nestedHolders(int depth) {
    std::string text = R"({"@list":"tests.cache::HolderRecord","items":[)";
    for (int i = 0; i < depth; ++i) text += R"({"@class":"tests.cache::HolderRecord","next":)";
    text += "null";
    for (int i = 0; i < depth; ++i) text += "}";
    return text + "]}";
}

// Each entry breaks a single rule. The two range cases are values that a plain cast would hide:
// 4294967296 cut to 32 bits is 0, and 18446744073709551615 read as a signed 64-bit number is -1.
INSTANTIATE_TEST_SUITE_P(
    Payloads, RecordSerializerRejects,
    ::testing::Values(
        BadPayload{"not JSON", "{\"@list\":"}, BadPayload{"not an object", "[1,2]"},
        BadPayload{"no items", R"({"@list":"tests.cache::SampleRecord"})"},
        BadPayload{"list of another class", R"({"@list":"tests.cache::OtherRecord","items":[]})"},
        BadPayload{"unknown list class", R"({"@list":"tests.cache::Nobody","items":[]})"},
        BadPayload{"item of another class", LIST + R"({"@class":"tests.cache::OtherRecord"}]})"},
        BadPayload{"item without class", LIST + R"({"ID":1}]})"}, BadPayload{"null item", LIST + "null]}"},
        BadPayload{"text for an int", LIST + ITEM + R"("ID":"7"}]})"},
        BadPayload{"double for an int", LIST + ITEM + R"("ID":7.5}]})"},
        BadPayload{"int beyond 32 bits", LIST + ITEM + R"("ID":4294967296}]})"},
        BadPayload{"int beyond 64 bits", LIST + ITEM + R"("stamp":18446744073709551615}]})"},
        BadPayload{"number for a bool", LIST + ITEM + R"("active":1}]})"},
        BadPayload{"number for a text", LIST + ITEM + R"("name":1}]})"},
        BadPayload{"odd text for a double", LIST + ITEM + R"("score":"much"}]})"}));

// The list, its items and the record take three levels; the JSON field the rest.
TEST(RecordSerializer, RefusesTextNestedDeeperThanTheJsonLimitBeforeParsing) {
    auto cls = RecordClass::of<tests::HolderRecord>();
    // Puts the given number of nested arrays into the data field, inside otherwise valid text.
    auto holding = [](std::size_t levels) {
        return R"({"@list":"tests.cache::HolderRecord","items":[{"@class":"tests.cache::HolderRecord","data":)" +
               std::string(levels, '[') + std::string(levels, ']') + "}]}";
    };
    const std::size_t inside = orvex::core::MAX_JSON_DEPTH - 3;
    auto atTheLimit = RecordSerializer::readList(holding(inside), cls);
    ASSERT_TRUE(atTheLimit) << atTheLimit.error().message;
    // The reference stays valid after the temporary pointer is gone, because the list in
    // atTheLimit still owns the record.
    const auto& data = std::dynamic_pointer_cast<tests::HolderRecord>(atTheLimit.value()[0])->data;
    EXPECT_EQ(data.dump(), std::string(inside, '[') + std::string(inside, ']'));

    // One level more than the accepted text, so the pair fixes the limit exactly.
    auto beyond = RecordSerializer::readList(holding(inside + 1), cls);
    ASSERT_FALSE(beyond);
    EXPECT_NE(beyond.error().message.find("nested deeper"), std::string::npos) << beyond.error().message;
    // Far past the limit, this must come back as an ordinary error and not as a crash.
    EXPECT_FALSE(RecordSerializer::readList(holding(200'000), cls));
}

TEST(RecordSerializer, RejectsRecordsNestedBeyondTheLimit) {
    auto cls = RecordClass::of<tests::HolderRecord>();
    // Counts nested records, a separate limit from the JSON depth above. MAX_DEPTH holders must
    // load and MAX_DEPTH + 2 must be refused; the value between them is not fixed here.
    EXPECT_TRUE(RecordSerializer::readList(nestedHolders(RecordSerializer::MAX_DEPTH), cls));
    EXPECT_FALSE(RecordSerializer::readList(nestedHolders(RecordSerializer::MAX_DEPTH + 2), cls));
}

}  // namespace
