/*
 * Builds the environment the catalogue tests run in and tears it down again. The constructor
 * readies the stage and virtual clock, redirects traces into a list, then fills the process-wide
 * factory with templates before creating the document from one of them. Tests then build elements
 * from named or inline templates, push answers into the "getCourse" provider and read back the
 * events logged at the stage. The factory, trace sink and asset pointer are shared by the whole
 * process, so the destructor has to undo what the constructor installed.
 */
#include "common/courseTable/CatalogueTestbed.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/Reference.h"
#include "orvex/data/provider/DataProvider.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/events/OVEvent.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/controls/ControlsTestbed.h"

namespace catalogue_test {

namespace {

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened yields an empty
// string rather than an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The application's own templates of the catalogue, as the factory would load them.
void addCatalogueTemplates(orvex::factory::Factory& factory) {
    // Each file is registered under its path relative to uis, for example
    // "common/courseTable/Page.xml", which tests then look up by the dotted name
    // "common.courseTable.Page".
    const std::filesystem::path uis = std::filesystem::path(ORBILO_SOURCE_DIR) / "uis";
    for (const char* folder : {"common/dropTable", "common/courseTable"}) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(uis / folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        // Directory iteration has no guaranteed order, so sorting makes the registration order the
        // same on every machine.
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            factory.addTemplate(std::string(folder) + "/" + file.filename().string(), readFile(file));
    }
}

}  // namespace

Json record(const Course& course) {
    // The keys must match the server's spelling exactly, "CourseStudyedTime" included.
    Json r;
    r["CourseID"] = course.id;
    r["CourseName"] = course.name;
    r["CoursePicture"] = course.picture;
    r["CourseVersion"] = course.version;
    r["Grade"] = course.grade;
    r["GradeName"] = course.gradeName;
    r["Subject"] = course.subject;
    r["SubjectName"] = course.subjectName;
    r["CourseTotalTime"] = course.totalTime;
    r["CourseStudyedTime"] = course.studiedTime;
    r["PlanTime"] = course.planTime;
    r["WatchTime"] = course.watchTime;
    r["CourseStar"] = course.star;
    return r;
}

Json answer(const std::vector<Course>& courses) {
    // Starting from an explicit array makes an empty course list serialise as [] instead of null.
    Json list = Json::array();
    for (const auto& course : courses) list.push_back(record(course));
    Json a;
    a["State"] = 1;
    a["Data"]["MyCourseList"] = std::move(list);
    a["Message"] = "";
    return a;
}

CatalogueTestbed::CatalogueTestbed(int windowWidth, int windowHeight)
    : assets(std::string(ORBILO_SOURCE_DIR) + "/assets") {
    stage.setSize(windowWidth, windowHeight);
    stage.setDpi(72);
    // Off the frame grid's origin: a frame wanted at time 0 would otherwise run as an
    // extra one inside the first frames().
    loop.advance(platform::Loop::FRAME_PERIOD_MS + 1);
    // The sink captures this, so the earlier one is kept and put back in the destructor before the
    // traces list goes away.
    previousSink_ =
        platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    app::Reference::registerClasses();
    controls_test::registerControls();
    orvex::data::provider::ProviderBinding::install();
    orvex::factory::Factory::setAssetLibrary(&assets);
    auto& factory = orvex::factory::Factory::instance();
    // The factory outlives a single testbed, so it is emptied before this one's templates go in.
    factory.reset();
    addCatalogueTemplates(factory);
    factory.addTemplate("test/Root.xml", R"(<Document x="0" y="0" width="100%" height="100%" stage="1600,900">
            <Data name="getCourse" method="Course/GetCourse"/>
        </Document>)");
    document_ = factory.createDocument("test.Root", &stage);
}

CatalogueTestbed::~CatalogueTestbed() {
    // Elements go first, while the factory, assets and trace sink they were built with are still
    // in place; the factory is emptied and its asset pointer cleared before the assets member
    // dies.
    stage.removeChildren();
    platform::display::DisplayObject::releaseDestroyed();
    orvex::factory::Factory::instance().reset();
    orvex::factory::Factory::setAssetLibrary(nullptr);
    platform::system::setTraceSink(previousSink_);
}

orvex::ui::elements::element::Element* CatalogueTestbed::create(std::string_view name,
                                                                platform::display::Container* parent,
                                                                const orvex::Value& data,
                                                                Attributes attributes) {
    auto* source = orvex::factory::Factory::instance().findTemplate(name);
    // An unknown template name gives null, which callers check for.
    if (!source)
        return nullptr;
    pugi::xml_document holder;
    auto extension = holder.append_child("Extension");
    // A string_view need not end in a null character, so key and value are copied into strings
    // before their C pointers are taken.
    for (const auto& [key, value] : attributes)
        extension.append_attribute(std::string(key).c_str()) = std::string(value).c_str();
    return source->createElement(parent, data, extension);
}

std::string CatalogueTestbed::addTemplate(std::string_view xml) {
    // The counter gives each inline template its own name: the first becomes test/T1.xml, the
    // second test/T2.xml.
    const std::string url = "test/T" + std::to_string(++templates_) + ".xml";
    return orvex::factory::Factory::instance().addTemplate(url, xml).name();
}

void CatalogueTestbed::deliver(const Json& answer) {
    auto* provider = orvex::data::provider::DataProviderAdapter::instance().findProvider(PROVIDER);
    // ASSERT_NE returns from this function only, so the calling test carries on after a failure
    // here.
    ASSERT_NE(provider, nullptr);
    provider->adapterInputData(std::make_shared<const Json>(answer), {}, true);
}

void CatalogueTestbed::listen(std::initializer_list<std::string_view> types) {
    for (auto type : types)
        stage.addEventListener(std::string(type), [this](platform::display::Event& event) {
            // Events of another class carry no data slots and are not logged.
            auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event);
            if (!ov)
                return;
            std::string line = ov->type();
            for (const auto* slot : {&ov->dataA, &ov->dataB})
                if (!slot->isNull() && slot->kind() != orvex::Value::Kind::Object) {
                    line += ' ';
                    line += slot->toText();
                }
            log_.push_back(line);
        });
}

bool CatalogueTestbed::traced(std::string_view line) const {
    // The whole line must match; a part of a traced line is not enough.
    return std::find(traces.begin(), traces.end(), line) != traces.end();
}

}  // namespace catalogue_test
