/*
 * Builds the surroundings of a shell test and takes them down again. Much of what it touches is
 * shared by the whole process (the factory, the global state, the trace sink, TestRoot's static
 * settings), so the constructor sets a known start and the destructor clears up after the test.
 * Templates reach the factory from uis/ or as generated pages, makeRoot creates the document from
 * them, and listen turns events at the stage into text lines that heard hands over.
 */
#include "app/shell/ShellBed.h"

#include <utility>

#include "app/GlobalState.h"
#include "app/Reference.h"
#include "com/update/ane/ExtensionContext.h"
#include "com/update/ane/PeloraANEHelper.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/factory/ClassRegistry.h"
#include "platform/fs/Files.h"

namespace shell_test {

namespace {

constexpr const char* ROOT_NAME = "test.shell.Root";

void registerClasses() {
    // As start-up registers them: the framework's tags, the shell's classes and the rest.
    app::Reference::registerClasses();
    orvex::factory::ClassRegistry::instance().add<TestRoot>(ROOT_NAME);
}

}  // namespace

ShellBed::ShellBed()
    : assets(std::string(ORBILO_SOURCE_DIR) + "/assets"), factory(orvex::factory::Factory::instance()) {
    stage.setSize(1600, 900);
    // Off the frame grid's origin, so that runFrames(n) runs exactly n frames.
    loop.advance(platform::Loop::FRAME_PERIOD_MS + 1);
    previousSink_ =
        platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    factory.reset();
    orvex::factory::Factory::setAssetLibrary(&assets);
    registerClasses();
    orvex::data::provider::ProviderBinding::install();
    app::GlobalState::instance().clear();
    // These are static, so a value chosen by one test would otherwise carry over into the next.
    TestRoot::os = 0;
    TestRoot::onDesktop = false;
    TestRoot::version = "1.0.0";
    for (const char* file :
         {"app/App.xml", "common/loading/Loading.xml", "common/popup/NormalPopup.xml",
          "common/popup/StrikingPopup.xml", "error/Page.xml", "update/Page.xml", "update/AndroidPage.xml"})
        addFile(file);
}

ShellBed::~ShellBed() {
    // The display objects go while the stage, the loop and the assets still exist, since members
    // are destroyed after this body.
    stage.removeChildren();
    platform::display::DisplayObject::releaseDestroyed();
    loop.drain();
    com::update::ane::PeloraANEHelper::clear();
    com::update::ane::ExtensionContext::resetExtensions();
    app::GlobalState::instance().clear();
    factory.reset();
    // The library is a member of this object, so the factory must let go of its address before it
    // is destroyed.
    orvex::factory::Factory::setAssetLibrary(nullptr);
    platform::system::setTraceSink(previousSink_);
}

void ShellBed::addFile(const std::string& relative) {
    // A file that can't be read is registered as an empty template; nothing fails at this point.
    auto text = platform::fs::readFile(std::string(ORBILO_SOURCE_DIR) + "/uis/" + relative);
    std::string xml = text ? text.value() : std::string();
    if (relative == "app/App.xml") {
        // The application's own root template, with the test's root class.
        const std::string from = "extend=\"app.App\"";
        // Through this swap the factory builds a TestRoot, which the cast in makeRoot relies on.
        if (auto at = xml.find(from); at != std::string::npos)
            xml.replace(at, from.size(), std::string("extend=\"") + ROOT_NAME + "\"");
    }
    factory.addTemplate(relative, xml);
}

void ShellBed::addPage(const std::string& name) {
    // "test.Home" gives the element name "Home" and the template path "test/Home.xml". Without a
    // dot, rfind returns npos, npos + 1 wraps to 0, and the whole name is kept.
    const std::string shortName = name.substr(name.rfind('.') + 1);
    std::string url = name;
    for (char& c : url)
        if (c == '.')
            c = '/';
    std::string xml = "<Element name=\"";
    xml += shortName;
    xml +=
        "\" x=\"0\" y=\"0\" width=\"100%\" height=\"100%\"><Button name=\"go\" x=\"10\" y=\"10\" "
        "width=\"100\" height=\"50\" content=\"material.error.button.TryAgain\"/></Element>";
    url += ".xml";
    factory.addTemplate(url, xml);
}

TestRoot* ShellBed::makeRoot() {
    // Null when the document the factory made is not a TestRoot.
    return dynamic_cast<TestRoot*>(factory.createDocument("app.App", &stage));
}

TestRoot* ShellBed::root() const {
    return dynamic_cast<TestRoot*>(factory.document());
}

void ShellBed::listen(const std::vector<std::string>& types) {
    for (const auto& type : types)
        stage.addEventListener(type, [this](platform::display::Event& event) {
            auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event);
            if (!ov)
                return;
            // The button "go" with "go" as dataA logs "btn3 go go". A null slot leaves no gap, so
            // a lone dataB reads just like a lone dataA.
            std::string line = ov->type();
            if (auto* origin = ov->origin()) {
                line += ' ';
                line += origin->name();
            }
            for (const auto* slot : {&ov->dataA, &ov->dataB})
                if (!slot->isNull()) {
                    line += ' ';
                    line += slot->toText();
                }
            log_.push_back(line);
        });
}

std::vector<std::string> ShellBed::heard() {
    // Taking the log also empties it, so each call returns what came in since the one before.
    return std::exchange(log_, {});
}

bool ShellBed::traced(std::string_view line) const {
    // The whole trace line has to be equal; a part of it is no match.
    for (const auto& t : traces)
        if (t == line)
            return true;
    return false;
}

}  // namespace shell_test
