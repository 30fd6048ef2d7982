/*
 * Moves data between scene-file JSON, typed C++ storage and the run-time Value. The C++ type
 * selects a ValueTraits at compile time: type() describes it, fromJson() and fromValue() read into
 * its stored form, and toValue() goes back. The traits hold no state; names are looked up through
 * the BindContext or CallContext handed in. Lists call the traits of their element type, so nested
 * lists recurse. toValue() needs the TypeInfo that type() built for the same C++ type, since
 * enumerations and lists read it.
 */
#pragma once
// Conversions between C++ field and argument types and their scene-file (JSON) and run-time
// (Value) forms: one ValueTraits<X> per C++ type, over a few non-template helpers.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/event_list.h"
#include "platform/data/value.h"

namespace ls {

class Registry;

// What converting a run-time value needs: enumerations and assets by name.
struct CallContext {
    // Enumeration conversions dereference this, so it must be set before one is read, from JSON or
    // from a Value.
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

// ---- conversions, per C++ type ----

namespace detail {

using json = nlohmann::json;

// Depends on the template argument, so the static_assert using it fires only when the primary
// ValueTraits is instantiated, not when the template is parsed.
template <class>
inline constexpr bool kAlwaysFalse = false;

// For bool, int and std::string the traits hand `out` straight to the helper, so what a failed
// read leaves in the field is the helper's doing. Floats, vectors and enumerations go through a
// local and keep the old value on failure.
bool jsonBool(const json& j, bool& out, BindContext& ctx, std::string_view sub);
bool jsonInt(const json& j, int& out, BindContext& ctx, std::string_view sub);
bool jsonFloat(const json& j, double& out, BindContext& ctx, std::string_view sub);
bool jsonText(const json& j, std::string& out, BindContext& ctx, std::string_view sub);
bool jsonVec(const json& j, int n, bool color, glm::vec4& out, BindContext& ctx,
             std::string_view sub);
bool jsonEnum(const json& j, const EnumInfo& info, int& out, BindContext& ctx,
              std::string_view sub);
bool jsonArray(const json& j, BindContext& ctx, std::string_view sub);  // is it an array?

// A run-time value has no place in a file, so failure comes back as text in `error` for the caller
// to report.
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

// The enumeration traits dereference the result at once, so they count on a non-null pointer.
const EnumInfo* requireEnum(const Registry& r, std::type_index type, const char* what);

// `Enable` lets a specialization match a family of types by enable_if_t: floating-point types,
// enumerations and object pointers.
template <class X, class Enable = void>
struct ValueTraits {
    static_assert(kAlwaysFalse<X>, "this C++ type cannot be a field, argument or property");
};

// Scalars: the stored form and the passed form are the type itself.
template <class X>
struct ScalarBase {
    using Stored = X;
    // Returns a reference to its argument, so the stored value must outlive the use of the result.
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

// The helpers work in double and the result is narrowed to F, so 0.1 read into a float becomes the
// nearest float.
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

// The helpers fill a vec4, of which the first N components are copied: for N = 2, v[0] and v[1]
// reach `out` and the rest is dropped.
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
        // Only the branch for this N is compiled; a specialization with N outside 2 to 4 would
        // return nothing.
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

// Matches any enum type, but the type must be registered, as its names are found by typeid. Values
// travel as int, so enumerators must fit in one.
template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> : ScalarBase<E> {
    static TypeInfo type(const Registry& r) {
        TypeInfo t{ValueKind::Enum};
        // The TypeInfo keeps this pointer, not a copy, so the EnumInfo must outlive it; toValue()
        // dereferences it later.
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

// Gives non-template code a class test it can hold as a plain function pointer. The result is null
// when `c` is null or not a C; classes derived from C are accepted.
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
        // A null path is valid and yields a null pointer, so failure is told by `ok` and not by
        // the pointer. `out` changes only on success, which lets a null in the file clear the
        // reference.
        bool ok = true;
        if constexpr (std::is_same_v<C, GameObject>) {
            GameObject* o = c.object(j, sub, ok);
            if (ok) out = Ref<GameObject>(o);
        } else {
            Component* comp = c.component(j, sub, classNameOf<C>(), &castTo<C>, ok);
            // The context returns a plain Component*, hence the cast back to C*; null stays null.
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
    // Fetches the raw pointer from the handle on each call, so what is kept after conversion is
    // the Ref, not the pointer.
    static C* pass(const Ref<C>& s) { return s.get(); }
    static TypeInfo type(const Registry& r) { return ValueTraits<Ref<C>>::type(r); }
    // `out` is the handle, not a C*. With no fromJson() beside it, this form converts run-time
    // values but cannot be read from a scene file.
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
        // static_pointer_cast checks nothing; it relies on the asset being of the kind asked for
        // just above. A null asset clears `out`.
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
        // An unset asset has no name to read, so it becomes a default Value.
        if (!x) return {};
        return Value::asset(assetKindOf<A>(), x, x->name);
    }
};

// Has no Stored, pass() or fromValue(), so an event list can be a field but not an operation
// argument.
template <>
struct ValueTraits<EventList> {
    static TypeInfo type(const Registry&) { return {ValueKind::EventList}; }
    static bool fromJson(const json& j, EventList& out, BindContext& c, std::string_view sub) {
        // Appends to what `out` already holds, unlike the vector conversion, which clears first.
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
        // Describes the element one level down, so a std::vector<std::vector<int>> gives List of
        // List of Int.
        t.element = std::make_shared<TypeInfo>(Element::type(r));
        return t;
    }
    // Goes on after a bad element so that one load reports all of them, then returns false. `out`
    // then holds only the good ones: if the second of three fails, it has two, and positions no
    // longer match the JSON.
    static bool fromJson(const json& j, Stored& out, BindContext& c, std::string_view sub) {
        // Checked before clear(), so a value that is not an array leaves the old list in place.
        if (!jsonArray(j, c, sub)) return false;
        out.clear();
        out.reserve(j.size());
        bool ok = true;
        std::string elementSub;
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Extends the list's own pointer: with `sub` empty, element 2 is "/2"; with `sub`
            // "/2", its element 0 is "/2/0".
            elementSub.assign(sub);
            elementSub += '/';
            elementSub += std::to_string(i);
            // Must be fresh for each element: reading an EventList appends, so a reused one would
            // gather the calls of earlier elements.
            X x{};
            if (Element::fromJson(j[i], x, c, elementSub)) {
                out.push_back(std::move(x));
            } else {
                ok = false;
            }
        }
        return ok;
    }
    // Unlike fromJson(), stops at the first bad item and leaves `out` as it was, since items
    // gather in `tmp` until all have converted.
    static bool fromValue(const Value& v, Stored& out, const CallContext& c, std::string& e) {
        // The other branch would not compile for EventList, whose traits lack Stored and
        // fromValue(); if constexpr discards it.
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
                // Stored can differ from X: for a list of C*, a Ref<C> is read, pass() takes its
                // raw pointer for the list, and the Ref ends with the iteration.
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
        // Needs t.element, which type() fills in.
        for (const X& item : x) items.push_back(Element::toValue(item, *t.element));
        return Value::list(std::move(items));
    }
};

}  // namespace detail

}  // namespace ls
