/*
 * Updates the picture and the label of a copy button independently, each looked up by name and
 * skipped when it is absent or of another type.
 */
#include "pages/download/loadTask/CopyView.h"

#include "orvex/ui/elements/element/Element.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "pages/download/loadTask/LoadingTask.h"

namespace pages::download::loadTask {

void CopyView::show(orvex::ui::elements::element::Element& button, int status, const std::string& ratio) {
    // Statuses count from 0 and picture states from 1, hence the added one.
    if (status >= LoadingTask::READY && status <= LoadingTask::ERROR)
        if (auto* background =
                dynamic_cast<orvex::ui::elements::picture::Picture*>(button.findChild(BACKGROUND)))
            background->showState(status + 1);
    auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(button.findChild(RATIO));
    if (!label)
        return;
    // The match is on the exact text, so "0.0" would be shown in white. For "100" the colour is
    // left as it was, since nothing remains to be seen.
    if (ratio == "00.0") {
        label->setColor(GREY);
        label->setText(ratio);
    } else if (ratio == "100") {
        label->setText(std::string());
    } else {
        label->setColor(WHITE);
        label->setText(ratio);
    }
}

}  // namespace pages::download::loadTask
