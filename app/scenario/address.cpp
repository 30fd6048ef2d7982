/*
 * Resolves an address in two stages: first a base object, found by its path or through a component
 * class, then an optional path below that object. A class address may also go through a field, and
 * an element of a list field, to the object it refers to. Each step that fails returns at once
 * with a message naming what was missing.
 */
#include "app/scenario/address.h"

#include <fmt/format.h>

#include "platform/core/world.h"
#include "platform/data/registry.h"

namespace ls::scenario {

namespace {

Found none(std::string why) {
    return {nullptr, std::move(why)};
}

// The object of the first live component of `cls`, in hierarchy pre-order, active or not.
Component* firstOfClass(const World& world, const ClassInfo& cls) {
    Component* found = nullptr;
    // The walk visits every object even after a match; the null test is what keeps the first one.
    world.forEachObject([&](GameObject& o) {
        if (found == nullptr) found = cls.firstOn(o);
    });
    return found;
}

}  // namespace

Found findObject(const ObjectAddress& a, const World& world, const Registry& registry) {
    GameObject* base = nullptr;
    std::string named;  // what `base` was reached by, for messages
    if (!a.byType()) {
        base = world.find(a.path);
        if (base == nullptr) return none(fmt::format("no object {}", a.path));
        return {base, {}};
    }
    const ClassInfo* cls = registry.findClass(a.type);
    // The GameObject class itself is refused because the search below looks for components.
    if (cls == nullptr || cls->isGameObject()) return none(fmt::format("no class {}", a.type));
    Component* c = firstOfClass(world, *cls);
    if (c == nullptr) return none(fmt::format("no {} in the scene", a.type));
    base = &c->gameObject();
    // Grows with each step so that messages show how far the address got, for example "@Shop",
    // then "@Shop.slots", then "@Shop.slots[2]".
    named = "@" + a.type;
    if (!a.field.empty()) {
        const PropertyInfo* p = cls->property(a.field);
        if (p == nullptr) return none(fmt::format("{} has no field {}", a.type, a.field));
        Value v = p->get(*c);
        named += "." + a.field;
        if (a.index) {
            if (v.kind() != ValueKind::List) return none(fmt::format("{} is not a list", named));
            // Indexes count from 0: a list of 3 elements has [2] but no [3].
            if (*a.index >= static_cast<int>(v.items().size()))
                return none(
                    fmt::format("{} has {} elements, no [{}]", named, v.items().size(), *a.index));
            v = v.items()[static_cast<std::size_t>(*a.index)];
            named += fmt::format("[{}]", *a.index);
        }
        // None is let through here so that an unset reference is reported below as empty, not as a
        // value of the wrong kind.
        if (v.kind() != ValueKind::Object && v.kind() != ValueKind::Component &&
            v.kind() != ValueKind::None)
            return none(fmt::format("{} is no reference (it reads {})", named, v.toString()));
        base = v.object();
        if (base == nullptr) return none(fmt::format("{} is empty", named));
    }
    if (a.rest.empty()) return {base, {}};
    GameObject* child = base->findPath(a.rest);
    if (child == nullptr) return none(fmt::format("no object {} under {}", a.rest, base->path()));
    return {child, {}};
}

}  // namespace ls::scenario
