/*
 * Fetches an installer and its detached signature side by side, waits for both files to appear on
 * disk, and launches the installer once the signature check passes. Loader events start a polling
 * timer, and the timer leads to the check; a Debian package then goes to an opener process watched
 * by a second timer. A successful launch ends the application, while a failed check or launch puts
 * a notice on the page. Both timers call back into the page, so they must stop before it goes
 * away.
 */
#include "pages/update/Page.h"

#include <cmath>

#include "Portal.h"
#include "app/GlobalState.h"
#include "orvex/events/FileEventType.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "platform/fs/Files.h"
#include "platform/signature/Installer.h"
#include "platform/signature/ReleaseKey.h"
#include "platform/system/FileOpener.h"
#include "platform/system/System.h"
#include "platform/system/Trace.h"

namespace pages::update {

using orvex::events::FileEventType;
using orvex::ui::elements::label::Label;
using orvex::ui::elements::picture::Picture;

Page::Page() {
    onAfterCreateChildren(this, &Page::childrenCreated);
    onDestroy(this, &Page::destroyed);
}

Page::~Page() = default;

// The comparison is case-sensitive and sees only the last four characters, so "setup.DEB" counts
// as a program. The length test comes first because size() - 4 would wrap round for a shorter
// address.
Page::Kind Page::kindOf(std::string_view address) {
    constexpr std::string_view DEB = ".deb";
    const bool deb = address.size() >= DEB.size() && address.substr(address.size() - DEB.size()) == DEB;
    return deb ? Kind::DebianPackage : Kind::Program;
}

std::string Page::installerFileName(const std::string& version, Kind kind) {
    return "Orbilo" + version + (kind == Kind::DebianPackage ? ".deb" : ".exe");
}

// Explicit ASCII ranges keep the result independent of the locale. A version of ".." passes, but
// it only yields the file name "Orbilo...exe", since no separator can get in.
bool Page::isPlainVersion(std::string_view version) {
    if (version.empty())
        return false;
    for (char c : version) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           c == '.' || c == '_' || c == '+' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

// A ratio of 0.999 gives 99.9, floored to 99, and 99 x 40 / 100 = 39 in integer division, so frame
// 40 needs a full 100 percent. NaN or infinity counts as 0, because converting either to int is
// undefined.
std::pair<int, int> Page::progressOf(double ratio) {
    const double scaled = ratio * 100;
    const int percent = std::isfinite(scaled) ? int(std::floor(scaled)) : 0;
    return {percent, percent * RING_FRAMES / 100};
}

void Page::childrenCreated(orvex::events::OVEvent&) {
    const auto& state = app::GlobalState::instance();
    const std::string version = state.get(Portal::SETUP_VERSION).toText();
    const std::string address = state.get(Portal::SETUP_URL).toText();
    if (!isPlainVersion(version)) {
        platform::system::trace("The announced version \"" + version + "\" is not a plain file name part");
        notify(BAD_VERSION_TEXT);
        return;
    }
    kind_ = kindOf(address);
    destination_ = platform::fs::storageDirectory() / installerFileName(version, kind_);
    signature_ = destination_;
    // += extends the file name itself, where / would start a new path component: Orbilo2.exe
    // becomes Orbilo2.exe.sig.
    signature_ += std::string(SIGNATURE_SUFFIX);

    using orvex::data::cache::FileLoader;
    loader_ = std::make_unique<FileLoader>(address, destination_, true);
    signatureLoader_ =
        std::make_unique<FileLoader>(address + std::string(SIGNATURE_SUFFIX), signature_, true);
    attachEvent(FileEventType::LOADING_FILE, this, &Page::progress, loader_.get());
    attachEvent(FileEventType::LOAD_FILE_COMPLETE, this, &Page::completed, loader_.get());
    attachEvent(FileEventType::LOAD_FILE_ERROR, this, &Page::signatureNotFetched, signatureLoader_.get());
}

void Page::progress(orvex::events::OVEvent& event) {
    const auto [percent, frame] = progressOf(event.dataA.toNumber());
    if (auto* ratio = dynamic_cast<Label*>(findChild("ratio")))
        ratio->setText(std::to_string(percent) + "%");
    if (auto* circle = dynamic_cast<Picture*>(findChild("circle")))
        circle->showState(0, frame);
}

void Page::completed(orvex::events::OVEvent&) {
    // NOTE: the loader writes the file only after this event: look for it later.
    if (poll_.active())
        return;
    poll_.start(POLL_MS, platform::TimerRepeat::Repeat, [this] { poll(); });
}

void Page::signatureNotFetched(orvex::events::OVEvent&) {
    signatureFailed_ = true;
}

// The installer must exist before the signature matters, and a signature on disk outweighs
// signatureFailed_. With neither a signature nor a failure yet, the timer keeps running.
void Page::poll() {
    if (!platform::fs::exists(destination_))
        return;
    if (platform::fs::exists(signature_)) {
        // Stopped first, so that a later tick can't launch the installer a second time.
        stopPolling();
        install();
    } else if (signatureFailed_) {
        stopPolling();
        platform::system::trace("The installer " + destination_.string() + " has no signature to check");
        notify(NOT_VERIFIED_TEXT);
    }
}

void Page::stopPolling() {
    poll_.stop();
}

void Page::install() {
    using platform::signature::Installer;
    if (kind_ == Kind::DebianPackage) {
        open();
        return;
    }
    auto started = Installer::startVerified(destination_, signature_);
    if (!started) {
        platform::system::trace(started.error().message);
        // Just NOT_STARTED means that the launch failed; every other code is reported as a failed
        // check.
        notify(started.error().code == Installer::NOT_STARTED ? NOT_STARTED_TEXT : NOT_VERIFIED_TEXT);
        return;
    }
    platform::system::exit(0);
}

void Page::open() {
    using platform::signature::Installer;
    auto key = platform::signature::ReleaseKey::current();
    // An unavailable release key becomes a NOT_VERIFIED error, so it takes the same branch as a
    // bad signature and the package is not opened.
    platform::Result<void> verified = key ? Installer::verify(destination_, signature_, key.value())
        : platform::Result<void>(platform::Error{Installer::NOT_VERIFIED, key.error().message});
    if (!verified) {
        platform::system::trace(verified.error().message);
        notify(NOT_VERIFIED_TEXT);
        return;
    }
    auto started = platform::system::FileOpener::start(destination_);
    if (!started) {
        platform::system::trace(started.error().message);
        notOpened();
        return;
    }
    opener_ = started.value();
    openerWatched_ = 0;
    openerWatch_.start(OPENER_WATCH_MS, platform::TimerRepeat::Repeat, [this] { watchOpener(); });
}

void Page::watchOpener() {
    // Time is counted in ticks, not read from a clock: the 50th call reaches 5000 ms, and late
    // ticks lengthen the wait.
    openerWatched_ += OPENER_WATCH_MS;
    const std::optional<int> status = platform::system::FileOpener::exitStatus(opener_);
    // A failing status is tested before the time limit, so a failure seen on the last tick still
    // shows the notice instead of ending the application.
    if (status && *status != 0) {
        openerWatch_.stop();
        platform::system::trace(platform::system::FileOpener::program() + " could not open " +
                                destination_.string() + " (exit status " + std::to_string(*status) + ")");
        notOpened();
        return;
    }
    // Handed over, or the opener is still busy with it (a package installer it waits for).
    if (status || openerWatched_ >= OPENER_GRACE_MS) {
        openerWatch_.stop();
        platform::system::exit(0);
    }
}

void Page::notOpened() {
    notify(std::string(NOT_OPENED_TEXT) + destination_.string());
}

void Page::notify(std::string_view text) {
    if (auto* notice = dynamic_cast<Label*>(findChild("notice")))
        notice->setText(std::string(text));
}

void Page::destroyed(orvex::events::OVEvent&) {
    stopPolling();
    openerWatch_.stop();
    if (loader_)
        loader_->destroy();
    if (signatureLoader_)
        signatureLoader_->destroy();
}

}  // namespace pages::update
