#pragma once
// The library of named graphic assets under assets/ of the application
// directory. A name is the file's path with folders joined by ".", the
// extension and a resolution suffix dropped:
//
//   assets/material/login/Button2@2x.png  -> material.login.Button2 (natural
//                                            size: half the pixel size)
//   assets/material/login/Button2.svg     -> the same name, shapes only
//   assets/material/update/Circle/001@2x.png, 002@2x.png, ... [frames.json]
//                                         -> material.update.Circle, animated;
//                                            frames.json: {"frameRate": n}
//
// The folder is scanned once; pictures are decoded on first use and shared by
// every object created from them. Each request creates a new display object.
//
// NOTE: loop thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "platform/assets/AssetEntry.h"
#include "platform/display/AnimatedBitmap.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Geometry.h"
#include "platform/fs/Files.h"
#include "platform/render/PixelBuffer.h"

namespace platform::assets {

class AssetLibrary {
public:
    static constexpr double DEFAULT_FRAME_RATE = 24.0;

    // The library of fs::applicationDirectory()/assets, scanned on first use.
    static AssetLibrary& instance();

    // Scans `assetsFolder` now (a missing folder gives an empty library).
    explicit AssetLibrary(fs::Path assetsFolder);

    const fs::Path& folder() const { return folder_; }
    void rescan();

    bool has(std::string_view name) const;
    const AssetEntry* find(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return entries_.size(); }

    // A new Bitmap or AnimatedBitmap; nullptr for an unknown name or a picture
    // that cannot be decoded (traced).
    std::unique_ptr<display::DisplayObject> create(std::string_view name);
    // nullptr also when the asset is of the other kind.
    std::unique_ptr<display::Bitmap> createBitmap(std::string_view name);
    // An animation stopped at frame 1, at the frame rate of its frames.json.
    std::unique_ptr<display::AnimatedBitmap> createAnimation(std::string_view name);

    // Size in design units (pixel size / resolution) of the picture or first frame.
    std::optional<display::Point> naturalSize(std::string_view name);

    // The decoded picture or frames (cached).
    Result<std::vector<render::SharedPixels>> pixels(std::string_view name);

private:
    void scan();

    fs::Path folder_;
    std::map<std::string, AssetEntry, std::less<>> entries_;
    std::map<std::string, std::vector<render::SharedPixels>, std::less<>> decoded_;
};

}  // namespace platform::assets
