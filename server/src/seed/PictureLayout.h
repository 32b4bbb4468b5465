#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "seed/Catalogue.h"
#include "seed/MediaJobs.h"

namespace server::seed {

// The pictures of the demo content laid out as text blocks: question sheets, keys and explanations
// on the light paper of the application's question pages, worked-example pages filling the design
// stage, and course covers the size of a catalogue card.
class PictureLayout {
public:
    static constexpr int SHEET_WIDTH = 700;
    static constexpr int PAGE_WIDTH = 1600;
    static constexpr int PAGE_HEIGHT = 900;
    static constexpr int COVER_WIDTH = 650;
    static constexpr int COVER_HEIGHT = 365;
    // What the catalogue card lays over its cover, in cover pixels: the progress-ring panel in the
    // top-left corner, and the dark band along the bottom with the name, the stars and the study button.
    // A cover draws nothing there.
    static constexpr int RING_PANEL_RIGHT = 159;
    static constexpr int RING_PANEL_BOTTOM = 139;
    static constexpr int BAND_TOP = COVER_HEIGHT - 90;

    static MediaJobs::Picture question(std::filesystem::path output, const std::string& text,
                                       const std::vector<std::string>& choices);
    static MediaJobs::Picture key(std::filesystem::path output, const std::string& text);
    static MediaJobs::Picture explanation(std::filesystem::path output, const std::string& text);
    static MediaJobs::Picture examplePage(std::filesystem::path output, const std::string& text, int page,
                                          int pages);
    static MediaJobs::Picture cover(std::filesystem::path output, const Catalogue::Course& course);
};

}  // namespace server::seed
