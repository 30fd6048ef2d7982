#pragma once
// ClassBuilder<T> adds a class's fields, operations and properties to its ClassInfo. A class
// binds itself in a static `bind` beside its own code (bind.h):
//
//     void Slider::bind(ClassBuilder<Slider>& b) {
//         b.field("value", &Slider::value, &Slider::setValue)   // getter, setter: clamps
//             .field(LS_NAMED(minValue))
//             .op("Reset", &Slider::reset)
//             .property("isFull", [](const Slider& s) { return s.value() >= 1; });
//     }
//
// Field, argument and property types: bool, int, float, double, std::string, registered enums,
// glm::vec2, glm::vec3, glm::vec4 (a colour [r,g,b,a]), Ref<GameObject>, Ref<C> for a component
// class C, AssetRef<AudioClip|Sprite|Material|AnimatorController|TimelineAsset>, EventList (fields
// only), std::vector<X> of any of these (fields only); operation arguments may also be
// GameObject* or C* (null when the reference is empty).
//
// Every binding is a table entry of plain functions. Members are seen as members of Object, so
// all classes share one instantiation per field type and per operation signature; only
// callables (lambdas) and getter/setter pairs are instantiated per class.

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/routine.h"
#include "platform/data/bind.h"
#include "platform/data/class_info.h"

namespace ls {

namespace detail {

template <class T>
bool isA(const Object& o) {
    return dynamic_cast<const T*>(&o) != nullptr;
}

// A member function pointer of a class below Object, as one of Object, with its parts.
template <class P>
struct ObjectMember;
template <class R, class C, class... A>
struct ObjectMember<R (C::*)(A...)> {
    using type = R (Object::*)(A...);
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct ObjectMember<R (C::*)(A...) const> {
    using type = R (Object::*)(A...) const;
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct ObjectMember<R (C::*)(A...) noexcept> {
    using type = R (Object::*)(A...) noexcept;
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct ObjectMember<R (C::*)(A...) const noexcept> {
    using type = R (Object::*)(A...) const noexcept;
    using Ret = R;
    using Args = std::tuple<A...>;
};

template <class Fn>
auto asObjectMember(Fn fn) {
    return static_cast<typename ObjectMember<Fn>::type>(fn);
}

// The parameters of a plain function, and of a callable after its first (the instance).
template <class>
struct FunctionArgs;
template <class R, class... A>
struct FunctionArgs<R (*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct FunctionArgs<R (*)(A...) noexcept> : FunctionArgs<R (*)(A...)> {};

template <class Tuple>
struct DropFirst;
template <class First, class... Rest>
struct DropFirst<std::tuple<First, Rest...>> {
    using type = std::tuple<Rest...>;
};
template <class Fn>
struct CallableArgs {
    using Sig = ObjectMember<decltype(&Fn::operator())>;
    using Ret = typename Sig::Ret;
    using Args = typename DropFirst<typename Sig::Args>::type;
};

// An operation's argument (none or one), converted once when the call is bound.
template <class Args>
struct BoundArg {
    static_assert(std::tuple_size_v<Args> <= 1, "operations take no argument or one");
};
template <>
struct BoundArg<std::tuple<>> {
    struct Held {};
    static TypeInfo type(const Registry&) { return {ValueKind::None}; }
    static bool convert(const Value& v, Held&, const CallContext&, std::string& e) {
        if (v.isNone()) return true;
        e = "takes no argument, found " + v.toString();
        return false;
    }
    template <class Fn, class Target>
    static void call(const Fn& fn, Target& target, const Held&) {
        fn(target);
    }
};
template <class A>
struct BoundArg<std::tuple<A>> {
    using Tr = ValueTraits<std::decay_t<A>>;
    using Held = typename Tr::Stored;
    static TypeInfo type(const Registry& r) { return Tr::type(r); }
    static bool convert(const Value& v, Held& held, const CallContext& c, std::string& e) {
        return Tr::fromValue(v, held, c, e);
    }
    template <class Fn, class Target>
    static void call(const Fn& fn, Target& target, const Held& held) {
        fn(target, Tr::pass(held));
    }
};

// The call an operation binds to: the argument converted now, the target held by a handle.
template <class Args, class Target, class Invoke>
Result<EventCallback> boundCall(Target& target, const Value& value, const CallContext& c,
                                Invoke invoke) {
    using B = BoundArg<Args>;
    typename B::Held held{};
    std::string e;
    if (!B::convert(value, held, c, e)) return Result<EventCallback>::failure(e);
    return EventCallback(
        [ref = Ref<Target>(&target), invoke, held] { B::call(invoke, *ref, held); });
}

// ---- the bindings' functions, one set per kind of accessor ----

// A data member, as `F Object::*`.
template <class F>
struct MemberField {
    using Tr = ValueTraits<F>;
    using P = F Object::*;
    static bool fromJson(const Accessor& a, Object& o, const json& j, BindContext& c) {
        return Tr::fromJson(j, o.*a.as<P>(), c, {});
    }
    static Value get(const Accessor& a, const Object& o, const TypeInfo& t) {
        return Tr::toValue(o.*a.as<P>(), t);
    }
    static bool set(const Accessor& a, Object& o, const Value& v, const CallContext& c,
                    std::string& e) {
        typename Tr::Stored s{};
        if (!Tr::fromValue(v, s, c, e)) return false;
        o.*a.as<P>() = Tr::pass(s);
        return true;
    }
    static Result<EventCallback> bindSet(const Accessor& a, Object& target, const Value& v,
                                         const CallContext& c) {
        return boundCall<std::tuple<F>>(target, v, c,
                                        [m = a.as<P>()](Object& o, const F& x) { o.*m = x; });
    }
};

// A field reached through a getter (const T&) -> F and a setter (T&, F).
template <class T, class G, class S>
struct GetSetField {
    using F = std::decay_t<std::invoke_result_t<G, const T&>>;
    using Tr = ValueTraits<F>;
    struct Pair {
        G get;
        S set;
    };
    static const Pair& pair(const Accessor& a) { return a.as<Pair>(); }
    static bool fromJson(const Accessor& a, Object& o, const json& j, BindContext& c) {
        F tmp{};
        if (!Tr::fromJson(j, tmp, c, {})) return false;
        std::invoke(pair(a).set, static_cast<T&>(o), std::move(tmp));
        return true;
    }
    static Value get(const Accessor& a, const Object& o, const TypeInfo& t) {
        return Tr::toValue(std::invoke(pair(a).get, static_cast<const T&>(o)), t);
    }
    static bool set(const Accessor& a, Object& o, const Value& v, const CallContext& c,
                    std::string& e) {
        typename Tr::Stored s{};
        if (!Tr::fromValue(v, s, c, e)) return false;
        std::invoke(pair(a).set, static_cast<T&>(o), Tr::pass(s));
        return true;
    }
    static Result<EventCallback> bindSet(const Accessor& a, Object& target, const Value& v,
                                         const CallContext& c) {
        return boundCall<std::tuple<F>>(
            static_cast<T&>(target), v, c,
            [set = pair(a).set](T& t, const F& x) { std::invoke(set, t, x); });
    }
};

// A member function, as one of Object.
template <class P>
struct MemberOp {
    using Args = typename ObjectMember<P>::Args;
    static Result<EventCallback> bind(const Accessor& a, Object& target, const Value& v,
                                      const CallContext& c) {
        return boundCall<Args>(target, v, c, [fn = a.as<P>()](Object& o, auto&&... x) {
            (o.*fn)(std::forward<decltype(x)>(x)...);
        });
    }
};

// A static function, called for a target of the class (as a scene names it).
template <class P>
struct StaticOp {
    using Args = typename FunctionArgs<P>::Args;
    static Result<EventCallback> bind(const Accessor& a, Object& target, const Value& v,
                                      const CallContext& c) {
        return boundCall<Args>(target, v, c, [fn = a.as<P>()](Object&, auto&&... x) {
            fn(std::forward<decltype(x)>(x)...);
        });
    }
};

// A callable taking (T&) or (T&, Arg).
template <class T, class Fn>
struct CallableOp {
    using Args = typename CallableArgs<Fn>::Args;
    static Result<EventCallback> bind(const Accessor& a, Object& target, const Value& v,
                                      const CallContext& c) {
        return boundCall<Args>(static_cast<T&>(target), v, c, [fn = a.as<Fn>()](T& t, auto&&... x) {
            fn(t, std::forward<decltype(x)>(x)...);
        });
    }
};

// Properties: a const member function or data member (as one of Object), a static function, a
// callable taking (const T&).
template <class P, class V>
struct MemberProperty {
    static Value get(const Accessor& a, const Object& o, const TypeInfo& t) {
        if constexpr (std::is_member_function_pointer_v<P>) {
            return ValueTraits<V>::toValue((o.*a.as<P>())(), t);
        } else {
            return ValueTraits<V>::toValue(o.*a.as<P>(), t);
        }
    }
};
template <class P, class V>
struct StaticProperty {
    static Value get(const Accessor& a, const Object&, const TypeInfo& t) {
        return ValueTraits<V>::toValue(a.as<P>()(), t);
    }
};
template <class T, class G, class V>
struct CallableProperty {
    static Value get(const Accessor& a, const Object& o, const TypeInfo& t) {
        return ValueTraits<V>::toValue(a.as<G>()(static_cast<const T&>(o)), t);
    }
};

template <class F>
constexpr bool kRunTimeSettable =
    !std::is_same_v<F, EventList> && !std::is_same_v<F, std::vector<EventList>>;

}  // namespace detail

template <class T>
class ClassBuilder {
public:
    ClassBuilder(Registry& registry, ClassInfo& info) : registry_(&registry), info_(&info) {}

    // A field set from scene files and readable by name.
    template <class F, class B>
    ClassBuilder& field(std::string name, F B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the member must belong to the class");
        static_assert(std::is_base_of_v<Object, B>, "the member must belong to a component");
        static_assert(!std::is_function_v<F>, "field() takes a data member; use op()");
        using M = detail::MemberField<F>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = detail::ValueTraits<F>::type(*registry_);
        f.access = Accessor::of(static_cast<F Object::*>(member));
        f.fromJsonFn = &M::fromJson;
        f.getFn = &M::get;
        OpInfo setter;
        if constexpr (detail::kRunTimeSettable<F>) {
            f.setFn = &M::set;
            setter = setterOp(f, &M::bindSet);
        }
        addField(std::move(f), std::move(setter));
        return *this;
    }

    // A field reached through a getter (const T&) -> F and a setter (T&, F), e.g. a value that
    // clamps on every write.
    template <class G, class S>
    ClassBuilder& field(std::string name, G getter, S setter) {
        using Binding = detail::GetSetField<T, G, S>;
        static_assert(!std::is_same_v<typename Binding::F, EventList>,
                      "event lists are fields by member");
        FieldInfo f;
        f.name = std::move(name);
        f.type = detail::ValueTraits<typename Binding::F>::type(*registry_);
        f.access = Accessor::of(typename Binding::Pair{getter, setter});
        f.fromJsonFn = &Binding::fromJson;
        f.getFn = &Binding::get;
        f.setFn = &Binding::set;
        OpInfo op = setterOp(f, &Binding::bindSet);
        addField(std::move(f), std::move(op));
        return *this;
    }

    // An operation: a member function, a static function, or a callable taking (T&) or
    // (T&, Arg). The same name again adds an overload, told apart by the argument's type.
    // Return values are ignored.
    template <class Fn>
    ClassBuilder& op(std::string name, Fn fn) {
        OpInfo op;
        op.name = std::move(name);
        op.accepts = &detail::isA<T>;
        if constexpr (std::is_member_function_pointer_v<Fn>) {
            using P = typename detail::ObjectMember<Fn>::type;
            using Sig = detail::ObjectMember<Fn>;
            checkOp<typename Sig::Ret, typename Sig::Args>();
            op.arg = detail::BoundArg<typename Sig::Args>::type(*registry_);
            op.access = Accessor::of(detail::asObjectMember(fn));
            op.bindFn = &detail::MemberOp<P>::bind;
        } else if constexpr (std::is_pointer_v<Fn> &&
                             std::is_function_v<std::remove_pointer_t<Fn>>) {
            using Sig = detail::FunctionArgs<Fn>;
            checkOp<typename Sig::Ret, typename Sig::Args>();
            op.arg = detail::BoundArg<typename Sig::Args>::type(*registry_);
            op.access = Accessor::of(fn);
            op.bindFn = &detail::StaticOp<Fn>::bind;
        } else {
            using Sig = detail::CallableArgs<Fn>;
            checkOp<typename Sig::Ret, typename Sig::Args>();
            op.arg = detail::BoundArg<typename Sig::Args>::type(*registry_);
            op.access = Accessor::of(std::move(fn));
            op.bindFn = &detail::CallableOp<T, Fn>::bind;
        }
        info_->addOp(std::move(op));
        lastOp_ = &info_->ops_.back();
        return *this;
    }

    // Declares what calls of the operation (or the field setter) added last do, for checks
    // (call_effects.h): `what` to the object `on` finds from the target (its own object when
    // null), with `arg` (the call's argument when none).
    ClassBuilder& declares(std::string_view what, GameObject* (*on)(const Object&) = nullptr,
                           Value arg = {}) {
        return declares(OpEffect{std::string(what), on, std::move(arg), nullptr, {}, nullptr});
    }
    // The same, in full: an argument read from the target, an object a reference may hold.
    ClassBuilder& declares(OpEffect effect) {
        if (lastOp_ == nullptr)
            throw std::logic_error("declares() follows an operation or a field");
        lastOp_->effects.push_back(std::move(effect));
        return *this;
    }

    // Declares what the class's own hooks and routines do, checked for each component of it in
    // the scenes (call_effects.h): `what` to the object `on` finds from the component (its own
    // object when null), with `arg`.
    ClassBuilder& hookEffect(std::string_view what, GameObject* (*on)(const Object&), Value arg) {
        info_->hookEffects_.push_back(
            OpEffect{std::string(what), on, std::move(arg), nullptr, {}, nullptr});
        return *this;
    }

    // Readable state: a const member function, a static function or a callable (const T&).
    template <class G>
    ClassBuilder& property(std::string name, G getter) {
        PropertyInfo p;
        p.name = std::move(name);
        if constexpr (std::is_member_pointer_v<G>) {
            using V = std::decay_t<std::invoke_result_t<G, const T&>>;
            using P = std::conditional_t<std::is_member_function_pointer_v<G>,
                                         typename detail::ObjectMember<G>::type, V Object::*>;
            p.type = detail::ValueTraits<V>::type(*registry_);
            p.access = Accessor::of(static_cast<P>(getter));
            p.getFn = &detail::MemberProperty<P, V>::get;
        } else if constexpr (std::is_pointer_v<G>) {
            using V = std::decay_t<std::invoke_result_t<G>>;
            p.type = detail::ValueTraits<V>::type(*registry_);
            p.access = Accessor::of(getter);
            p.getFn = &detail::StaticProperty<G, V>::get;
        } else {
            using V = std::decay_t<std::invoke_result_t<G, const T&>>;
            p.type = detail::ValueTraits<V>::type(*registry_);
            p.access = Accessor::of(std::move(getter));
            p.getFn = &detail::CallableProperty<T, G, V>::get;
        }
        info_->addProperty(std::move(p));
        return *this;
    }

    const ClassInfo& info() const { return *info_; }

private:
    template <class Ret, class Args>
    static constexpr void checkOp() {
        static_assert(!std::is_same_v<Ret, Routine>,
                      "an operation cannot be a routine: register a call that starts it");
        static_assert(std::tuple_size_v<Args> <= 1, "operations take no argument or one");
    }

    void addField(FieldInfo f, OpInfo setter) {
        const std::string name = f.name;
        info_->addField(std::move(f), std::move(setter));
        lastOp_ = nullptr;
        for (OpInfo& op : info_->fieldSetters_) {
            if (op.name == name) lastOp_ = &op;
        }
    }

    // The one-argument operation that sets a field: converts the value at bind time.
    static OpInfo setterOp(const FieldInfo& f, OpInfo::Bind bind) {
        OpInfo op;
        op.name = f.name;
        op.arg = f.type;
        op.access = f.access;
        op.accepts = &detail::isA<T>;
        op.bindFn = bind;
        return op;
    }

    Registry* registry_;
    ClassInfo* info_;
    OpInfo* lastOp_ = nullptr;  // what declares() adds to
};

}  // namespace ls
