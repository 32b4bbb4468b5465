// The theater's source loading when the starting topic's play XML cannot be read: nothing
// can play, so the pupil is told, and the path bar's back button still leads away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/popup/Popup.h"
#include "orvex/data/cache/DataCache.h"
#include "pages/theater/page/TheaterFixture.h"

namespace theater_page_test {
namespace {

class ContentFailureTest : public TheaterFixture {};

TEST_F(ContentFailureTest, APlayXmlThatCannotBeReadPopsUpAndBackStillGoesBack) {
    struct Case {
        const char* xml;
        bool told;
    };
    // The first text closes the topic while movie x2 is still open, and the fourth has two root
    // elements, so neither is well-formed XML.
    const Case cases[] = {
        {R"(<topic><movie id="x1"/><movie id="x2"></topic>)", true},
        {"", true},
        {"课程", true},
        {R"(<topic/><topic/>)", true},
        {"<topic/>", false},  // well-formed, a topic still being made: nothing to tell
    };
    serveTwoTopics();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // Each case serves another XML for the same topic 11, so a fresh request has to reach the
        // server each time.
        orvex::data::cache::DataCache::instance().destroyTable("jos");
        heard.clear();
        server.setPlayXml(11, c.xml);
        // The server's log runs on through all cases. With one request already logged, the wait
        // below is for the second.
        const auto asked = server.requests("Course/GetVideoPlayXml").size();
        auto* page = openTheater();
        turnIn(page);
        ASSERT_TRUE(waitForRequests("Course/GetVideoPlayXml", asked + 1));
        ASSERT_TRUE(settle());
        auto* popup =
            dynamic_cast<common::popup::Popup*>(document->findChild(std::string(common::popup::Popup::NAME)));
        EXPECT_EQ(popup ? popup->text() : "", c.told ? "课程内容加载失败" : "");
        EXPECT_TRUE(heard.empty());
        // `heard` was empty just before, so the list after the click shows exactly what the button
        // sent.
        auto* back = find("back", page);
        ASSERT_NE(back, nullptr);
        const auto bounds = back->getBounds(&stage);
        stage.injectClick(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        EXPECT_EQ(heard, std::vector<std::string>{"pag3"});
        // The popup hangs on the document, not on the page. Left there, it would be found again by
        // the next case.
        if (popup)
            popup->removeFromStage();
        page->removeFromStage();
    }
}

TEST_F(ContentFailureTest, ARefusedPlayXmlPopsTheServersMessage) {
    serveTwoTopics();
    // State 0 marks a refusal. Here the popup must carry the server's own message, not the general
    // text expected above.
    server.answer("Course/GetVideoPlayXml", {{"State", 0}, {"Data", nullptr}, {"Message", "本课暂未开放"}});
    auto* page = openTheater();
    turnIn(page);
    ASSERT_TRUE(waitForRequests("Course/GetVideoPlayXml", 1));
    ASSERT_TRUE(settle());
    auto* popup =
        dynamic_cast<common::popup::Popup*>(document->findChild(std::string(common::popup::Popup::NAME)));
    EXPECT_EQ(popup ? popup->text() : "", "本课暂未开放");
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace theater_page_test
