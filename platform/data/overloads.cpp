/*
 * Matches the kind of a call's argument against the overloads a class has under one operation name
 * and returns the first that fits. Attempts run from the closest match to looser ones, such as an
 * integer passed as a float or a text naming an enum value; within one attempt, the order in which
 * the class gives its overloads decides. Asset names may be looked up through the call context,
 * and objects are searched for a component the overload accepts. If nothing fits, the failure says
 * what the overloads take and what was given.
 */
#include <fmt/format.h>

#include "platform/data/registry.h"

// Which overload of an operation a call's argument picks.

namespace ls {

namespace {

bool fitsAsset(const OpInfo& op, const Value& arg, const CallContext& ctx) {
    // A value that knows its asset kind is judged by that alone, with no lookup. Otherwise the
    // name fits only if the context finds an asset of the overload's kind.
    if (arg.assetKindKnown()) return arg.assetKind() == op.arg.asset;
    return ctx.findAsset(op.arg.asset, arg.text()) != nullptr;
}

// Whether an object (or component) value can be passed as that component class.
bool fitsComponent(const OpInfo& op, const Value& arg) {
    if (op.arg.kind != ValueKind::Component || op.arg.cast == nullptr) return false;
    if (arg.kind() == ValueKind::Component && op.arg.cast(arg.component()) != nullptr) return true;
    const GameObject* o = arg.object();
    if (o == nullptr) return false;
    for (std::size_t i = 0; i < o->componentCount(); ++i) {
        Component& c = o->component(i);
        // Destroyed components can still be in the object's list, and one of them must not make
        // the overload fit.
        if (!c.isDestroyed() && op.arg.cast(&c) != nullptr) return true;
    }
    return false;
}

}  // namespace

Result<const OpInfo*> Registry::resolve(const ClassInfo& cls, std::string_view op, const Value& arg,
                                        const CallContext& ctx) const {
    std::vector<const OpInfo*> overloads = cls.ops(op);
    if (overloads.empty())
        return Result<const OpInfo*>::failure(
            fmt::format("unknown operation \"{}.{}\"", cls.name(), op));
    // Gives null when no overload passes, which lets the cases below chain looser attempts behind
    // a null check.
    auto first = [&](auto pred) -> const OpInfo* {
        for (const OpInfo* o : overloads) {
            if (pred(*o)) return o;
        }
        return nullptr;
    };
    auto kindIs = [](ValueKind k) { return [k](const OpInfo& o) { return o.arg.kind == k; }; };
    const OpInfo* pick = nullptr;
    switch (arg.kind()) {
        case ValueKind::None:
            pick = first(kindIs(ValueKind::None));
            break;
        case ValueKind::Bool:
            pick = first(kindIs(ValueKind::Bool));
            break;
        case ValueKind::Int:
            pick = first(kindIs(ValueKind::Int));
            // With a Float and an Enum overload, 3 goes to the Float one even if 3 is also an enum
            // value. The enum is tried last, and only if it has a name for the number.
            if (pick == nullptr) pick = first(kindIs(ValueKind::Float));
            if (pick == nullptr) {
                pick = first([&](const OpInfo& o) {
                    return o.arg.kind == ValueKind::Enum && o.arg.enumeration->nameOf(arg.asInt());
                });
            }
            break;
        case ValueKind::Float:
            // Floats are not narrowed: 2.0 does not fit an operation that takes only an Int.
            pick = first(kindIs(ValueKind::Float));
            break;
        case ValueKind::Text:
            pick = first(kindIs(ValueKind::Text));
            if (pick == nullptr) {
                pick = first([&](const OpInfo& o) {
                    return o.arg.kind == ValueKind::Enum &&
                           o.arg.enumeration->valueOf(arg.text()).has_value();
                });
            }
            // A bare word may name an asset too (a scenario's `call X Type.op music/menu`).
            if (pick == nullptr) {
                pick = first([&](const OpInfo& o) {
                    return o.arg.kind == ValueKind::Asset && fitsAsset(o, arg, ctx);
                });
            }
            break;
        case ValueKind::Enum:
            // Only the same enumeration matches. A value of another one can still go to an Int
            // overload, but not to a different enum.
            pick = first([&](const OpInfo& o) {
                return o.arg.kind == ValueKind::Enum && o.arg.enumeration == arg.enumInfo();
            });
            if (pick == nullptr) pick = first(kindIs(ValueKind::Int));
            break;
        case ValueKind::Vec2:
        case ValueKind::Vec3:
        case ValueKind::Color:
        case ValueKind::List:
            pick = first(kindIs(arg.kind()));
            break;
        case ValueKind::Object:
        case ValueKind::Component:
            // The component itself first, then the object, then a component class it has.
            if (arg.kind() == ValueKind::Component) {
                pick = first([&](const OpInfo& o) {
                    return o.arg.kind == ValueKind::Component && o.arg.cast != nullptr &&
                           o.arg.cast(arg.component()) != nullptr;
                });
            }
            if (pick == nullptr) pick = first(kindIs(ValueKind::Object));
            if (pick == nullptr)
                pick = first([&](const OpInfo& o) { return fitsComponent(o, arg); });
            break;
        case ValueKind::Asset:
            pick = first([&](const OpInfo& o) {
                return o.arg.kind == ValueKind::Asset && fitsAsset(o, arg, ctx);
            });
            break;
        case ValueKind::EventList:
            // No overload accepts an event list as an argument, so this ends in the failure below.
            break;
    }
    if (pick != nullptr) return pick;
    std::string takes;
    for (std::size_t i = 0; i < overloads.size(); ++i) {
        // The last item is joined with "or": three overloads read as "a, b or c", two as "a or b".
        if (i > 0) takes += i + 1 == overloads.size() ? " or " : ", ";
        takes += overloads[i]->arg.describe();
    }
    std::string given = arg.isNone()                     ? std::string("no argument")
                        : arg.kind() == ValueKind::Text  ? "\"" + arg.text() + "\""
                        : arg.kind() == ValueKind::Asset ? "the asset name \"" + arg.text() + "\""
                                                         : arg.toString();
    return Result<const OpInfo*>::failure(
        fmt::format("{}.{} takes {}, not {}", cls.name(), op, takes, given));
}

}  // namespace ls
