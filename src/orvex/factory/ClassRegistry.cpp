/*
 * Maps names to makers of new instances, and types back to names. An entry may carry a display
 * maker, an object maker or both, and asking for a kind it lacks gives null. Tags form a second
 * layer: each holds a class name, resolved through the same table when an element is made, and a
 * type test.
 */
#include "orvex/factory/ClassRegistry.h"

#include "orvex/ui/elements/element/Element.h"

namespace orvex::factory {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(std::string name, const std::type_info& type, Maker maker, ObjectMaker objectMaker) {
    // The name is copied here and moved away by the next statement, so this one has to come first.
    names_.emplace(std::type_index(type), name);  // an alias keeps the first name
    // Registering a name again replaces its makers, but names_ keeps the name for the earlier
    // type.
    classes_.insert_or_assign(std::move(name),
                              Entry{std::move(maker), std::move(objectMaker), std::type_index(type)});
}

bool ClassRegistry::has(std::string_view name) const {
    return classes_.find(name) != classes_.end();
}

std::unique_ptr<platform::WeakReferenceable> ClassRegistry::create(std::string_view name) const {
    auto it = classes_.find(name);
    if (it == classes_.end() || !it->second.maker)
        return nullptr;
    return it->second.maker();
}

std::unique_ptr<core::Object> ClassRegistry::createObject(std::string_view name) const {
    auto it = classes_.find(name);
    if (it == classes_.end() || !it->second.objectMaker)
        return nullptr;
    return it->second.objectMaker();
}

std::string ClassRegistry::nameOfType(const std::type_info& type) const {
    auto it = names_.find(std::type_index(type));
    return it == names_.end() ? std::string() : it->second;
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> all;
    for (const auto& [name, entry] : classes_) all.push_back(name);
    return all;
}

bool ClassRegistry::isTag(std::string_view tag) const {
    return tags_.find(tag) != tags_.end();
}

std::unique_ptr<ClassRegistry::Element> ClassRegistry::createTag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end())
        return nullptr;
    auto object = create(it->second.className);
    // The cast is tested before ownership is released: if it fails, object still owns the instance
    // and frees it on return.
    auto* element = dynamic_cast<Element*>(object.get());
    if (!element)
        return nullptr;
    (void)object.release();
    return std::unique_ptr<Element>(element);
}

bool ClassRegistry::isOfTag(std::string_view tag, const platform::WeakReferenceable& object) const {
    auto it = tags_.find(tag);
    return it != tags_.end() && it->second.isOf(object);
}

}  // namespace orvex::factory
