/*
 * Builds trees of display elements from XML templates. Template files are listed, read one at a
 * time and loaded into Template objects; createFromTemplate() then copies a template's tree and
 * walks it, making an element for each built-in tag and descending into another template for other
 * tags. An element is attached to its parent and sent its properties before its children are
 * built. The chain of templates under construction is shared by the nested calls and stops a
 * template from containing itself. A template has to be loaded before it can be instantiated.
 */
#include "orvex/factory/Factory.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "orvex/events/ElementEventType.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Reference.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/DataBindedSprite.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/system/System.h"
#include "platform/system/Trace.h"

namespace orvex::factory {

using platform::system::trace;
using ui::elements::document::Document;
using ui::elements::element::Element;

namespace {

// An element node must carry all four before it is built, and a merge never overwrites them.
constexpr std::array<const char*, 4> GEOMETRY = {"x", "y", "width", "height"};

// Not owned. While it is null, the asset library's shared instance is used.
platform::assets::AssetLibrary* assetLibrary = nullptr;

bool isGeometry(std::string_view name) {
    return std::find(GEOMETRY.begin(), GEOMETRY.end(), name) != GEOMETRY.end();
}

// Puts the chain back as it was however the instantiation ends (a handler may throw).
class ChainRestore {
public:
    // The chain is copied on entry and moved back by the destructor, so nested guards undo their
    // changes in reverse order.
    explicit ChainRestore(std::vector<const Template*>& chain) : chain_(chain), kept_(chain) {}
    ~ChainRestore() { chain_ = std::move(kept_); }
    ChainRestore(const ChainRestore&) = delete;
    ChainRestore& operator=(const ChainRestore&) = delete;

private:
    std::vector<const Template*>& chain_;
    std::vector<const Template*> kept_;
};

}  // namespace

Factory& Factory::instance() {
    static Factory factory;
    return factory;
}

Factory::Factory() {
    Reference::registerClasses();
    (void)OS();
}

Factory::~Factory() {
    // The callback of a pending read captures this, so it must not run once the members are gone.
    reading_.cancel();
}

int Factory::osCodeOf(std::string_view description) {
    std::string os(description);
    std::transform(os.begin(), os.end(), os.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    auto has = [&](const char* part) { return os.find(part) != std::string::npos; };
    // Needs a device name and "os" together: a text with "ipad" but no "os" falls through to the
    // tests below.
    if ((has("iphone") || has("ipad")) && has("os"))
        return OS_IOS;
    // The platform layer names Android as such; other runtimes report it as Linux.
    if (has("linux") || has("android"))
        return OS_ANDROID;
    if (has("window"))
        return OS_WINDOWS;
    return OS_OTHER;
}

int Factory::OS() {
    static const int code = osCodeOf(platform::system::osDescription());
    return code;
}

double Factory::screenDpi() {
    if (auto* root = instance().stage())
        return root->dpi();
    return platform::system::screenDpi();
}

double Factory::displayScale() {
    auto* document = instance().document();
    if (!document)
        return 1;
    return document->displayScale();
}

double Factory::PIXEL() {
    // At 144 dpi and a display scale of 1.5 this is 144 / 72 * 1.5 = 3. Without a document the
    // scale counts as 1.
    return screenDpi() / 72 * displayScale();
}

void Factory::setAssetLibrary(platform::assets::AssetLibrary* library) {
    assetLibrary = library;
}

std::unique_ptr<platform::WeakReferenceable> Factory::createObjectByDefinitionName(std::string_view name) {
    // The registry is asked first, so a registered class hides an asset of the same name.
    if (auto object = ClassRegistry::instance().create(name))
        return object;
    auto* library = assetLibrary ? assetLibrary : &platform::assets::AssetLibrary::instance();
    if (library->has(name))
        if (auto asset = library->create(name))
            return asset;
    trace("Can't find definition named \"" + std::string(name) + "\"");
    return nullptr;
}

std::unique_ptr<core::Object> Factory::createRegisteredObject(std::string_view name) {
    if (auto object = ClassRegistry::instance().createObject(name))
        return object;
    trace("Can't find definition named \"" + std::string(name) + "\"");
    return nullptr;
}

platform::fs::Path Factory::applicationTemplates() {
    return platform::fs::applicationDirectory() / std::string(TEMPLATE_FOLDER);
}

void Factory::traceWrongClass(std::string_view name) {
    trace("Definition named \"" + std::string(name) + "\" is not of the class asked for");
}

void Factory::loadSources(std::function<void()> complete) {
    if (isLoading())
        return;
    auto listing = platform::fs::listRecursive(directory_, platform::fs::ListKind::FilesOnly);
    if (!listing) {
        trace("Can't list the template folder \"" + directory_.string() + "\": " + listing.error().message);
        return;
    }
    toRead_.clear();
    nextToRead_ = 0;
    for (const auto& entry : listing.value()) {
        // Templates are told apart by URL, so a repeated call queues just the files not yet in the
        // list.
        bool known = std::any_of(templates_.begin(), templates_.end(),
                                 [&](const auto& t) { return t->URL() == entry.path; });
        if (known)
            continue;
        templates_.push_back(std::make_unique<Template>(*this, entry.path));
        toRead_.push_back(templates_.back().get());
    }
    // With nothing new to read, complete is not called.
    if (toRead_.empty())
        return;
    complete_ = std::move(complete);
    readNext();
}

void Factory::readNext() {
    // The caller must make sure that an unread entry is left; there is no bounds check here.
    Template* source = toRead_[nextToRead_++];
    ++loadingCounter_;
    reading_ = platform::fs::readFileAsync(
        directory_ / source->URL(),
        [this, source](platform::Result<std::string> r) { fileRead(source, std::move(r)); });
}

void Factory::fileRead(Template* source, platform::Result<std::string> content) {
    // The next read starts before this content is loaded. With three files loadingCounter_ goes 1,
    // 2, 3 as the reads start and drops to 0 when the third arrives, which is what lets the
    // completion below run.
    if (nextToRead_ < toRead_.size()) {
        readNext();
    } else {
        loadingCounter_ = 0;
        toRead_.clear();
        nextToRead_ = 0;
    }
    if (content) {
        source->load(content.value());
    } else {
        // A failed read is only traced: the batch goes on and its completion still runs.
        trace("Can't read template \"" + source->URL() + "\": " + content.error().message);
    }
    if (loadingCounter_ == 0 && complete_) {
        // Moved out and cleared before the call, so that the callback may start another
        // loadSources() and store a new completion without overwriting the one that is running.
        auto complete = std::move(complete_);
        complete_ = nullptr;
        complete();
    }
}

Template* Factory::findTemplate(std::string_view name) const {
    // The first match in list order wins when two templates share a name.
    for (const auto& t : templates_)
        if (t->name() == name)
            return t.get();
    return nullptr;
}

Template& Factory::addTemplate(std::string url, std::string_view text) {
    templates_.push_back(std::make_unique<Template>(*this, std::move(url)));
    templates_.back()->load(text);
    // The list holds pointers, so this reference stays valid when the list grows; reset() ends it.
    return *templates_.back();
}

Factory::Document* Factory::createDocument(std::string_view templateName, platform::display::Stage* root) {
    // Set before the tree is built, since screenDpi() asks the stage and may be called during
    // creation.
    setStage(root);
    Template* source = findTemplate(templateName);
    if (!source) {
        trace("Can't find template named \"" + std::string(templateName) + "\"");
        return nullptr;
    }
    Element* element = source->createElement(root);
    auto* document = dynamic_cast<Document*>(element);
    if (element && !document)
        trace("Template \"" + std::string(templateName) + "\" is not a Document");
    // Null is stored when creation failed or the root element is of another class.
    document_ = document;
    return document;
}

Factory::Document* Factory::document() const {
    return document_.get();
}

void Factory::reset() {
    // Cancelled first: the callback holds a raw pointer to a template that the next line destroys.
    reading_.cancel();
    templates_.clear();
    toRead_.clear();
    nextToRead_ = 0;
    loadingCounter_ = 0;
    complete_ = nullptr;
    document_.reset();
    clearTicks();
    setStage(nullptr);
    directory_.clear();
}

void Factory::mergeExtension(pugi::xml_node node, pugi::xml_node extension) {
    for (pugi::xml_attribute attribute : extension.attributes()) {
        pugi::xml_attribute own = node.attribute(attribute.name());
        // Geometry of the node wins, other attributes of the extension win. With x="10" alpha="1"
        // on the node and x="20" alpha="0.5" on the extension, x stays 10 with a trace and alpha
        // becomes 0.5. Geometry missing from the node is taken from the extension.
        if (isGeometry(attribute.name())) {
            if (own) {
                trace(std::string("Can't merge properties. There are properties with same name \"") +
                      attribute.name() + "\" in \"" + node.name() + "\".");
            } else {
                node.append_attribute(attribute.name()).set_value(attribute.value());
            }
            continue;
        }
        if (!own)
            own = node.append_attribute(attribute.name());
        own.set_value(attribute.value());
    }
}

Element* Factory::createFromTemplate(const Template& source, platform::display::Container* parent,
                                     const core::Value& data, pugi::xml_node extension) {
    // What code builds from a template (a page, the cards of a list) is bounded by the
    // code and its data, not by the template files, so it does not count as a cycle.
    ChainRestore restore(chain_);
    // The guard has to be built before this, as it copies the chain that is emptied here.
    chain_.clear();
    return instantiateOnChain(source, parent, data, extension);
}

Element* Factory::instantiateOnChain(const Template& source, platform::display::Container* parent,
                                     const core::Value& data, pugi::xml_node extension) {
    // Templates are compared by address. With the chain A, B and a request for A, the trace reads
    // "A > B > A." and nothing is built.
    auto first = std::find(chain_.begin(), chain_.end(), &source);
    if (first != chain_.end()) {
        std::string cycle;
        for (auto it = first; it != chain_.end(); ++it) cycle += (*it)->name() + " > ";
        trace("Can't instantiate template \"" + source.name() + "\" inside itself: " + cycle + source.name() +
              ".");
        return nullptr;
    }
    if (!source.source()) {
        trace("Template \"" + source.name() + "\" is not loaded");
        return nullptr;
    }
    if (!parent)
        return nullptr;
    ChainRestore restore(chain_);
    chain_.push_back(&source);
    auto tree = std::make_shared<pugi::xml_document>();
    // Each instantiation works on its own copy, because mergeExtension() writes attributes into
    // the nodes; the template's tree stays as loaded for the next use.
    tree->reset(*source.source());
    Element* root = instantiate(tree->document_element(), parent, extension, data);
    if (root) {
        // If the root tag names another template, the nested call has already set that one on the
        // same element, and the outer template is set after it.
        root->setTemplate(&source);
        // Handing the tree to the root keeps it from ending with this call, as the events have
        // given out nodes that point into it.
        root->keepTemplateTree(std::move(tree));
    }
    return root;
}

Element* Factory::instantiate(pugi::xml_node node, platform::display::Container* parent,
                              pugi::xml_node extension, const core::Value& data) {
    if (!node || !parent)
        return nullptr;
    // Merged before anything is read from the node, so an extend attribute or geometry coming from
    // the extension takes part in the steps below.
    if (extension)
        mergeExtension(node, extension);
    std::string tag = node.name();
    // Consumed by the element that carries it while its template is formatted.
    if (tag == ui::elements::element::DataBindedSprite::DATA_TAG)
        return nullptr;

    auto& registry = ClassRegistry::instance();
    std::unique_ptr<Element> element;
    if (registry.isTag(tag)) {
        std::string extend = node.attribute("extend").value();
        if (extend.empty()) {
            element = registry.createTag(tag);
        } else {
            auto object = createObjectByDefinitionName(extend);
            if (!object)
                return nullptr;
            // Tested while object still owns the instance, so a class that does not fit is freed
            // on return. Tag classes derive from Element, so the cast below succeeds once this
            // test has passed.
            if (!registry.isOfTag(tag, *object)) {
                trace("Class \"" + extend + "\" does not extend \"" + tag + "\"");
                return nullptr;
            }
            element.reset(dynamic_cast<Element*>(object.release()));
        }
        if (!element)
            return nullptr;
    } else {
        Template* other = findTemplate(tag);
        if (!other) {
            trace("Can't find template named \"" + tag + "\"");
            return nullptr;
        }
        // The node itself becomes the extension of the other template's root. Only its attributes
        // carry over; its child nodes are not built.
        return instantiateOnChain(*other, parent, data, node);
    }

    // Checked before the element joins its parent: if one is missing, the new element is destroyed
    // and no event is sent.
    for (const char* name : GEOMETRY) {
        if (!node.attribute(name)) {
            trace(std::string("Can't find property ") + name + " in \"" + tag + "\".");
            return nullptr;
        }
    }

    using Events = events::ElementEventType;
    Element* raw = parent->addChild(std::move(element));
    // A handler may destroy the element, so this reference is tested before each further event and
    // each child.
    platform::WeakRef<Element> alive(raw);
    raw->sendEvent(Events::ADDED_TO_STAGE);
    if (alive)
        raw->sendEvent(Events::FORMAT_TEMPLATE, false, core::Value::node(node), data);
    if (alive)
        raw->sendEvent(Events::LOAD_PROPERTY, false, core::Value::node(node));
    if (alive)
        raw->sendEvent(Events::BEFOR_CREATE_CHILDREN);
    for (pugi::xml_node child = node.first_child(); child && alive;) {
        // Read before the child is built, so the walk does not depend on what handlers do to that
        // node.
        pugi::xml_node next = child.next_sibling();
        // Text and comment nodes are skipped. Children get no extension, as it applies to the root
        // alone, but they share the same data.
        if (child.type() == pugi::node_element)
            instantiate(child, raw, {}, data);
        child = next;
    }
    // Each child has finished its own sequence by now, so this event reaches inner elements before
    // outer ones.
    if (alive)
        raw->sendEvent(Events::AFTER_CREATE_CHILDREN);
    // Null when a handler destroyed the element on the way.
    return alive.get();
}

}  // namespace orvex::factory
