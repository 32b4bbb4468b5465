/*
 * Turns a byte count into the text of the free-space label, first when the children exist and then
 * on each tick of a repeating timer. The count comes from one source shared by the whole process,
 * and from the storage volume while that source is empty.
 */
#include "pages/download/VolumeChecker.h"

#include <cmath>
#include <cstdio>

#include "orvex/ui/elements/label/Label.h"
#include "platform/fs/Files.h"

namespace pages::download {

namespace {

VolumeChecker::SpaceSource& spaceSource() {
    static VolumeChecker::SpaceSource source;
    return source;
}

std::optional<std::uint64_t> storageSpace() {
    auto free = platform::fs::freeSpace(platform::fs::storageDirectory());
    if (!free)
        return std::nullopt;
    return free.value();
}

}  // namespace

void VolumeChecker::setSpaceSource(SpaceSource source) {
    spaceSource() = std::move(source);
}

// Rounding before printing settles ties: 1342177280 bytes are 1.25 GiB, 12.5 tenths, floored to 13
// after adding 0.5, so "1.3" where "%.1f" alone would print "1.2".
std::string VolumeChecker::volumeText(std::uint64_t bytes) {
    // Tenths of a GiB, rounded half up.
    const double tenths = std::floor(double(bytes) * 10.0 / 1073741824.0 + 0.5);
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.1f", tenths / 10.0);
    return std::string("剩余<font size=\"30\" color=\"#f48020\">") + figure + "</font>G";
}

VolumeChecker::VolumeChecker() {
    onAfterCreateChildren(this, &VolumeChecker::childrenReady);
    onDestroy(this, &VolumeChecker::stopChecking);
}

void VolumeChecker::childrenReady(orvex::events::OVEvent&) {
    checkVolume();
    // The callback holds a bare this, so the timer must not outlive the element; stopChecking ends
    // it on destroy.
    timer_.start(PERIOD_MS, platform::TimerRepeat::Repeat, [this] { checkVolume(); });
}

void VolumeChecker::checkVolume() {
    const auto free = spaceSource() ? spaceSource()() : storageSpace();
    if (!free)
        return;
    if (auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChildDeeply(VOLUME)))
        label->setHtml(volumeText(*free));
}

void VolumeChecker::stopChecking(orvex::events::OVEvent&) {
    timer_.stop();
}

}  // namespace pages::download
