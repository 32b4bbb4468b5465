#pragma once
// The table of classes by fully qualified dotted name
// ("pages.login.Page" -> pages::login::Page), and of the eleven built-in element
// tags ("Element", "Picture", ...). A registered class is default-constructible
// and derives from platform::WeakReferenceable (every display object does) or
// from orvex::Object (data providers, records).
//
//   add<T>("a.b.C") ........ T can be made by that name (an extend attribute, a
//                            Data tag's extend, code)
//   addTag<T>("a.b.C") ..... T is also the class of the tag T::TYPE; an extend on
//                            such a tag must name a class derived from T
//   nameOf(object) ......... the dotted name of the object's class, if registered
//
// Start-up fills it from one list (Reference); later additions add lines there.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "orvex/core/Object.h"
#include "platform/WeakRef.h"

namespace orvex::ui::elements::element {
class Element;
}

namespace orvex::factory {

class ClassRegistry {
public:
    using Maker = std::function<std::unique_ptr<platform::WeakReferenceable>()>;
    using ObjectMaker = std::function<std::unique_ptr<core::Object>()>;
    using Element = ui::elements::element::Element;

    static ClassRegistry& instance();

    template <class T>
    void add(std::string name) {
        constexpr bool referenceable = std::is_base_of_v<platform::WeakReferenceable, T>;
        constexpr bool object = std::is_base_of_v<core::Object, T>;
        static_assert(referenceable || object, "registered classes derive from WeakReferenceable or Object");
        Maker maker;
        ObjectMaker objectMaker;
        if constexpr (referenceable)
            maker = [] { return std::unique_ptr<platform::WeakReferenceable>(new T()); };
        if constexpr (object)
            objectMaker = [] { return std::unique_ptr<core::Object>(new T()); };
        add(std::move(name), typeid(T), std::move(maker), std::move(objectMaker));
    }
    void add(std::string name, const std::type_info& type, Maker maker, ObjectMaker objectMaker = nullptr);

    template <class T>
    void addTag(std::string name) {
        static_assert(std::is_base_of_v<Element, T>);
        add<T>(name);
        tags_[std::string(T::TYPE)] = Tag{std::move(name), [](const platform::WeakReferenceable& object) {
                                              return dynamic_cast<const T*>(&object) != nullptr;
                                          }};
    }

    bool has(std::string_view name) const;
    // Null when nothing of that kind is registered under the name.
    std::unique_ptr<platform::WeakReferenceable> create(std::string_view name) const;
    std::unique_ptr<core::Object> createObject(std::string_view name) const;
    // The dotted name the object's class was first registered under ("" when none).
    template <class T>
    std::string nameOf(const T& object) const {
        return nameOfType(typeid(object));
    }
    std::string nameOfType(const std::type_info& type) const;
    std::vector<std::string> names() const;

    bool isTag(std::string_view tag) const;
    // The tag's own class.
    std::unique_ptr<Element> createTag(std::string_view tag) const;
    // Whether the object is of the tag's class or a subclass.
    bool isOfTag(std::string_view tag, const platform::WeakReferenceable& object) const;

private:
    struct Entry {
        Maker maker;
        ObjectMaker objectMaker;
        std::type_index type;
    };
    struct Tag {
        std::string className;
        std::function<bool(const platform::WeakReferenceable&)> isOf;
    };

    std::map<std::string, Entry, std::less<>> classes_;
    std::map<std::type_index, std::string> names_;
    std::map<std::string, Tag, std::less<>> tags_;
};

}  // namespace orvex::factory
