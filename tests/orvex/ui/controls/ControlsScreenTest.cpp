// Renders one screen holding every control in each of its states, headless,
// and writes it to controls.png in the build folder (docs/controls.png is a
// copy of it). The assertions read back a few pixels that tell the states apart.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "orvex/events/EffectEventType.h"
#include "orvex/ui/controls/ControlsTestbed.h"
#include "orvex/ui/controls/PictureServer.h"
#include "platform/net/HttpClient.h"
#include "support/HeadlessStage.h"

namespace {

using orvex::ui::elements::element::Element;
using orvex::ui::elements::picture::Picture;
using orvex::ui::elements::pin::Pin;
using orvex::ui::elements::radio::Radio;
using orvex::ui::elements::text::Text;

// Builds one small Label tag. text is pasted in unescaped, so a double quote, & or < in it would
// break the template; extra takes whole attributes, such as align="center".
std::string caption(int x, int y, const std::string& text, const std::string& extra = "") {
    return "<Label x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" width=\"\" height=\"\" size=\"15\" color=\"0xcccccc\" font=\"Microsoft YaHei Light\" text=\"" +
           text + "\" " + extra + "/>";
}

std::string heading(int x, int y, const std::string& text) {
    return "<Label x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" width=\"\" height=\"\" size=\"22\" color=\"0xf57e20\" font=\"Microsoft YaHei Light\" text=\"" +
           text + "\"/>";
}

// Returns the whole screen as one template with a single root, 1600 by 900. The test finds
// controls in it by name (html, typed, password, focused, list, remote) and reads pixels at fixed
// positions, so renaming one of these or moving a radio, the remote picture or the list means
// changing the test too. remote becomes the content of one Picture and is pasted in unescaped.
std::string screen(const std::string& remote) {
    const std::string checks = "material.download.check.UnChecked;material.download.check.Checked";
    // Completed below with Hq, Mq or Lq and a 2 for the selected or a 1 for the unselected look.
    const std::string quality = "material.theater.quality.";
    std::string rows;
    // Twelve rows, 50 apart and 46 high, leave gaps of 4 and end at 11 * 50 + 46 = 596. The list
    // shows 220 of that, so there is something to scroll and something to clip.
    for (int i = 0; i < 12; ++i) {
        rows += "<Picture x=\"0\" y=\"" + std::to_string(i * 50) +
                "\" width=\"300\" height=\"46\" content=\"material.theater.background.Background3\"/>";
        // 23 is half of the picture's 46, so with valign middle the text is centred on its row:
        // row 2 has its picture at 50 and its label at 73.
        rows += "<Label x=\"16\" y=\"" + std::to_string(i * 50 + 23) +
                "\" width=\"\" height=\"\" size=\"16\" color=\"0xffffff\" valign=\"middle\" text=\"第 " +
                std::to_string(i + 1) + " 行 row " + std::to_string(i + 1) + "\"/>";
    }
    // Children are made in markup order, so the background picture has to come first or it would
    // cover the controls. The sections follow with coordinates on the 1600 by 900 grid; rows and
    // options are placed relative to the element that holds them.
    return R"(<Element name="screen" x="0" y="0" width="1600" height="900">
        <Picture x="0" y="0" width="1600" height="900" content="material.login.background.Background1"/>
        <Label x="800" y="18" width="" height="" size="28" color="0xffffff" align="center" font="Microsoft YaHei Light"
               text="orvex controls · 控件"/>)" +
           // Pictures
           heading(40, 70, "Picture") +
           "<Picture name=\"state1\" x=\"40\" y=\"110\" width=\"\" height=\"\" content=\"" + checks + "\"/>" +
           "<Picture name=\"state2\" x=\"100\" y=\"110\" width=\"\" height=\"\" goto=\"2\" content=\"" +
           checks + "\"/>" + caption(40, 152, "state 1 / state 2") +
           "<Picture name=\"ring1\" x=\"40\" y=\"180\" width=\"90\" height=\"90\" goto=\"0,1\" "
           "content=\"material.update.Circle\"/>"
           "<Picture name=\"ring20\" x=\"140\" y=\"180\" width=\"90\" height=\"90\" goto=\"0,20\" "
           "content=\"material.update.Circle\"/>"
           "<Picture name=\"ring40\" x=\"240\" y=\"180\" width=\"90\" height=\"90\" goto=\"1,99\" "
           "content=\"material.update.Circle\"/>" +
           caption(40, 275, "animated: frame 1 / 20 / 40") +
           "<Picture name=\"empty\" x=\"40\" y=\"305\" width=\"60\" height=\"60\" "
           "content=\"material.no.Such\"/>" +
           caption(40, 370, "missing asset: empty") +
           "<Picture name=\"remote\" x=\"200\" y=\"305\" width=\"\" height=\"\" smooth=\"true\" content=\"" +
           remote + "\"/>" + caption(200, 370, "remote (fl2)") +
           // Labels
           heading(400, 70, "Label") +
           R"(<Picture x="600" y="105" width="2" height="150" content="material.theater.sound.Duration2"/>
              <Label x="600" y="110" width="" height="" size="18" color="0xffffff" text="align left"/>
              <Label x="600" y="140" width="" height="" size="18" color="0xffffff" align="center" text="align center"/>
              <Label x="600" y="170" width="" height="" size="18" color="0xffffff" align="right" text="align right"/>
              <Picture x="400" y="230" width="400" height="2" content="material.theater.sound.Duration2"/>
              <Label x="420" y="231" width="" height="" size="16" color="0xcccccc" valign="top" text="top"/>
              <Label x="520" y="231" width="" height="" size="16" color="0xcccccc" valign="middle" text="middle"/>
              <Label x="640" y="231" width="" height="" size="16" color="0xcccccc" valign="bottom" text="bottom"/>
              <Label name="html" x="400" y="270" width="" height="" size="18" color="0xffffff"
                     font="Microsoft YaHei Light"/>
              <Label x="400" y="305" width="360" height="80" size="16" color="0xcccccc" multiline="true"
                     text="A multi-line label wraps its text inside the element's box, 多行标签在框内换行。"/>)" +
           // Text input
           heading(860, 70, "Text") +
           R"(<Picture x="860" y="105" width="" height="" content="material.login.background.Frame1"/>
              <Text name="hint" x="875" y="120" width="350" height="32" size="20" color="0xffffff"
                    text="请输入用户名"/>
              <Picture x="860" y="175" width="" height="" content="material.login.background.Frame1"/>
              <Text name="typed" x="875" y="190" width="350" height="32" size="20" color="0xffffff"
                    text="请输入用户名"/>
              <Picture x="860" y="245" width="" height="" content="material.login.background.Frame1"/>
              <Text name="password" x="875" y="260" width="350" height="32" size="20" color="0xffffff"
                    text="请输入密码" password="true"/>
              <Picture x="860" y="315" width="" height="" content="material.login.background.Frame1"/>
              <Text name="focused" x="875" y="330" width="350" height="32" size="20" color="0xffffff"
                    text="请再次输入密码" password="true" length="16"/>)" +
           caption(1250, 125, "hint") + caption(1250, 195, "typed") + caption(1250, 265, "masked") +
           caption(1250, 335, "focused") +
           // Buttons
           heading(40, 420, "Button") +
           R"(<Button name="go" x="40" y="460" width="" height="" content="material.example.button.Continue"/>
              <Button name="wait" x="220" y="460" width="" height="" disabled="true"
                      content="material.example.button.Continue"/>)" +
           caption(40, 522, "enabled / disabled (same look)") +
           // Radios
           heading(400, 420, "Radio") +
           "<Radio name=\"hq\" x=\"400\" y=\"460\" width=\"\" height=\"\" group=\"quality\" content=\"" +
           quality + "Hq2;" + quality + "Hq1\"/>" +
           "<Radio name=\"mq\" x=\"490\" y=\"460\" width=\"\" height=\"\" " +
           "group=\"quality\" selected=\"true\" content=\"" + quality + "Mq2;" + quality + "Mq1\"/>" +
           "<Radio name=\"lq\" x=\"580\" y=\"460\" width=\"\" height=\"\" group=\"quality\" content=\"" +
           quality + "Lq2;" + quality + "Lq1\"/>" + caption(400, 510, "group: one selected") +
           // Pins
           heading(700, 420, "Pin") +
           "<Pin name=\"off\" x=\"700\" y=\"462\" width=\"\" height=\"\" content=\"" + checks + "\"/>" +
           "<Pin name=\"on\" x=\"750\" y=\"462\" width=\"\" height=\"\" selected=\"true\" content=\"" +
           checks + "\"/>" +
           R"(<Pin name="play" x="810" y="458" width="" height="" content="material.theater.play.Play;material.theater.play.Pause"/>
              <Pin name="pause" x="864" y="458" width="" height="" selected="true"
                   content="material.theater.play.Play;material.theater.play.Pause"/>)" +
           caption(700, 510, "unselected / selected") +
           // Rolling
           heading(1000, 420, "Rolling") +
           R"(<Element name="list" x="1000" y="460" width="300" height="220" clipping="true" effects="Rolling:|">
                <Element name="content" x="0" y="0" width="" height="">)" +
           rows + R"(</Element></Element>)" + caption(1000, 690, "scrolled by eefc3, clipped") +
           // PopClick
           heading(1340, 420, "PopClick") +
           R"(<Element name="options" x="1340" y="460" width="200" height="210" effects="PopClick">
                <Picture x="0" y="0" width="200" height="210" content="material.dropTable.background.Background5"/>
                <Label x="100" y="35" width="" height="" size="18" color="0xffffff" align="center" valign="middle" text="一年级"/>
                <Label x="100" y="105" width="" height="" size="18" color="0xf57e20" align="center" valign="middle" text="二年级"/>
                <Label x="100" y="175" width="" height="" size="18" color="0xffffff" align="center" valign="middle" text="三年级"/>
              </Element>)" +
           caption(1340, 690, "modal list: outside press → ms6") + "</Element>";
}

TEST(ControlsScreen, EveryControlInEachStateRendersHeadless) {
    // The stage has the size of the template's root, so positions in the markup are also the pixel
    // positions read below.
    test::HeadlessStage headless(1600, 900);
    auto& stage = headless.stage();
    orvex::factory::Factory factory;
    platform::assets::AssetLibrary assets(std::string(ORBILO_SOURCE_DIR) + "/assets");
    // The factory is given a pointer to this local, so the library has to be set before the
    // template is made and taken back at the end, before assets goes away.
    orvex::factory::Factory::setAssetLibrary(&assets);
    controls_test::registerControls();
    platform::net::HttpClient client(headless.loop());
    controls_test::PictureServer server;
    headless.loop().advance(platform::Loop::FRAME_PERIOD_MS + 1);

    auto& source = factory.addTemplate("test/Screen.xml", screen(server.url("/png/120x60")));
    auto* root = source.createElement(&stage);
    ASSERT_NE(root, nullptr);

    auto* html = dynamic_cast<orvex::ui::elements::label::Label*>(root->findChildDeeply("html"));
    ASSERT_NE(html, nullptr);
    // The template leaves this label without text. setHtml reports by its result whether it took
    // the markup, so a failure stops the test here and does not show up as a gap in the picture.
    ASSERT_TRUE(html->setHtml("HTML: 共 <font color=\"#f57e20\">12</font> 节, <b>bold</b>"));

    auto* typed = dynamic_cast<Text*>(root->findChildDeeply("typed"));
    auto* password = dynamic_cast<Text*>(root->findChildDeeply("password"));
    auto* focused = dynamic_cast<Text*>(root->findChildDeeply("focused"));
    // Injected text goes to the field that has focus, so focus moves before each injection. The
    // open PopClick list swallows presses outside it, so a click is no substitute here. hint is
    // left alone and keeps its prompt; focused comes last so that it still has focus when the
    // frame is drawn.
    stage.setFocus(typed->field());
    stage.injectTextInput("xiaoming 小明");
    stage.setFocus(password->field());
    stage.injectTextInput("secret1");
    stage.setFocus(focused->field());
    stage.injectTextInput("abc");
    EXPECT_EQ(password->getText(), "secret1");
    EXPECT_TRUE(password->field()->displayAsPassword());

    // Content at y -115 puts rows 1 and 2 and the first 15 units of row 3 above the list's box.
    root->findChildDeeply("list")->sendEvent(orvex::events::EffectEventType::ROLL_TO_Y, false, -115, 1000);
    auto* remote = dynamic_cast<Picture*>(root->findChildDeeply("remote"));
    // Runs the loop until the remote picture has a loader, and fails if the limit of 5000 passes
    // first. Without this wait the pixel check on the remote picture could read an empty spot.
    ASSERT_TRUE(headless.loop().runUntil([&] { return remote->loader() != nullptr; }, 5000));
    headless.loop().runFrames(2);
    auto pixels = headless.frame();

    const std::string out = std::string(ORBILO_BINARY_DIR) + "/controls.png";
    // Comes before the pixel checks, so the image is on disk even when one of them fails.
    ASSERT_TRUE(headless.renderer().screenshot(out)) << out;

    // The selected radio shows the orange plate, the others the panel blue.
    auto orange = [](platform::render::Color c) { return c.r > 200 && c.g > 90 && c.g < 160 && c.b < 80; };
    // Both reads sit 40 right and 20 down from the corner of a radio, mq at 490 and hq at 400, so
    // the state is what differs. For scale, 0xf57e20 is 245, 126, 32 and passes orange().
    EXPECT_TRUE(orange(pixels.at(490 + 40, 460 + 20)));
    EXPECT_FALSE(orange(pixels.at(400 + 40, 460 + 20)));
    // The remote picture arrived (solid orange).
    EXPECT_TRUE(orange(pixels.at(200 + 60, 305 + 30)));
    // The list is clipped: just below its 220 units lies the bare background.
    auto near = [](platform::render::Color a, platform::render::Color b) {
        // A difference of 3 per channel is allowed because the two points lie 220 apart on a
        // background picture, which need not be one flat colour.
        return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
    };
    // The list spans x 1000 to 1300 and y 460 to 680. Column 1100 is inside it; column 1320 lies
    // between its right edge and the options at 1340, on background. At y 676, 4 above the bottom
    // edge, a row shows and the two differ.
    EXPECT_FALSE(near(pixels.at(1100, 676), pixels.at(1320, 676)));
    // At y 684, 4 below the edge, a row would still cover column 1100 if it were not clipped:
    // scrolled by 115, that is content y 684 - 460 + 115 = 339, within the row from 300 to 346.
    EXPECT_TRUE(near(pixels.at(1100, 684), pixels.at(1320, 684)));

    // Controls are removed and released while the loop, the client and the library still exist;
    // then the factory gives up its pointer to assets.
    stage.removeChildren();
    platform::display::DisplayObject::releaseDestroyed();
    orvex::factory::Factory::setAssetLibrary(nullptr);
}

}  // namespace
