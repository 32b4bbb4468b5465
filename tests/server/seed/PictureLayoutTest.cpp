// Course covers: the catalogue card lays its progress-ring panel over the top-left corner and a dark
// band with the name, the stars and the study button over the bottom, so a cover draws nothing there.
#include "seed/PictureLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "seed/DemoCatalogue.h"
#include "seed/TextWrap.h"

namespace server::seed {
namespace {

struct Area {
    int left, top, right, bottom;  // right and bottom exclusive

    bool meets(const Area& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Where a block's text can reach: the widest line by the seed's own width estimate, and a line pitch
// of size + spacing (what ffmpeg advances by).
Area areaOf(const MediaJobs::TextBlock& block) {
    double widest = 0;
    for (const std::string& line : block.lines) {
        widest = std::max(widest, TextWrap::estimatedWidth(line, block.size));
    }
    const int lines = static_cast<int>(block.lines.size());
    return {block.x, block.y, block.x + static_cast<int>(widest),
            block.y + lines * (block.size + block.lineSpacing) - block.lineSpacing};
}

std::vector<Catalogue::Course> coursesToLayOut() {
    std::vector<Catalogue::Course> courses = DemoCatalogue::build("demo", "orbilo123").courses;
    Catalogue::Course longName = courses.front();
    longName.name = "小学一年级数学思维拓展与能力训练";  // two lines
    Catalogue::Course veryLongName = courses.front();
    veryLongName.name = std::string(40, 'a') + "数学";  // cut after two lines at the smallest size
    Catalogue::Course longVersion = courses.front();
    longVersion.version = "北京师范大学出版社出版的新版本教材";  // cut
    Catalogue::Course noSubject = courses.front();
    noSubject.subjectName.clear();
    courses.insert(courses.end(), {longName, veryLongName, longVersion, noSubject});
    return courses;
}

TEST(PictureLayoutTest, CoversLeaveTheRingPanelAndTheBandFree) {
    const Area cover{0, 0, PictureLayout::COVER_WIDTH, PictureLayout::COVER_HEIGHT};
    const Area ringPanel{0, 0, PictureLayout::RING_PANEL_RIGHT + 1, PictureLayout::RING_PANEL_BOTTOM + 1};
    const Area band{0, PictureLayout::BAND_TOP, PictureLayout::COVER_WIDTH, PictureLayout::COVER_HEIGHT};
    for (const Catalogue::Course& course : coursesToLayOut()) {
        SCOPED_TRACE(course.name + " / " + course.version + " / " + course.subjectName);
        MediaJobs::Picture picture = PictureLayout::cover("covers/c.png", course);
        EXPECT_EQ(picture.width, 650);
        EXPECT_EQ(picture.height, 365);
        std::vector<Area> drawn;
        for (const MediaJobs::TextBlock& block : picture.blocks) {
            ASSERT_FALSE(block.lines.empty());
            EXPECT_LE(block.lines.size(), 2u) << block.lines.front();
            drawn.push_back(areaOf(block));
        }
        for (const MediaJobs::Box& box : picture.boxes) {
            drawn.push_back({box.x, box.y, box.x + box.width, box.y + box.height});
        }
        // The title, the version line, the teacher and the rule; the subject's mark where it fits.
        EXPECT_GE(drawn.size(), 4u);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Area& area = drawn[i];
            EXPECT_TRUE(area.left >= cover.left && area.top >= cover.top && area.right <= cover.right &&
                        area.bottom <= cover.bottom)
                << i;
            EXPECT_FALSE(area.meets(ringPanel)) << i;
            EXPECT_FALSE(area.meets(band)) << i;
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                EXPECT_FALSE(area.meets(drawn[j])) << i << " and " << j;
            }
        }
    }
}

TEST(PictureLayoutTest, EveryDemoCoverCarriesTheFirstCharacterOfItsSubject) {
    for (const Catalogue::Course& course : DemoCatalogue::build("demo", "orbilo123").courses) {
        MediaJobs::Picture picture = PictureLayout::cover("covers/c.png", course);
        EXPECT_TRUE(std::any_of(picture.blocks.begin(), picture.blocks.end(),
                                [&](const MediaJobs::TextBlock& block) {
                                    return block.lines.size() == 1 && block.size >= 110 &&
                                           course.subjectName.starts_with(block.lines.front());
                                }))
            << course.name;
    }
}

TEST(PictureLayoutTest, TheWholeNameIsOnTheCoverWhenItFitsTwoLines) {
    Catalogue::Course course = DemoCatalogue::build("demo", "orbilo123").courses.front();
    course.name = "小学一年级数学思维拓展与能力训练";
    MediaJobs::Picture picture = PictureLayout::cover("covers/c.png", course);
    EXPECT_TRUE(
        std::any_of(picture.blocks.begin(), picture.blocks.end(), [&](const MediaJobs::TextBlock& block) {
            std::string shown;
            for (const std::string& line : block.lines) {
                shown += line;
            }
            return block.lines.size() == 2 && shown == course.name;
        }));
}

}  // namespace
}  // namespace server::seed
