#pragma once
// The registry of component classes that scene files, event lists and scenarios can name. Each
// class registers a name, a factory, typed fields (set from scene files, readable by name),
// operations (called from event lists; one name can have overloads told apart by argument type)
// and readable properties:
//
//     registry.add<Slider>("Slider")
//         .field("value", &Slider::value, &Slider::setValue)   // getter, setter: clamps
//         .field("minValue", &Slider::minValue)
//         .op("Reset", &Slider::reset)
//         .property("isFull", [](const Slider& s) { return s.value() >= 1; });
//
// Field, argument and property types: bool, int, float, double, std::string, registered enums,
// glm::vec2, glm::vec3, glm::vec4 (a colour [r,g,b,a]), Ref<GameObject>, Ref<C> for a component
// class C, AssetRef<AudioClip|Sprite|Material|AnimatorController|TimelineAsset>, EventList (fields
// only), std::vector<X> of any of these (fields only); operation arguments may also be
// GameObject* or C* (null when the reference is empty).
//
// Built in: GameObject.SetActive(bool) and the GameObject properties activeSelf,
// activeInHierarchy, name, tag; for every component class the field, operation and property
// `enabled` (bool). A field can also be called as a one-argument operation that sets it
// ("Slider.value", "Text.text") unless an operation of that name is registered.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/data/assets.h"
#include "platform/data/result.h"

namespace ls {

class Registry;
class ClassInfo;

// ---- types and values ----

enum class ValueKind {
    None,
    Bool,
    Int,
    Float,
    Text,
    Enum,
    Vec2,
    Vec3,
    Color,
    Object,     // a GameObject
    Component,  // a component of a named class
    Asset,
    EventList,
    List,
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;

    const std::string* nameOf(int value) const;  // null when no name has it
    std::optional<int> valueOf(std::string_view name) const;
};

// The type of a field, an operation argument or a property.
struct TypeInfo {
    TypeInfo() = default;
    TypeInfo(ValueKind k, std::string n = {}) : kind(k), name(std::move(n)) {}

    ValueKind kind = ValueKind::None;
    std::string name;                    // Enum: the enumeration; Component: the class
    AssetKind asset = AssetKind::Audio;  // Asset
    const EnumInfo* enumeration = nullptr;
    Component* (*cast)(Component*) = nullptr;  // Component: the instance as that class, or null
    std::shared_ptr<const TypeInfo> element;   // List

    // "float", "enumeration Cutscene", "reference to Button", "list of float", "no argument".
    std::string describe() const;
};

// A dynamic value: a field or property read by name, or an operation's argument. An asset reads
// as its name and a reference as the referenced object's path (toString).
class Value {
public:
    Value() = default;  // none
    Value(bool b);
    Value(int i);
    Value(float f);
    Value(double f);
    Value(std::string text);
    Value(const char* text);
    static Value enumeration(const EnumInfo& info, int value);
    static Value vec2(glm::vec2 v);
    static Value vec3(glm::vec3 v);
    static Value color(glm::vec4 v);
    // A reference; an empty one (null, or destroyed) is none.
    static Value object(GameObject* obj);
    static Value component(Component* c);
    static Value asset(AssetKind kind, std::shared_ptr<void> asset, std::string name);
    // An asset named in a call whose kind the operation's overloads decide ({ "asset": NAME }).
    static Value assetName(std::string name);
    static Value list(std::vector<Value> items);

    ValueKind kind() const { return kind_; }
    bool isNone() const { return kind_ == ValueKind::None; }
    bool isNumber() const { return kind_ == ValueKind::Int || kind_ == ValueKind::Float; }

    bool asBool() const { return int_ != 0; }
    int asInt() const { return int_; }                 // Int, Bool, Enum
    double asFloat() const;                            // Float or Int
    const std::string& text() const { return text_; }  // Text, Enum name, Asset name
    const EnumInfo* enumInfo() const { return enum_; }
    glm::vec4 vec() const { return vec_; }  // Vec2, Vec3, Color (unused parts 0)
    GameObject* object() const;             // Object, or a Component's object
    Component* component() const;           // Component
    AssetKind assetKind() const { return assetKind_; }
    bool assetKindKnown() const { return assetPtr_ != nullptr; }
    const std::shared_ptr<void>& assetPtr() const { return assetPtr_; }
    const std::vector<Value>& items() const { return items_; }

    // As a scenario shows it: true/false, 3, 0.5, the text, the enumeration name, [x, y, z],
    // the object's path, the asset's name, "null" for none.
    std::string toString() const;

private:
    ValueKind kind_ = ValueKind::None;
    int int_ = 0;
    double float_ = 0;
    bool single_ = false;  // came from a float: shown with a float's digits
    std::string text_;
    const EnumInfo* enum_ = nullptr;
    glm::vec4 vec_{0};
    Ref<GameObject> object_;
    Ref<Component> component_;
    AssetKind assetKind_ = AssetKind::Audio;
    std::shared_ptr<void> assetPtr_;
    std::vector<Value> items_;
};

// What converting a run-time value needs: enumerations and assets by name.
struct CallContext {
    const Registry* registry = nullptr;
    const AssetLibrary* assets = nullptr;
    const AssetSet* sceneAssets = nullptr;  // a scene being built: its own assets come first

    std::shared_ptr<void> findAsset(AssetKind kind, std::string_view name) const;
};

// What setting a field from a scene file needs; implemented by the scene loader. `sub` is the
// JSON pointer below the field's value ("" for the value itself, "/2" for an element). Each
// method records its own error (naming file, line and pointer) and returns false / null.
class BindContext {
public:
    virtual ~BindContext() = default;
    virtual const CallContext& calls() const = 0;
    // Records an error at the field's value (+ sub); always returns false.
    virtual bool error(std::string_view sub, std::string message) = 0;
    // A path (or null) to an object; `ok` false on error.
    virtual GameObject* object(const nlohmann::json& value, std::string_view sub, bool& ok) = 0;
    // A path (or null) to a component of `type`: the first one on the object that `cast`
    // accepts, or the one named with "#Type".
    virtual Component* component(const nlohmann::json& value, std::string_view sub,
                                 std::string_view type, Component* (*cast)(Component*),
                                 bool& ok) = 0;
    // An asset name (or null).
    virtual std::shared_ptr<void> asset(const nlohmann::json& value, std::string_view sub,
                                        AssetKind kind, bool& ok) = 0;
    // An array of calls, bound and appended as persistent calls.
    virtual bool eventList(const nlohmann::json& value, std::string_view sub, EventList& into) = 0;
};

using EventCallback = EventList::Callback;

// ---- class descriptions ----

struct FieldInfo {
    std::string name;
    TypeInfo type;
    std::size_t order = 0;  // declaration order: scene values are set in this order
    std::function<bool(Object&, const nlohmann::json&, BindContext&)> fromJson;
    std::function<Value(const Object&)> get;
    // Sets it from a run-time value; false with `error` when the value does not fit.
    std::function<bool(Object&, const Value&, const CallContext&, std::string& error)> set;
};

struct PropertyInfo {
    std::string name;
    TypeInfo type;
    std::function<Value(const Object&)> get;
};

struct OpInfo {
    std::string name;
    TypeInfo arg;  // kind None: takes no argument
    // Converts the argument once and returns the call, which holds the target and the argument
    // by liveness-checked handles (calling it after the target is gone throws
    // MissingReferenceError). Fails when the target or the value does not fit.
    std::function<Result<EventCallback>(Object& target, const Value& arg, const CallContext&)> bind;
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

    const std::deque<FieldInfo>& fields() const { return fields_; }
    const std::deque<PropertyInfo>& properties() const { return properties_; }
    const std::deque<OpInfo>& operations() const { return ops_; }

private:
    friend class Registry;
    template <class T>
    friend class ClassBuilder;

    void addField(FieldInfo f, OpInfo setter);
    void addProperty(PropertyInfo p);
    void addOp(OpInfo op);

    std::string name_;
    std::string_view stableName_;  // interned: components keep it as their type name
    std::function<std::unique_ptr<Component>()> factory_;
    std::uint32_t hooks_ = 0;
    Component* (*cast_)(Component*) = nullptr;
    std::deque<FieldInfo> fields_;
    std::deque<PropertyInfo> properties_;  // registered ones and one per field
    std::deque<OpInfo> ops_;
    std::deque<OpInfo> fieldSetters_;
};

// ---- conversions, per C++ type ----

namespace detail {

using json = nlohmann::json;

template <class>
inline constexpr bool kAlwaysFalse = false;

bool jsonBool(const json& j, bool& out, BindContext& ctx, std::string_view sub);
bool jsonInt(const json& j, int& out, BindContext& ctx, std::string_view sub);
bool jsonFloat(const json& j, double& out, BindContext& ctx, std::string_view sub);
bool jsonText(const json& j, std::string& out, BindContext& ctx, std::string_view sub);
bool jsonVec(const json& j, int n, bool color, glm::vec4& out, BindContext& ctx,
             std::string_view sub);
bool jsonEnum(const json& j, const EnumInfo& info, int& out, BindContext& ctx,
              std::string_view sub);
bool jsonArray(const json& j, BindContext& ctx, std::string_view sub);  // is it an array?

bool valueBool(const Value& v, bool& out, std::string& error);
bool valueInt(const Value& v, int& out, std::string& error);
bool valueFloat(const Value& v, double& out, std::string& error);
bool valueText(const Value& v, std::string& out, std::string& error);
bool valueVec(const Value& v, int n, glm::vec4& out, std::string& error);
bool valueEnum(const Value& v, const EnumInfo& info, int& out, std::string& error);
// An object reference: the object, or the object of a component value; none gives null.
bool valueObject(const Value& v, GameObject*& out, std::string& error);
// A component reference: the value's component if `cast` accepts it, else the first one on
// the value's object that `cast` accepts.
bool valueComponent(const Value& v, std::string_view type, Component* (*cast)(Component*),
                    Component*& out, std::string& error);
bool valueAsset(const Value& v, AssetKind kind, const CallContext& ctx, std::shared_ptr<void>& out,
                std::string& error);

const EnumInfo* requireEnum(const Registry& r, std::type_index type, const char* what);

template <class X, class Enable = void>
struct ValueTraits {
    static_assert(kAlwaysFalse<X>, "this C++ type cannot be a field, argument or property");
};

// Scalars: the stored form and the passed form are the type itself.
template <class X>
struct ScalarBase {
    using Stored = X;
    static const X& pass(const X& s) { return s; }
};

template <>
struct ValueTraits<bool> : ScalarBase<bool> {
    static TypeInfo type(const Registry&) { return {ValueKind::Bool}; }
    static bool fromJson(const json& j, bool& out, BindContext& c, std::string_view sub) {
        return jsonBool(j, out, c, sub);
    }
    static bool fromValue(const Value& v, bool& out, const CallContext&, std::string& e) {
        return valueBool(v, out, e);
    }
    static Value toValue(bool x, const TypeInfo&) { return Value(x); }
};

template <>
struct ValueTraits<int> : ScalarBase<int> {
    static TypeInfo type(const Registry&) { return {ValueKind::Int}; }
    static bool fromJson(const json& j, int& out, BindContext& c, std::string_view sub) {
        return jsonInt(j, out, c, sub);
    }
    static bool fromValue(const Value& v, int& out, const CallContext&, std::string& e) {
        return valueInt(v, out, e);
    }
    static Value toValue(int x, const TypeInfo&) { return Value(x); }
};

template <class F>
struct ValueTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> : ScalarBase<F> {
    static TypeInfo type(const Registry&) { return {ValueKind::Float}; }
    static bool fromJson(const json& j, F& out, BindContext& c, std::string_view sub) {
        double d = 0;
        if (!jsonFloat(j, d, c, sub)) return false;
        out = static_cast<F>(d);
        return true;
    }
    static bool fromValue(const Value& v, F& out, const CallContext&, std::string& e) {
        double d = 0;
        if (!valueFloat(v, d, e)) return false;
        out = static_cast<F>(d);
        return true;
    }
    static Value toValue(F x, const TypeInfo&) { return Value(x); }
};

template <>
struct ValueTraits<std::string> : ScalarBase<std::string> {
    static TypeInfo type(const Registry&) { return {ValueKind::Text}; }
    static bool fromJson(const json& j, std::string& out, BindContext& c, std::string_view sub) {
        return jsonText(j, out, c, sub);
    }
    static bool fromValue(const Value& v, std::string& out, const CallContext&, std::string& e) {
        return valueText(v, out, e);
    }
    static Value toValue(const std::string& x, const TypeInfo&) { return Value(x); }
};

template <class V, int N, ValueKind K>
struct VecTraits : ScalarBase<V> {
    static TypeInfo type(const Registry&) { return {K}; }
    static bool fromJson(const json& j, V& out, BindContext& c, std::string_view sub) {
        glm::vec4 v{0};
        if (!jsonVec(j, N, K == ValueKind::Color, v, c, sub)) return false;
        for (int i = 0; i < N; ++i) out[i] = v[i];
        return true;
    }
    static bool fromValue(const Value& val, V& out, const CallContext&, std::string& e) {
        glm::vec4 v{0};
        if (!valueVec(val, N, v, e)) return false;
        for (int i = 0; i < N; ++i) out[i] = v[i];
        return true;
    }
    static Value toValue(const V& x, const TypeInfo&) {
        if constexpr (N == 2) return Value::vec2(x);
        if constexpr (N == 3) return Value::vec3(x);
        if constexpr (N == 4) return Value::color(x);
    }
};
template <>
struct ValueTraits<glm::vec2> : VecTraits<glm::vec2, 2, ValueKind::Vec2> {};
template <>
struct ValueTraits<glm::vec3> : VecTraits<glm::vec3, 3, ValueKind::Vec3> {};
template <>
struct ValueTraits<glm::vec4> : VecTraits<glm::vec4, 4, ValueKind::Color> {};

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> : ScalarBase<E> {
    static TypeInfo type(const Registry& r) {
        TypeInfo t{ValueKind::Enum};
        t.enumeration = requireEnum(r, typeid(E), "enumeration");
        t.name = t.enumeration->name;
        return t;
    }
    static bool fromJson(const json& j, E& out, BindContext& c, std::string_view sub) {
        int v = 0;
        if (!jsonEnum(j, *requireEnum(*c.calls().registry, typeid(E), "enumeration"), v, c, sub))
            return false;
        out = static_cast<E>(v);
        return true;
    }
    static bool fromValue(const Value& val, E& out, const CallContext& c, std::string& e) {
        int v = 0;
        if (!valueEnum(val, *requireEnum(*c.registry, typeid(E), "enumeration"), v, e))
            return false;
        out = static_cast<E>(v);
        return true;
    }
    static Value toValue(E x, const TypeInfo& t) {
        return Value::enumeration(*t.enumeration, static_cast<int>(x));
    }
};

template <class C>
Component* castTo(Component* c) {
    return dynamic_cast<C*>(c);
}

template <class C>
std::string_view classNameOf() {
    return componentTypeName<C>();
}

// Ref<GameObject> and Ref<C>.
template <class C>
struct ValueTraits<Ref<C>> {
    using Stored = Ref<C>;
    static const Ref<C>& pass(const Ref<C>& s) { return s; }
    static TypeInfo type(const Registry&) {
        if constexpr (std::is_same_v<C, GameObject>) {
            return {ValueKind::Object, "GameObject"};
        } else {
            static_assert(std::is_base_of_v<Component, C>, "Ref<C> needs a component class");
            TypeInfo t{ValueKind::Component, std::string(classNameOf<C>())};
            t.cast = &castTo<C>;
            return t;
        }
    }
    static bool fromJson(const json& j, Ref<C>& out, BindContext& c, std::string_view sub) {
        bool ok = true;
        if constexpr (std::is_same_v<C, GameObject>) {
            GameObject* o = c.object(j, sub, ok);
            if (ok) out = Ref<GameObject>(o);
        } else {
            Component* comp = c.component(j, sub, classNameOf<C>(), &castTo<C>, ok);
            if (ok) out = Ref<C>(dynamic_cast<C*>(comp));
        }
        return ok;
    }
    static bool fromValue(const Value& v, Ref<C>& out, const CallContext&, std::string& e) {
        if constexpr (std::is_same_v<C, GameObject>) {
            GameObject* o = nullptr;
            if (!valueObject(v, o, e)) return false;
            out = Ref<GameObject>(o);
        } else {
            Component* comp = nullptr;
            if (!valueComponent(v, classNameOf<C>(), &castTo<C>, comp, e)) return false;
            out = Ref<C>(dynamic_cast<C*>(comp));
        }
        return true;
    }
    static Value toValue(const Ref<C>& x, const TypeInfo&) {
        if constexpr (std::is_same_v<C, GameObject>) {
            return Value::object(x.get());
        } else {
            return Value::component(x.get());
        }
    }
};

// GameObject* and C* as operation arguments: kept as handles, passed as pointers.
template <class C>
struct ValueTraits<C*, std::enable_if_t<std::is_base_of_v<Object, C>>> {
    using Stored = Ref<C>;
    static C* pass(const Ref<C>& s) { return s.get(); }
    static TypeInfo type(const Registry& r) { return ValueTraits<Ref<C>>::type(r); }
    static bool fromValue(const Value& v, Ref<C>& out, const CallContext& c, std::string& e) {
        return ValueTraits<Ref<C>>::fromValue(v, out, c, e);
    }
    static Value toValue(C* x, const TypeInfo& t) { return ValueTraits<Ref<C>>::toValue(x, t); }
};

// AssetRef<A>.
template <class A>
struct ValueTraits<std::shared_ptr<A>> {
    using Stored = std::shared_ptr<A>;
    static const Stored& pass(const Stored& s) { return s; }
    static TypeInfo type(const Registry&) {
        TypeInfo t{ValueKind::Asset, assetKindName(assetKindOf<A>())};
        t.asset = assetKindOf<A>();
        return t;
    }
    static bool fromJson(const json& j, Stored& out, BindContext& c, std::string_view sub) {
        bool ok = true;
        std::shared_ptr<void> a = c.asset(j, sub, assetKindOf<A>(), ok);
        if (ok) out = std::static_pointer_cast<A>(a);
        return ok;
    }
    static bool fromValue(const Value& v, Stored& out, const CallContext& c, std::string& e) {
        std::shared_ptr<void> a;
        if (!valueAsset(v, assetKindOf<A>(), c, a, e)) return false;
        out = std::static_pointer_cast<A>(a);
        return true;
    }
    static Value toValue(const Stored& x, const TypeInfo&) {
        if (!x) return {};
        return Value::asset(assetKindOf<A>(), x, x->name);
    }
};

template <>
struct ValueTraits<EventList> {
    static TypeInfo type(const Registry&) { return {ValueKind::EventList}; }
    static bool fromJson(const json& j, EventList& out, BindContext& c, std::string_view sub) {
        return c.eventList(j, sub, out);
    }
    static Value toValue(const EventList& x, const TypeInfo&);
};

template <class X>
struct ValueTraits<std::vector<X>> {
    using Stored = std::vector<X>;
    using Element = ValueTraits<X>;
    static const Stored& pass(const Stored& s) { return s; }
    static TypeInfo type(const Registry& r) {
        TypeInfo t{ValueKind::List};
        t.element = std::make_shared<TypeInfo>(Element::type(r));
        return t;
    }
    static bool fromJson(const json& j, Stored& out, BindContext& c, std::string_view sub) {
        if (!jsonArray(j, c, sub)) return false;
        out.clear();
        out.reserve(j.size());
        bool ok = true;
        std::string elementSub;
        for (std::size_t i = 0; i < j.size(); ++i) {
            elementSub.assign(sub);
            elementSub += '/';
            elementSub += std::to_string(i);
            X x{};
            if (Element::fromJson(j[i], x, c, elementSub)) {
                out.push_back(std::move(x));
            } else {
                ok = false;
            }
        }
        return ok;
    }
    static bool fromValue(const Value& v, Stored& out, const CallContext& c, std::string& e) {
        if constexpr (std::is_same_v<X, EventList>) {
            e = "event lists cannot be set at run time";
            return false;
        } else {
            if (v.kind() != ValueKind::List) {
                e = "expected a list, found " + v.toString();
                return false;
            }
            Stored tmp;
            for (const Value& item : v.items()) {
                typename Element::Stored x{};
                if (!Element::fromValue(item, x, c, e)) return false;
                tmp.push_back(Element::pass(x));
            }
            out = std::move(tmp);
            return true;
        }
    }
    static Value toValue(const Stored& x, const TypeInfo& t) {
        std::vector<Value> items;
        items.reserve(x.size());
        for (const X& item : x) items.push_back(Element::toValue(item, *t.element));
        return Value::list(std::move(items));
    }
};

// Signatures of operations: a member function, or a callable taking (T&) or (T&, Arg).
template <class>
struct MemberSig;
template <class R, class C, class... A>
struct MemberSig<R (C::*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct MemberSig<R (C::*)(A...) const> : MemberSig<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberSig<R (C::*)(A...) noexcept> : MemberSig<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberSig<R (C::*)(A...) const noexcept> : MemberSig<R (C::*)(A...)> {};

template <class Tuple>
struct DropFirst;
template <class First, class... Rest>
struct DropFirst<std::tuple<First, Rest...>> {
    using type = std::tuple<Rest...>;
};

template <class F, class = void>
struct OpArgs {
    // A callable: its first parameter is the component.
    using Sig = MemberSig<decltype(&F::operator())>;
    using Ret = typename Sig::Ret;
    using type = typename DropFirst<typename Sig::Args>::type;
};
template <class F>
struct OpArgs<F, std::enable_if_t<std::is_member_function_pointer_v<F>>> {
    using Ret = typename MemberSig<F>::Ret;
    using type = typename MemberSig<F>::Args;
};

}  // namespace detail

// ---- registration ----

template <class T>
class ClassBuilder {
public:
    ClassBuilder(Registry& registry, ClassInfo& info) : registry_(&registry), info_(&info) {}

    // A field set from scene files and readable by name.
    template <class F, class B>
    ClassBuilder& field(std::string name, F B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the member must belong to the class");
        static_assert(!std::is_function_v<F>, "field() takes a data member; use op()");
        using Tr = detail::ValueTraits<F>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = Tr::type(*registry_);
        f.fromJson = [member](Object& o, const nlohmann::json& j, BindContext& c) {
            return Tr::fromJson(j, static_cast<T&>(o).*member, c, {});
        };
        f.get = [member, type = f.type](const Object& o) {
            return Tr::toValue(static_cast<const T&>(o).*member, type);
        };
        OpInfo setter;
        if constexpr (!std::is_same_v<F, EventList> && !isEventListVector<F>()) {
            f.set = [member](Object& o, const Value& v, const CallContext& c, std::string& e) {
                typename Tr::Stored s{};
                if (!Tr::fromValue(v, s, c, e)) return false;
                static_cast<T&>(o).*member = Tr::pass(s);
                return true;
            };
            setter = setterOp<F>(f.name, f.type, [member](T& t, const F& x) { t.*member = x; });
        }
        info_->addField(std::move(f), std::move(setter));
        return *this;
    }

    // A field reached through a getter (const T&) -> F and a setter (T&, F), e.g. a value that
    // clamps on every write.
    template <class G, class S>
    ClassBuilder& field(std::string name, G getter, S setter) {
        using F = std::decay_t<std::invoke_result_t<G, const T&>>;
        using Tr = detail::ValueTraits<F>;
        static_assert(!std::is_same_v<F, EventList>, "event lists are fields by member");
        FieldInfo f;
        f.name = std::move(name);
        f.type = Tr::type(*registry_);
        f.fromJson = [setter](Object& o, const nlohmann::json& j, BindContext& c) {
            F tmp{};
            if (!Tr::fromJson(j, tmp, c, {})) return false;
            std::invoke(setter, static_cast<T&>(o), std::move(tmp));
            return true;
        };
        f.get = [getter, type = f.type](const Object& o) {
            return Tr::toValue(std::invoke(getter, static_cast<const T&>(o)), type);
        };
        f.set = [setter](Object& o, const Value& v, const CallContext& c, std::string& e) {
            typename Tr::Stored s{};
            if (!Tr::fromValue(v, s, c, e)) return false;
            std::invoke(setter, static_cast<T&>(o), Tr::pass(s));
            return true;
        };
        OpInfo op =
            setterOp<F>(f.name, f.type, [setter](T& t, const F& x) { std::invoke(setter, t, x); });
        info_->addField(std::move(f), std::move(op));
        return *this;
    }

    // An operation: a member function or a callable taking (T&) or (T&, Arg). The same name
    // again adds an overload, told apart by the argument's type. Return values are ignored.
    template <class Fn>
    ClassBuilder& op(std::string name, Fn fn) {
        using Sig = detail::OpArgs<Fn>;
        using Args = typename Sig::type;
        static_assert(!std::is_same_v<typename Sig::Ret, Routine>,
                      "an operation cannot be a routine: register a call that starts it");
        static_assert(std::tuple_size_v<Args> <= 1, "operations take no argument or one");
        OpInfo op;
        op.name = std::move(name);
        if constexpr (std::tuple_size_v<Args> == 0) {
            op.arg = TypeInfo{ValueKind::None};
            op.bind = [fn](Object& target, const Value& arg,
                           const CallContext&) -> Result<EventCallback> {
                T* t = dynamic_cast<T*>(&target);
                if (t == nullptr)
                    return Result<EventCallback>::failure("the target is of another class");
                if (!arg.isNone()) {
                    return Result<EventCallback>::failure("takes no argument, found " +
                                                          arg.toString());
                }
                Ref<T> ref(t);
                return EventCallback([ref, fn] { std::invoke(fn, *ref); });
            };
        } else {
            using A = std::decay_t<std::tuple_element_t<0, Args>>;
            using Tr = detail::ValueTraits<A>;
            op.arg = Tr::type(*registry_);
            op.bind = [fn](Object& target, const Value& arg,
                           const CallContext& c) -> Result<EventCallback> {
                T* t = dynamic_cast<T*>(&target);
                if (t == nullptr)
                    return Result<EventCallback>::failure("the target is of another class");
                typename Tr::Stored s{};
                std::string e;
                if (!Tr::fromValue(arg, s, c, e)) return Result<EventCallback>::failure(e);
                Ref<T> ref(t);
                return EventCallback([ref, fn, s] { std::invoke(fn, *ref, Tr::pass(s)); });
            };
        }
        info_->addOp(std::move(op));
        return *this;
    }

    // Readable state: getter (const T&) -> value (a const member function works too).
    template <class G>
    ClassBuilder& property(std::string name, G getter) {
        using V = std::decay_t<std::invoke_result_t<G, const T&>>;
        using Tr = detail::ValueTraits<V>;
        PropertyInfo p;
        p.name = std::move(name);
        p.type = Tr::type(*registry_);
        p.get = [getter, type = p.type](const Object& o) {
            return Tr::toValue(std::invoke(getter, static_cast<const T&>(o)), type);
        };
        info_->addProperty(std::move(p));
        return *this;
    }

    const ClassInfo& info() const { return *info_; }

private:
    // The one-argument operation that sets a field: converts the value at bind time.
    template <class F, class Apply>
    static OpInfo setterOp(const std::string& name, const TypeInfo& type, Apply apply) {
        using Tr = detail::ValueTraits<F>;
        OpInfo op;
        op.name = name;
        op.arg = type;
        op.bind = [apply](Object& target, const Value& arg,
                          const CallContext& c) -> Result<EventCallback> {
            T* t = dynamic_cast<T*>(&target);
            if (t == nullptr)
                return Result<EventCallback>::failure("the target is of another class");
            typename Tr::Stored s{};
            std::string e;
            if (!Tr::fromValue(arg, s, c, e)) return Result<EventCallback>::failure(e);
            Ref<T> ref(t);
            return EventCallback([ref, apply, s] { apply(*ref, F(Tr::pass(s))); });
        };
        return op;
    }

    template <class F>
    static constexpr bool isEventListVector() {
        if constexpr (requires { typename F::value_type; }) {
            return std::is_same_v<F, std::vector<EventList>>;
        }
        return false;
    }

    Registry* registry_;
    ClassInfo* info_;
};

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
            std::move(name), [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
            hookMaskOf<T>(), &detail::castTo<T>);
        return ClassBuilder<T>(*this, info);
    }

    // Registers an enumeration: its name and its values' names. Register it before any field or
    // operation that uses it.
    template <class E>
    void enumeration(std::string name, std::vector<std::pair<std::string, int>> values) {
        static_assert(std::is_enum_v<E>);
        addEnum(typeid(E), std::move(name), std::move(values));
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

    // Splits "Type.op" ("" parts when there is no dot).
    static std::pair<std::string_view, std::string_view> splitCall(std::string_view typeDotOp);

private:
    ClassInfo& addClass(std::string name, std::function<std::unique_ptr<Component>()> factory,
                        std::uint32_t hooks, Component* (*cast)(Component*));
    void addEnum(std::type_index type, std::string name,
                 std::vector<std::pair<std::string, int>> values);
    void addBuiltins();

    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
    std::map<std::string, std::unique_ptr<EnumInfo>, std::less<>> enumsByName_;
    std::map<std::type_index, const EnumInfo*> enumsByType_;
};

}  // namespace ls
