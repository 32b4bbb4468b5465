// The course summary laid out on the stage: every line of the summary inside its label, the
// first line below the teacher label and the last one above the first row, for the demo
// courses and for the longest texts the server sends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvex/ui/elements/label/Label.h"
#include "pages/theater/chapter/ChapterBed.h"
#include "platform/text/TextField.h"

namespace {

using chapter_test::ChapterBed;
using chapter_test::Json;
using orvex::ui::elements::label::Label;
using platform::display::Rect;
using platform::text::TextField;

struct Course {
    const char* what;
    const char* name;
    const char* teacher;
    int topics;
    int planHours;
    const char* grade;
    int semester;
    const char* subject;
    int studiedHours;
};

Json detailOf(const Course& c) {
    Json detail = chapter_test::courseDetail(c.name, c.planHours * 3600, c.studiedHours * 3600);
    detail["TeacherName"] = c.teacher;
    detail["TopicCount"] = c.topics;
    detail["GradeName"] = c.grade;
    detail["Semester"] = c.semester;
    detail["SubjectName"] = c.subject;
    return detail;
}

TextField* fieldOf(const orvex::ui::elements::element::Element* info, const char* name) {
    auto* label = dynamic_cast<Label*>(info->findChild(name));
    return label ? dynamic_cast<TextField*>(label->content()) : nullptr;
}

TEST(InformationLayout, EveryLineOfTheSummaryShowsBetweenTheTeacherAndTheFirstRow) {
    const std::vector<Course> courses = {
        // The first demo course, and the one with the most hours (30, planned 75).
        {"demo first", "小学一年级数学", "王丽", 4, 12, "小学一年级", 0, "数学", 0},
        {"demo most hours", "高中一年级数学", "郑华", 4, 30, "高中一年级", 0, "数学", 3},
        // Wider than anything the server sends: two-digit topics, three-digit hours and progress.
        {"longest", "高中三年级生物（人教版）", "欧阳晓明", 99, 40, "高中三年级", 1, "生物", 100},
    };
    for (const Course& course : courses) {
        SCOPED_TRACE(course.what);
        ChapterBed bed;
        bed.setDetail(detailOf(course));
        bed.setTopics(Json::array({chapter_test::topic(11, "第1课")}));
        bed.open();
        bed.openPanel();
        auto* teacherLabel = bed.chapter()->findChildDeeply("teacher");
        ASSERT_NE(teacherLabel, nullptr);
        auto* info = teacherLabel->parentElement();
        TextField* teacher = fieldOf(info, "teacher");
        TextField* summary = fieldOf(info, "summary");
        ASSERT_NE(teacher, nullptr);
        ASSERT_NE(summary, nullptr);
        ASSERT_NE(summary->text().find("完成提分目标的"), std::string::npos);

        const Rect teacherBox = teacher->getBounds(&bed.stage);
        const Rect summaryBox = summary->getBounds(&bed.stage);
        ASSERT_NE(bed.row(0), nullptr);
        const double firstRowTop = bed.row(0)->getBounds(&bed.stage).y;
        // The whole text fits its box, so the box shows it from its first line.
        EXPECT_LE(summary->textHeight(), summary->boxHeight()) << summary->numLines() << " lines";
        // The first line starts below the teacher label, the box ends above the first row.
        EXPECT_GE(summaryBox.y, teacherBox.y + teacherBox.height);
        EXPECT_LE(summaryBox.y + summaryBox.height, firstRowTop);
    }
}

}  // namespace
