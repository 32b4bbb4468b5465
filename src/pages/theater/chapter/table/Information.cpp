/*
 * Fetches the course detail when the element reaches the stage and turns the answer into a name, a
 * teacher line and a marked-up summary. Study hours are derived first and then set into the text,
 * where each highlighted piece is escaped before it gets its font tag.
 */
#include "pages/theater/chapter/table/Information.h"

#include <cmath>

#include "app/data/ConfigTable.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/login/AnswerReader.h"

namespace pages::theater::chapter::table {

using pages::login::AnswerReader;

namespace {

// To the nearest whole number, halves up.
long long roundHalfUp(double value) {
    // 2.5 gives 3 and -2.5 gives -2. Infinity and NaN become 0, because converting them to an
    // integer is undefined.
    return std::isfinite(value) ? (long long)std::floor(value + 0.5) : 0;
}

// Keeps names from the answer from being read as markup. One pass over the input means an inserted
// "&amp;" is not escaped again.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Accepts a number or a string holding one; anything else, including an absent field, counts as 0.
double numberOf(const nlohmann::ordered_json& detail, std::string_view field) {
    const auto it = detail.is_object() ? detail.find(field) : detail.end();
    if (it == detail.end())
        return 0;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string()) {
        const double value = orvex::Value::parseNumber(it->get_ref<const std::string&>());
        return std::isfinite(value) ? value : 0;
    }
    return 0;
}

}  // namespace

Information::Information() {
    onAddedToStage(this, &Information::addedToStage);
    bindDataInput(COURSE_DETAIL_PROVIDER, [this](const Answer& answer, const std::string&) { answered(answer); });
}

Information::Hours Information::hoursOf(const Json& detail) {
    Hours hours;
    hours.course = roundHalfUp(numberOf(detail, "PlanTime") / 3600);
    // Works from the rounded course hours, so the figures shown agree with each other: 5400
    // seconds are 1.5 hours, rounded to 2, which gives 5 planned hours.
    hours.planned = roundHalfUp(double(hours.course) * 2.5);
    hours.studied = roundHalfUp(numberOf(detail, "CourseStudyedTime") / 3600);
    // Whole-number division drops the fraction: 5 of 25 hours is 20, 1 of 8 is 12. A course under
    // half an hour rounds to 0 planned hours and must not be divided by. The result is not capped,
    // so 30 of 25 hours gives 120.
    hours.progress = hours.planned == 0 ? 0 : (100 * hours.studied) / hours.planned;
    return hours;
}

std::string Information::wrapHtml(std::string_view text) {
    return "<font color=\"" + std::string(HIGHLIGHT_COLOR) + "\" size=\"" + std::string(HIGHLIGHT_SIZE) + "\">" +
           escaped(text) + "</font>";
}

std::string Information::composeHtml(const Json& detail) {
    const Hours hours = hoursOf(detail);
    // Semester 0 selects the first term; every other value selects the second.
    const std::string grade = AnswerReader::textOf(detail, "GradeName") +
                              (AnswerReader::intOf(detail, "Semester") == 0 ? "上学期" : "下学期");
    const std::string text =
        "本课程与" + wrapHtml("教材完全同步") + "，共有" +
        wrapHtml(std::to_string(AnswerReader::intOf(detail, "TopicCount")) + "课") + "，时长" +
        wrapHtml(std::to_string(hours.course) + "小时") + "，详细讲解了教材的" + wrapHtml("全部知识点") + "，和数十个" +
        wrapHtml("高频考点") + "，对" + wrapHtml(grade) + "的各种" +
        wrapHtml(AnswerReader::textOf(detail, "SubjectName") + "考试提分") +
        "有很大帮助。主讲老师要求学生投入至少" + wrapHtml(std::to_string(hours.planned) + "小时") +
        "去学习理解掌握此课程。您已经学习了" + wrapHtml(std::to_string(hours.studied) + "小时") + "，完成提分目标的" +
        wrapHtml(std::to_string(hours.progress) + "%") + "。";
    return "<font color=\"" + std::string(TEXT_COLOR) + "\" size=\"" + std::string(TEXT_SIZE) + "\">" + text +
           "</font>";
}

void Information::addedToStage(orvex::events::OVEvent& event) {
    // Reacts to its own arrival only, so an event aimed at another element does not send the
    // request again.
    if (event.target() != this)
        return;
    auto* config = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
        app::data::ConfigTable::NAME);
    if (!config)
        return;
    nlohmann::ordered_json parameter;
    parameter["CourseId"] = config->getConfig()->currentCourseID;
    outputData(parameter, COURSE_DETAIL_PROVIDER, false, true);
}

void Information::answered(const Answer& answer) {
    // A failed answer leaves the labels as they were.
    if (!answer || !AnswerReader::succeeded(*answer))
        return;
    const Json& detail = AnswerReader::data(*answer);
    if (!detail.is_object())
        return;
    using orvex::ui::elements::label::Label;
    if (auto* name = dynamic_cast<Label*>(findChild("name")))
        name->setText(AnswerReader::textOf(detail, "CourseName"));
    if (auto* teacher = dynamic_cast<Label*>(findChild("teacher")))
        teacher->setText("主讲老师：" + AnswerReader::textOf(detail, "TeacherName"));
    // The summary alone goes through setHtml, since it carries font tags; the name and teacher are
    // set as plain text and need no escaping here.
    if (auto* summary = dynamic_cast<Label*>(findChild("summary")))
        summary->setHtml(composeHtml(detail));
}

}  // namespace pages::theater::chapter::table
