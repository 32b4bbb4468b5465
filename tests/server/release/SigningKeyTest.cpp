/*
 * Takes release signing through a full round: a generated key is saved as two files, loaded again
 * and used to sign the installers of a version folder, and the signatures are checked with the
 * public key's text alone. The remaining tests cover a folder with a single package, saving over
 * an existing key, and unusable input. Each test works in a temporary folder of its own.
 */
#include "release/SigningKey.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "release/ReleaseSigner.h"

namespace server::release {
namespace {

class SigningKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-sign-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder;
};

TEST_F(SigningKeyTest, ASignedReleaseVerifiesWithThePublicKeyText) {
    SigningKey::generate().save(folder / "release.key", folder / "release.key.pub");
    struct stat status {};
    ASSERT_EQ(::stat((folder / "release.key").c_str(), &status), 0);
    // The mask drops the file type bits from st_mode; what remains must let the owner alone read
    // and write the private key.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    std::string publicKey = read(folder / "release.key.pub");
    ASSERT_EQ(publicKey.size(), 65u);  // 64 hex digits and a newline
    publicKey.pop_back();

    std::filesystem::create_directories(folder / "1.1.0");
    std::string installer(300'000, '\0');
    for (std::size_t i = 0; i < installer.size(); ++i) {
        // A period of 253 does not line up with blocks of a power of two: byte 4096 holds 48 where
        // byte 0 holds 0, so swapped blocks would change the content.
        installer[i] = static_cast<char>(i % 253);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is signed.
    std::ofstream(folder / "1.1.0" / "setup.exe", std::ios::binary) << installer;
    std::ofstream(folder / "1.1.0" / "setup.apk", std::ios::binary) << "apk";

    SigningKey key = SigningKey::load(folder / "release.key");
    EXPECT_EQ(key.publicKeyHex(), publicKey);
    auto signedFiles = ReleaseSigner::signFolder(key, folder / "1.1.0");
    EXPECT_EQ(signedFiles.size(), 2u);

    std::string signature = read(folder / "1.1.0" / "setup.exe.sig");
    EXPECT_EQ(signature.size(), SigningKey::SIGNATURE_BYTES);
    EXPECT_TRUE(SigningKey::verify(publicKey, installer, signature));
    EXPECT_TRUE(SigningKey::verify(publicKey, "apk", read(folder / "1.1.0" / "setup.apk.sig")));
    // Flips one bit: byte 1000 goes from 241 to 240, and the signature must no longer match.
    installer[1000] ^= 1;
    EXPECT_FALSE(SigningKey::verify(publicKey, installer, signature));
    EXPECT_FALSE(SigningKey::verify(SigningKey::generate().publicKeyHex(), "apk",
                                    read(folder / "1.1.0" / "setup.apk.sig")));
}

TEST_F(SigningKeyTest, ADebianPackageAloneMakesARelease) {
    SigningKey key = SigningKey::generate();
    std::filesystem::create_directories(folder / "2.1.0");
    std::ofstream(folder / "2.1.0" / "setup.deb", std::ios::binary) << "!<arch>\ndebian-binary";
    // The result names the installers, not the signature files written beside them.
    EXPECT_EQ(ReleaseSigner::signFolder(key, folder / "2.1.0"),
              std::vector<std::filesystem::path>{folder / "2.1.0" / "setup.deb"});
    EXPECT_TRUE(SigningKey::verify(key.publicKeyHex(), "!<arch>\ndebian-binary",
                                   read(folder / "2.1.0" / "setup.deb.sig")));
}

TEST_F(SigningKeyTest, AnExistingKeyIsNeverOverwritten) {
    SigningKey::generate().save(folder / "k", folder / "k.pub");
    std::string before = read(folder / "k");
    EXPECT_THROW(SigningKey::generate().save(folder / "k", folder / "k.pub"), std::runtime_error);
    EXPECT_EQ(read(folder / "k"), before);
}

TEST_F(SigningKeyTest, AFolderWithoutInstallersOrABadKeyIsAnError) {
    // The folder is still empty at this point; the bad key is written afterwards.
    EXPECT_THROW(ReleaseSigner::signFolder(SigningKey::generate(), folder), std::runtime_error);
    std::ofstream(folder / "bad.key") << "not a key";
    EXPECT_THROW(SigningKey::load(folder / "bad.key"), std::runtime_error);
    EXPECT_THROW(SigningKey::load(folder / "missing.key"), std::runtime_error);
}

}  // namespace
}  // namespace server::release
