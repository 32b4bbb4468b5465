/*
 * Tests how a request for a face name, a style and a size ends in an opened font. The name and the
 * two style flags first pick a face, that face and a pixel size then pick a font, and a character
 * the font lacks is looked up in another one. The tests share the one library instance, so the
 * number of open fonts is compared before and after a call and not with a fixed number.
 */
#include "platform/text/FontLibrary.h"

#include <gtest/gtest.h>

#include "platform/text/HtmlParser.h"
#include "platform/text/TextLayouter.h"

namespace platform::text {
namespace {

TEST(FontLibrary, TheTemplatesFaceFallsBackToThePreferredChineseFace) {
    FontLibrary& fonts = FontLibrary::instance();
    const FontFace* asked = fonts.face("Microsoft YaHei Light", false, false);
    const FontFace* chinese = fonts.face("", false, false);
    ASSERT_NE(asked, nullptr);
    ASSERT_NE(chinese, nullptr);
    // File and index are compared together because one collection file can hold several faces.
    EXPECT_EQ(asked->file, chinese->file);
    EXPECT_EQ(asked->index, chinese->index);
    Font* font = fonts.font(*asked, 26);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->provides(U'学'));
    EXPECT_TRUE(font->provides(U'A'));
}

TEST(FontLibrary, FontsAreCachedByFaceAndSize) {
    FontLibrary& fonts = FontLibrary::instance();
    Font* a = fonts.font("Microsoft YaHei Light", false, false, 18);
    Font* b = fonts.font("Microsoft YaHei Light", false, false, 18);
    Font* c = fonts.font("Microsoft YaHei Light", false, false, 19);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a->pixelSize(), 18);
    // Sizes 18 and 19 are open by now, so a further request for 18 must leave the count as it is.
    const std::size_t open = fonts.openFontCount();
    fonts.font("Microsoft YaHei Light", false, false, 18);
    EXPECT_EQ(fonts.openFontCount(), open);
}

TEST(FontLibrary, CharactersALatinFaceLacksComeFromAnotherFace) {
    FontLibrary& fonts = FontLibrary::instance();
    Font* latin = fonts.font("DejaVu Sans", false, false, 20);
    ASSERT_NE(latin, nullptr);
    ASSERT_EQ(latin->face().family, "DejaVu Sans") << "the test needs DejaVu Sans (fonts-dejavu-core)";
    ASSERT_FALSE(latin->provides(U'中'));
    EXPECT_EQ(fonts.fontFor(*latin, U'A'), latin);
    Font* fallback = fonts.fontFor(*latin, U'中');
    ASSERT_NE(fallback, latin);
    EXPECT_TRUE(fallback->provides(U'中'));
    EXPECT_EQ(fallback->pixelSize(), 20);

    // In a layout the Chinese characters of a Latin face's run get their own run.
    RunStyle style;
    style.face = "DejaVu Sans";
    style.size = 20;
    const TextLayout layout = TextLayouter::layout(HtmlParser::parse("ab中文cd", style), {});
    ASSERT_EQ(layout.lines[0].runs.size(), 3u);
    // Comparing pointers works because the layouter asks for the same face at size 20 and so gets
    // the cached font.
    EXPECT_EQ(layout.lines[0].runs[0].font, latin);
    EXPECT_EQ(layout.lines[0].runs[1].font, fallback);
    EXPECT_EQ(layout.lines[0].runs[1].text, "中文");
    EXPECT_EQ(layout.lines[0].runs[2].font, latin);
}

TEST(FontLibrary, BoldUsesABoldFaceOrImitatesOne) {
    FontLibrary& fonts = FontLibrary::instance();
    const FontFace* regular = fonts.face("", false, false);
    const FontFace* bold = fonts.face("", true, false);
    ASSERT_NE(bold, nullptr);
    // A real bold face differs in file or index; the regular face may only come back if it is
    // marked as synthetic.
    EXPECT_TRUE(bold->file != regular->file || bold->index != regular->index || bold->syntheticBold);
    const FontFace* italic = fonts.face("", false, true);
    ASSERT_NE(italic, nullptr);
    EXPECT_TRUE(italic->syntheticItalic);  // CJK faces have no italics of their own
}

}  // namespace
}  // namespace platform::text
