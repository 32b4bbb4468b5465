/*
 * Starts the real Portal on a test stage with a virtual clock and checks when the root document is
 * made and what start-up leaves behind. Placing the portal on the stage begins two loads, the
 * templates through the factory and the saved tasks through the director, and the root may be
 * created once both have ended. A fixture writes template and task files into temporary folders,
 * and a probe root class counts its own creations and lets a test look at both loads at that
 * moment. The later tests cover the shipped template, key input, the server address and the course
 * values given to new downloads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Portal.h"
#include "app/App.h"
#include "app/GlobalState.h"
#include "orvex/data/provider/DataProvider.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Factory.h"
#include "orvex/net/Server.h"
#include "orvex/ui/elements/document/Document.h"
#include "pages/download/director/Director.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"
#include "support/TempDir.h"

namespace {

using orvex::factory::Factory;
using orvex::ui::elements::document::Document;
using pages::download::director::Director;

// The root class of the test's app.App: it notes, when it is made, how far the
// two start-up loads have come.
class ProbeRoot : public Document {
public:
    // Counts first and then calls the hook, so the hook runs inside the creation, before the
    // document is handed back to the factory.
    ProbeRoot() {
        ++made;
        if (onMade)
            onMade();
    }
    // Static, because the factory makes the object from its registered class name and the test
    // can't pass anything to it.
    static inline int made = 0;
    static inline std::function<void()> onMade;
};

// The extend attribute names the class that the fixture registers; with it the factory builds a
// ProbeRoot instead of a plain Document.
constexpr const char* PROBE_APP = R"(<?xml version="1.0" encoding="utf-8"?>
<Document x="0" y="0" width="100%" height="100%" stage="1600,900" extend="test.startup.ProbeRoot"/>)";

// Files must be written before the portal is placed on the stage, since that is when reading
// starts.
class PortalStartup : public ::testing::Test {
protected:
    PortalStartup() {
        // The registry and the counters are shared by the whole process, so each test registers
        // the probe and sets the counters back.
        orvex::factory::ClassRegistry::instance().add<ProbeRoot>("test.startup.ProbeRoot");
        ProbeRoot::made = 0;
        ProbeRoot::onMade = nullptr;
        app::GlobalState::instance().clear();
        stage.setSize(1600, 900);
        // The sink captures this fixture, so the destructor has to put the previous one back
        // before the members go.
        previousSink =
            platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    }
    ~PortalStartup() override {
        // The hook may refer to local variables of a test that has already ended, so it is dropped
        // before anything else runs. Then the portal and root leave the stage and the loop
        // finishes its queued work while factory and director still exist.
        ProbeRoot::onMade = nullptr;
        stage.removeChildren();
        loop.drain();
        platform::system::setTraceSink(previousSink);
        app::GlobalState::instance().clear();
    }

    // Writes the application template plus a number of small fillers. With 0 fillers the factory
    // has a single file to read, which makes its load short; more files make it last longer than
    // the task load.
    void writeTemplates(int fillers, const char* appXml = PROBE_APP) {
        dirs.write("uis/app/App.xml", appXml);
        for (int i = 0; i < fillers; ++i)
            dirs.write(
                "uis/zz/Filler" + std::to_string(i) + ".xml",
                R"(<Element x="0" y="0" width="10" height="10"><Element x="1" y="1" width="" height=""/></Element>)");
    }
    void writeTaskFiles(int count) {
        // Not task records: each still counts as read.
        for (int i = 0; i < count; ++i)
            storage.write("director/broken" + std::to_string(i) + ".xml", "not a task " + std::to_string(i));
    }

    // The portal gets plain pointers to the factory and the director, which stay owned by the
    // fixture. The returned reference is valid as long as the portal stays on the stage.
    Portal& placePortal() {
        Portal::Startup startup;
        startup.factory = &factory;
        startup.director = director.get();
        startup.configureWindow = [this] { ++windowConfigured; };
        return *stage.addChild(std::make_unique<Portal>(std::move(startup)));
    }

    // Looks at direct children of the stage only; adding the comparison counts 1 for a document
    // and 0 for the portal and others.
    int documentsOnStage() const {
        int count = 0;
        for (const auto& child : stage.children()) count += dynamic_cast<Document*>(child.get()) != nullptr;
        return count;
    }

    // Writes the templates below a fresh application folder.
    struct AppFolder {
        // The folder must be declared before the setting, whose value is taken from the folder's
        // path.
        test::TempDir folder;
        test::ScopedEnv env{"ORBILO_APP_DIR", folder.path().string()};
        void write(const std::string& relative, const std::string& text) const {
            folder.write(relative, text);
        }
    };

    // The order matters because members are destroyed in reverse: the director, the factory and
    // the stage go before the loop, and the folders go last. The stage also receives the loop's
    // address, so the loop has to be made first.
    AppFolder dirs;
    test::TempDir storage;
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    Factory factory;
    std::unique_ptr<Director> director = std::make_unique<Director>(storage.path());
    int windowConfigured = 0;
    std::vector<std::string> traces;
    platform::system::TraceSink previousSink;
};

// One order in which the two loads can end, produced by the number of files on either side.
struct JoinCase {
    const char* what;
    int templateFiles;  // besides app/App.xml
    int taskFiles;
    bool tasksLast;  // the director reports after the factory
};

// Combines the fixture with parameters, so that PortalStartup itself stays usable for the tests
// without them.
class PortalJoin : public PortalStartup, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(PortalJoin, CreatesTheRootOnceAfterBothLoadsWhicheverEndsLast) {
    const JoinCase& c = GetParam();
    writeTemplates(c.templateFiles);
    writeTaskFiles(c.taskFiles);

    struct Snapshot {
        bool allParsed = false;
        bool factoryLoading = true;
        bool directorLoading = true;
    };
    std::vector<Snapshot> atCreation;
    // The state is recorded inside the root's constructor, because afterwards both loads would
    // look finished even if the root had come too early.
    ProbeRoot::onMade = [&] {
        Snapshot s;
        // An empty template list counts as not parsed; otherwise the loop below would accept it
        // without having checked anything.
        s.allParsed = !factory.templates().empty();
        for (const auto& t : factory.templates()) s.allParsed = s.allParsed && t->source();
        s.factoryLoading = factory.isLoading();
        s.directorLoading = director->isLoading();
        atCreation.push_back(s);
    };

    Portal& portal = placePortal();
    EXPECT_EQ(windowConfigured, 1);
    EXPECT_TRUE(factory.isLoading()) << "the templates are read asynchronously";
    // Queued after the portal's own callback: tells whether the factory was done first.
    bool factoryLoadingWhenTasksDone = true;
    // With no saved tasks the callback comes at once, while the templates are still being read, so
    // the flag stays true.
    director->loadTasks([&] { factoryLoadingWhenTasksDone = factory.isLoading(); });

    ASSERT_TRUE(loop.runUntil([&] { return portal.documentCreated(); }, 5000));
    // Runs on after the root exists, so that a second creation would be caught by the counts
    // below.
    loop.drain();
    loop.runFrames(3);

    // Guards the test itself: if the tasks end last, the factory must already be idle when they
    // do. Should the file counts no longer produce the intended order, this fails instead of
    // passing for the wrong reason.
    EXPECT_EQ(factoryLoadingWhenTasksDone, !c.tasksLast) << "the case does not exercise its order";
    ASSERT_EQ(atCreation.size(), 1u);
    EXPECT_TRUE(atCreation[0].allParsed);
    EXPECT_FALSE(atCreation[0].factoryLoading);
    EXPECT_FALSE(atCreation[0].directorLoading);
    EXPECT_EQ(ProbeRoot::made, 1);
    EXPECT_EQ(documentsOnStage(), 1);
    ASSERT_NE(portal.document(), nullptr);
    EXPECT_EQ(portal.document(), factory.document());
    EXPECT_EQ(factory.stage(), &stage) << "the tick list runs on the display root";
    EXPECT_EQ(portal.document()->parent(), &stage);
    // The broken task files may leave lines that begin with "download: "; a line from elsewhere
    // points to a problem in start-up.
    for (const auto& line : traces)
        EXPECT_EQ(line.rfind("download: ", 0), 0u) << "only the broken task files are traced: " << line;
}

// With three fillers the templates outlast zero or one task file; with app/App.xml alone, three
// task files outlast the templates.
INSTANTIATE_TEST_SUITE_P(Orders, PortalJoin,
                         ::testing::Values(JoinCase{"NoSavedTasksTemplatesLast", 3, 0, false},
                                           JoinCase{"TasksEndBetweenTemplatesTemplatesLast", 3, 1, false},
                                           JoinCase{"OneTemplateTasksLast", 0, 3, true}),
                         [](const ::testing::TestParamInfo<JoinCase>& param) {
                             // These descriptions become test names, so they consist of letters
                             // without spaces.
                             return std::string(param.param.what);
                         });

TEST_F(PortalStartup, AnEmptyTemplateFolderKeepsTheJoinWaiting) {
    std::filesystem::create_directories(dirs.folder.path() / "uis");
    Portal& portal = placePortal();
    EXPECT_FALSE(director->isLoading()) << "no saved tasks: the director reported at once";
    // The condition is never true, so the loop runs for its full limit and a late creation gets
    // its chance.
    loop.runUntil([] { return false; }, 200);
    loop.runFrames(3);

    EXPECT_FALSE(portal.documentCreated());
    EXPECT_EQ(portal.document(), nullptr);
    EXPECT_EQ(documentsOnStage(), 0);
    EXPECT_EQ(ProbeRoot::made, 0);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(traces.empty()) << "no attempt to make a root without templates: " << traces.front();
}

TEST_F(PortalStartup, StartsOnlyWhenPlacedOnTheStageAndOnlyOnce) {
    writeTemplates(1);
    auto portal =
        std::make_unique<Portal>(Portal::Startup{&factory, director.get(), [this] { ++windowConfigured; }});
    // Building the portal must not start anything; both the window setup and the loads wait for
    // the stage.
    EXPECT_EQ(windowConfigured, 0);
    EXPECT_FALSE(factory.isLoading());
    EXPECT_TRUE(factory.templates().empty());

    platform::display::Container holder;
    Portal* placed = holder.addChild(std::move(portal));
    EXPECT_FALSE(factory.isLoading()) << "a parent outside the display tree is not the stage";
    // Ownership moves from the holder to the stage but the object stays the same, so the pointer
    // remains valid. This second placement is the one that starts the loads, and the count of 1
    // shows that the first did not.
    stage.addChild(holder.takeChild(placed));
    EXPECT_EQ(windowConfigured, 1);
    ASSERT_TRUE(loop.runUntil([&] { return placed->documentCreated(); }, 5000));
    EXPECT_EQ(factory.directory(), dirs.folder.path() / "uis");
    EXPECT_EQ(ProbeRoot::made, 1);
}

TEST_F(PortalStartup, TheApplicationTemplateMakesAnAppDocumentWithItsTwoProviders) {
    // Whatever the root asks the server at its start is refused at once, on this machine.
    test::ScopedEnv api(Portal::API_URL_SETTING, "http://127.0.0.1:1/api/");
    // The shipped template, as it stands in the repository.
    dirs.write(
        "uis/app/App.xml",
        platform::fs::readFile(std::filesystem::path(ORBILO_SOURCE_DIR) / "uis/app/App.xml").valueOr(""));
    // The setting must be in place before this, because the portal reads the server address in its
    // constructor.
    Portal& portal = placePortal();
    ASSERT_TRUE(loop.runUntil([&] { return portal.documentCreated(); }, 5000));
    auto& providers = orvex::data::provider::DataProviderAdapter::instance();
    // Waits until the provider list has no more work, so that the refused requests end within this
    // test.
    loop.runUntil([&] { return !providers.hasJSON(); }, 5000);
    loop.drain();

    // The cast succeeds only if the template's class was found and made, which a plain Document
    // would not show.
    auto* root = dynamic_cast<app::App*>(portal.document());
    ASSERT_NE(root, nullptr) << "the root's class is app.App";
    EXPECT_EQ(root->designWidth(), 1600);
    EXPECT_EQ(root->designHeight(), 900);
    EXPECT_EQ(root->width(), 1600);
    EXPECT_EQ(root->height(), 900);

    auto* version = providers.findProvider("getAppVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->method(), "Common/GetAppVersion");
    EXPECT_EQ(version->type(), "POST");
    auto* mode = providers.findProvider("getRunningMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->method(), "Common/GetRunningMode.cfg");
    EXPECT_EQ(mode->type(), "GET");
}

TEST_F(PortalStartup, KeysChangeNothingInTheApplication) {
    writeTemplates(0);
    Portal& portal = placePortal();
    ASSERT_TRUE(loop.runUntil([&] { return portal.documentCreated(); }, 5000));
    Document* root = portal.document();
    // The count is taken before the keys are sent, so it includes the portal and the root and
    // reveals whatever a key adds or removes.
    const int children = stage.numChildren();

    // Covers keys that applications often tie to closing, confirming or going back, plus an
    // ordinary letter.
    for (platform::display::KeyCode key :
         {platform::display::keys::Escape, platform::display::keys::Enter, platform::display::keys::Backspace,
          platform::display::KeyCode('q')}) {
        stage.injectKeyDown(key);
        stage.injectKeyUp(key);
    }
    loop.runFrames(2);

    EXPECT_FALSE(loop.quitting());
    EXPECT_EQ(portal.document(), root);
    EXPECT_EQ(stage.numChildren(), children);
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_EQ(ProbeRoot::made, 1);
}

// The address is read while the portal is constructed, without a stage. Each block has its own
// setting and portal, so the second result can't come from the first; an empty setting gives the
// local default.
TEST_F(PortalStartup, ApiBaseUrlIsTheSettingOrTheLocalDefault) {
    {
        test::ScopedEnv env(Portal::API_URL_SETTING, "http://127.0.0.1:18080/api/");
        Portal portal(Portal::Startup{&factory, director.get(), [] {}});
        EXPECT_EQ(orvex::net::Server::baseURL(), "http://127.0.0.1:18080/api/");
    }
    {
        test::ScopedEnv env(Portal::API_URL_SETTING, "");
        Portal portal(Portal::Startup{&factory, director.get(), [] {}});
        EXPECT_EQ(orvex::net::Server::baseURL(), "http://127.0.0.1:8080/api/");
    }
}

TEST_F(PortalStartup, NewDownloadTasksTakeTheCourseLastOpenedFromTheGlobalState) {
    // Constructing the portal is enough to connect the director with the global state; it needs no
    // stage and no loaded templates.
    Portal portal(Portal::Startup{&factory, director.get(), [] {}});
    auto before = director->createTask(7, 70, "第一单元$第1课", "");
    // Without a course in the state, the version is absent, while grade and subject fall back to
    // 0.
    EXPECT_FALSE(before->version().has_value());
    EXPECT_EQ(before->gradeID(), 0);
    EXPECT_EQ(before->subjectID(), 0);

    auto& state = app::GlobalState::instance();
    state.set(Portal::CURRENT_VERSION, "RJ");
    state.set(Portal::CURRENT_GRADE, 3);
    state.set(Portal::CURRENT_SUBJECT, "2");  // server answers may carry numbers as texts
    // The values are read when a task is created, so changes made after the portal was built still
    // count. The text "2" arrives as the number 2.
    auto after = director->createTask(8, 80, "第二单元$第1课", "");
    EXPECT_EQ(after->version(), std::optional<std::string>("RJ"));
    EXPECT_EQ(after->gradeID(), 3);
    EXPECT_EQ(after->subjectID(), 2);
}

}  // namespace
