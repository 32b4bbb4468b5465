/*
 * Checks the front end of the driver: parseScript turns text into steps or one error with its
 * line, parseKeyStroke and parseModifiers read key names, and parseCommandLine reads the options.
 * Most tests are tables of inputs with expected results, looped over with the input printed on
 * failure. Reading is strict: a wrong count of arguments, a malformed number or an unknown name
 * gives an error and not a guess.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "KeyNames.h"
#include "Script.h"

namespace drive {
namespace {

using Kind = Step::Kind;

// Parses a text that should hold exactly one step. When there is none it returns a default Step,
// since front() on an empty vector is undefined; the failed expectation has then already been
// recorded. The error message is read only when the check fails, which is when an error exists.
Step only(const std::string& text) {
    auto script = parseScript(text);
    EXPECT_FALSE(script.error) << text << ": " << script.error->message;
    EXPECT_EQ(script.steps.size(), 1u) << text;
    return script.steps.empty() ? Step{} : script.steps.front();
}

TEST(DriveScript, EveryStepWithItsArguments) {
    // Holds one line for each form of step, mixed with a comment, an empty line, indentation and a
    // CRLF ending.
    const auto script = parseScript(
        "# a journey\n"
        "\n"
        "wait-event pag7\n"
        "  wait-element loginButton 2500   # after the slide\n"
        "click loginButton\n"
        "click 800 -12.5\n"
        "press 1 2\nmove 3 4\nrelease 5 6\n"
        "wheel 10 20 -3\n"
        "type 张三 and more\n"
        "key Ctrl+V\n"
        "frames 21\n"
        "sleep 250\n"
        "dump\n"
        "dump table\n"
        "screenshot shots/home page.png\n"
        "expect-text title 课程 列表\n"
        "expect-visible title\n"
        "expect-absent popup\r\n");
    ASSERT_FALSE(script.error) << script.error->message;
    const auto& s = script.steps;
    // Asserted and not merely expected, because the checks below index up to s[17].
    ASSERT_EQ(s.size(), 18u);
    EXPECT_EQ(s[0].kind, Kind::WaitEvent);
    EXPECT_EQ(s[0].name, "pag7");
    // The line gives no MS, so the default wait is filled in.
    EXPECT_EQ(s[0].count, Step::DEFAULT_WAIT_MS);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[1].kind, Kind::WaitElement);
    EXPECT_EQ(s[1].count, 2500);
    EXPECT_EQ(s[1].source, "wait-element loginButton 2500") << "the step without blanks and comment";
    EXPECT_EQ(s[2].kind, Kind::Click);
    EXPECT_EQ(s[2].name, "loginButton");
    // The arguments choose the kind: one name gives Click, two numbers give ClickAt, which may be
    // negative or fractional.
    EXPECT_EQ(s[3].kind, Kind::ClickAt);
    EXPECT_EQ(s[3].x, 800);
    EXPECT_EQ(s[3].y, -12.5);
    EXPECT_EQ(s[4].kind, Kind::Press);
    EXPECT_EQ(s[5].kind, Kind::Move);
    EXPECT_EQ(s[6].kind, Kind::Release);
    EXPECT_EQ(s[6].x, 5);
    EXPECT_EQ(s[7].kind, Kind::Wheel);
    EXPECT_EQ(s[7].delta, -3);
    EXPECT_EQ(s[8].text, "张三 and more") << "TEXT is the rest of the line";
    // A letter is stored as its lower-case code even when the script writes a capital; Ctrl goes
    // into the modifiers alone.
    EXPECT_EQ(s[9].key.code, platform::display::KeyCode('v'));
    EXPECT_EQ(s[9].key.modifiers, unsigned(platform::display::ModCtrl));
    EXPECT_EQ(s[10].count, 21);
    EXPECT_EQ(s[11].count, 250);
    // The name of dump is optional and stays empty when left out.
    EXPECT_EQ(s[12].name, "");
    EXPECT_EQ(s[13].name, "table");
    // The file name is the rest of the line, so a blank inside it needs no quotes.
    EXPECT_EQ(s[14].name, "shots/home page.png");
    EXPECT_EQ(s[15].name, "title");
    // The first word is the element's name, and what follows is the text with its inner blank
    // kept.
    EXPECT_EQ(s[15].text, "课程 列表");
    EXPECT_EQ(s[17].kind, Kind::ExpectAbsent);
    EXPECT_EQ(s[17].name, "popup") << "a CR of a CRLF file is a blank";
    EXPECT_EQ(describeStep(s[1]), "line 4: wait-element loginButton 2500");
}

TEST(DriveScript, QuotedTextsAndComments) {
    struct Case {
        const char* line;
        const char* text;
    };
    // Quotes matter only when they open the text: say "hi" keeps its quotes as ordinary
    // characters. A # starts a comment after a blank, so a#b stays whole while "100 # a comment"
    // gives 100, and inside quotes it is plain text.
    for (const Case& c : {
             // Quotes are the way to write an empty text; a bare type without an argument is an
             // error.
             Case{R"(type "")", ""},
             Case{R"(type "  padded  ")", "  padded  "},
             Case{R"(type "say \"hi\"\n\\ok\t")", "say \"hi\"\n\\ok\t"},
             Case{R"(type "# not a comment")", "# not a comment"},
             Case{"type a#b", "a#b"},
             Case{"type 100 # a comment", "100"},
             Case{"type say \"hi\"", "say \"hi\""},
         }) {
        EXPECT_EQ(only(c.line).text, c.text) << c.line;
    }
    EXPECT_EQ(only(R"(expect-text user "")").text, "");
    // The file name of a screenshot follows the same quoting.
    EXPECT_EQ(only(R"(screenshot "a b.png")").name, "a b.png");
}

TEST(DriveScript, KeyNamesAreSdlsAndCaseDoesNotMatter) {
    namespace keys = platform::display::keys;
    struct Case {
        const char* name;
        platform::display::KeyCode code;
        unsigned modifiers;
    };
    // "A" yields the code 'a' without Shift, because case is ignored and not turned into a
    // modifier. "+" alone is a key although it also joins names, and "Keypad Enter" shows that a
    // name may contain a blank.
    for (const Case& c :
         {Case{"Return", keys::Enter, 0}, Case{"backspace", keys::Backspace, 0}, Case{"Tab", keys::Tab, 0},
          Case{"Escape", keys::Escape, 0}, Case{"Left", keys::Left, 0},
          Case{"Keypad Enter", keys::KeypadEnter, 0}, Case{"F11", keys::F11, 0}, Case{"A", 'a', 0},
          Case{"Shift+Ctrl+Home", keys::Home, platform::display::ModShift | platform::display::ModCtrl},
          Case{"+", '+', 0}}) {
        auto stroke = parseKeyStroke(c.name);
        ASSERT_TRUE(stroke) << c.name;
        EXPECT_EQ(stroke->code, c.code) << c.name;
        EXPECT_EQ(stroke->modifiers, c.modifiers) << c.name;
    }
    // Each must be refused: no key at all, a modifier without a key, a function key that is not
    // known, a misspelt name, and two letters that name no key.
    for (const char* bad : {"", "Ctrl+", "F13", "Enterr", "ab"}) EXPECT_FALSE(parseKeyStroke(bad)) << bad;
}

TEST(DriveScript, HoldNamesTheModifiersOfLaterPointerSteps) {
    using platform::display::ModCtrl;
    using platform::display::ModShift;
    struct Case {
        const char* text;
        // Empty when the text must be refused, which differs from 0u, the valid answer for "none".
        std::optional<unsigned> bits;
    };
    // Names combine as bits, so "Shift+Shift" equals "Shift". An empty part on either side of a
    // plus is refused, and so is an ordinary key such as a.
    for (const Case& c :
         {Case{"none", 0u}, Case{"Shift", ModShift}, Case{"ctrl+SHIFT", ModCtrl | ModShift},
          Case{"Shift+Shift", ModShift}, Case{"", std::nullopt}, Case{"Shift+", std::nullopt},
          Case{"+Shift", std::nullopt}, Case{"Hyper", std::nullopt}, Case{"Shift+a", std::nullopt}}) {
        EXPECT_EQ(parseModifiers(c.text), c.bits) << c.text;
    }
    // The modifiers of a hold step travel in key.modifiers, the field the key step uses too; "hold
    // none" carries 0.
    const ParsedScript script = parseScript("hold Ctrl+Shift\nclick 10 20\nhold none\n");
    ASSERT_FALSE(script.error);
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].kind, Step::Kind::Hold);
    EXPECT_EQ(script.steps[0].key.modifiers, ModCtrl | ModShift);
    EXPECT_EQ(script.steps[2].key.modifiers, 0u);
    // Hold takes exactly one word: nothing is not read as "none", and modifiers must be joined by
    // a plus, not a blank.
    EXPECT_TRUE(parseScript("hold\n").error);
    EXPECT_TRUE(parseScript("hold Shift Ctrl\n").error);
}

TEST(DriveScript, BadScriptsNameTheLineAndRunNothing) {
    struct Case {
        const char* script;
        int line;
        // A fragment that the message must contain; the words around it are free to change.
        const char* says;
    };
    for (const Case& c : {
             Case{"frames 1\nclik login", 2, "unknown step \"clik\""},
             Case{"wait-event", 1, "wait-event TYPE [MS]"},
             Case{"wait-event pag7 soon", 1, "milliseconds"},
             Case{"wait-element login -5", 1, "milliseconds"},
             Case{"wait-element a 1 2", 1, "NAME [MS]"},
             Case{"click", 1, "click NAME | click X Y"},
             Case{"click a b", 1, "click NAME | click X Y"},
             Case{"click 1 2 3", 1, "click NAME | click X Y"},
             Case{"press 1", 1, "press X Y"},
             Case{"move x 2", 1, "move X Y"},
             Case{"wheel 1 2", 1, "wheel X Y DELTA"},
             Case{"wheel 1 2 nan", 1, "wheel X Y DELTA"},
             Case{"type", 1, "type TEXT"},
             Case{"type # only a comment", 1, "type TEXT"},
             Case{"key Hyper", 1, "unknown key \"Hyper\""},
             Case{"frames", 1, "frames N"},
             Case{"frames 2.5", 1, "frames N"},
             Case{"sleep 1e3", 1, "sleep MS"},
             Case{"dump a b", 1, "dump [NAME]"},
             Case{"screenshot", 1, "screenshot FILE"},
             Case{"expect-text title", 1, "expect-text NAME TEXT"},
             Case{"expect-visible", 1, "expect-visible NAME"},
             Case{"expect-absent a b", 1, "expect-absent NAME"},
             Case{"type \"open", 1, "not closed"},
             Case{"type \"a\"b", 1, "followed by a blank"},
             Case{"type \"a\" b", 1, "nothing may follow"},
             Case{"type \"\\q\"", 1, "unknown escape"},
             Case{"\"frames\" 1", 1, "unknown step"},
             Case{"frames 1\n\nframes 2\nsleep\n", 4, "sleep MS"},
         }) {
        const auto script = parseScript(c.script);
        // Guards the reads through error below, which would be undefined without a value.
        ASSERT_TRUE(script.error) << c.script;
        EXPECT_EQ(script.error->line, c.line) << c.script;
        EXPECT_NE(script.error->message.find(c.says), std::string::npos)
            << c.script << ": " << script.error->message;
    }
}

TEST(DriveScript, AnEmptyScriptHasNoSteps) {
    // The last text starts with a UTF-8 byte order mark, which must be skipped: otherwise the #
    // would not be first on its line and the comment would be taken for a step.
    for (const char* text : {"", "\n\n", "# nothing\n   # at all\n", "\xEF\xBB\xBF# with a BOM\n"}) {
        const auto script = parseScript(text);
        EXPECT_FALSE(script.error) << text;
        EXPECT_TRUE(script.steps.empty()) << text;
    }
}

TEST(DriveCommandLine, OptionsInBothFormsAndTheirMistakes) {
    // A value may follow as the next argument or after an equals sign. --events takes no value, so
    // the "-" after it is the script.
    auto parsed = parseCommandLine({"--size", "1280x800", "--app=/opt/app", "--storage", "/tmp/s", "--api",
                                    "http://127.0.0.1:9/api/", "--os", "Windows 10", "--events", "-"});
    ASSERT_FALSE(parsed.error) << *parsed.error;
    EXPECT_EQ(parsed.options.width, 1280);
    EXPECT_EQ(parsed.options.height, 800);
    EXPECT_EQ(parsed.options.appDirectory, "/opt/app");
    EXPECT_EQ(parsed.options.storageDirectory, "/tmp/s");
    EXPECT_EQ(parsed.options.apiURL, "http://127.0.0.1:9/api/");
    EXPECT_EQ(parsed.options.osDescription, "Windows 10");
    EXPECT_TRUE(parsed.options.events);
    EXPECT_EQ(parsed.options.script, "-");

    auto defaults = parseCommandLine({"journey.drive"});
    ASSERT_FALSE(defaults.error);
    // With the script as the only argument, the size is 1600 by 900, events are off and the system
    // description has no value.
    EXPECT_EQ(defaults.options.width, 1600);
    EXPECT_EQ(defaults.options.height, 900);
    EXPECT_FALSE(defaults.options.events);
    EXPECT_FALSE(defaults.options.osDescription);

    // In turn: no script, two scripts, a size without a height, a zero width, a size with nothing
    // after the x, an option lacking its value, an unknown option, and an empty value.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{},
                                               {"a.drive", "b.drive"},
                                               {"--size", "1280", "a.drive"},
                                               {"--size", "0x800", "a.drive"},
                                               {"--size=12x", "a.drive"},
                                               {"--app"},
                                               {"--verbose", "a.drive"},
                                               {"--storage=", "a.drive"}}) {
        // The empty list has no front(), so it is printed as "(nothing)".
        EXPECT_TRUE(parseCommandLine(bad).error) << (bad.empty() ? "(nothing)" : bad.front());
    }
}

}  // namespace
}  // namespace drive
