#pragma once
// What the drop table, clipping table and catalogue tests share: a 1600 x 900
// headless stage at 72 dpi on the virtual clock (so SPACE is 15 and the document
// shows the design stage 1:1), the process's factory holding the application's own
// templates of uis/common/dropTable and uis/common/courseTable, a document root that
// declares "getCourse", the committed asset library, captured traces, and a log of
// the events that reach the stage.
//
//   catalogue_test::CatalogueTestbed bed;
//   auto* page = bed.create("common.courseTable.Page", bed.document(), {}, {{"x","0"},...});
//   bed.deliver(catalogue_test::answer({course(...), ...}));   // as "getCourse" answers
//   bed.heard() -> {"cosr1 3", ...}

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvex/core/Value.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"

namespace catalogue_test {

using Json = nlohmann::ordered_json;
using Attributes = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// One course record as "Course/GetCourse" sends it.
struct Course {
    int id = 1;
    std::string name = "小学一年级数学";
    std::string version = "人教版";
    int grade = 1;
    std::string gradeName = "小学一年级";
    int subject = 1;
    std::string subjectName = "数学";
    double totalTime = 600;
    double studiedTime = 0;
    double planTime = 3600;
    int watchTime = 0;
    int star = 3;
    std::string picture;
};
Json record(const Course& course);
// {"State":1,"Data":{"MyCourseList":[...]},"Message":""}
Json answer(const std::vector<Course>& courses);

class CatalogueTestbed {
public:
    static constexpr const char* PROVIDER = "getCourse";

    explicit CatalogueTestbed(int windowWidth = 1600, int windowHeight = 900);
    ~CatalogueTestbed();
    CatalogueTestbed(const CatalogueTestbed&) = delete;
    CatalogueTestbed& operator=(const CatalogueTestbed&) = delete;

    orvex::ui::elements::document::Document* document() const { return document_; }

    // Instantiates a template of the factory (by name) with a few attributes merged
    // onto its root.
    orvex::ui::elements::element::Element* create(std::string_view name, platform::display::Container* parent,
                                                  const orvex::Value& data = {}, Attributes attributes = {});
    // Adds a template from text and instantiates it (under the document by default).
    template <class T = orvex::ui::elements::element::Element>
    T* make(std::string_view xml, platform::display::Container* parent = nullptr) {
        const std::string name = addTemplate(xml);
        return dynamic_cast<T*>(create(name, parent ? parent : document_));
    }
    // Adds a template from text; returns its name.
    std::string addTemplate(std::string_view xml);

    // Hands an answer to every element bound to "getCourse", as a cached answer
    // would arrive (no busy lock involved).
    void deliver(const Json& answer);

    // Logs "<type> <dataA> <dataB>" (empty slots left out) for each event of these
    // types reaching the stage.
    void listen(std::initializer_list<std::string_view> types);
    std::vector<std::string> heard() { return std::exchange(log_, {}); }
    bool traced(std::string_view line) const;

    // Frames on the virtual clock.
    void frames(int n) { loop.runFrames(n); }

    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    platform::assets::AssetLibrary assets;
    std::vector<std::string> traces;

private:
    platform::system::TraceSink previousSink_;
    orvex::ui::elements::document::Document* document_ = nullptr;
    std::vector<std::string> log_;
    int templates_ = 0;
};

}  // namespace catalogue_test
