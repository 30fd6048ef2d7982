/*
 * Holds the table of component classes and enumerations that data can name, and turns "Type.name"
 * text into property reads and bound calls. The constructor first enters the built-in GameObject
 * class; component classes then come in through addClass, which gives each an `enabled` field and
 * operation before its builder adds more. A call flows from splitCall to findClass, then to
 * overload resolution and the target lookup, and ends as an EventCallback. Lookup failures come
 * back as Result text, while registration mistakes throw.
 */
#include "platform/data/registry.h"

#include <fmt/format.h>

#include <mutex>
#include <set>
#include <stdexcept>

namespace ls {

namespace {

// Type names live as long as the process: components keep them as string_views.
std::string_view internName(const std::string& name) {
    // Set nodes do not move when others are inserted, so a view handed out earlier stays valid.
    // Inserting a name that is already there yields the existing element, so equal names share one
    // view. The lock covers insertions from several threads.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> names;
    std::lock_guard lock(mutex);
    return *names.insert(name).first;
}

// The built-in bindings: plain functions over GameObject and Component.
Result<EventCallback> bindSetActive(const Accessor&, Object& target, const Value& arg,
                                    const CallContext&) {
    // The caller hands over a plain Object, which may be a component, so the cast decides whether
    // the call applies. The argument is converted now rather than in the callback, so a bad value
    // fails at bind time and not when the event is raised.
    auto* obj = dynamic_cast<GameObject*>(&target);
    if (obj == nullptr) return Result<EventCallback>::failure("the target is not an object");
    bool on = false;
    std::string e;
    if (!detail::valueBool(arg, on, e)) return Result<EventCallback>::failure(e);
    return EventCallback([ref = Ref<GameObject>(obj), on] { ref->setActive(on); });
}

// Adapts a plain reader to the getter signature that FieldInfo expects. The static_cast checks
// nothing: the object passed in must really be a GameObject, which holds when it comes from the
// GameObject class's own target lookup.
template <Value (*Read)(const GameObject&)>
Value objectProperty(const Accessor&, const Object& o, const TypeInfo&) {
    return Read(static_cast<const GameObject&>(o));
}
Value activeSelf(const GameObject& o) {
    return Value(o.activeSelf());
}
Value activeInHierarchy(const GameObject& o) {
    return Value(o.activeInHierarchy());
}
Value objectName(const GameObject& o) {
    return Value(o.name());
}
Value objectTag(const GameObject& o) {
    return Value(o.tag());
}
Value objectPosition(const GameObject& o) {
    return Value::vec3(o.transform().position());
}
Value objectForward(const GameObject& o) {
    return Value::vec3(o.transform().forward());
}

// On a value that is not a bool the component keeps its current state, because setEnabled runs
// only after the conversion succeeded.
bool enabledFromJson(const Accessor&, Object& o, const nlohmann::json& j, BindContext& c) {
    bool on = true;
    if (!detail::jsonBool(j, on, c, {})) return false;
    static_cast<Component&>(o).setEnabled(on);
    return true;
}
Value enabledGet(const Accessor&, const Object& o, const TypeInfo&) {
    return Value(static_cast<const Component&>(o).enabled());
}
// Run-time counterpart of enabledFromJson: the reason for a refusal goes to `e` instead of a
// BindContext.
bool enabledSet(const Accessor&, Object& o, const Value& v, const CallContext&, std::string& e) {
    bool on = true;
    if (!detail::valueBool(v, on, e)) return false;
    static_cast<Component&>(o).setEnabled(on);
    return true;
}
Result<EventCallback> bindSetEnabled(const Accessor&, Object& target, const Value& arg,
                                     const CallContext&) {
    auto* c = dynamic_cast<Component*>(&target);
    if (c == nullptr) return Result<EventCallback>::failure("the target is not a component");
    bool on = false;
    std::string e;
    if (!detail::valueBool(arg, on, e)) return Result<EventCallback>::failure(e);
    return EventCallback([ref = Ref<Component>(c), on] { ref->setEnabled(on); });
}

}  // namespace

Registry::Registry() {
    addBuiltins();
}

Registry::~Registry() = default;

// GameObject is built by hand rather than through addClass: it gets neither a factory nor the
// `enabled` field that addClass gives to components.
void Registry::addBuiltins() {
    auto info = std::make_unique<ClassInfo>();
    info->name_ = "GameObject";
    info->stableName_ = internName(info->name_);
    OpInfo setActive;
    setActive.name = "SetActive";
    setActive.arg = TypeInfo{ValueKind::Bool};
    setActive.bindFn = &bindSetActive;
    info->ops_.push_back(std::move(setActive));
    // The Accessor stays empty because objectProperty ignores it; the reader is already fixed by
    // the template argument.
    auto prop = [&](const char* name, ValueKind kind, FieldInfo::Get get) {
        info->properties_.push_back({name, TypeInfo{kind}, Accessor{}, get});
    };
    prop("activeSelf", ValueKind::Bool, &objectProperty<&activeSelf>);
    prop("activeInHierarchy", ValueKind::Bool, &objectProperty<&activeInHierarchy>);
    prop("name", ValueKind::Text, &objectProperty<&objectName>);
    prop("tag", ValueKind::Text, &objectProperty<&objectTag>);
    prop("position", ValueKind::Vec3, &objectProperty<&objectPosition>);
    prop("forward", ValueKind::Vec3, &objectProperty<&objectForward>);
    classes_.emplace(info->name_, std::move(info));
}

ClassInfo& Registry::addClass(std::string name, std::unique_ptr<Component> (*factory)(),
                              std::uint32_t hooks, Component* (*cast)(Component*)) {
    // These characters are separators elsewhere: splitCall cuts at the first dot and object
    // references use "#" before a type. A class "Ui.Slider" could never be found, since
    // "Ui.Slider.value" would split into "Ui" and "Slider.value".
    if (name.empty() || name.find_first_of("./#") != std::string::npos)
        throw std::logic_error(fmt::format("bad class name \"{}\"", name));
    // Checked before anything is stored, so a throw leaves the registry as it was. "GameObject" is
    // already taken by the constructor.
    if (classes_.count(name) != 0)
        throw std::logic_error(fmt::format("class \"{}\" registered twice", name));
    auto info = std::make_unique<ClassInfo>();
    info->name_ = name;
    info->stableName_ = internName(name);
    info->factory_ = factory;
    info->hooks_ = hooks;
    info->cast_ = cast;
    // `enabled`: every component's own flag.
    FieldInfo enabled;
    enabled.name = "enabled";
    enabled.type = TypeInfo{ValueKind::Bool};
    enabled.fromJsonFn = &enabledFromJson;
    enabled.getFn = &enabledGet;
    enabled.setFn = &enabledSet;
    OpInfo setEnabled;
    setEnabled.name = "enabled";
    setEnabled.arg = TypeInfo{ValueKind::Bool};
    setEnabled.bindFn = &bindSetEnabled;
    info->addField(std::move(enabled), std::move(setEnabled));
    // The reference is to the heap object, not to the unique_ptr, so it survives the move into the
    // map and later insertions.
    ClassInfo& ref = *info;
    classes_.emplace(std::move(name), std::move(info));
    return ref;
}

// The type and the name must both be new; otherwise one index could point at a different
// enumeration than the other.
void Registry::addEnum(std::type_index type, std::string name,
                       std::vector<std::pair<std::string, int>> values) {
    if (enumsByName_.count(name) != 0 || enumsByType_.count(type) != 0)
        throw std::logic_error(fmt::format("enumeration \"{}\" registered twice", name));
    auto info = std::make_unique<EnumInfo>();
    info->name = name;
    info->values = std::move(values);
    // enumsByName_ owns the EnumInfo and enumsByType_ only points to it, so the raw pointer has to
    // be taken before `info` is moved away.
    enumsByType_[type] = info.get();
    enumsByName_.emplace(std::move(name), std::move(info));
}

// The map's transparent comparison lets a string_view be looked up without building a string.
const ClassInfo* Registry::findClass(std::string_view name) const {
    auto it = classes_.find(name);
    return it != classes_.end() ? it->second.get() : nullptr;
}

const EnumInfo* Registry::findEnum(std::string_view name) const {
    auto it = enumsByName_.find(name);
    return it != enumsByName_.end() ? it->second.get() : nullptr;
}

const EnumInfo* Registry::enumByType(std::type_index type) const {
    auto it = enumsByType_.find(type);
    return it != enumsByType_.end() ? it->second : nullptr;
}

std::vector<const ClassInfo*> Registry::classes() const {
    std::vector<const ClassInfo*> out;
    for (const auto& [name, info] : classes_) out.push_back(info.get());
    return out;
}

std::pair<std::string_view, std::string_view> Registry::splitCall(std::string_view typeDotOp) {
    // Only the first dot counts: "Slider.value" gives "Slider" and "value", while "A.b.c" gives
    // "A" and "b.c". Both parts are views into the argument and must not outlive it. "Slider."
    // gives an empty second part, which read and bindCall refuse.
    std::size_t dot = typeDotOp.find('.');
    if (dot == std::string_view::npos) return {{}, {}};
    return {typeDotOp.substr(0, dot), typeDotOp.substr(dot + 1)};
}

Result<Value> Registry::read(GameObject& obj, std::string_view typeDotName) const {
    auto [type, name] = splitCall(typeDotName);
    if (type.empty() || name.empty())
        return Result<Value>::failure(fmt::format("\"{}\" is not Type.name", typeDotName));
    const ClassInfo* cls = findClass(type);
    if (cls == nullptr) return Result<Value>::failure(fmt::format("unknown type \"{}\"", type));
    const PropertyInfo* p = cls->property(name);
    if (p == nullptr)
        return Result<Value>::failure(fmt::format("unknown field or property \"{}\"", typeDotName));
    Object* target = cls->targetOn(obj);
    if (target == nullptr)
        return Result<Value>::failure(fmt::format("\"{}\" has no {} component", obj.path(), type));
    return p->get(*target);
}
Result<EventCallback> Registry::bindCall(GameObject& target, std::string_view typeDotOp,
                                         const Value& arg, const CallContext& ctx) const {
    auto [type, op] = splitCall(typeDotOp);
    if (type.empty() || op.empty())
        return Result<EventCallback>::failure(
            fmt::format("\"{}\" is not Type.operation", typeDotOp));
    const ClassInfo* cls = findClass(type);
    if (cls == nullptr)
        return Result<EventCallback>::failure(fmt::format("unknown type \"{}\"", type));
    // The overload is chosen before the component is looked up, so a wrong operation name is
    // reported even on an object that lacks the component.
    Result<const OpInfo*> pick = resolve(*cls, op, arg, ctx);
    if (!pick) return Result<EventCallback>::failure(pick.error());
    Object* on = cls->targetOn(target);
    if (on == nullptr)
        return Result<EventCallback>::failure(
            fmt::format("\"{}\" has no {} component", target.path(), type));
    return (*pick)->bind(*on, arg, ctx);
}

Status Registry::call(GameObject& target, std::string_view typeDotOp, const Value& arg,
                      const AssetLibrary* assets) const {
    // No scene assets are given here, so the context carries just the registry and the library.
    CallContext ctx{this, assets, nullptr};
    Result<EventCallback> bound = bindCall(target, typeDotOp, arg, ctx);
    if (!bound) return Status::failure(bound.error());
    // A temporary list gives the call the same handling as one raised by an event. Success
    // therefore means that it was bound and raised; an error inside the operation does not show in
    // the Status.
    EventList once;
    once.addPersistentCall(target.path() + " " + std::string(typeDotOp), std::move(*bound));
    once.raise();
    return Status::success();
}

}  // namespace ls
