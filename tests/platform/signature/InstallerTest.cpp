/*
 * Checks the way from a downloaded installer to a running one: the detached signature, the choice
 * of the release key, and the start itself. The first tests exercise verification and key parsing
 * on bytes in memory. The InstallerStart tests put an installer and its signature into a temporary
 * folder and call startVerified() on them. A started installer leaves a marker file, so a missing
 * marker proves that nothing ran.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>

#include "app/shell/TestRelease.h"
#include "platform/fs/Files.h"
#include "platform/signature/DetachedSignature.h"
#include "platform/signature/Installer.h"
#include "platform/signature/ReleaseKey.h"
#include "support/TempDir.h"

namespace {

using platform::signature::DetachedSignature;
using platform::signature::Installer;
using platform::signature::ReleaseKey;
namespace release = shell_test::release;

// Throws or aborts nothing in practice as long as the hex constant parses; the tests below rely on
// this key matching the signature from the same release helper.
DetachedSignature::PublicKey testKey() {
    return DetachedSignature::publicKeyFromHex(release::PUBLIC_KEY).value();
}

TEST(DetachedSignature, AcceptsOnlyTheSignedBytesUnderTheirKey) {
    const std::string message = release::installer();
    const std::string signature = release::signature();
    EXPECT_TRUE(DetachedSignature::verify(message, signature, testKey()));

    std::string tampered = message;
    // A single flipped bit near the end must be enough to refuse the message, as must one extra
    // byte after it.
    tampered[tampered.size() - 2] ^= 0x01;
    EXPECT_FALSE(DetachedSignature::verify(tampered, signature, testKey()));
    EXPECT_FALSE(DetachedSignature::verify(message + "\n", signature, testKey()));

    std::string badSignature = signature;
    badSignature[0] ^= 0x80;
    EXPECT_FALSE(DetachedSignature::verify(message, badSignature, testKey()));
    // The length has to be exact: 63 bytes are too few, and one byte after a complete signature is
    // not ignored.
    EXPECT_FALSE(DetachedSignature::verify(message, signature.substr(0, 63), testKey()));
    EXPECT_FALSE(DetachedSignature::verify(message, signature + "x", testKey()));

    // A well-formed key, just not the one that signed, so it is the check itself that fails here
    // and not the parsing.
    auto otherKey = DetachedSignature::publicKeyFromHex(ReleaseKey::BUILT_IN).value();
    EXPECT_FALSE(DetachedSignature::verify(message, signature, otherKey));
}

TEST(DetachedSignature, ReadsPublicKeysOfExactly64HexDigits) {
    // A line break at the end is accepted, as a key read from a text file may carry one.
    EXPECT_TRUE(DetachedSignature::publicKeyFromHex(std::string(release::PUBLIC_KEY) + "\n"));
    std::string upper(release::PUBLIC_KEY);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(DetachedSignature::publicKeyFromHex(upper));
    EXPECT_EQ(DetachedSignature::publicKeyFromHex(upper).value(), testKey());
    // In turn: 62 digits, 66 digits, the right length with two characters that are not hex, and
    // nothing at all.
    for (std::string bad :
         {std::string(release::PUBLIC_KEY.substr(0, 62)), std::string(release::PUBLIC_KEY) + "00",
          "zz" + std::string(release::PUBLIC_KEY.substr(2)), std::string()})
        EXPECT_FALSE(DetachedSignature::publicKeyFromHex(bad)) << bad;
}

TEST(ReleaseKey, IsTheSettingOrTheBuiltInKeyAndNeverFallsBackFromABadSetting) {
    {
        // An empty setting counts as no setting, so the built-in key applies.
        test::ScopedEnv unset(ReleaseKey::SETTING, "");
        ASSERT_TRUE(ReleaseKey::current());
        EXPECT_EQ(ReleaseKey::current().value(),
                  DetachedSignature::publicKeyFromHex(ReleaseKey::BUILT_IN).value());
    }
    {
        test::ScopedEnv set(ReleaseKey::SETTING, std::string(release::PUBLIC_KEY));
        ASSERT_TRUE(ReleaseKey::current());
        EXPECT_EQ(ReleaseKey::current().value(), testKey());
    }
    // A setting that is present but unreadable gives no key at all. Falling back to the built-in
    // one would hide the mistake.
    test::ScopedEnv bad(ReleaseKey::SETTING, "not a key");
    EXPECT_FALSE(ReleaseKey::current());
}

// Members are built in the order they are declared: folder has to come before markerSetting, which
// uses its path. The constructor's body then writes both files, so each test begins with a
// matching pair and the test key in force.
class InstallerStart : public ::testing::Test {
protected:
    InstallerStart() {
        folder.write("Orbilo2.1.0.exe", release::installer());
        folder.write("Orbilo2.1.0.exe.sig", release::signature());
    }
    std::filesystem::path installer() const { return folder / "Orbilo2.1.0.exe"; }
    std::filesystem::path signature() const { return folder / "Orbilo2.1.0.exe.sig"; }
    std::filesystem::path marker() const { return folder / "marker"; }

    test::TempDir folder;
    test::ScopedEnv key{ReleaseKey::SETTING, std::string(release::PUBLIC_KEY)};
    test::ScopedEnv markerSetting{std::string(release::MARKER_SETTING), (folder / "marker").string()};
};

TEST_F(InstallerStart, StartsAVerifiedInstallerAsAProgramWithoutArguments) {
    auto started = Installer::startVerified(installer(), signature());
    ASSERT_TRUE(started) << started.error().message;
    int status = 0;
    // The value is the process id of a child of this test. Waiting for it also ensures that the
    // marker is completely written before it is read.
    ASSERT_EQ(waitpid(started.value(), &status, 0), started.value());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto written = platform::fs::readFile(marker());
    ASSERT_TRUE(written);
    EXPECT_EQ(written.value(), "0\n");
    struct stat info {};
    ASSERT_EQ(::stat(installer().c_str(), &info), 0);
    // The mode is exactly 0700: the owner may run the file, and nobody else has any access.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(InstallerStart, RefusesWhatDoesNotMatchItsSignatureAndLeavesItNotExecutable) {
    // Replaces the fixture's installer but keeps its signature, which no longer fits. The added
    // line would create the marker if the script were run after all.
    folder.write("Orbilo2.1.0.exe", release::installer() + "touch \"$ORBILO_TEST_MARKER\"\n");
    auto started = Installer::startVerified(installer(), signature());
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().code, Installer::NOT_VERIFIED);
    EXPECT_FALSE(platform::fs::exists(marker()));
    struct stat info {};
    ASSERT_EQ(::stat(installer().c_str(), &info), 0);
    // None of the three execute bits may be set, so a refused file cannot be started by hand by
    // mistake.
    EXPECT_EQ(info.st_mode & 0111, 0u);
}

TEST_F(InstallerStart, RefusesWithTheBuiltInKeyWhatTheTestKeySigned) {
    // Overrides the fixture's test key for this test; the files themselves still match each other.
    test::ScopedEnv builtIn(ReleaseKey::SETTING, "");
    auto started = Installer::startVerified(installer(), signature());
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().code, Installer::NOT_VERIFIED);
}

TEST_F(InstallerStart, StartsNothingWithoutItsSignatureOrWithAKeySettingThatIsNoKey) {
    // A signature file that cannot be read has its own code, apart from one that was read and does
    // not match.
    auto unsigned_ = Installer::startVerified(installer(), folder / "missing.sig");
    ASSERT_FALSE(unsigned_);
    EXPECT_EQ(unsigned_.error().code, Installer::UNREADABLE);

    test::ScopedEnv badKey(ReleaseKey::SETTING, "abc");
    auto noKey = Installer::startVerified(installer(), signature());
    ASSERT_FALSE(noKey);
    EXPECT_EQ(noKey.error().code, Installer::NOT_VERIFIED);
    // Covers both attempts above, as they share one marker path.
    EXPECT_FALSE(platform::fs::exists(marker()));
}

}  // namespace
