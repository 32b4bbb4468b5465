#pragma once
// The drive script language: one step per line; blank lines are ignored; "#"
// starts a comment where it begins a word (outside quotes).
//
//   wait-event TYPE [MS]        wait-element NAME [MS]     (default 10000 ms)
//   click NAME | click X Y      press X Y   move X Y   release X Y   wheel X Y DELTA
//   type TEXT                   key NAME    (SDL key names, "Ctrl+" and the like)
//   frames N                    sleep MS
//   dump [NAME]                 screenshot FILE
//   expect-text NAME TEXT       expect-visible NAME        expect-absent NAME
//
// TEXT and FILE (and the key NAME) are the rest of the line, blanks trimmed; a
// rest that starts with a double quote is one quoted text instead, with the
// escapes \" (quote), \\ (backslash), \n and \t; so "" is the empty text and
// " a " keeps its blanks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Step.h"

namespace drive {

struct ScriptError {
    int line = 0;  // 0: the script as a whole
    std::string message;
};

struct ParsedScript {
    std::vector<Step> steps;
    std::optional<ScriptError> error;  // set: the script is bad and nothing of it runs
};

ParsedScript parseScript(std::string_view text);

// The step as it reads in a message: "line 4: wait-element login 5000".
std::string describeStep(const Step& step);

}  // namespace drive
