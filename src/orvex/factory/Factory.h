#pragma once
// The template factory (one per process, instance()), also the frame tick list.
//
//   Loading ....... loadSources discovers every file under directory (depth first,
//                   each folder in name order), then reads them one after the other
//                   asynchronously: reading file k+1 overlaps parsing file k; the
//                   completion callback runs once, after the last file was parsed.
//   Instancing .... Template::createElement -> instantiate(node): merge the
//                   extension, create the tag's class (or its extend class, or the
//                   whole template the tag names), verify x/y/width/height, add to
//                   the parent, send "elm1" "elm2" "elm4" "elm5", make the children,
//                   send "elm6". Data nodes never become elements.
//   Cycles ........ a tag (or a root merged onto another template's root) naming a
//                   template that is already being instantiated along the current
//                   chain of template tags is traced and skipped, so a template that
//                   includes itself, directly or through others, builds once. Code
//                   that calls createElement starts a chain of its own.
//   Document ...... createDocument(name, display root) starts the tick list on that
//                   root and instantiates the application's root template there.
//   Classes ....... createObjectByDefinitionName: a registered class (ClassRegistry)
//                   or a graphic asset of the asset library; else the trace
//                   "Can't find definition named "..."".
//   OS ............ 1 Windows, 2 Android (a Linux system), 3 iOS, 0 other.
//
// NOTE: loop thread only. Tests may make factories of their own; elements reach the
// process's one through instance() only for document(), PIXEL and SPACE.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "orvex/core/Value.h"
#include "orvex/factory/FrameTicker.h"
#include "orvex/factory/Template.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/WeakRef.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/fs/AsyncRead.h"
#include "platform/fs/Files.h"

namespace platform::assets {
class AssetLibrary;
}

namespace orvex::factory {

class Factory : public FrameTicker {
public:
    using Element = ui::elements::element::Element;
    using Document = ui::elements::document::Document;

    static constexpr int OS_OTHER = 0;
    static constexpr int OS_WINDOWS = 1;
    static constexpr int OS_ANDROID = 2;
    static constexpr int OS_IOS = 3;

    // The template folder of an application: uis/ under its directory.
    static constexpr std::string_view TEMPLATE_FOLDER = "uis";
    static platform::fs::Path applicationTemplates();

    static Factory& instance();

    Factory();
    ~Factory() override;

    // The code of this system, computed once.
    static int OS();
    // The code of an operating-system description.
    static int osCodeOf(std::string_view description);
    // Screen dots per inch / 72 times the document's horizontal display scale.
    static double PIXEL();
    // The screen's dots per inch (the display root's, else the system's).
    static double screenDpi();
    // The document's horizontal display scale (1 without a document).
    static double displayScale();

    // A registered class or a graphic asset; null (traced) when nothing has the name.
    static std::unique_ptr<platform::WeakReferenceable> createObjectByDefinitionName(std::string_view name);
    // The same, as a T (a display object, or any class registered as an
    // orvex::Object, such as a data provider); null (traced) when nothing has the
    // name or the object is not a T.
    template <class T>
    static std::unique_ptr<T> createObjectAs(std::string_view name) {
        if constexpr (std::is_base_of_v<platform::WeakReferenceable, T>) {
            return cast<T>(createObjectByDefinitionName(name), name);
        } else {
            static_assert(std::is_base_of_v<core::Object, T>);
            auto object = createRegisteredObject(name);
            if (!object)
                return nullptr;
            return cast<T>(std::move(object), name);
        }
    }
    // Where graphic assets come from (default: the application's asset library).
    static void setAssetLibrary(platform::assets::AssetLibrary* library);

    const platform::fs::Path& directory() const { return directory_; }
    void setDirectory(platform::fs::Path directory) { directory_ = std::move(directory); }

    void loadSources(std::function<void()> complete);
    bool isLoading() const { return loadingCounter_ > 0; }

    // The first template of that name in discovery order, or null.
    Template* findTemplate(std::string_view name) const;
    const std::vector<std::unique_ptr<Template>>& templates() const { return templates_; }
    // Appends a template that is not a file (tools, tests); it is found like the others.
    Template& addTemplate(std::string url, std::string_view text);

    // Instantiates `templateName` on the display root, whose frames drive the tick
    // list from now on; keeps the root element when it is a Document.
    Document* createDocument(std::string_view templateName, platform::display::Stage* root);
    Document* document() const;

    // A whole template under `parent` (Template::createElement): a deep copy of its
    // tree, on a chain of templates of its own.
    Element* createFromTemplate(const Template& source, platform::display::Container* parent,
                                const core::Value& data, pugi::xml_node extension);
    // One node of a template tree (createFromTemplate starts it with the root).
    Element* instantiate(pugi::xml_node node, platform::display::Container* parent, pugi::xml_node extension,
                         const core::Value& data);
    // Merges an extension's attributes onto a node: geometry only where the node
    // lacks it (else traced), every other attribute replaces or adds.
    static void mergeExtension(pugi::xml_node node, pugi::xml_node extension);

    // Forgets templates, ticks, the document and the display root (tests sharing
    // the process's factory start from a clean one).
    void reset();

private:
    template <class T, class Base>
    static std::unique_ptr<T> cast(std::unique_ptr<Base> object, std::string_view name) {
        if (!object)
            return nullptr;
        if (auto* typed = dynamic_cast<T*>(object.get())) {
            (void)object.release();
            return std::unique_ptr<T>(typed);
        }
        traceWrongClass(name);
        return nullptr;
    }
    static std::unique_ptr<core::Object> createRegisteredObject(std::string_view name);
    // `source` as the next link of the current chain; null (traced) when it is on it.
    Element* instantiateOnChain(const Template& source, platform::display::Container* parent,
                                const core::Value& data, pugi::xml_node extension);
    static void traceWrongClass(std::string_view name);
    void readNext();
    void fileRead(Template* source, platform::Result<std::string> content);

    platform::fs::Path directory_;
    std::vector<std::unique_ptr<Template>> templates_;
    std::vector<Template*> toRead_;
    std::size_t nextToRead_ = 0;
    int loadingCounter_ = 0;
    std::function<void()> complete_;
    platform::fs::AsyncRead reading_;
    platform::WeakRef<Document> document_;
    // The templates being instantiated, outermost first, along the chain of template
    // tags that leads to the node being made.
    std::vector<const Template*> chain_;
};

}  // namespace orvex::factory
