/*
 * Builds the download page against local servers and drives it through stage events. Construction
 * starts the servers, points the shared factory, server URL and card creator at this bed, and
 * loads the templates; destruction undoes the shared settings apart from the URL. Tests add tasks
 * and served videos, call open(), then click or choose and read the cards back. Request handlers
 * run on server threads, so the recorded requests and video bytes are guarded by a mutex, while
 * the page itself moves only when the loop runs.
 */
#include "pages/download/page/PageBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/Reference.h"
#include "common/dropTable/Value.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/events/OVEvent.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Factory.h"
#include "orvex/net/Server.h"
#include "orvex/ui/controls/ControlsTestbed.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/pin/Pin.h"
#include "pages/download/loadTask/DownloadBed.h"
#include "support/ApplicationBed.h"

namespace download_page_test {

namespace stdfs = std::filesystem;
using pages::download::table::Card;
using pages::download::table::CardCreator;
using pages::download::table::Copy;

namespace {

// Returns an empty string for a file that can't be read.
std::string fileText(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Json course(int id, int grade, const std::string& gradeName, int subject, const std::string& subjectName,
            const std::string& version) {
    Json entry;
    entry["CourseID"] = id;
    entry["CourseName"] = "课程" + std::to_string(id);
    entry["Grade"] = grade;
    entry["GradeName"] = gradeName;
    entry["Subject"] = subject;
    entry["SubjectName"] = subjectName;
    entry["CourseVersion"] = version;
    entry["CourseTotalTime"] = 100;
    return entry;
}

}  // namespace

PageBed::PageBed() : assets(std::string(ORBILO_SOURCE_DIR) + "/assets") {
    // Records the body for courseRequests() and then answers with two fixed courses that differ in
    // grade, subject and version. The inner block releases the mutex before the answer is built.
    http.server().Post("/api/Course/GetCourse", [this](const httplib::Request& request, httplib::Response& reply) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            courseRequests_.push_back(request.body);
        }
        Json answer;
        answer["State"] = 1;
        answer["Data"]["MyCourseList"] =
            Json::array({course(7, 3, "小学三年级", 2, "数学", "人教版"), course(8, 8, "初中二年级", 4, "语文", "苏教版")});
        answer["Message"] = "";
        reply.set_content(answer.dump(), "application/json");
    });
    // The captured part of the path is the key: /v/a.mp4 looks up "a.mp4". The lock is held until
    // the bytes are copied into the reply, since serveVideo may replace them meanwhile.
    http.server().Get("/v/(.*)", [this](const httplib::Request& request, httplib::Response& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = videos_.find(request.matches[1].str());
        if (it == videos_.end()) {
            reply.status = 404;
            return;
        }
        reply.set_content(it->second, "video/mp4");
    });
    http.start();
    previousSink_ = platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    test::prepareApplicationStage(stage, loop, assets);
    orvex::net::Server::URL(http.url("/api/"));
    // Cards take their director from this static setting, so it must be in place before a page is
    // built.
    CardCreator::setDirector(&director);
    // The director asks for the current course through this callback. It is empty except while
    // addTask creates a task.
    director.setCourseSource([this] { return course_; });

    auto& factory = orvex::factory::Factory::instance();
    // The factory is shared by the process, so templates of an earlier bed are dropped before
    // these are added.
    factory.reset();
    const stdfs::path uis = stdfs::path(ORBILO_SOURCE_DIR) / "uis";
    for (const char* folder : {"download", "common/dropTable", "common/courseTable"}) {
        std::vector<stdfs::path> files;
        for (const auto& entry : stdfs::directory_iterator(uis / folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        // Directory order is unspecified; sorting registers the templates in the same order on
        // every machine.
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            factory.addTemplate(std::string(folder) + "/" + file.filename().string(), fileText(file));
    }
    factory.addTemplate("test/Root.xml",
                        R"(<Document x="0" y="0" width="100%" height="100%" stage="1600,900"/>)");
    // The template added as "test/Root.xml" is asked for as "test.Root": the folder separator
    // becomes a dot and the extension goes.
    document = factory.createDocument("test.Root", &stage);
    for (const char* type : {"pag2", "pag3"})
        stage.addEventListener(type, [this](platform::display::Event& event) {
            auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event);
            if (ov)
                heard.push_back(ov->type() == "pag3" ? std::string("pag3") : "pag2 " + ov->dataA.toText());
        });
}

// Waits for outstanding answers first, while the elements that receive them still exist. The
// elements are then released before the director pointer is cleared and the members die. The trace
// sink goes back last, because it captures this bed and teardown may still write traces.
PageBed::~PageBed() {
    settle();
    stage.removeChildren();
    platform::display::DisplayObject::releaseDestroyed();
    CardCreator::setDirector(nullptr);
    orvex::factory::Factory::instance().reset();
    orvex::factory::Factory::setAssetLibrary(nullptr);
    platform::system::setTraceSink(previousSink_);
}

std::shared_ptr<LoadingTask> PageBed::addTask(int courseID, int topicID, const std::string& path,
                                              LoadingTask::Course course, const std::vector<std::string>& videos) {
    // Set just for the createTask call and cleared afterwards, so a course given for one task does
    // not leak into a task made by other means.
    course_ = std::move(course);
    auto task = director.createTask(courseID, topicID, path, "");
    course_ = {};
    for (const auto& video : videos) task->addVideo(videoURL(video), 0);
    return task;
}

void PageBed::serveVideo(const std::string& name, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    videos_[name] = download_test::videoBytes(name, size);
}

// Returns a copy made under the lock, so the caller can read it while the server adds more.
std::vector<std::string> PageBed::courseRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return courseRequests_;
}

// A failed assertion leaves only this function, not the calling test, so built can be null
// afterwards; the accessors below allow for that.
void PageBed::open() {
    if (built) {
        built->removeFromStage();
        built = nullptr;
    }
    auto* source = orvex::factory::Factory::instance().findTemplate(pages::download::Page::TEMPLATE);
    ASSERT_NE(source, nullptr);
    built = source->createElement(document);
    ASSERT_NE(built, nullptr);
    ASSERT_TRUE(settle());
}

pages::download::Page* PageBed::page() const {
    return dynamic_cast<pages::download::Page*>(built);
}

pages::download::table::Table* PageBed::table() const {
    return built ? dynamic_cast<pages::download::table::Table*>(built->findChild("table")) : nullptr;
}

PageBed::Element* PageBed::button(const std::string& name) const {
    return built ? built->findChildDeeply(name) : nullptr;
}

// Null for an index out of range as well as for a clip whose card has not been created yet.
Card* PageBed::card(int i) const {
    auto* list = table();
    if (!list || i < 0 || i >= list->numberObjects())
        return nullptr;
    return dynamic_cast<Card*>(list->clips()[std::size_t(i)]->object());
}

// Reached from below: the copy element is the parent of the "ratio" label inside the card.
Copy* PageBed::copy(int i) const {
    auto* holder = card(i);
    auto* ratio = holder ? holder->findChildDeeply("ratio") : nullptr;
    return ratio ? dynamic_cast<Copy*>(ratio->parentElement()) : nullptr;
}

// Reads the clip, not the card, so it also works for rows without a card. Returns -1 when there is
// no such row.
double PageBed::cardY(int i) const {
    auto* list = table();
    return list && i >= 0 && i < list->numberObjects() ? list->clips()[std::size_t(i)]->y() : -1;
}

std::string PageBed::label(int i, const std::string& name) const {
    auto* holder = card(i);
    auto* text = holder ? dynamic_cast<orvex::ui::elements::label::Label*>(holder->findChild(name)) : nullptr;
    return text ? text->getText() : std::string("<none>");
}

// Asks the pin and not the task, so a test can compare what is shown with what is selected.
bool PageBed::ticked(int i) const {
    auto* holder = card(i);
    auto* pin = holder ? dynamic_cast<orvex::ui::elements::pin::Pin*>(holder->findChild("pin")) : nullptr;
    return pin && pin->selected();
}

std::vector<int> PageBed::listed() const {
    std::vector<int> ids;
    if (auto* list = table())
        for (int i = 0; i < list->numberObjects(); ++i) ids.push_back(list->taskAt(i)->topicID());
    return ids;
}

// Sends the event a chooser would send, then runs three frames so the list can rebuild before the
// test looks.
void PageBed::choose(const std::string& chooser, const std::string& index) {
    document->sendEvent("dptb1", true, chooser,
                        orvex::Value::object(std::make_shared<common::dropTable::Value>("", index)));
    frames(3);
}

// Presses the centre of the bounds in stage coordinates: x 100 and width 40 give x 120. The stage
// decides what is hit there, so the object must be in view and uncovered.
void PageBed::clickOn(platform::display::DisplayObject* object) {
    ASSERT_NE(object, nullptr);
    const auto bounds = object->getBounds(&stage);
    const double x = bounds.x + bounds.width / 2;
    const double y = bounds.y + bounds.height / 2;
    stage.injectPointerDown(x, y);
    stage.injectPointerUp(x, y);
}

// Waits for the data provider to have no JSON request left, then runs three frames for the page to
// take in the answers. False means the wait timed out; the frames run even then.
bool PageBed::settle() {
    const bool idle = runUntil([] { return !orvex::data::provider::DataProviderAdapter::instance().hasJSON(); });
    loop.runFrames(3);
    return idle;
}

}  // namespace download_page_test
