#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server::util {

// A dotted release number such as "1.2.10", compared part by part as numbers ("1.10" > "1.9");
// missing trailing parts count as 0 ("1.2" == "1.2.0").
class VersionNumber {
public:
    static std::optional<VersionNumber> parse(std::string_view text);
    // The number at the end of a client's User-Agent: "... Quor 1.2.3".
    static std::optional<VersionNumber> fromUserAgent(std::string_view userAgent);

    std::strong_ordering operator<=>(const VersionNumber& other) const;
    bool operator==(const VersionNumber& other) const { return (*this <=> other) == 0; }
    std::string text() const;

private:
    std::vector<unsigned long> parts_;
};

}  // namespace server::util
