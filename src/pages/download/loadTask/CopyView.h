#pragma once
// How a copy button (the chapter row's and the download card's) shows its task: the picture
// "background" at the state of the status (READY 1 … ERROR 5; another status leaves it), and the
// label "ratio": "00.0" in grey, "100" emptied, any other text in white.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::ui::elements::element {
class Element;
}

namespace pages::download::loadTask {

class CopyView {
public:
    static constexpr std::string_view BACKGROUND = "background";
    static constexpr std::string_view RATIO = "ratio";
    static constexpr std::uint32_t GREY = 0x666666;
    static constexpr std::uint32_t WHITE = 0xFFFFFF;

    static void show(orvex::ui::elements::element::Element& button, int status, const std::string& ratio);
};

}  // namespace pages::download::loadTask
