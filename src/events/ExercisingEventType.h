#pragma once

#include <string_view>

namespace events {

// The answer widgets' events; all sent bubbling.
class ExercisingEventType {
public:
    // An answer row, once its buttons exist; dataA its bounds in its own coordinates (a shared
    // platform::display::Rect). The question centres the row and lays out again.
    static constexpr std::string_view SELECTION_CREATED = "exsin1";
    // The clicked answer button of a right answer; no payload. The question adds the key pointer;
    // the page offers the next step.
    static constexpr std::string_view ANSWER_CORRECTLY = "exsin2";
    // The clicked answer button of a wrong answer; no payload. As "exsin2"; the challenge also sends
    // the question to the notebook.
    static constexpr std::string_view ANSWER_WRONG = "exsin3";
    // The key pointer, clicked; no payload. The question adds the key picture and the explanation pointer.
    static constexpr std::string_view PRINT_KEY = "exsin4";
    // The explanation pointer, clicked; no payload. The question adds the explanation picture.
    static constexpr std::string_view PRINT_EXPLANATION = "exsin5";
    // The Next buttons of the challenge and the revising page; no payload. The page shows the next question.
    static constexpr std::string_view NEXT_QUESTION = "exsin6";
};

}  // namespace events
