#pragma once
// One named graphic asset as found by the scan of assets/.

#include <optional>
#include <string>
#include <vector>

#include "platform/fs/Files.h"

namespace platform::assets {

enum class AssetKind { Bitmap, Animation };

struct AssetEntry {
    std::string name;  // dotted: "material.login.Button2"
    AssetKind kind = AssetKind::Bitmap;
    // Image pixels per design unit: 2 for "@2x" files (and SVG, drawn at twice
    // its size), 1 otherwise.
    double resolution = 1.0;
    // The picture, or the frames in frame-number order.
    std::vector<fs::Path> files;
    // From frames.json; unset: the animation is only stepped by its owner.
    std::optional<double> frameRate;
};

}  // namespace platform::assets
