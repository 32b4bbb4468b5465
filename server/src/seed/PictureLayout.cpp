#include "seed/PictureLayout.h"

#include "seed/TextWrap.h"

namespace server::seed {

namespace {

constexpr const char* PAPER = "0xf7f3ea";
constexpr const char* INK = "0x444444";
constexpr const char* ACCENT = "0xd98200";
constexpr int MARGIN = 24;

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

MediaJobs::Picture sheet(std::filesystem::path output) {
    MediaJobs::Picture picture;
    picture.output = std::move(output);
    picture.width = PictureLayout::SHEET_WIDTH;
    picture.background = PAPER;
    return picture;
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
    MediaJobs::Picture picture;
    picture.output = std::move(output);
    picture.width = PAGE_WIDTH;
    picture.height = PAGE_HEIGHT;
    picture.background = PAPER;
    MediaJobs::TextBlock title;
    title.lines = {"例题讲解"};
    title.x = 120;
    title.y = 90;
    title.size = 60;
    title.colour = "0xf57e20";
    picture.blocks.push_back(title);
    MediaJobs::TextBlock marker;
    marker.lines = {"第 " + std::to_string(page) + " 页 / 共 " + std::to_string(pages) + " 页"};
    marker.x = 1220;
    marker.y = 110;
    marker.size = 34;
    marker.colour = "0x666666";
    picture.blocks.push_back(marker);
    MediaJobs::TextBlock body;
    body.lines = TextWrap::lines(text, 46, PAGE_WIDTH - 240);
    body.x = 120;
    body.y = 230;
    body.size = 46;
    body.colour = INK;
    body.lineSpacing = 22;
    picture.blocks.push_back(body);
    return picture;
}

MediaJobs::Picture PictureLayout::cover(std::filesystem::path output, const Catalogue::Course& course) {
    MediaJobs::Picture picture;
    picture.output = std::move(output);
    picture.width = COVER_WIDTH;
    picture.height = COVER_HEIGHT;
    picture.background = course.colour;
    MediaJobs::TextBlock name;
    name.lines = {course.name};
    name.y = 90;
    name.size = 54;
    name.colour = "0xffffff";
    name.centred = true;
    picture.blocks.push_back(name);
    MediaJobs::TextBlock about;
    about.lines = {course.version + " · " + course.gradeName + (course.semester == 0 ? "上册" : "下册")};
    about.y = 175;
    about.size = 28;
    about.colour = "0xe6e6e6";
    about.centred = true;
    picture.blocks.push_back(about);
    MediaJobs::TextBlock teacher;
    teacher.lines = {"主讲老师：" + course.teacher};
    teacher.y = 222;
    teacher.size = 24;
    teacher.colour = "0xe6e6e6";
    teacher.centred = true;
    picture.blocks.push_back(teacher);
    return picture;
}

}  // namespace server::seed
