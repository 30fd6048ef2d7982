/*
 * Lets a class description act on live objects and keeps its tables of fields, properties and
 * operations. Each table is searched by name from the front, and a lookup that misses returns null
 * or an empty list rather than an error. The tables are deques that only grow at the back or have
 * entries replaced in place, so pointers handed out by the lookups stay valid while the
 * description itself lives.
 */
#include "platform/data/class_info.h"

namespace ls {

Result<EventCallback> OpInfo::bind(Object& target, const Value& value, const CallContext& c) const {
    // Must come before bindFn, which receives the target as a plain Object; a null accepts leaves
    // the target unchecked.
    if (accepts != nullptr && !accepts(target))
        return Result<EventCallback>::failure("the target is of another class");
    return bindFn(access, target, value, c);
}

Component& ClassInfo::create(GameObject& obj) const {
    if (factory_ == nullptr) throw std::logic_error("GameObject is not a component class");
    return obj.addComponent(factory_(), stableName_, hooks_);
}

Component* ClassInfo::firstOn(const GameObject& obj) const {
    if (cast_ == nullptr) return nullptr;
    for (std::size_t i = 0; i < obj.componentCount(); ++i) {
        Component& c = obj.component(i);
        // A destroyed component can still be in the object's list, so it is passed over even if
        // its class matches.
        if (c.isDestroyed()) continue;
        if (Component* t = cast_(&c)) return t;
    }
    return nullptr;
}

Object* ClassInfo::targetOn(GameObject& obj) const {
    if (isGameObject()) return &obj;
    return firstOn(obj);
}

const FieldInfo* ClassInfo::field(std::string_view name) const {
    for (const FieldInfo& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

const PropertyInfo* ClassInfo::property(std::string_view name) const {
    for (const PropertyInfo& p : properties_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

std::vector<const OpInfo*> ClassInfo::ops(std::string_view name) const {
    std::vector<const OpInfo*> out;
    for (const OpInfo& op : ops_) {
        if (op.name == name) out.push_back(&op);
    }
    // Setters are consulted only when no operation has the name, so a registered operation hides
    // the field setter completely.
    if (out.empty()) {
        for (const OpInfo& op : fieldSetters_) {
            if (op.name == name) out.push_back(&op);
        }
    }
    return out;
}

const OpInfo* ClassInfo::fieldSetter(std::string_view name) const {
    for (const OpInfo& op : fieldSetters_) {
        if (op.name == name) return &op;
    }
    return nullptr;
}

void ClassInfo::addField(FieldInfo f, OpInfo setter) {
    // A field readable by name is a property too; a settable one is a one-argument operation.
    PropertyInfo p{f.name, f.type, f.access, f.getFn};
    // Later registrations of a name replace earlier ones (a class may redefine `enabled`).
    for (auto& old : fields_) {
        if (old.name == f.name) {
            // The replacement keeps the old position: redefining a field with order 2 leaves it at
            // 2, so scene values are still set in the original sequence.
            f.order = old.order;
            old = std::move(f);
            for (auto& op : properties_) {
                if (op.name == p.name) op = std::move(p);
            }
            for (auto& op : fieldSetters_) {
                if (op.name == setter.name) op = std::move(setter);
            }
            return;
        }
    }
    f.order = fields_.size();
    fields_.push_back(std::move(f));
    properties_.push_back(std::move(p));
    if (setter) fieldSetters_.push_back(std::move(setter));
}

void ClassInfo::addProperty(PropertyInfo p) {
    for (auto& old : properties_) {
        if (old.name == p.name) {
            old = std::move(p);
            return;
        }
    }
    properties_.push_back(std::move(p));
}

void ClassInfo::addOp(OpInfo op) {
    ops_.push_back(std::move(op));
}

}  // namespace ls
