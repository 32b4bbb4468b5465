#pragma once
// A test release: an installer (a shell script that writes its argument count to
// the file $ORBILO_TEST_MARKER) and its detached Ed25519 signature, made with a
// test key whose public half is PUBLIC_KEY (the seed 0x40, 0x41, ... 0x5f).

#include <string>
#include <string_view>

namespace shell_test::release {

inline constexpr std::string_view PUBLIC_KEY =
    "2543b92ff1095511476adc8369db6ddc933665a11978dda1404ee1066ca9559d";
inline constexpr std::string_view MARKER_SETTING = "ORBILO_TEST_MARKER";

inline std::string installer() {
    return "#!/bin/sh\necho \"$#\" > \"$ORBILO_TEST_MARKER\"\n";
}

inline std::string fromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

inline std::string signature() {
    return fromHex(
        "8e52009a61c28d7f2e042c6479dfce97bc5716fa747c3c13618df66413a1927b"
        "32afbe68048d2122e459356ceec19825a32082759c07c0eca51187db63d32205");
}

}  // namespace shell_test::release
