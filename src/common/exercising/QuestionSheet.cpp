/*
 * Builds up a question step by step inside "content": showQuestion loads the picture and creates
 * the answer row, and the bubbling events of the row and the pointers then add the later parts.
 * The handlers that add parts share addPart, which reports whether something new was made, and
 * call layout only in that case. Layout recomputes the vertical positions from the start top each
 * time. The key and explanation addresses must be stored by showQuestion before the events that
 * use them arrive.
 */
#include "common/exercising/QuestionSheet.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "common/exercising/DefaultSelection.h"
#include "common/exercising/PointerE.h"
#include "common/exercising/PointerK.h"
#include "common/exercising/SingleSelection.h"
#include "common/exercising/TemplateMaker.h"
#include "events/ExercisingEventType.h"
#include "orvex/events/EffectEventType.h"
#include "orvex/events/FileEventType.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "platform/display/Geometry.h"

namespace common::exercising {

using orvex::ui::elements::element::Element;
using events::ExercisingEventType;

QuestionSheet::QuestionSheet(double startTop) : startTop_(startTop) {
    attachEvent(ExercisingEventType::SELECTION_CREATED, this, &QuestionSheet::selectionCreated);
    attachEvent(ExercisingEventType::ANSWER_CORRECTLY, this, &QuestionSheet::answered);
    attachEvent(ExercisingEventType::ANSWER_WRONG, this, &QuestionSheet::answered);
    attachEvent(ExercisingEventType::PRINT_KEY, this, &QuestionSheet::printKey);
    attachEvent(ExercisingEventType::PRINT_EXPLANATION, this, &QuestionSheet::printExplanation);
    attachEvent(orvex::events::FileEventType::LOAD_FILE_COMPLETE, this, &QuestionSheet::pictureArrived);
}

Element* QuestionSheet::content() const {
    return findChild(CONTENT);
}

void QuestionSheet::showQuestion(const std::string& contentURL, const Json& options, std::string keyURL,
                                 std::string explanationURL) {
    keyURL_ = std::move(keyURL);
    explanationURL_ = std::move(explanationURL);
    Element* holder = content();
    if (!holder)
        return;
    if (auto* picture = dynamic_cast<orvex::ui::elements::picture::Picture*>(holder->findChild(CONTENT_IMAGE)))
        picture->loadURLContent(contentURL);
    // A row that is already there stays as it is, so a second call changes the picture and the
    // addresses but not the answer buttons.
    if (!holder->findChild(SELECTION)) {
        const bool letters = SingleSelection::isSingleChoice(options);
        makeFromTemplate(letters ? SingleSelection::TEMPLATE : DefaultSelection::TEMPLATE, holder,
                         {{"x", "0"}, {"y", "0"}}, letters ? orvex::Value(options) : orvex::Value());
    }
    layout();
}

void QuestionSheet::selectionCreated(orvex::events::OVEvent& event) {
    auto* row = dynamic_cast<Element*>(event.origin());
    auto bounds = event.dataA.object<platform::display::Rect>();
    if (!row || !bounds)
        return;
    // A row 600 wide gets "50%-300", which centres it.
    row->setProperty("x", "50%-" + orvex::Value::formatNumber(bounds->width / 2));
    layout();
}

// Right and wrong answers both lead here, so the pointer to the key appears either way.
void QuestionSheet::answered(orvex::events::OVEvent&) {
    if (addPart(PointerK::TEMPLATE, PointerK::NAME))
        layout();
}

void QuestionSheet::printKey(orvex::events::OVEvent&) {
    // Each result is stored first: with the two calls joined by ||, a newly added key picture
    // would short-circuit the second one and PointerE would not appear.
    const bool key = addPart(KEY_TEMPLATE, KEY_IMAGE, keyURL_);
    const bool pointer = addPart(PointerE::TEMPLATE, PointerE::NAME);
    if (key || pointer)
        layout();
}

void QuestionSheet::printExplanation(orvex::events::OVEvent&) {
    if (addPart(EXPLANATION_TEMPLATE, EXPLANATION_IMAGE, explanationURL_))
        layout();
}

void QuestionSheet::pictureArrived(orvex::events::OVEvent&) {
    // The parts below a picture are placed by its height, which can change once its file has
    // loaded.
    layout();
}

bool QuestionSheet::addPart(std::string_view templateName, std::string_view name, const std::string& address) {
    Element* holder = content();
    // The name is only looked up here, not passed to the template, so the template's own root must
    // carry it for this check and for layout to find the part.
    if (!holder || holder->findChild(name))
        return false;
    // Without an address the "content" attribute is left out rather than passed empty, so it does
    // not override what the template has there.
    if (address.empty())
        return makeFromTemplate(templateName, holder, {{"x", std::string(PART_X)}, {"y", "0"}}) != nullptr;
    return makeFromTemplate(templateName, holder, {{"x", std::string(PART_X)}, {"y", "0"}, {"content", address}}) !=
           nullptr;
}

void QuestionSheet::layout() {
    Element* holder = content();
    if (!holder)
        return;
    // Moves the part to the given top and returns its bottom, or returns that top unchanged when
    // the part is missing.
    auto place = [holder](std::string_view name, double top) {
        Element* part = holder->findChild(name);
        if (!part)
            return top;
        part->setY(top);
        return top + part->height();
    };
    // With a start top of 220, a picture 300 high and a row 100 high, the row goes to 540 and
    // PointerK to 680. While PointerK is absent, 680 is passed on as it is.
    double top = place(CONTENT_IMAGE, startTop_);
    top = place(SELECTION, top + SELECTION_GAP);
    top = place(POINTER_K, top + POINTER_K_GAP);
    top = place(KEY_IMAGE, top + PART_GAP);
    top = place(POINTER_E, top + PART_GAP);
    place(EXPLANATION_IMAGE, top + PART_GAP);

    if (Element* paper = holder->findChild(PAPER)) {
        // NOTE: the paper itself is left out of the parts' extent: measured with it, every
        // layout of a sheet taller than the screen would lengthen it by the margin again.
        double partsBottom = 0;
        for (int i = 0; i < holder->numChildren(); ++i) {
            const auto* child = holder->getChildAt(i);
            if (child == paper)
                continue;
            const auto box = child->getBounds(holder);
            partsBottom = std::max(partsBottom, box.y + box.height);
        }
        const double sheetBottom = height();
        // Subtracting the paper's y turns a bottom edge into a height. With the paper at y 50 on a
        // sheet 800 high, parts ending at 900 give 920 - 50 = 870, and parts ending at 700 give
        // 800 - 50 = 750.
        paper->setHeight((partsBottom > sheetBottom ? partsBottom + PAPER_MARGIN : sheetBottom) - paper->y());
    }
    // Sent after the paper has its new height, because the end of the content depends on it.
    sendEvent(orvex::events::EffectEventType::ROLL_TO_Y, true, ROLL_TO_END, ROLL_SPEED);
}

}  // namespace common::exercising
