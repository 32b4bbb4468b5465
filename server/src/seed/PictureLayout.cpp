#include "seed/PictureLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "seed/TextWrap.h"
#include "util/Hex.h"
#include "util/Utf8.h"

namespace server::seed {

namespace {

constexpr const char* PAPER = "0xf7f3ea";
constexpr const char* INK = "0x444444";
constexpr const char* ACCENT = "0xd98200";
constexpr int MARGIN = 24;
// Covers: the space kept from the card's ring panel and band, and from the cover's right edge and top.
constexpr int COVER_GAP = 32;
constexpr int COVER_MARGIN = 28;
constexpr int RULE_GAP = 18;
constexpr int RULE_HEIGHT = 5;
constexpr int LINE_GAP = 14;
constexpr const char* SOFT_WHITE = "0xe6e6e6";

// One block of wrapped text below the previous ones; returns the y after it.
int addBlock(MediaJobs::Picture& picture, const std::string& text, int y, int size, const char* colour,
             int spacing) {
    MediaJobs::TextBlock block;
    block.lines = TextWrap::lines(text, size, picture.width - 2 * MARGIN);
    block.x = MARGIN;
    block.y = y;
    block.size = size;
    block.colour = colour;
    block.lineSpacing = spacing;
    int height = static_cast<int>(block.lines.size()) * (size + spacing);
    picture.blocks.push_back(std::move(block));
    return y + height;
}

MediaJobs::Picture canvas(std::filesystem::path output, int width, int height, std::string background) {
    MediaJobs::Picture picture;
    picture.output = std::move(output);
    picture.width = width;
    picture.height = height;
    picture.background = std::move(background);
    return picture;
}

MediaJobs::TextBlock line(std::string text, int x, int y, int size, const char* colour) {
    MediaJobs::TextBlock block;
    block.lines = {std::move(text)};
    block.x = x;
    block.y = y;
    block.size = size;
    block.colour = colour;
    return block;
}

// Lines advance by size + spacing; the last has no spacing under it.
int blockHeight(const MediaJobs::TextBlock& block) {
    return static_cast<int>(block.lines.size()) * (block.size + block.lineSpacing) - block.lineSpacing;
}

int blockWidth(const MediaJobs::TextBlock& block) {
    double widest = 0;
    for (const std::string& text : block.lines) {
        widest = std::max(widest, TextWrap::estimatedWidth(text, block.size));
    }
    return static_cast<int>(std::ceil(widest));
}

// As much of the text as fits the width, ended by "…" when anything is left out or `more` follows.
std::string fitted(std::string_view text, int size, int width, bool more = false) {
    if (!more && TextWrap::estimatedWidth(text, size) <= width) {
        return std::string(text);
    }
    std::string kept;
    for (std::string_view character : util::Utf8::characters(text)) {
        if (TextWrap::estimatedWidth(kept + std::string(character) + "…", size) > width) {
            break;
        }
        kept += character;
    }
    return kept + "…";
}

// The course name at the largest size that keeps it to two lines of the width; a name too long even
// for the smallest is cut.
MediaJobs::TextBlock coverTitle(const std::string& name, int width) {
    MediaJobs::TextBlock title;
    title.colour = "0xffffff";
    for (int size : {46, 40, 34}) {
        title.size = size;
        title.lines = TextWrap::lines(name, size, width);
        const bool fits = std::all_of(title.lines.begin(), title.lines.end(), [&](const std::string& line) {
            return TextWrap::estimatedWidth(line, size) <= width;
        });
        if (fits && title.lines.size() <= 2) {
            return title;
        }
    }
    const bool more = title.lines.size() > 2;
    title.lines.resize(std::min<std::size_t>(title.lines.size(), 2));
    for (std::size_t i = 0; i < title.lines.size(); ++i) {
        title.lines[i] = fitted(title.lines[i], title.size, width, more && i == 1);
    }
    return title;
}

// "0xRRGGBB" moved towards white by a fraction.
std::string lighter(const std::string& colour, double fraction) {
    if (colour.size() != 8) {
        return colour;  // not a colour: the generator refuses the cover's background anyway
    }
    const long rgb = std::strtol(colour.c_str() + 2, nullptr, 16);
    std::string mixed = "0x";
    for (int shift : {16, 8, 0}) {
        const int channel = static_cast<int>((rgb >> shift) & 0xFF);
        const int value = static_cast<int>(std::lround(channel + (255 - channel) * fraction));
        mixed += util::Hex::encode(std::vector<unsigned char>{static_cast<unsigned char>(value)});
    }
    return mixed;
}

// The first character of the subject, large and faint, in the bottom-right corner above the band. It
// shrinks until it clears the text beside it, and is left out when even the smallest would not.
std::optional<MediaJobs::TextBlock> subjectMark(const Catalogue::Course& course,
                                                std::initializer_list<MediaJobs::TextBlock> text) {
    const auto characters = util::Utf8::characters(course.subjectName);
    if (characters.empty()) {
        return std::nullopt;
    }
    for (int size = 170; size >= 110; size -= 10) {
        MediaJobs::TextBlock mark = line(std::string(characters.front()), 0, 0, size, "");
        mark.x = PictureLayout::COVER_WIDTH - COVER_MARGIN - size;
        mark.y = PictureLayout::BAND_TOP - COVER_GAP / 2 - size;
        bool clear = true;
        for (const MediaJobs::TextBlock& block : text) {
            const bool beside =
                block.y < mark.y + size && mark.y < block.y + blockHeight(block) + COVER_GAP / 2;
            clear = clear && !(beside && block.x + blockWidth(block) + COVER_GAP / 2 > mark.x);
        }
        if (clear) {
            mark.colour = lighter(course.colour, 0.14);
            return mark;
        }
    }
    return std::nullopt;
}

// As wide as a question page; the height follows the text.
MediaJobs::Picture sheet(std::filesystem::path output) {
    return canvas(std::move(output), PictureLayout::SHEET_WIDTH, 0, PAPER);
}

}  // namespace

MediaJobs::Picture PictureLayout::question(std::filesystem::path output, const std::string& text,
                                           const std::vector<std::string>& choices) {
    MediaJobs::Picture picture = sheet(std::move(output));
    int y = addBlock(picture, text, MARGIN, 28, INK, 12);
    if (!choices.empty()) {
        y += 10;
        for (const std::string& choice : choices) {
            y = addBlock(picture, choice, y, 26, INK, 12);
        }
    }
    picture.height = y + MARGIN;
    return picture;
}

MediaJobs::Picture PictureLayout::key(std::filesystem::path output, const std::string& text) {
    MediaJobs::Picture picture = sheet(std::move(output));
    picture.height = addBlock(picture, "答案：" + text, MARGIN, 26, ACCENT, 10) + MARGIN;
    return picture;
}

MediaJobs::Picture PictureLayout::explanation(std::filesystem::path output, const std::string& text) {
    MediaJobs::Picture picture = sheet(std::move(output));
    picture.height = addBlock(picture, "解析：" + text, MARGIN, 24, INK, 10) + MARGIN;
    return picture;
}

MediaJobs::Picture PictureLayout::examplePage(std::filesystem::path output, const std::string& text, int page,
                                              int pages) {
    MediaJobs::Picture picture = canvas(std::move(output), PAGE_WIDTH, PAGE_HEIGHT, PAPER);
    picture.blocks.push_back(line("例题讲解", 120, 90, 60, "0xf57e20"));
    picture.blocks.push_back(line("第 " + std::to_string(page) + " 页 / 共 " + std::to_string(pages) + " 页",
                                  1220, 110, 34, "0x666666"));
    MediaJobs::TextBlock body = line("", 120, 230, 46, INK);
    body.lines = TextWrap::lines(text, 46, PAGE_WIDTH - 240);
    body.lineSpacing = 22;
    picture.blocks.push_back(body);
    return picture;
}

MediaJobs::Picture PictureLayout::cover(std::filesystem::path output, const Catalogue::Course& course) {
    MediaJobs::Picture picture = canvas(std::move(output), COVER_WIDTH, COVER_HEIGHT, course.colour);

    // One column right of the ring panel, centred in the height above the band.
    const int left = RING_PANEL_RIGHT + COVER_GAP;
    const int width = COVER_WIDTH - COVER_MARGIN - left;
    MediaJobs::TextBlock title = coverTitle(course.name, width);
    title.x = left;
    const int titleHeight = blockHeight(title);
    const std::string edition =
        course.version + " · " + course.gradeName + (course.semester == 0 ? "上册" : "下册");
    MediaJobs::TextBlock about = line(fitted(edition, 24, width), left, 0, 24, SOFT_WHITE);
    MediaJobs::TextBlock teacher =
        line(fitted("主讲老师：" + course.teacher, 22, width), left, 0, 22, SOFT_WHITE);
    const int height = titleHeight + 2 * RULE_GAP + RULE_HEIGHT + about.size + LINE_GAP + teacher.size;
    title.y = std::max(COVER_MARGIN, (BAND_TOP - height) / 2);
    MediaJobs::Box rule{left, title.y + titleHeight + RULE_GAP, 56, RULE_HEIGHT, "0xf57e20"};
    about.y = rule.y + RULE_HEIGHT + RULE_GAP;
    teacher.y = about.y + about.size + LINE_GAP;

    if (auto mark = subjectMark(course, {title, about, teacher})) {
        picture.blocks.push_back(std::move(*mark));
    }
    picture.boxes.push_back(rule);
    picture.blocks.push_back(std::move(title));
    picture.blocks.push_back(std::move(about));
    picture.blocks.push_back(std::move(teacher));
    return picture;
}

}  // namespace server::seed
