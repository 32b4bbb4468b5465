#pragma once
// The free space left for downloads: the label "volume" shows
// 剩余<font size="30" color="#f48020">F</font>G, F the bytes free on the volume of the
// storage directory in GiB (2^30 bytes) with one decimal, once the children exist and
// then every 60000 ms while the element lives. When the volume cannot be asked the
// label keeps what it showed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "orvex/ui/elements/element/Element.h"
#include "platform/loop/Timer.h"

namespace pages::download {

class VolumeChecker : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view VOLUME = "volume";
    static constexpr platform::Millis PERIOD_MS = 60000;

    // Bytes free, or none when they cannot be known.
    using SpaceSource = std::function<std::optional<std::uint64_t>()>;

    // Where the free space is read (tests give their own; default: the volume of the
    // storage directory).
    static void setSpaceSource(SpaceSource source);

    // The label's HTML for that many bytes free.
    static std::string volumeText(std::uint64_t bytes);

    void checkVolume();

protected:
    VolumeChecker();

private:
    void childrenReady(orvex::events::OVEvent& event);
    void stopChecking(orvex::events::OVEvent& event);

    platform::Timer timer_;
};

}  // namespace pages::download
