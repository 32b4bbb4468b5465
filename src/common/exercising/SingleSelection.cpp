/*
 * Turns the option array into letter buttons and judges a click against that same array. While the
 * template is being formatted, appendButtons keeps a copy of the options, and clicked later looks
 * the letter up in it. The test isAnswer serves both this verdict and the count in isSingleChoice,
 * by which QuestionSheet chooses between this row and DefaultSelection.
 */
#include "common/exercising/SingleSelection.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "orvex/events/RadioEventType.h"

namespace common::exercising {

namespace {

constexpr std::array<std::string_view, 6> LETTERS = {"A", "B", "C", "D", "E", "F"};

bool isAnswer(const SingleSelection::Json& option) {
    if (!option.is_object())
        return false;
    auto found = option.find("IsAnswer");
    // A missing or non-boolean "IsAnswer" counts as false, so the number 1 or the text "true" does
    // not make an option correct.
    return found != option.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

SingleSelection::SingleSelection() {
    onFormatTemplate(this, &SingleSelection::appendButtons);
    attachEvent(orvex::events::RadioEventType::CLICK, this, &SingleSelection::clicked);
}

bool SingleSelection::isSingleChoice(const Json& options) {
    return options.is_array() && std::count_if(options.begin(), options.end(), isAnswer) == 1;
}

std::string SingleSelection::letterOf(const Json& option) {
    if (!option.is_object())
        return {};
    auto found = option.find("OptionContent");
    if (found == option.end() || !found->is_string())
        return {};
    std::string letter = found->get<std::string>();
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& c : letter) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return letter;
}

void SingleSelection::appendButtons(orvex::events::OVEvent& event) {
    if (auto list = event.dataB.json(); list && list->is_array())
        options_ = *list;
    pugi::xml_node node = event.dataA.xmlNode();
    if (!node)
        return;
    int x = 0;
    for (const auto& option : options_) {
        const std::string letter = letterOf(option);
        if (std::find(LETTERS.begin(), LETTERS.end(), letter) != LETTERS.end())
            createOptionSource(node, x, letter);
        // Advances for skipped options too: the letters "a", "" and "c" give A at 0 and C at 400.
        x += STEP;
    }
}

void SingleSelection::clicked(orvex::events::OVEvent& event) {
    auto* button = answerButton(event);
    if (!button)
        return;
    const std::string letter = event.dataA.toText();
    auto option = std::find_if(options_.begin(), options_.end(),
                               [&](const Json& o) { return letterOf(o) == letter; });
    if (option == options_.end())
        return;
    closeAnswers();
    if (isAnswer(*option))
        correctlyClick(*button);
    else
        wrongClick(*button);
}

}  // namespace common::exercising
