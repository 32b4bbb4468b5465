/*
 * Checks the image decoder and the bitmap loader against real encoded files and a small SVG text.
 * Raster input comes from makePicture, which creates a red 40 by 20 picture on first use, and
 * readBytes, which loads it; the bytes are then decoded whole, cut short or overwritten. expectRed
 * holds the shared check of size and colour, while the failure cases check that the result tests
 * false.
 */
#include "platform/image/ImageDecoder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/image/BitmapLoader.h"
#include "platform/image/ImageFixtures.h"

namespace platform::image {
namespace {

using testsupport::makePicture;
using testsupport::readBytes;

const char* const RED_SVG =
    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
    "<rect width=\"40\" height=\"20\" fill=\"#ff0000\"/></svg>\n";

// Samples only the centre pixel, so a 40 by 20 picture is judged at (20, 10). The tolerance covers
// red, green and blue; alpha must be exactly 255.
void expectRed(const render::PixelBuffer& pixels, int width, int height, int tolerance) {
    EXPECT_EQ(pixels.width, width);
    EXPECT_EQ(pixels.height, height);
    const render::Color c = pixels.at(width / 2, height / 2);
    EXPECT_NEAR(c.r, 255, tolerance);
    EXPECT_NEAR(c.g, 0, tolerance);
    EXPECT_NEAR(c.b, 0, tolerance);
    EXPECT_EQ(c.a, 255);
}

class ImageDecoderFormats : public ::testing::TestWithParam<const char*> {};

TEST_P(ImageDecoderFormats, DecodesFromMemory) {
    const std::string bytes = readBytes(makePicture(std::string("red.") + GetParam(), 40, 20, "red"));
    auto decoded = ImageDecoder::decode(bytes);
    ASSERT_TRUE(decoded) << decoded.error().message;
    expectRed(*decoded.value(), 40, 20, 12);  // lossy formats come close
}

TEST_P(ImageDecoderFormats, TruncatedOrDamagedIsAnError) {
    const std::string bytes = readBytes(makePicture(std::string("red.") + GetParam(), 40, 20, "red"));
    // The mildest cut takes only the last 3 % away, so a decoder that hands back a partly filled
    // picture fails here.
    for (double kept : {0.97, 0.8, 0.5, 0.1}) {
        const std::string part = bytes.substr(0, std::size_t(bytes.size() * kept));
        EXPECT_FALSE(ImageDecoder::decode(part))
            << GetParam() << " cut to " << part.size() << " of " << bytes.size();
    }
    std::string damaged = bytes;
    // The first and last 16 bytes stay as they were, so the signature at the start is intact and
    // the error has to come from the body.
    for (std::size_t i = 16; i < damaged.size() - 16; ++i) damaged[i] = char(0x5A);
    EXPECT_FALSE(ImageDecoder::decode(damaged)) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageDecoderFormats, ::testing::Values("png", "jpg", "gif", "webp"));

TEST(ImageDecoder, SvgFromMemoryAtItsSizeOrScaled) {
    auto natural = ImageDecoder::decode(std::string_view(RED_SVG));
    ASSERT_TRUE(natural) << natural.error().message;
    expectRed(*natural.value(), 40, 20, 0);

    const std::string bytes = RED_SVG;
    // The second argument scales the drawing: 40 by 20 at 2 gives 80 by 40. This call also uses
    // the byte span form of decode instead of the string_view one.
    auto twice =
        ImageDecoder::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 2);
    ASSERT_TRUE(twice) << twice.error().message;
    expectRed(*twice.value(), 80, 40, 0);

    const std::string cut = bytes.substr(0, bytes.size() / 2);
    EXPECT_FALSE(ImageDecoder::decode(cut));
}

TEST(ImageDecoder, NoDataOrNoPictureIsAnError) {
    EXPECT_FALSE(ImageDecoder::decode(std::string_view()));
    EXPECT_FALSE(ImageDecoder::decode(std::string_view("not a picture at all")));
    // A full PNG signature with nothing behind it: the format can be recognised, but there is no
    // picture to return.
    EXPECT_FALSE(ImageDecoder::decode(std::string_view("\x89PNG\r\n\x1a\n")));
    const auto error = ImageDecoder::decode(std::string_view("GIF89a"));
    ASSERT_FALSE(error);
    EXPECT_FALSE(error.error().message.empty());
}

TEST(ImageDecoder, SniffsTheFormat) {
    EXPECT_EQ(ImageDecoder::sniff(std::span<const std::uint8_t>()), ImageFormat::Unknown);
    const std::string png = readBytes(makePicture("red.png", 40, 20, "red"));
    EXPECT_EQ(ImageDecoder::sniff(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size())),
              ImageFormat::Png);
    const std::string svg = RED_SVG;
    EXPECT_EQ(ImageDecoder::sniff(std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size())),
              ImageFormat::Svg);
}

TEST(BitmapLoader, MakesABitmapWithTheAskedSmoothing) {
    const std::string bytes = readBytes(makePicture("red.png", 40, 20, "red"));
    auto smooth = BitmapLoader::fromBytes(bytes, Smoothing::On);
    ASSERT_TRUE(smooth) << smooth.error().message;
    EXPECT_TRUE(smooth.value()->smoothing());
    EXPECT_EQ(smooth.value()->width(), 40);
    // The third argument shrinks: a width of 40 with 2 gives 20. In ImageDecoder::decode a 2
    // doubles the size instead.
    auto sharp = BitmapLoader::fromBytes(bytes, Smoothing::Off, 2);
    ASSERT_TRUE(sharp);
    EXPECT_FALSE(sharp.value()->smoothing());
    EXPECT_EQ(sharp.value()->width(), 20);
    EXPECT_FALSE(BitmapLoader::fromBytes(bytes.substr(0, 50), Smoothing::On));
}

}  // namespace
}  // namespace platform::image
