/*
 * Builds a theater page from template files on a headless stage and drives it through the events
 * and pointer input that its controls take. The constructor sets up renderer, assets, templates
 * and page in that order, and stops early on failure, leaving the player null so that ok() is
 * false. loadVideo needs a built page and comes before play, because play names the video that
 * loadVideo registers. A drag keeps its end point in the scene, so the release can follow in a
 * later call.
 */
#include "TheaterScene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "app/Reference.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/document/Document.h"
#include "pages/theater/data/TopicTable.h"
#include "pages/theater/play/Pointer.h"

namespace theaterbench {

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes unchanged; a file that cannot be opened yields an empty string, not
// an error.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names "dashboard" and "player" are the keys that findChildDeeply looks up in this file, so
// renaming one here cuts off the matching lookups.
constexpr const char* PAGE = R"(<Element name="page" x="0" y="0" width="100%" height="100%">
    <theater.sound.Board x="100%-50" y="50%-175"/>
    <theater.play.Board name="dashboard" x="0" y="100%-80"/>
    <theater.movie.Player name="player" x="0" y="0"/>
</Element>)";

}  // namespace

TheaterScene::TheaterScene(const std::string& appFolder, int width, int height) {
    auto created = platform::render::Renderer::createHeadless(width, height);
    if (!created)
        return;
    renderer_ = std::move(created.value());
    stage_.setSize(width, height);
    stage_.setDpi(72);
    loop_.addFrameCallback([this] { renderer_->render(stage_); }, platform::FrameStage::Render);
    app::Reference::registerClasses();
    assets_ = std::make_unique<platform::assets::AssetLibrary>((fs::path(appFolder) / "assets").string());
    orvex::factory::Factory::setAssetLibrary(assets_.get());
    auto& factory = orvex::factory::Factory::instance();
    const fs::path root = fs::path(appFolder) / "uis";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes templates register in the same
    // order on every run.
    std::sort(files.begin(), files.end());
    // The key is the path below uis with forward slashes, while lookups use dots and no extension:
    // "bench/Root.xml" is created as "bench.Root".
    for (const auto& file : files)
        factory.addTemplate(fs::relative(file, root).generic_string(), readText(file));
    factory.addTemplate("bench/Root.xml",
                        R"(<Document name="root" x="0" y="0" width="100%" height="100%" stage="1600,900"/>)");
    factory.addTemplate("bench/TheaterPage.xml", PAGE);
    auto* document = factory.createDocument("bench.Root", &stage_);
    if (!document)
        return;
    page_ = factory.findTemplate("bench.TheaterPage")->createElement(document);
    player_ =
        page_ ? dynamic_cast<pages::theater::movie::Player*>(page_->findChildDeeply("player")) : nullptr;
}

TheaterScene::~TheaterScene() {
    if (auto* document = orvex::factory::Factory::instance().document())
        document->removeFromStage();
    platform::display::DisplayObject::releaseDestroyed();
    // The factory was given a raw pointer, and assets_ is destroyed only after this body, so the
    // pointer is cleared first.
    orvex::factory::Factory::setAssetLibrary(nullptr);
}

void TheaterScene::loadVideo(const std::string& address, const std::string& captions) {
    auto* table = pages::theater::data::TopicTable::instance();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The TopicID has to match the findTopic(1) call below.
    list.push_back(
        {{"TopicID", 1}, {"TopicName", "Unit$Lesson"}, {"TopicStudiedTime", 0}, {"TopicTotalTime", 30}});
    table->parseTopics(list);
    auto topic = table->findTopic(1);
    table->setCurrentTopic(topic);
    pugi::xml_document xml;
    auto movie = xml.append_child("root").append_child("movie");
    movie.append_attribute("id") = "V";
    movie.append_attribute("name") = "Lesson";
    movie.append_attribute("duration") = 30;
    // The same address under all three attributes makes the choice of quality irrelevant.
    for (const char* quality : {"url1", "url2", "url3"}) movie.append_attribute(quality) = address.c_str();
    if (!captions.empty())
        movie.append_attribute("captions") = captions.c_str();
    topic->videos->parseVideos({movie});
    page_->sendEvent("pag7");
}

void TheaterScene::play() {
    if (auto* dashboard = page_->findChildDeeply("dashboard"))
        dashboard->sendEvent("thtr1", true, "V");
}

void TheaterScene::showCaptions(bool shown) {
    if (auto* dashboard = page_->findChildDeeply("dashboard"))
        dashboard->sendEvent("thtr26", true, shown);
}

void TheaterScene::chooseRate(double rate) {
    if (auto* dashboard = page_->findChildDeeply("dashboard"))
        dashboard->sendEvent("thtr24", true, rate);
}

// Presses the knob's centre and keeps that grip while moving. With left 0, right 200, the knob at
// x 0 and the press at local x 8, fraction 0.5 gives 0 + 100 + 8 = 108. The fraction is not
// clamped here, and without a knob nothing is injected.
void TheaterScene::dragKnobTo(double fraction, bool release) {
    auto* dashboard = page_->findChildDeeply("dashboard");
    auto* knob = dashboard
                     ? dynamic_cast<pages::theater::play::Pointer*>(dashboard->findChildDeeply("pointer"))
                     : nullptr;
    if (!knob || !knob->parent())
        return;
    const auto bounds = knob->getBounds(&stage_);
    const platform::display::Point press{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    const auto* bar = knob->parent();
    const auto local = bar->globalToLocal(press);
    const double offset = local.x - knob->x();
    const double targetX = knob->left() + fraction * (knob->right() - knob->left()) + offset;
    grabbed_ = bar->localToGlobal({targetX, local.y});
    stage_.injectPointerDown(press.x, press.y);
    stage_.injectPointerMove(grabbed_.x, grabbed_.y);
    stage_.flushPointerMove();
    if (release)
        releaseKnob();
}

// Lifts the pointer where the last drag ended, which completes a dragKnobTo called with release
// false.
void TheaterScene::releaseKnob() {
    stage_.injectPointerUp(grabbed_.x, grabbed_.y);
}

}  // namespace theaterbench
