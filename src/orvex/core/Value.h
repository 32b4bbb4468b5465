#pragma once
// The one value type of event payloads and global state.
//
//   Kinds ........ null (the default: "none"), bool, integer (64 bit), double,
//                  text, JSON (shared nlohmann::ordered_json, so one answer handed
//                  to several receivers is one object), element (a weak reference
//                  to a display object: it reads null once the object is removed),
//                  object (any shared object).
//   Reading ...... toBool/toNumber/toInt/toText convert from every kind; a number
//                  read from null is 0, from a text that is not a number NaN (and
//                  toInt turns NaN into 0). text()/json()/element()/object() give
//                  the stored thing only when it is of that kind.
//   Objects ...... Value::object(shared_ptr<T>) stores any T. It reads back as
//                  exactly T, and, when T derives from orvex::Object, also as any
//                  class between T and Object (dynamic cast).
//   Equality ..... same kind and same content; JSON by content; elements and
//                  objects by identity.
//   sameAs ....... the very same thing: JSON and objects by their shared instance,
//                  elements by identity (an expired one is nothing's), the other kinds
//                  by value. Lists of records look records up with it: two records of
//                  equal content are two records.
//
// NOTE: element references are loop-thread only, like the display tree.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "orvex/core/Object.h"
#include "platform/WeakRef.h"
#include "platform/display/DisplayObject.h"

namespace orvex::core {

class Value {
public:
    using Json = nlohmann::ordered_json;
    using SharedJson = std::shared_ptr<Json>;

    enum class Kind { Null, Bool, Integer, Double, Text, Json, Element, Object };

    Value() = default;
    Value(std::nullptr_t) {}     // NOLINT: none, as in a payload slot left empty
    Value(bool b) : data_(b) {}  // NOLINT
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Value(T i)
        : data_(std::int64_t(i)) {}  // NOLINT
    template <class T>
    requires std::is_floating_point_v<T> Value(T d) : data_(double(d)) {}  // NOLINT
    Value(const char* text) : data_(std::string(text ? text : "")) {}      // NOLINT
    Value(std::string text) : data_(std::move(text)) {}                    // NOLINT
    Value(std::string_view text) : data_(std::string(text)) {}             // NOLINT
    Value(SharedJson json);                                                // NOLINT: null pointer gives null
    Value(Json json);                                                      // NOLINT: shared from now on
    Value(platform::display::DisplayObject* element);                      // NOLINT: weak; nullptr gives null

    // Any shared object (a template node, a record, a list of records).
    template <class T>
    static Value object(std::shared_ptr<T> object) {
        Value v;
        if (!object)
            return v;
        SharedObject stored;
        if constexpr (std::is_base_of_v<Object, T>)
            stored.asObject = object;
        stored.type = &typeid(T);
        stored.pointer = std::const_pointer_cast<void>(std::static_pointer_cast<const void>(object));
        v.data_ = std::move(stored);
        return v;
    }
    // A node of a template tree, as the lifecycle events carry it. The node stays
    // valid while the tree it belongs to lives (see Template::createElement).
    static Value node(pugi::xml_node node);

    Kind kind() const { return Kind(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    bool toBool() const;
    double toNumber() const;
    std::int64_t toInt() const;
    // null gives "", numbers their shortest decimal text ("480", "0.5"), JSON
    // strings their content and other JSON its compact text, an element its name.
    std::string toText() const;
    // As toText, but null gives "null" (for traces).
    std::string describe() const;
    // This value as JSON (elements and objects give JSON null).
    Json toJson() const;

    const std::string* text() const { return std::get_if<std::string>(&data_); }
    SharedJson json() const;
    template <class T = platform::display::DisplayObject>
    T* element() const {
        auto* ref = std::get_if<platform::WeakRef<platform::display::DisplayObject>>(&data_);
        if (!ref)
            return nullptr;
        if constexpr (std::is_same_v<T, platform::display::DisplayObject>) {
            return ref->get();
        } else {
            return dynamic_cast<T*>(ref->get());
        }
    }
    template <class T>
    std::shared_ptr<T> object() const {
        auto* stored = std::get_if<SharedObject>(&data_);
        if (!stored)
            return nullptr;
        if (*stored->type == typeid(T))
            return std::static_pointer_cast<T>(stored->pointer);
        if constexpr (std::is_polymorphic_v<T>) {
            if (stored->asObject)
                return std::dynamic_pointer_cast<T>(stored->asObject);
        }
        return nullptr;
    }
    // The node stored by Value::node (an empty node otherwise).
    pugi::xml_node xmlNode() const;

    friend bool operator==(const Value& a, const Value& b);
    bool sameAs(const Value& other) const;

    // The numeric reading of a text: optional blanks, sign, digits with an
    // optional fraction and exponent, blanks. Blank text is 0; anything else NaN.
    static double parseNumber(std::string_view text);
    // The shortest decimal text that reads back as d ("480", "-0.5", "NaN").
    static std::string formatNumber(double d);

private:
    struct SharedObject {
        std::shared_ptr<void> pointer;
        std::shared_ptr<Object> asObject;
        const std::type_info* type = nullptr;
    };

    std::variant<std::monostate, bool, std::int64_t, double, std::string, SharedJson,
                 platform::WeakRef<platform::display::DisplayObject>, SharedObject>
        data_;
};

}  // namespace orvex::core

namespace orvex {
using core::Value;
}
