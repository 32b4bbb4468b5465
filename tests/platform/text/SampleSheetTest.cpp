// Renders a sheet of sample labels headless and writes it as a PNG: the build
// folder always gets platform-text-sample.png; with ORBILO_SAMPLE_OUT set the
// sheet goes there too (docs/platform-text-sample.png is made that way).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/render/Renderer.h"
#include "platform/text/TextField.h"

namespace platform::text {
namespace {

using display::Bitmap;
using display::Stage;

// The stage, the background and the renderer all use this size, so one stage unit is one pixel and
// stage positions can be used to look up pixels.
constexpr int WIDTH = 960;
constexpr int HEIGHT = 640;

TextFormat look(double size, std::uint32_t color, TextAlign align = TextAlign::Left) {
    TextFormat f;
    f.face = "Microsoft YaHei Light";
    f.size = size;
    f.color = color;
    f.align = align;
    return f;
}

// Builds the sheet on a stage of its own. Later children cover earlier ones, so the background is
// added in the constructor and a panel has to be added before the labels that stand on it.
class Sheet {
public:
    Sheet() : loop_(ClockKind::Virtual), stage_(&loop_) {
        stage_.setSize(WIDTH, HEIGHT);
        panel(0, 0, WIDTH, HEIGHT, render::Color::rgb(0x15203a));
    }

    // The bitmap is a single pixel of the colour, so its scale factors are the width and height of
    // the panel.
    void panel(double x, double y, double w, double h, render::Color color) {
        auto* p = stage_.emplaceChild<Bitmap>(render::PixelBuffer::solid(1, 1, color));
        p->setPosition(x, y);
        p->setScale(w, h);
    }

    // The format has to be set before the markup, since the text takes its look from the default
    // format at the time it is set. The stage keeps the field; the pointer is for further
    // settings.
    TextField* label(double x, double y, const TextFormat& format, const std::string& html) {
        auto* field = stage_.emplaceChild<TextField>();
        field->setDefaultTextFormat(format);
        field->setHtmlText(html);
        field->setPosition(x, y);
        return field;
    }

    // Starts as an empty label and gets its text last, when wrapping and the fixed size are
    // already in place. With automatic sizing off, the field keeps w and h whatever the text
    // needs.
    TextField* box(double x, double y, double w, double h, const TextFormat& format,
                   const std::string& html) {
        TextField* field = label(x, y, format, "");
        field->setMultiline(true);
        field->setAutoSize(false);
        field->setBoxSize(w, h);
        field->setHtmlText(html);
        return field;
    }

    Stage& stage() { return stage_; }

private:
    // Declared before the stage, which is given its address: members are built in this order and
    // destroyed in reverse, so the loop is there for as long as the stage is.
    Loop loop_;
    Stage stage_;
};

TEST(SampleSheet, RendersChineseAndLatinLabelsAndAMaskedInput) {
    Sheet sheet;
    const std::uint32_t white = 0xffffff, grey = 0xcccccc, orange = 0xf57e20;

    sheet.label(40, 28, look(30, white), "文字样张 <font color=\"#f57e20\">Text sample</font>");
    sheet.label(40, 74, look(14, grey),
                "Noto Sans CJK SC, the face fontconfig prefers for &quot;Microsoft YaHei Light&quot; with "
                "lang=zh-cn");

    double y = 118;
    for (int size : {12, 16, 20, 26, 32, 40}) {
        TextField* f =
            sheet.label(40, y, look(size, white),
                        "学习课程 Learning <font color=\"#cccccc\">" + std::to_string(size) + "</font>");
        // These labels size themselves, so the height just measured places the next one, with a
        // gap of 6.
        y += f->height() + 6;
    }

    sheet.panel(500, 118, 420, 250, render::Color::rgb(0x24385f));
    sheet.box(
        520, 134, 380, 220, look(20, white),
        "<font color=\"#f57e20\" size=\"24\">分数的加法</font><br>"
        "同分母分数相加，分母不变，<b>分子相加</b>。Fractions with like denominators: add the "
        "<font color=\"#f48020\">numerators</font>, keep the <i>denominator</i>. "
        "<u>例题</u>：<font color=\"#cccccc\">1/5 + 2/5 = 3/5</font>"
        "<p><font size=\"16\" color=\"#cccccc\">中文在字与字之间换行，标点不会出现在行首；English breaks "
        "only at the spaces between words.</font></p>");

    sheet.panel(40, 420, 400, 190, render::Color::rgb(0x1f3358));
    sheet.label(60, 436, look(18, grey), "用户名 User name");
    sheet.panel(60, 466, 360, 40, render::Color::rgb(0x24385f));
    // The box is as high as its panel, 40, so centring the text in the box centres it in the
    // panel; the 10 units on the left are the margin.
    TextField* name = sheet.box(70, 466, 340, 40, look(22, white), "");
    name->setMultiline(false);
    name->setVerticalAlign(VerticalAlign::Middle);
    name->setText("xiaoming2024");
    sheet.label(60, 522, look(18, grey), "密码 Password");
    sheet.panel(60, 552, 360, 40, render::Color::rgb(0x24385f));
    TextField* password = sheet.box(70, 552, 340, 40, look(22, white), "");
    password->setMultiline(false);
    password->setVerticalAlign(VerticalAlign::Middle);
    password->setEditable(true);
    password->setDisplayAsPassword(true);
    password->setCaretColor(render::Color::rgb(orange));
    password->setMaxChars(16);
    // Typed text goes to the field with focus, so this has to come before the input. Focus also
    // brings the caret that is looked for in the pixels below.
    sheet.stage().setFocus(password);
    sheet.stage().injectTextInput("s3cret-pass");

    sheet.panel(500, 420, 420, 190, render::Color::rgb(0x1f3358));
    const struct {
        TextAlign align;
        const char* text;
    } aligned[] = {{TextAlign::Left, "左对齐 left"},
                   {TextAlign::Center, "居中 centre"},
                   {TextAlign::Right, "右对齐 right"}};
    double ay = 440;
    for (const auto& a : aligned) {
        sheet.panel(520, ay, 380, 40, render::Color::rgb(0x24385f));
        TextField* f = sheet.box(530, ay, 360, 40, look(22, white, a.align), a.text);
        f->setMultiline(false);
        f->setVerticalAlign(VerticalAlign::Middle);
        // The rows start at 440, 494 and 548; the last one ends at 588, inside the panel, which
        // ends at 610.
        ay += 54;
    }
    (void)orange;

    auto renderer = render::Renderer::createHeadless(WIDTH, HEIGHT);
    ASSERT_TRUE(renderer) << renderer.error().message;
    renderer.value()->render(sheet.stage(), render::RenderMode::Always);

    // The masked field shows bullets and its caret.
    EXPECT_EQ(password->text(), "s3cret-pass");
    // A bullet takes three bytes in UTF-8, so these three bytes are the first character shown.
    EXPECT_EQ(password->layoutAt(1).lines[0].runs[0].text.substr(0, 3), "\u2022");
    auto pixels = renderer.value()->readPixels();
    ASSERT_TRUE(pixels);
    const display::Rect caret = password->caretRect();
    // The caret's rectangle is relative to the field, so the field's position is added; that is
    // enough because the field is an unscaled child of the stage. Half the height leads to the
    // middle of the caret, away from its ends. The virtual clock is never advanced here, so the
    // caret cannot have blinked off since it got the focus.
    const render::Color atCaret =
        pixels.value().at(int(password->x() + caret.x), int(password->y() + caret.y + caret.height / 2));
    EXPECT_EQ(atCaret, render::Color::rgb(orange));

    const std::filesystem::path out = std::filesystem::path(ORBILO_BINARY_DIR) / "platform-text-sample.png";
    ASSERT_TRUE(renderer.value()->screenshot(out.string()));
    if (const char* extra = std::getenv("ORBILO_SAMPLE_OUT")) {
        ASSERT_TRUE(renderer.value()->screenshot(extra));
    }
}

}  // namespace
}  // namespace platform::text
