#pragma once
// What the registry knows of a class: its fields, properties and operations. Each binding is a
// small table entry: an accessor (the member pointer, function or callable it was made from) and
// plain functions that convert through it, so a class's bindings cost no closures.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/data/call_effects.h"
#include "platform/data/conversions.h"
#include "platform/data/result.h"

namespace ls {

// The member pointer, function or callable a binding was made from, kept by value: small
// trivially copyable ones (member and function pointers, captureless lambdas) in place.
class Accessor {
public:
    Accessor() = default;

    template <class A>
    static Accessor of(A a) {
        Accessor out;
        if constexpr (fitsInPlace<A>()) {
            ::new (static_cast<void*>(out.inPlace_)) A(a);
        } else {
            out.onHeap_ = std::make_shared<const A>(std::move(a));
        }
        return out;
    }

    // The accessor as the type it was made from.
    template <class A>
    const A& as() const {
        if constexpr (fitsInPlace<A>()) {
            return *std::launder(reinterpret_cast<const A*>(inPlace_));
        } else {
            return *static_cast<const A*>(onHeap_.get());
        }
    }

private:
    template <class A>
    static constexpr bool fitsInPlace() {
        return sizeof(A) <= kInPlace && alignof(A) <= alignof(void*) &&
               std::is_trivially_copyable_v<A>;
    }
    static constexpr std::size_t kInPlace = 2 * sizeof(void*);  // a member function pointer

    alignas(void*) unsigned char inPlace_[kInPlace] = {};
    std::shared_ptr<const void> onHeap_;
};

struct FieldInfo {
    using FromJson = bool (*)(const Accessor&, Object&, const nlohmann::json&, BindContext&);
    using Get = Value (*)(const Accessor&, const Object&, const TypeInfo&);
    using Set = bool (*)(const Accessor&, Object&, const Value&, const CallContext&,
                         std::string& error);

    std::string name;
    TypeInfo type;
    std::size_t order = 0;  // declaration order: scene values are set in this order
    Accessor access;
    FromJson fromJsonFn = nullptr;
    Get getFn = nullptr;
    Set setFn = nullptr;  // null: not settable at run time (event lists)

    bool fromJson(Object& o, const nlohmann::json& j, BindContext& c) const {
        return fromJsonFn(access, o, j, c);
    }
    Value get(const Object& o) const { return getFn(access, o, type); }
    bool settable() const { return setFn != nullptr; }
    // Sets it from a run-time value; false with `error` when the value does not fit.
    bool set(Object& o, const Value& v, const CallContext& c, std::string& error) const {
        return setFn(access, o, v, c, error);
    }
};

struct PropertyInfo {
    std::string name;
    TypeInfo type;
    Accessor access;
    FieldInfo::Get getFn = nullptr;

    Value get(const Object& o) const { return getFn(access, o, type); }
};

struct OpInfo {
    using Bind = Result<EventCallback> (*)(const Accessor&, Object& target, const Value& arg,
                                           const CallContext&);

    std::string name;
    TypeInfo arg;  // kind None: takes no argument
    Accessor access;
    bool (*accepts)(const Object&) = nullptr;  // whether a target is of the operation's class
    Bind bindFn = nullptr;
    std::vector<OpEffect> effects;  // what its calls do, for checks (call_effects.h)

    explicit operator bool() const { return bindFn != nullptr; }
    // Converts the argument once and returns the call, which holds the target and the argument
    // by liveness-checked handles (calling it after the target is gone throws
    // MissingReferenceError). Fails when the target or the value does not fit.
    Result<EventCallback> bind(Object& target, const Value& value, const CallContext& c) const;
};

class ClassInfo {
public:
    const std::string& name() const { return name_; }
    // GameObject is described like a class, but is no component: it cannot be created.
    bool isGameObject() const { return factory_ == nullptr; }

    // Adds a new instance to `obj` (no hooks run while `obj` is not live).
    Component& create(GameObject& obj) const;
    // The component as this class, or null.
    Component* cast(Component* c) const { return c != nullptr ? cast_(c) : nullptr; }
    Component* (*caster() const)(Component*) { return cast_; }
    // The first live component of this class on `obj`.
    Component* firstOn(const GameObject& obj) const;
    // What an operation of this class acts on: the object itself for GameObject, else firstOn.
    Object* targetOn(GameObject& obj) const;

    const FieldInfo* field(std::string_view name) const;
    // Readable state: a property, else a field.
    const PropertyInfo* property(std::string_view name) const;
    // The overloads of an operation; a settable field of that name when none is registered.
    std::vector<const OpInfo*> ops(std::string_view name) const;

    // The operation that sets a field from event lists; null when it is not settable at run time.
    const OpInfo* fieldSetter(std::string_view name) const;

    const std::deque<FieldInfo>& fields() const { return fields_; }
    const std::deque<PropertyInfo>& properties() const { return properties_; }
    const std::deque<OpInfo>& operations() const { return ops_; }
    // What the class's own hooks do to the objects its fields name, for checks (call_effects.h).
    const std::vector<OpEffect>& hookEffects() const { return hookEffects_; }

private:
    friend class Registry;
    template <class T>
    friend class ClassBuilder;

    void addField(FieldInfo f, OpInfo setter);
    void addProperty(PropertyInfo p);
    void addOp(OpInfo op);

    std::string name_;
    std::string_view stableName_;  // interned: components keep it as their type name
    std::unique_ptr<Component> (*factory_)() = nullptr;
    std::uint32_t hooks_ = 0;
    Component* (*cast_)(Component*) = nullptr;
    std::deque<FieldInfo> fields_;
    std::deque<PropertyInfo> properties_;  // registered ones and one per field
    std::deque<OpInfo> ops_;
    std::deque<OpInfo> fieldSetters_;
    std::vector<OpEffect> hookEffects_;
};

}  // namespace ls
