/*
 * Checks the file a CacheTable saves: a 4-byte marker, 16 random bytes, one zlib stream with the
 * record list as JSON, and 16 more random bytes. Tests push records, save, and then either take
 * the bytes apart or open a second table of the same name, which loads the file again. The damage
 * tests alter a good file and expect an empty table, one trace and a table that can still be
 * saved. The last test has Python read the format independently of this code.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "orvex/data/cache/CacheTable.h"
#include "orvex/data/cache/RecordSerializer.h"
#include "orvex/data/cache/SampleRecords.h"
#include "orvex/data/cache/TempFolder.h"
#include "orvex/data/cache/TraceCapture.h"
#include "orvex/data/cache/ZlibCodec.h"

namespace {

using orvex::data::cache::CacheTable;
using orvex::data::cache::RecordClass;
using orvex::data::cache::RecordSerializer;
using orvex::data::cache::TableFile;
using orvex::data::cache::ZlibCodec;
using Json = nlohmann::ordered_json;

// Stream buffer iterators copy the raw bytes, whitespace included.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::uint32_t wordAt(const std::string& bytes, std::size_t offset) {
    std::uint32_t word = 0;
    // Puts the first byte highest: 1A 2D 2B A0 gives 0x1A2D2BA0, which is 439167904. Without the
    // unsigned cast, A0 could be a negative char and set all the higher bits.
    for (std::size_t i = 0; i < 4; ++i) word = (word << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return word;
}

class TableFileTest : public ::testing::Test {
protected:
    // Each call builds a new table on the same folder, so opening a saved name again stands for a
    // restart of the program.
    std::unique_ptr<CacheTable> open(const std::string& name = "sample") {
        return std::make_unique<CacheTable>(name, RecordClass::of<tests::SampleRecord>(), folder.path());
    }
    // Has to match the name the table gives its file, since the tests read and damage that file
    // directly.
    std::filesystem::path file(const std::string& name = "sample") const {
        return folder.path() / (name + ".data");
    }

    tests::TempFolder folder;
};

TEST_F(TableFileTest, LayoutIsMarkerRandomWordsZlibStreamRandomWords) {
    auto table = open();
    table->push(tests::sample(1, "一"));
    table->push(tests::sample(2, "two"));
    ASSERT_TRUE(table->save());

    const std::string bytes = readBytes(file());
    // The offsets below count back from the end, so a shorter file must stop the test here.
    ASSERT_GE(bytes.size(), TableFile::MIN_SIZE);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x1A\x2D\x2B\xA0", 4));
    EXPECT_EQ(wordAt(bytes, 0), 439167904u);
    // The stream starts after 4 + 16 bytes and stops 16 before the end, 36 bytes of frame in all.
    // A file of 100 bytes holds a stream of 64.
    const std::string stream = bytes.substr(20, bytes.size() - 36);
    // RFC 1950 header: compression method 8, and the check bits make it a multiple of 31.
    EXPECT_EQ(static_cast<unsigned char>(stream[0]) & 0x0F, 8);
    // For example, the common header 78 9C gives 120 * 256 + 156 = 30876, which is 31 * 996.
    EXPECT_EQ((static_cast<unsigned char>(stream[0]) * 256 + static_cast<unsigned char>(stream[1])) % 31, 0);
    auto payload = ZlibCodec::inflate(stream);
    ASSERT_TRUE(payload) << payload.error().message;
    const Json list = Json::parse(payload.value());
    EXPECT_EQ(list["@list"], "tests.cache::SampleRecord");
    ASSERT_EQ(list["items"].size(), 2u);
    EXPECT_EQ(list["items"][0]["name"], "一");
    EXPECT_EQ(list["items"][1]["@class"], "tests.cache::SampleRecord");
}

TEST_F(TableFileTest, EmptyTableIs36BytesPlusTheCompressedEmptyList) {
    ASSERT_TRUE(open()->save());
    const std::string bytes = readBytes(file());
    // Compressed by the same codec, so the expected size follows the codec's settings instead of a
    // fixed number.
    const std::string emptyList = ZlibCodec::compress(R"({"@list":"tests.cache::SampleRecord","items":[]})");
    EXPECT_EQ(bytes.size(), 36 + emptyList.size());
    auto reopened = open();
    EXPECT_EQ(reopened->length(), 0u);
    EXPECT_EQ(reopened->recordClass().alias(), "tests.cache::SampleRecord");
}

TEST_F(TableFileTest, EverySaveDrawsNewRandomWordsAndReadsBackEqual) {
    auto table = open();
    auto record = tests::sample(42, "同一个");
    record->stamp = 1'700'000'000'123;
    record->version = "v2";
    table->push(record);
    ASSERT_TRUE(table->save());
    const std::string first = readBytes(file());
    // Saved again with no change in between, so whatever differs between the two files comes from
    // the save itself.
    ASSERT_TRUE(table->save());
    const std::string second = readBytes(file());

    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(first.substr(0, 4), second.substr(0, 4));
    // Both random blocks must differ, while the marker before them and the zlib stream between
    // them stay the same.
    EXPECT_NE(first.substr(4, 16), second.substr(4, 16));
    EXPECT_NE(first.substr(first.size() - 16), second.substr(second.size() - 16));
    EXPECT_EQ(first.substr(20, first.size() - 36), second.substr(20, second.size() - 36));

    // Puts each file back in turn, showing that neither set of random bytes affects what is read.
    for (const std::string& bytes : {first, second}) {
        writeBytes(file(), bytes);
        auto reopened = open();
        ASSERT_EQ(reopened->length(), 1u);
        auto back = reopened->at<tests::SampleRecord>(0);
        ASSERT_NE(back, nullptr);
        EXPECT_NE(back, record) << "read back as a new object";
        EXPECT_EQ(back->ID, 42);
        EXPECT_EQ(back->name, "同一个");
        EXPECT_EQ(back->stamp, 1'700'000'000'123);
        EXPECT_EQ(back->version, "v2");
    }
}

TEST_F(TableFileTest, ReaderIgnoresMarkerAndRandomWords) {
    auto table = open();
    table->push(tests::sample(5, "five"));
    ASSERT_TRUE(table->save());
    std::string bytes = readBytes(file());
    // Clears the marker along with the first random block; the table must still load, so the
    // marker is not a condition for reading.
    for (std::size_t i = 0; i < 20; ++i) bytes[i] = '\0';
    for (std::size_t i = bytes.size() - 16; i < bytes.size(); ++i) bytes[i] = '\x7F';
    writeBytes(file(), bytes);
    auto reopened = open();
    ASSERT_EQ(reopened->length(), 1u);
    EXPECT_EQ(reopened->at<tests::SampleRecord>(0)->name, "five");
}

TEST_F(TableFileTest, SaveReplacesTheFileWithoutLeavingTemporaries) {
    auto table = open();
    table->push(tests::sample(1, "a"));
    ASSERT_TRUE(table->save());
    table->push(tests::sample(2, "b"));
    ASSERT_TRUE(table->save());
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++entries;
        // A temporary file left behind by either save would appear here under another name.
        EXPECT_EQ(entry.path().filename(), "sample.data");
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(open()->length(), 2u);
}

TEST_F(TableFileTest, SaveFailureIsReportedAndTraced) {
    // The table's file path is taken by a folder: the write cannot replace it.
    std::filesystem::create_directories(file() / "occupied");
    auto table = open();
    // Starts after the table is opened, because opening a path taken by a folder may write a trace
    // of its own and only the one from save() is to be counted.
    tests::TraceCapture traces;
    auto saved = table->save();
    EXPECT_FALSE(saved);
    EXPECT_EQ(traces.lines().size(), 1u);
}

// One way to spoil a file: apply gets the bytes of a good one and returns those to write in its
// place. It is a plain function pointer, so the lambdas given for it cannot capture anything.
struct Damage {
    const char* what;
    std::string (*apply)(const std::string& good);
};

// Combines the table fixture with a parameter, so the damage tests share open() and file().
class DamagedTableFile : public TableFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedTableFile, OpensEmptyWithOneTraceAndCanBeSavedAgain) {
    {
        auto table = open();
        table->push(tests::sample(1, "one"));
        table->push(tests::sample(2, "two"));
        ASSERT_TRUE(table->save());
    }
    // The first table has gone out of scope by now, so only the damaged file can supply records to
    // the next one.
    writeBytes(file(), GetParam().apply(readBytes(file())));

    // Placed after the good save and before the open, so the single expected trace belongs to
    // loading the damaged file.
    tests::TraceCapture traces;
    auto table = open();
    EXPECT_EQ(table->length(), 0u) << GetParam().what;
    ASSERT_EQ(traces.lines().size(), 1u) << GetParam().what;
    EXPECT_NE(traces.lines()[0].find("sample.data"), std::string::npos) << traces.lines()[0];

    // The failed load must leave a working table whose save replaces the damaged file.
    table->push(tests::sample(3, "three"));
    ASSERT_TRUE(table->save());
    auto reopened = open();
    ASSERT_EQ(reopened->length(), 1u);
    EXPECT_EQ(reopened->at<tests::SampleRecord>(0)->ID, 3);
}

// Wraps any payload in a frame of the right shape, so that the reader gets past the size check and
// fails on the payload. The 'r' bytes fill the places of the random words.
std::string withPayload(const std::string& payload) {
    return std::string("\x1A\x2D\x2B\xA0", 4) + std::string(16, 'r') + payload + std::string(16, 'r');
}

// The cases go from the frame inwards: size, zlib stream, JSON, list class, field type, depth. 35
// bytes is one short of the frame, and 36 leaves a payload of length zero. Cutting 20 bytes moves
// the reader's end of stream back by 20, so the stream loses its closing checksum.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedTableFile,
    ::testing::Values(
        Damage{"empty file", [](const std::string&) { return std::string(); }},
        Damage{"35 bytes", [](const std::string& good) { return good.substr(0, 35); }},
        Damage{"36 bytes, no payload", [](const std::string& good) { return good.substr(0, 36); }},
        Damage{"cut in the stream", [](const std::string& good) { return good.substr(0, good.size() - 20); }},
        Damage{"flipped payload byte",
               [](const std::string& good) {
                   std::string bad = good;
                   // XOR with a non-zero value always changes the byte, and the middle of the file
                   // lies inside the stream, not in the random words.
                   bad[good.size() / 2] = static_cast<char>(bad[good.size() / 2] ^ 0x55);
                   return bad;
               }},
        Damage{"not zlib", [](const std::string&) { return withPayload("plain text, not compressed"); }},
        Damage{"zlib of text that is not JSON",
               [](const std::string&) { return withPayload(ZlibCodec::compress("not json")); }},
        Damage{"zlib of a list of another class",
               [](const std::string&) {
                   // Registers the class, so the list is refused for not matching the table and
                   // not for naming an unknown class.
                   tests::OtherRecord registers;
                   return withPayload(
                       ZlibCodec::compress(R"({"@list":"tests.cache::OtherRecord","items":[]})"));
               }},
        Damage{
            "zlib of a record with a wrong field type",
            [](const std::string&) {
                // Everything down to the record is valid here; only the text given for the integer
                // ID is wrong.
                return withPayload(ZlibCodec::compress(
                    R"({"@list":"tests.cache::SampleRecord","items":[{"@class":"tests.cache::SampleRecord","ID":"x"}]})"));
            }},
        // Parsed as it stands, this would exhaust the stack.
        Damage{
            "zlib of a record nested 100 000 levels deep", [](const std::string&) {
                // The arrays sit in a field the record does not know, so ignoring unknown fields
                // must not bypass the depth limit.
                const std::size_t levels = 100'000;
                return withPayload(ZlibCodec::compress(
                    R"({"@list":"tests.cache::SampleRecord","items":[{"@class":"tests.cache::SampleRecord","unknown":)" +
                    std::string(levels, '[') + std::string(levels, ']') + "}]}"));
            }}));

// Another zlib implementation must inflate our files: Python's zlib module.
TEST_F(TableFileTest, PythonZlibInflatesTheFileToTheRecords) {
    auto table = open("python");
    auto first = tests::sample(12, "王小明");
    first->active = true;
    // This is 2 to the power of 32, one more than 32 bits can hold.
    first->stamp = 4'294'967'296;
    first->score = 0.75;
    auto second = std::make_shared<tests::SampleChild>();
    second->ID = 13;
    second->name = "a&b<c>";
    second->extra = "child";
    table->push(first);
    table->push(second);
    ASSERT_TRUE(table->save());

    // Takes the same slice as the layout test. The eof and unused_data checks prove that the
    // stream ends exactly where the last 16 bytes begin, and a failed assert makes Python exit
    // with a non-zero status.
    const std::string script =
        "import sys, zlib, json\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "assert data[:4] == bytes([0x1a, 0x2d, 0x2b, 0xa0]), 'marker'\n"
        "z = zlib.decompressobj()\n"
        "payload = z.decompress(data[20:-16])\n"
        "assert z.eof and z.unused_data == b'', 'one zlib stream filling the payload'\n"
        "sys.stdout.write(payload.decode('utf-8'))\n";
    // The script is passed in single quotes, where the shell allows no escapes. Each quote inside
    // it therefore closes the string, adds an escaped quote and opens it again, so 'rb' becomes
    // '\''rb'\''.
    std::string quoted;
    for (char c : script) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    const std::string command = "python3 -c '" + quoted + "' '" + file("python").string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Reads until fread returns 0, adding only the n bytes received, since the buffer has no
    // terminator.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    // pclose waits for Python and returns its status, so a failed check in the script ends the
    // test before the output is parsed.
    ASSERT_EQ(pclose(pipe), 0) << "python3 failed on the table file";

    // Fields that were never set appear with their defaults and the empty version as null, and the
    // child keeps its own class name.
    const Json expected = Json::parse(R"({"@list":"tests.cache::SampleRecord","items":[
        {"@class":"tests.cache::SampleRecord","ID":12,"name":"王小明","active":true,"stamp":4294967296,
         "score":0.75,"version":null},
        {"@class":"tests.cache::SampleChild","ID":13,"name":"a&b<c>","active":false,"stamp":0,"score":0.0,
         "version":null,"extra":"child"}]})");
    EXPECT_EQ(Json::parse(output), expected) << output;
}

}  // namespace
