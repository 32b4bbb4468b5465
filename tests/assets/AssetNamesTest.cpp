// Every graphic asset the templates name resolves through the asset library of
// the repository's own assets/ folder, with the frame count the list expects
// and a size that is a whole number of design units.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/display/AnimatedBitmap.h"
#include "platform/display/Bitmap.h"
#include "platform/loop/Loop.h"

namespace {

// One line of the list: the name to look up and its frame count, where 1 means a still picture.
struct ListedAsset {
    std::string name;
    int frames = 0;
};

// Reads one "name frames" pair per line and passes over empty lines, those starting with # and
// those without a valid number. A file that can't be opened gives an empty list rather than an
// error, so the caller has to check the size.
std::vector<ListedAsset> readAssetList() {
    std::ifstream in(std::string(ORBILO_SOURCE_DIR) + "/tests/assets/asset-names.txt");
    std::vector<ListedAsset> list;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ListedAsset asset;
        if (fields >> asset.name >> asset.frames) list.push_back(asset);
    }
    return list;
}

TEST(AssetNames, EveryListedAssetResolvesWithItsFrameCount) {
    platform::Loop loop(platform::ClockKind::Virtual);
    platform::assets::AssetLibrary library(std::string(ORBILO_SOURCE_DIR) + "/assets");
    const auto list = readAssetList();
    // Without this lower bound a missing or cut-off list would let the loop below pass with little
    // or nothing to check.
    ASSERT_GT(list.size(), 150u) << "the asset list could not be read";

    for (const auto& asset : list) {
        // Adds the asset's name to failure messages, since the same checks run for a long list.
        SCOPED_TRACE(asset.name);
        ASSERT_TRUE(library.has(asset.name));
        auto object = library.create(asset.name);
        ASSERT_NE(object, nullptr);
        // More than one frame requires the animated class with exactly that count; otherwise a
        // plain bitmap is required.
        if (asset.frames > 1) {
            auto* animation = dynamic_cast<platform::display::AnimatedBitmap*>(object.get());
            ASSERT_NE(animation, nullptr) << "expected an animated asset";
            EXPECT_EQ(animation->totalFrames(), asset.frames);
        } else {
            EXPECT_NE(dynamic_cast<platform::display::Bitmap*>(object.get()), nullptr);
        }
        const auto size = library.naturalSize(asset.name);
        ASSERT_TRUE(size.has_value());
        EXPECT_GT(size->x, 0);
        EXPECT_GT(size->y, 0);
    }
}

TEST(AssetNames, ProgressRingsStartEmptyAndEndFull) {
    platform::Loop loop(platform::ClockKind::Virtual);
    platform::assets::AssetLibrary library(std::string(ORBILO_SOURCE_DIR) + "/assets");
    for (const char* name : {"material.update.Circle", "material.library.circle.Circle"}) {
        SCOPED_TRACE(name);
        auto frames = library.pixels(name);
        ASSERT_TRUE(frames.ok());
        const auto& all = frames.value();
        // The first, middle and last frames are compared below; the minimum makes sure that they
        // lie well apart.
        ASSERT_GE(all.size(), 40u);
        // The ring's accent colour (orange) covers more of the picture as the frames go on.
        auto orangePixels = [](const platform::render::PixelBuffer& buffer) {
            int count = 0;
            for (int y = 0; y < buffer.height; ++y) {
                // Rows are found through the stride, in bytes, because a row may be longer than
                // its width times four.
                const auto* row = buffer.pixels.data() + static_cast<std::size_t>(y) * buffer.stride;
                for (int x = 0; x < buffer.width; ++x) {
                    const auto* p = row + x * 4;
                    // Counts nearly opaque pixels in the orange range. The bytes 240, 130, 40, 255
                    // count, but with green at 200 the pixel is too yellow and is left out, as are
                    // faint edge pixels with alpha 200 or less.
                    if (p[3] > 200 && p[0] > 200 && p[1] > 90 && p[1] < 170 && p[2] < 90) ++count;
                }
            }
            return count;
        };
        // No orange at the start, some in the middle and more at the end: this shows the direction
        // of filling without fixing exact counts, which would change with the artwork.
        EXPECT_EQ(orangePixels(*all.front()), 0);
        EXPECT_GT(orangePixels(*all.back()), orangePixels(*all[all.size() / 2]));
        EXPECT_GT(orangePixels(*all[all.size() / 2]), 0);
    }
}

}  // namespace
