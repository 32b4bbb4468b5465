#include "orvex/factory/Reference.h"

#include "orvex/factory/ClassRegistry.h"
// catalogue: drop tables and the course catalogue
#include "common/courseTable/Card.h"
#include "common/courseTable/Circle.h"
#include "common/courseTable/Counter.h"
#include "common/courseTable/GradeDropTable.h"
#include "common/courseTable/Page.h"
#include "common/courseTable/Star.h"
#include "common/courseTable/SubjectDropTable.h"
#include "common/courseTable/Table.h"
#include "common/courseTable/VersionDropTable.h"
#include "common/dropTable/DropTable.h"
#include "common/dropTable/Option.h"
#include "common/dropTable/OptionTable.h"
// end catalogue
// accounts: login, signup, quick login and the two home pages
#include "pages/library/Bag.h"
#include "pages/library/Download.h"
#include "pages/library/Head.h"
#include "pages/library/Logout.h"
#include "pages/library/Page.h"
#include "pages/login/LoginDataProvider.h"
#include "pages/login/Page.h"
#include "pages/login/QuickPage.h"
#include "pages/login/history/Delete.h"
#include "pages/login/history/Table.h"
#include "pages/login/history/UserCard.h"
#include "pages/parlour/Page.h"
#include "pages/signup/Page.h"
#include "pages/signup/SignDataProvider.h"
// end accounts
#include "orvex/ui/effects/popClicker/PopClicker.h"
#include "orvex/ui/effects/roller/Roller.h"
#include "orvex/ui/elements/button/Button.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/EffectedSprite.h"
#include "orvex/ui/elements/element/Element.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "orvex/ui/elements/pin/Pin.h"
#include "orvex/ui/elements/radio/Radio.h"
#include "orvex/ui/elements/text/Text.h"
#include "orvex/ui/elements/layout/Column.h"
#include "orvex/ui/elements/layout/Layout.h"
#include "orvex/ui/elements/layout/Row.h"

namespace orvex::factory {

void Reference::registerClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = ClassRegistry::instance();

    // The built-in element tags.
    r.addTag<ui::elements::element::Element>("orvex.ui.elements.element.Element");
    r.addTag<ui::elements::layout::Layout>("orvex.ui.elements.layout.Layout");
    r.addTag<ui::elements::layout::Row>("orvex.ui.elements.layout.Row");
    r.addTag<ui::elements::layout::Column>("orvex.ui.elements.layout.Column");
    r.addTag<ui::elements::document::Document>("orvex.ui.elements.document.Document");
    r.addTag<ui::elements::picture::Picture>("orvex.ui.elements.picture.Picture");
    r.addTag<ui::elements::label::Label>("orvex.ui.elements.label.Label");
    r.addTag<ui::elements::text::Text>("orvex.ui.elements.text.Text");
    r.addTag<ui::elements::button::Button>("orvex.ui.elements.button.Button");
    r.addTag<ui::elements::radio::Radio>("orvex.ui.elements.radio.Radio");
    r.addTag<ui::elements::pin::Pin>("orvex.ui.elements.pin.Pin");

    // The effects an element's effects attribute names.
    using ui::elements::element::EffectedSprite;
    EffectedSprite::signEffect(ui::effects::roller::Roller::NAME,
                               [](const std::string& p) { return std::make_unique<ui::effects::roller::Roller>(p); });
    EffectedSprite::signEffect(ui::effects::popClicker::PopClicker::NAME, [](const std::string& p) {
        return std::make_unique<ui::effects::popClicker::PopClicker>(p);
    });

    // catalogue: drop tables and the course catalogue
    r.add<common::dropTable::DropTable>("common.dropTable.DropTable");
    r.add<common::dropTable::OptionTable>("common.dropTable.OptionTable");
    r.add<common::dropTable::Option>("common.dropTable.Option");
    r.add<common::courseTable::Page>("common.courseTable.Page");
    r.add<common::courseTable::Table>("common.courseTable.Table");
    r.add<common::courseTable::Card>("common.courseTable.Card");
    r.add<common::courseTable::Circle>("common.courseTable.Circle");
    r.add<common::courseTable::Star>("common.courseTable.Star");
    r.add<common::courseTable::Counter>("common.courseTable.Counter");
    r.add<common::courseTable::GradeDropTable>("common.courseTable.GradeDropTable");
    r.add<common::courseTable::SubjectDropTable>("common.courseTable.SubjectDropTable");
    r.add<common::courseTable::VersionDropTable>("common.courseTable.VersionDropTable");
    // end catalogue

    // accounts: login, signup, quick login and the two home pages
    r.add<pages::login::Page>("pages.login.Page");
    r.add<pages::login::QuickPage>("pages.login.QuickPage");
    r.add<pages::login::LoginDataProvider>("pages.login.LoginDataProvider");
    r.add<pages::login::history::Table>("pages.login.history.Table");
    r.add<pages::login::history::UserCard>("pages.login.history.UserCard");
    r.add<pages::login::history::Delete>("pages.login.history.Delete");
    r.add<pages::signup::Page>("pages.signup.Page");
    r.add<pages::signup::SignDataProvider>("pages.signup.SignDataProvider");
    r.add<pages::parlour::Page>("pages.parlour.Page");
    r.add<pages::library::Page>("pages.library.Page");
    r.add<pages::library::Head>("pages.library.Head");
    r.add<pages::library::Bag>("pages.library.Bag");
    r.add<pages::library::Logout>("pages.library.Logout");
    r.add<pages::library::Download>("pages.library.Download");
    // end accounts
}

}  // namespace orvex::factory
