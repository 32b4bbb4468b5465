#pragma once
// The desktop update page (template "update.Page"): downloads the installer of the
// announced release with a progress ring, checks it and starts it.
//
//   children made .. destination "Orbilo" + version ("gb9") + ".exe" in the storage
//                    folder (".deb" when the address "gb8" names a Debian package,
//                    ".../setup.deb"); a FileLoader fetches "gb8" (a complete
//                    address) into it, and another one its detached signature, the
//                    address + ".sig", next to it (+ ".sig")
//   "fl1" .......... p = the whole part of ratio x 100: "ratio" shows p + "%", the
//                    ring "circle" its frame p x 40 / 100 (clamped to 1..40)
//   "fl2" .......... every 500 ms: once the installer file (and its signature) is
//                    there, stop and check it against the release key; passed: start
//                    it (no arguments) and end the application at once. Not passed,
//                    or not started: one line on the page says so; nothing starts.
//   Debian package . checked the same way, then handed to the desktop's opener
//                    (platform::system::FileOpener: xdg-open, which gives it to the
//                    package installer). The opener is watched every 100 ms: when it
//                    ends well, or is still at work after 5 s, the application ends;
//                    when it fails or can't be started, the page names the checked
//                    package's path and the application stays.
//
// A failed installer download ("fl3") changes nothing: the last progress stays.
// A version that is not a plain file-name part (letters, digits, ". _ + -") is
// refused before anything is fetched, so the server can't choose a path.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "orvex/data/cache/FileLoader.h"
#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/loop/Loop.h"
#include "platform/loop/Timer.h"

namespace pages::update {

class Page : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view TEMPLATE = "update.Page";
    static constexpr platform::Millis POLL_MS = 500;
    static constexpr int RING_FRAMES = 40;
    static constexpr std::string_view SIGNATURE_SUFFIX = ".sig";
    // The one-line notices (label "notice").
    static constexpr std::string_view NOT_VERIFIED_TEXT = "安装程序未通过校验，没有启动";
    static constexpr std::string_view NOT_STARTED_TEXT = "安装程序无法启动";
    static constexpr std::string_view BAD_VERSION_TEXT = "新版本的版本号无效，无法下载";
    // Followed by the package's path.
    static constexpr std::string_view NOT_OPENED_TEXT = "没有程序能打开安装包，已通过校验的安装包在 ";
    static constexpr platform::Millis OPENER_WATCH_MS = 100;
    static constexpr platform::Millis OPENER_GRACE_MS = 5000;

    enum class Kind { Program, DebianPackage };

    Page();
    ~Page() override;

    // What the installer address names: ".deb" at its end a Debian package, else a program.
    static Kind kindOf(std::string_view address);
    // "Orbilo" + version + ".exe" (a program) or ".deb" (a Debian package).
    static std::string installerFileName(const std::string& version, Kind kind = Kind::Program);
    static bool isPlainVersion(std::string_view version);
    // (percent, ring frame) of a progress ratio.
    static std::pair<int, int> progressOf(double ratio);

    const std::filesystem::path& destination() const { return destination_; }
    Kind kind() const { return kind_; }
    bool polling() const { return poll_.active(); }
    // The opener that got the package, while it is watched.
    bool watchingOpener() const { return openerWatch_.active(); }
    // The signature could not be fetched.
    bool signatureFailed() const { return signatureFailed_; }

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void progress(orvex::events::OVEvent& event);
    void completed(orvex::events::OVEvent& event);
    void signatureNotFetched(orvex::events::OVEvent& event);
    void poll();
    void stopPolling();
    void install();
    void open();
    void watchOpener();
    void notOpened();
    void notify(std::string_view text);
    void destroyed(orvex::events::OVEvent& event);

    std::filesystem::path destination_;
    std::filesystem::path signature_;
    std::unique_ptr<orvex::data::cache::FileLoader> loader_;
    std::unique_ptr<orvex::data::cache::FileLoader> signatureLoader_;
    platform::Timer poll_;
    platform::Timer openerWatch_;
    Kind kind_ = Kind::Program;
    int opener_ = 0;
    platform::Millis openerWatched_ = 0;
    bool signatureFailed_ = false;
};

}  // namespace pages::update
