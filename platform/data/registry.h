#pragma once
// The registry of component classes that scene files, event lists and scenarios can name: each
// class's name, factory, fields (set from scene files, readable by name), operations (called from
// event lists; one name can have overloads told apart by argument type) and readable properties.
// A class describes itself in a static `bind` beside its own code (bind.h, class_builder.h); a
// folder's register function lists its classes:
//
//     registry.enumeration<SliderDirection>("SliderDirection", kSliderDirectionNames);
//     registry.bindClass<Slider>("Slider");
//
// Built in: GameObject.SetActive(bool) and the GameObject properties activeSelf,
// activeInHierarchy, name, tag, position and forward (world); for every component class the
// field, operation and property `enabled` (bool). A field can also be called as a one-argument
// operation that sets it ("Slider.value", "Text.text") unless an operation of that name is
// registered.
//
// The parts: value.h (dynamic values and type descriptions), conversions.h (C++ types to and
// from scene-file and run-time values), class_info.h (a class's bindings), class_builder.h
// (making them), overloads.cpp (which overload a call picks).

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/data/class_builder.h"
#include "platform/data/class_info.h"
#include "platform/data/conversions.h"
#include "platform/data/value.h"

namespace ls {

// An enumeration's names, kept beside the enumeration: { {"LeftToRight", 0}, ... }.
using EnumNames = std::span<const std::pair<std::string_view, int>>;

struct ContentUnderCheck;
struct DataError;
// A check of content that only a module's own classes can make (the parameters of the Animator
// a timeline track names, the controllers event calls swap in): `lifesim check` runs each once
// every scene is built and bound.
using ContentCheck = void (*)(const ContentUnderCheck& content, std::vector<DataError>& errors);

class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Registers a component class under the name scene files use. T must be default-
    // constructible. A name registered twice is a programming error (std::logic_error).
    template <class T>
    ClassBuilder<T> add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "registered classes are components");
        static_assert(std::is_default_constructible_v<T>,
                      "registered classes need a default constructor");
        ClassInfo& info = addClass(
            std::move(name), +[]() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
            hookMaskOf<T>(), &detail::castTo<T>);
        return ClassBuilder<T>(*this, info);
    }

    // Registers a component class that binds itself (T::bind, see bind.h).
    template <class T>
    void bindClass(std::string name) {
        ClassBuilder<T> builder = add<T>(std::move(name));
        T::bind(builder);
    }

    // Registers an enumeration: its name and its values' names. Register it before any field or
    // operation that uses it.
    template <class E>
    void enumeration(std::string name, std::vector<std::pair<std::string, int>> values) {
        static_assert(std::is_enum_v<E>);
        addEnum(typeid(E), std::move(name), std::move(values));
    }
    template <class E>
    void enumeration(std::string name, EnumNames names) {
        enumeration<E>(std::move(name),
                       std::vector<std::pair<std::string, int>>(names.begin(), names.end()));
    }

    const ClassInfo* findClass(std::string_view name) const;
    const EnumInfo* findEnum(std::string_view name) const;
    const EnumInfo* enumByType(std::type_index type) const;
    template <class E>
    const EnumInfo* enumOf() const {
        return enumByType(typeid(E));
    }
    // Every class, by name (GameObject included).
    std::vector<const ClassInfo*> classes() const;

    // "Type.name" on `obj`'s first component of Type (or on the object, for GameObject): a
    // property, else a field.
    Result<Value> read(GameObject& obj, std::string_view typeDotName) const;

    // The overload of `Type.op` that `arg` picks: no value → no argument; bool → bool; integer →
    // int, else float, else an enumeration by number; float → float; text → text, else an
    // enumeration by name; an object → GameObject, else a component class it has; an asset
    // name → the asset kind that has that name.
    Result<const OpInfo*> resolve(const ClassInfo& cls, std::string_view op, const Value& arg,
                                  const CallContext& ctx) const;

    // Binds `Type.op` on `target` (its first component of Type) with `arg`. The error names what
    // is wrong: unknown type or operation, no such component, no overload for the value.
    Result<EventCallback> bindCall(GameObject& target, std::string_view typeDotOp, const Value& arg,
                                   const CallContext& ctx) const;
    // Binds and runs it as an event list would: an error inside is logged and does not escape.
    Status call(GameObject& target, std::string_view typeDotOp, const Value& arg,
                const AssetLibrary* assets = nullptr) const;

    void addContentCheck(ContentCheck check) { contentChecks_.push_back(check); }
    const std::vector<ContentCheck>& contentChecks() const { return contentChecks_; }

    // Splits "Type.op" ("" parts when there is no dot).
    static std::pair<std::string_view, std::string_view> splitCall(std::string_view typeDotOp);

private:
    ClassInfo& addClass(std::string name, std::unique_ptr<Component> (*factory)(),
                        std::uint32_t hooks, Component* (*cast)(Component*));
    void addEnum(std::type_index type, std::string name,
                 std::vector<std::pair<std::string, int>> values);
    void addBuiltins();

    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
    std::map<std::string, std::unique_ptr<EnumInfo>, std::less<>> enumsByName_;
    std::map<std::type_index, const EnumInfo*> enumsByType_;
    std::vector<ContentCheck> contentChecks_;
};

}  // namespace ls
