/*
 * Drives the chapter panel on a headless stage and answers its calls from data that a test sets
 * beforehand. The constructor registers the HTTP handlers, empties the shared tables, points the
 * API base URL at the local server and registers the templates; open() then builds the page, and
 * the test clicks and reads rows back. The handlers run on the server's threads, so they and the
 * setters share the prepared answers under mutex_. Tables, factory, base URL and the copy buttons'
 * director are process-wide, so only one bed can live at a time.
 */
#include "pages/theater/chapter/ChapterBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/Reference.h"
#include "app/data/ConfigTable.h"
#include "common/popup/Popup.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/events/OVEvent.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Factory.h"
#include "orvex/net/Server.h"
#include "orvex/ui/controls/ControlsTestbed.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/download/loadTask/DownloadBed.h"
#include "pages/theater/chapter/table/RowData.h"
#include "pages/theater/chapter/table/SectionData.h"
#include "pages/theater/chapter/table/copy/Copy.h"
#include "pages/theater/data/ExampleTable.h"
#include "support/ApplicationBed.h"

namespace chapter_test {

namespace stdfs = std::filesystem;
using pages::theater::chapter::table::ChallengeRow;
using pages::theater::chapter::table::FolderRow;
using pages::theater::chapter::table::SectionData;
using pages::theater::chapter::table::TopicRow;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error here.
std::string templateText(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Wraps data in the envelope of a successful call, which State 1 marks. Data may be an object or a
// plain string: the play XML travels as a JSON string.
std::string answerText(const Json& data) {
    Json answer;
    answer["State"] = 1;
    answer["Data"] = data;
    answer["Message"] = "";
    return answer.dump();
}

}  // namespace

// The total time comes before the studied time, unlike the order of the keys: topic(11,
// "Unit$Lesson", 120, 30) gives TopicTotalTime 120 and TopicStudiedTime 30.
Json topic(int id, const std::string& name, int totalTime, int studiedTime) {
    Json entry;
    entry["TopicID"] = id;
    entry["TopicName"] = name;
    entry["TopicStudiedTime"] = studiedTime;
    entry["TopicTotalTime"] = totalTime;
    return entry;
}

// Both times are in seconds, so the default plan of 5400 is an hour and a half. A test that needs
// other values for the fixed keys overwrites them in the returned object.
Json courseDetail(const std::string& name, int planTime, int studiedTime) {
    Json detail;
    detail["CourseName"] = name;
    detail["TeacherName"] = "王老师";
    detail["TopicCount"] = 12;
    detail["PlanTime"] = planTime;
    detail["GradeName"] = "小学三年级";
    detail["Semester"] = 0;
    detail["SubjectName"] = "数学";
    detail["CourseStudyedTime"] = studiedTime;
    detail["CoursePicture"] = "http://pictures/c5.png";
    return detail;
}

// The cache outlives a bed, so the tables go both before and after each one; otherwise a test
// would start with the course, topics or example of the one before.
void ChapterBed::resetTables() {
    auto& cache = orvex::data::cache::DataCache::instance();
    for (const char* name : {app::data::ConfigTable::NAME, pages::theater::data::TopicTable::NAME,
                             pages::theater::data::ExampleTable::NAME, "jos"})
        cache.destroyTable(name);
}

ChapterBed::ChapterBed() : detail_(courseDetail()), assets(std::string(ORBILO_SOURCE_DIR) + "/assets") {
    for (const char* method : {"GetCourseDetail", "GetCourseTopic", "GetVideoPlayXml"}) {
        // The handler copies the pointer, not the text. That holds because the names are string
        // literals, which outlive the loop and the server.
        http.server().Post(std::string("/api/Course/") + method,
                           [this, method](const httplib::Request& request, httplib::Response& reply) {
                               // With exceptions turned off, a malformed body becomes a discarded
                               // value. answer() then still records the call and takes the topic
                               // id as 0.
                               Json body = Json::parse(request.body, nullptr, false);
                               reply.set_content(answer(method, body), "application/json");
                           });
    }
    http.server().Get("/v/(.*)", [this](const httplib::Request& request, httplib::Response& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = videos_.find(request.matches[1].str());
        if (it == videos_.end()) {
            reply.status = 404;
            return;
        }
        reply.set_content(it->second, "video/mp4");
    });
    // The routes are complete before the first server thread can look one up.
    http.start();
    // The sink captures this, so the destructor has to put the previous one back before the bed
    // goes.
    previousSink_ =
        platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    test::prepareApplicationStage(stage, loop, assets);
    resetTables();
    // The document's method names are appended to this base: Course/GetCourseDetail becomes
    // /api/Course/GetCourseDetail, the route registered above.
    orvex::net::Server::URL(http.url("/api/"));
    // Copy buttons create their tasks in this bed's director, so task files and videos land in the
    // temporary folder.
    pages::theater::chapter::table::copy::Copy::setDirector(&director);
    // Must come after resetTables(), which destroys the table that holds the course id.
    setCourse(COURSE);

    auto& factory = orvex::factory::Factory::instance();
    // Drops templates registered by an earlier test before this bed adds its own.
    factory.reset();
    const stdfs::path folder = stdfs::path(ORBILO_SOURCE_DIR) / "uis" / "theater" / "chapter";
    std::vector<stdfs::path> files;
    for (const auto& entry : stdfs::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // A directory iterator has no defined order; sorting registers the templates in the same order
    // on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        factory.addTemplate("theater/chapter/" + file.filename().string(), templateText(file));
    // The message popups, which the copy button shows a refusal in.
    for (const char* popup : {"NormalPopup.xml", "StrikingPopup.xml"})
        factory.addTemplate(
            std::string("common/popup/") + popup,
            templateText(stdfs::path(ORBILO_SOURCE_DIR) / "uis" / "common" / "popup" / popup));
    factory.addTemplate("test/Root.xml", R"(<Document x="0" y="0" width="100%" height="100%" stage="1600,900">
            <Data name="getCourseDetail" method="Course/GetCourseDetail"/>
            <Data name="getCourseTopic" method="Course/GetCourseTopic"/>
            <Data name="getTopicXml" method="Course/GetVideoPlayXml"/>
        </Document>)");
    factory.addTemplate("test/Page.xml", R"(<Element name="page" x="0" y="0" width="100%" height="100%">
            <theater.chapter.Chapter name="chapter" x="-900" y="0"/>
        </Element>)");
    document = factory.createDocument("test.Root", &stage);
}

ChapterBed::~ChapterBed() {
    // Calls in flight end first, so no answer arrives for a view that is gone. The view is then
    // destroyed while the director, factory and tables it used are still in place, and the trace
    // sink goes back last, so lines traced during the teardown still land in traces.
    settle();
    stage.removeChildren();
    platform::display::DisplayObject::releaseDestroyed();
    pages::theater::chapter::table::copy::Copy::setDirector(nullptr);
    orvex::factory::Factory::instance().reset();
    orvex::factory::Factory::setAssetLibrary(nullptr);
    resetTables();
    platform::system::setTraceSink(previousSink_);
}

std::string ChapterBed::answer(const std::string& method, const Json& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the answer is chosen, so refused calls count in requests() too.
    requests_[method].push_back(request.dump());
    if (method == "GetCourseDetail")
        return answerText(detail_);
    if (method == "GetCourseTopic") {
        Json data;
        data["TopicInfoList"] = topics_;
        return answerText(data);
    }
    const int id = request.is_object() && request.contains("TopicID") ? request["TopicID"].get<int>() : 0;
    // A refusal wins over a play XML set for the same topic, even one set later.
    if (auto refused = refusals_.find(id); refused != refusals_.end())
        return refused->second.dump();
    // A topic without a play XML gets an empty topic element, which is a successful answer and not
    // a refusal.
    return answerText(playXml_.count(id) ? playXml_[id] : std::string("<topic/>"));
}

void ChapterBed::setDetail(const Json& detail) {
    std::lock_guard<std::mutex> lock(mutex_);
    detail_ = detail;
}

// Call before open(), which also copies this list into the topic table.
void ChapterBed::setTopics(const Json& topics) {
    std::lock_guard<std::mutex> lock(mutex_);
    topics_ = topics;
}

void ChapterBed::setPlayXml(int topicID, const std::string& xml) {
    std::lock_guard<std::mutex> lock(mutex_);
    playXml_[topicID] = xml;
}

void ChapterBed::refusePlayXml(int topicID, int state, const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    Json answer;
    answer["State"] = state;
    answer["Data"] = nullptr;
    answer["Message"] = message;
    refusals_[topicID] = answer;
}

std::string ChapterBed::popupText() const {
    auto* popup = document ? dynamic_cast<common::popup::Popup*>(
                                 document->findChild(std::string(common::popup::Popup::NAME)))
                           : nullptr;
    return popup ? popup->text() : std::string();
}

// The bytes follow from name and size alone, so a test can compute the same content again and
// compare it with the downloaded file.
void ChapterBed::serveVideo(const std::string& name, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    videos_[name] = download_test::videoBytes(name, size);
}

// Returns a copy, since the handlers may append while the caller reads. A method not called so far
// gives an empty list.
std::vector<std::string> ChapterBed::requests(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_[method];
}

void ChapterBed::setCourse(int id) {
    orvex::data::cache::DataCache::instance()
        .getTable<app::data::ConfigTable>(app::data::ConfigTable::NAME)
        ->getConfig()
        ->currentCourseID = id;
}

// A failed ASSERT leaves only this helper and the calling test runs on. The same holds for open()
// and clickOn().
void ChapterBed::openPanel() {
    ASSERT_NE(chapter(), nullptr);
    clickOn(chapter()->findChild("grip"));
    frames(21);
}

void ChapterBed::open() {
    if (page) {
        page->removeFromStage();
        // Cleared before the asserts below, which may return early and would leave page pointing
        // at the removed element.
        page = nullptr;
    }
    auto* source = orvex::factory::Factory::instance().findTemplate("test.Page");
    ASSERT_NE(source, nullptr);
    page = source->createElement(document);
    ASSERT_NE(page, nullptr);
    // The theater's source loading fills "tpc" with the same list.
    {
        // The block ends the lock before settle(): the handlers need the same mutex to answer, so
        // holding it there would stall every call until the wait runs out.
        std::lock_guard<std::mutex> lock(mutex_);
        topics().parseTopics(topics_);
    }
    page->sendEvent("pag7", true, std::string("theater.Page"));
    ASSERT_TRUE(settle());
}

pages::theater::chapter::Chapter* ChapterBed::chapter() const {
    return page ? dynamic_cast<pages::theater::chapter::Chapter*>(page->findChild("chapter")) : nullptr;
}

// Finds the list by its type among the panel's direct children, so it does not depend on a name in
// the template.
pages::theater::chapter::table::Table* ChapterBed::table() const {
    auto* panel = chapter();
    if (!panel)
        return nullptr;
    for (const auto& child : panel->children())
        if (auto* list = dynamic_cast<pages::theater::chapter::table::Table*>(child.get()))
            return list;
    return nullptr;
}

pages::theater::data::TopicTable& ChapterBed::topics() const {
    return *pages::theater::data::TopicTable::instance();
}

ChapterBed::Element* ChapterBed::row(int i) const {
    auto* list = table();
    if (!list || i < 0 || i >= list->numberObjects())
        return nullptr;
    return list->clips()[std::size_t(i)]->object();
}

// Reads the clip, which has a position even while its element is not created. -1 stands for a
// missing row.
double ChapterBed::rowY(int i) const {
    auto* list = table();
    return list && i >= 0 && i < list->numberObjects() ? list->clips()[std::size_t(i)]->y() : -1;
}

// Tells the kinds apart by the type of the data behind each clip. Sections show their ID and
// challenges their topic in place of a name; an unknown type gives "?", so indexes still match the
// list.
std::vector<std::string> ChapterBed::rows() const {
    std::vector<std::string> out;
    auto* list = table();
    if (!list)
        return out;
    auto x = [](double value) { return orvex::Value::formatNumber(value); };
    for (const auto& clip : list->clips()) {
        const orvex::Value& data = clip->data();
        if (auto row = data.object<TopicRow>())
            out.push_back("topic " + x(row->x) + " " + row->name);
        else if (auto folder = data.object<FolderRow>())
            out.push_back("folder " + x(folder->x) + " " + folder->name);
        else if (auto section = data.object<SectionData>())
            out.push_back("section " + x(section->x()) + " " + section->ID());
        else if (auto challenge = data.object<ChallengeRow>())
            out.push_back("challenge " + x(challenge->x) + " " + std::to_string(challenge->topic));
        else
            out.push_back("?");
    }
    return out;
}

std::string ChapterBed::label(int i, const std::string& name) const {
    auto* element = row(i);
    auto* text =
        element ? dynamic_cast<orvex::ui::elements::label::Label*>(element->findChild(name)) : nullptr;
    return text ? text->getText() : std::string("<none>");
}

// Only coordinates are passed on, so the stage decides what is hit. An element at x 100 with width
// 40 is pressed at x 120.
void ChapterBed::clickOn(platform::display::DisplayObject* object) {
    ASSERT_NE(object, nullptr);
    const auto bounds = object->getBounds(&stage);
    const double x = bounds.x + bounds.width / 2;
    const double y = bounds.y + bounds.height / 2;
    stage.injectPointerDown(x, y);
    stage.injectPointerUp(x, y);
}

bool ChapterBed::runUntil(const std::function<bool()>& done) {
    return loop.runUntil(done, 5000);
}

// Waits for JSON calls only; video downloads may still be running afterwards. The extra frames run
// even if the wait timed out, and the result tells which it was.
bool ChapterBed::settle() {
    const bool idle =
        runUntil([] { return !orvex::data::provider::DataProviderAdapter::instance().hasJSON(); });
    loop.runFrames(3);
    return idle;
}

void ChapterBed::sendFromDocument(const std::string& type, const orvex::Value& dataA) {
    document->sendEvent(type, true, dataA);
}

void ChapterBed::listen(std::initializer_list<const char*> types) {
    for (const char* type : types)
        stage.addEventListener(type, [this](platform::display::Event& event) {
            auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event);
            if (!ov)
                return;
            std::string line = ov->type();
            // Plain values follow the type, as in "thtr1 a1"; with null or an object only the type
            // is noted.
            if (!ov->dataA.isNull() && ov->dataA.kind() != orvex::Value::Kind::Object) {
                line += ' ';
                line += ov->dataA.toText();
            }
            heard.push_back(line);
        });
}

}  // namespace chapter_test
