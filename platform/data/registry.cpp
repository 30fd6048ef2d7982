#include "platform/data/registry.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>

namespace ls {

namespace {

// Type names live as long as the process: components keep them as string_views.
std::string_view internName(const std::string& name) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> names;
    std::lock_guard lock(mutex);
    return *names.insert(name).first;
}

std::string jsonShown(const nlohmann::json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

}  // namespace

// ---- EnumInfo, TypeInfo ----

const std::string* EnumInfo::nameOf(int value) const {
    for (const auto& [n, v] : values) {
        if (v == value) return &n;
    }
    return nullptr;
}

std::optional<int> EnumInfo::valueOf(std::string_view name) const {
    for (const auto& [n, v] : values) {
        if (n == name) return v;
    }
    return std::nullopt;
}

std::string TypeInfo::describe() const {
    switch (kind) {
        case ValueKind::None:
            return "no argument";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::Text:
            return "text";
        case ValueKind::Enum:
            return "enumeration " + name;
        case ValueKind::Vec2:
            return "vector [x, y]";
        case ValueKind::Vec3:
            return "vector [x, y, z]";
        case ValueKind::Color:
            return "colour [r, g, b, a]";
        case ValueKind::Object:
            return "object";
        case ValueKind::Component:
            return "reference to " + name;
        case ValueKind::Asset:
            return std::string(assetKindName(asset));
        case ValueKind::EventList:
            return "event list";
        case ValueKind::List:
            return "list of " + (element ? element->describe() : "?");
    }
    return "?";
}

// ---- Value ----

Value::Value(bool b) : kind_(ValueKind::Bool), int_(b ? 1 : 0) {}
Value::Value(int i) : kind_(ValueKind::Int), int_(i), float_(i) {}
Value::Value(float f) : kind_(ValueKind::Float), float_(f), single_(true) {}
Value::Value(double f) : kind_(ValueKind::Float), float_(f) {}
Value::Value(std::string text) : kind_(ValueKind::Text), text_(std::move(text)) {}
Value::Value(const char* text) : Value(std::string(text)) {}

Value Value::enumeration(const EnumInfo& info, int value) {
    Value v;
    v.kind_ = ValueKind::Enum;
    v.int_ = value;
    v.float_ = value;
    v.enum_ = &info;
    const std::string* n = info.nameOf(value);
    v.text_ = n != nullptr ? *n : std::to_string(value);
    return v;
}

Value Value::vec2(glm::vec2 x) {
    Value v;
    v.kind_ = ValueKind::Vec2;
    v.vec_ = glm::vec4(x, 0, 0);
    return v;
}

Value Value::vec3(glm::vec3 x) {
    Value v;
    v.kind_ = ValueKind::Vec3;
    v.vec_ = glm::vec4(x, 0);
    return v;
}

Value Value::color(glm::vec4 x) {
    Value v;
    v.kind_ = ValueKind::Color;
    v.vec_ = x;
    return v;
}

Value Value::object(GameObject* obj) {
    Value v;
    if (obj == nullptr || !obj->alive()) return v;
    v.kind_ = ValueKind::Object;
    v.object_ = Ref<GameObject>(obj);
    return v;
}

Value Value::component(Component* c) {
    Value v;
    if (c == nullptr || !c->alive()) return v;
    v.kind_ = ValueKind::Component;
    v.component_ = Ref<Component>(c);
    v.object_ = Ref<GameObject>(&c->gameObject());
    v.text_ = std::string(c->typeName());
    return v;
}

Value Value::asset(AssetKind kind, std::shared_ptr<void> asset, std::string name) {
    Value v;
    if (asset == nullptr) return v;
    v.kind_ = ValueKind::Asset;
    v.assetKind_ = kind;
    v.assetPtr_ = std::move(asset);
    v.text_ = std::move(name);
    return v;
}

Value Value::assetName(std::string name) {
    Value v;
    v.kind_ = ValueKind::Asset;
    v.text_ = std::move(name);
    return v;
}

Value Value::list(std::vector<Value> items) {
    Value v;
    v.kind_ = ValueKind::List;
    v.items_ = std::move(items);
    return v;
}

double Value::asFloat() const {
    return kind_ == ValueKind::Float ? float_ : static_cast<double>(int_);
}

GameObject* Value::object() const {
    return object_.get();
}

Component* Value::component() const {
    return component_.get();
}

std::string Value::toString() const {
    switch (kind_) {
        case ValueKind::None:
            return "null";
        case ValueKind::Bool:
            return int_ != 0 ? "true" : "false";
        case ValueKind::Int:
            return std::to_string(int_);
        case ValueKind::Float:
            return fmt::format("{}", float_);
        case ValueKind::Text:
        case ValueKind::Enum:
        case ValueKind::Asset:
            return text_;
        case ValueKind::Vec2:
            return fmt::format("[{}, {}]", vec_.x, vec_.y);
        case ValueKind::Vec3:
            return fmt::format("[{}, {}, {}]", vec_.x, vec_.y, vec_.z);
        case ValueKind::Color:
            return fmt::format("[{}, {}, {}, {}]", vec_.x, vec_.y, vec_.z, vec_.w);
        case ValueKind::Object:
        case ValueKind::Component: {
            GameObject* o = object_.get();
            return o != nullptr ? o->path() : "null";
        }
        case ValueKind::EventList:
        case ValueKind::List: {
            std::string s = "[";
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (i > 0) s += ", ";
                s += items_[i].toString();
            }
            return s + "]";
        }
    }
    return "?";
}

// ---- CallContext ----

std::shared_ptr<void> CallContext::findAsset(AssetKind kind, std::string_view name) const {
    if (assets == nullptr) return sceneAssets != nullptr ? sceneAssets->find(kind, name) : nullptr;
    return sceneAssets != nullptr ? assets->findWith(sceneAssets, kind, name)
                                  : assets->find(kind, name);
}

// ---- ClassInfo ----

Component& ClassInfo::create(GameObject& obj) const {
    if (factory_ == nullptr) throw std::logic_error("GameObject is not a component class");
    return obj.addComponent(factory_(), stableName_, hooks_);
}

Component* ClassInfo::firstOn(const GameObject& obj) const {
    if (cast_ == nullptr) return nullptr;
    for (std::size_t i = 0; i < obj.componentCount(); ++i) {
        Component& c = obj.component(i);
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
    if (out.empty()) {
        for (const OpInfo& op : fieldSetters_) {
            if (op.name == name) out.push_back(&op);
        }
    }
    return out;
}

void ClassInfo::addField(FieldInfo f, OpInfo setter) {
    // A field readable by name is a property too; a settable one is a one-argument operation.
    PropertyInfo p{f.name, f.type, f.get};
    // Later registrations of a name replace earlier ones (a class may redefine `enabled`).
    for (auto& old : fields_) {
        if (old.name == f.name) {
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
    if (setter.bind) fieldSetters_.push_back(std::move(setter));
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

// ---- conversions ----

namespace detail {

bool jsonBool(const json& j, bool& out, BindContext& ctx, std::string_view sub) {
    if (!j.is_boolean()) return ctx.error(sub, "expected true or false, found " + jsonShown(j));
    out = j.get<bool>();
    return true;
}

bool jsonInt(const json& j, int& out, BindContext& ctx, std::string_view sub) {
    double d = 0;
    // Unsigned first: the library counts unsigned numbers as integers too, and 2^64 - 1 read
    // as a signed one would be -1.
    if (j.is_number_unsigned()) {
        d = static_cast<double>(j.get<std::uint64_t>());
    } else if (j.is_number_integer()) {
        d = static_cast<double>(j.get<std::int64_t>());
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        d = j.get<double>();
    } else {
        return ctx.error(sub, "expected an integer, found " + jsonShown(j));
    }
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return ctx.error(sub, "integer out of range: " + jsonShown(j));
    out = static_cast<int>(d);
    return true;
}

bool jsonFloat(const json& j, double& out, BindContext& ctx, std::string_view sub) {
    if (!j.is_number()) return ctx.error(sub, "expected a number, found " + jsonShown(j));
    out = j.get<double>();
    return true;
}

bool jsonText(const json& j, std::string& out, BindContext& ctx, std::string_view sub) {
    if (!j.is_string()) return ctx.error(sub, "expected a text, found " + jsonShown(j));
    out = j.get_ref<const std::string&>();
    return true;
}

bool jsonVec(const json& j, int n, bool color, glm::vec4& out, BindContext& ctx,
             std::string_view sub) {
    static const char* const kForms[] = {"", "", "[x, y]", "[x, y, z]", "[r, g, b, a]"};
    const char* form = color ? kForms[4] : kForms[n];
    if (!j.is_array() || j.size() != static_cast<std::size_t>(n))
        return ctx.error(sub, fmt::format("expected {}, found {}", form, jsonShown(j)));
    for (int i = 0; i < n; ++i) {
        const json& e = j[static_cast<std::size_t>(i)];
        if (!e.is_number())
            return ctx.error(sub, fmt::format("expected {}, found {}", form, jsonShown(j)));
        float v = e.get<float>();
        if (color && (v < 0 || v > 1))
            return ctx.error(sub, fmt::format("colour parts are 0..1, found {}", jsonShown(j)));
        out[i] = v;
    }
    return true;
}

bool jsonEnum(const json& j, const EnumInfo& info, int& out, BindContext& ctx,
              std::string_view sub) {
    if (j.is_string()) {
        if (auto v = info.valueOf(j.get_ref<const std::string&>())) {
            out = *v;
            return true;
        }
        return ctx.error(sub, fmt::format("{} is not a name of {}", jsonShown(j), info.name));
    }
    if (j.is_number_integer() || j.is_number_unsigned()) {
        std::int64_t v = j.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() &&
            info.nameOf(static_cast<int>(v)) != nullptr) {
            out = static_cast<int>(v);
            return true;
        }
        return ctx.error(sub, fmt::format("{} is not a value of {}", jsonShown(j), info.name));
    }
    return ctx.error(
        sub, fmt::format("expected a name or number of {}, found {}", info.name, jsonShown(j)));
}

bool jsonArray(const json& j, BindContext& ctx, std::string_view sub) {
    if (j.is_array()) return true;
    return ctx.error(sub, "expected an array, found " + jsonShown(j));
}

bool valueBool(const Value& v, bool& out, std::string& error) {
    if (v.kind() != ValueKind::Bool) {
        error = "expected true or false, found " + v.toString();
        return false;
    }
    out = v.asBool();
    return true;
}

bool valueInt(const Value& v, int& out, std::string& error) {
    if (v.kind() != ValueKind::Int && v.kind() != ValueKind::Enum) {
        error = "expected an integer, found " + v.toString();
        return false;
    }
    out = v.asInt();
    return true;
}

bool valueFloat(const Value& v, double& out, std::string& error) {
    if (!v.isNumber()) {
        error = "expected a number, found " + v.toString();
        return false;
    }
    out = v.asFloat();
    return true;
}

bool valueText(const Value& v, std::string& out, std::string& error) {
    if (v.kind() != ValueKind::Text) {
        error = "expected a text, found " + v.toString();
        return false;
    }
    out = v.text();
    return true;
}

bool valueVec(const Value& v, int n, glm::vec4& out, std::string& error) {
    ValueKind want = n == 2 ? ValueKind::Vec2 : n == 3 ? ValueKind::Vec3 : ValueKind::Color;
    if (v.kind() != want) {
        error = fmt::format("expected a vector of {}, found {}", n, v.toString());
        return false;
    }
    out = v.vec();
    return true;
}

bool valueEnum(const Value& v, const EnumInfo& info, int& out, std::string& error) {
    if (v.kind() == ValueKind::Enum && v.enumInfo() == &info) {
        out = v.asInt();
        return true;
    }
    if (v.kind() == ValueKind::Text || v.kind() == ValueKind::Enum) {
        if (auto x = info.valueOf(v.text())) {
            out = *x;
            return true;
        }
        error = fmt::format("\"{}\" is not a name of {}", v.text(), info.name);
        return false;
    }
    if (v.kind() == ValueKind::Int) {
        if (info.nameOf(v.asInt()) != nullptr) {
            out = v.asInt();
            return true;
        }
        error = fmt::format("{} is not a value of {}", v.asInt(), info.name);
        return false;
    }
    error = fmt::format("expected a name of {}, found {}", info.name, v.toString());
    return false;
}

bool valueObject(const Value& v, GameObject*& out, std::string& error) {
    if (v.isNone()) {
        out = nullptr;
        return true;
    }
    if (v.kind() != ValueKind::Object && v.kind() != ValueKind::Component) {
        error = "expected an object, found " + v.toString();
        return false;
    }
    out = v.object();
    return true;
}

bool valueComponent(const Value& v, std::string_view type, Component* (*cast)(Component*),
                    Component*& out, std::string& error) {
    if (v.isNone()) {
        out = nullptr;
        return true;
    }
    if (v.kind() == ValueKind::Component) {
        if (Component* c = cast(v.component())) {
            out = c;
            return true;
        }
    }
    if (v.kind() != ValueKind::Object && v.kind() != ValueKind::Component) {
        error = fmt::format("expected a reference to {}, found {}", type, v.toString());
        return false;
    }
    GameObject* o = v.object();
    if (o != nullptr) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            Component& c = o->component(i);
            if (c.isDestroyed()) continue;
            if (Component* t = cast(&c)) {
                out = t;
                return true;
            }
        }
    }
    error = fmt::format("\"{}\" has no {} component", o != nullptr ? o->path() : "?", type);
    return false;
}

bool valueAsset(const Value& v, AssetKind kind, const CallContext& ctx, std::shared_ptr<void>& out,
                std::string& error) {
    if (v.isNone()) {
        out = nullptr;
        return true;
    }
    if (v.kind() == ValueKind::Asset && v.assetKindKnown()) {
        if (v.assetKind() != kind) {
            error = fmt::format("expected a {}, found the {} \"{}\"", assetKindName(kind),
                                assetKindName(v.assetKind()), v.text());
            return false;
        }
        out = v.assetPtr();
        return true;
    }
    if (v.kind() == ValueKind::Asset || v.kind() == ValueKind::Text) {
        out = ctx.findAsset(kind, v.text());
        if (out != nullptr) return true;
        error = fmt::format("unknown {} \"{}\"", assetKindName(kind), v.text());
        return false;
    }
    error = fmt::format("expected a {} name, found {}", assetKindName(kind), v.toString());
    return false;
}

const EnumInfo* requireEnum(const Registry& r, std::type_index type, const char* what) {
    const EnumInfo* e = r.enumByType(type);
    if (e == nullptr)
        throw std::logic_error(
            fmt::format("{} {} used before it was registered", what, type.name()));
    return e;
}

Value ValueTraits<EventList>::toValue(const EventList& x, const TypeInfo&) {
    std::vector<Value> items;
    for (std::size_t i = 0; i < x.persistentCallCount(); ++i)
        items.emplace_back(x.persistentCallDescription(i));
    return Value::list(std::move(items));
}

}  // namespace detail

// ---- Registry ----

Registry::Registry() {
    addBuiltins();
}

Registry::~Registry() = default;

void Registry::addBuiltins() {
    auto info = std::make_unique<ClassInfo>();
    info->name_ = "GameObject";
    info->stableName_ = internName(info->name_);
    OpInfo setActive;
    setActive.name = "SetActive";
    setActive.arg = TypeInfo{ValueKind::Bool};
    setActive.bind = [](Object& target, const Value& arg,
                        const CallContext&) -> Result<EventCallback> {
        auto* obj = dynamic_cast<GameObject*>(&target);
        if (obj == nullptr) return Result<EventCallback>::failure("the target is not an object");
        bool on = false;
        std::string e;
        if (!detail::valueBool(arg, on, e)) return Result<EventCallback>::failure(e);
        Ref<GameObject> ref(obj);
        return EventCallback([ref, on] { ref->setActive(on); });
    };
    info->ops_.push_back(std::move(setActive));
    auto prop = [&](const char* name, ValueKind kind, std::function<Value(const GameObject&)> get) {
        info->properties_.push_back({name, TypeInfo{kind}, [get](const Object& o) {
                                         return get(static_cast<const GameObject&>(o));
                                     }});
    };
    prop("activeSelf", ValueKind::Bool, [](const GameObject& o) { return Value(o.activeSelf()); });
    prop("activeInHierarchy", ValueKind::Bool,
         [](const GameObject& o) { return Value(o.activeInHierarchy()); });
    prop("name", ValueKind::Text, [](const GameObject& o) { return Value(o.name()); });
    prop("tag", ValueKind::Text, [](const GameObject& o) { return Value(o.tag()); });
    classes_.emplace(info->name_, std::move(info));
}

ClassInfo& Registry::addClass(std::string name, std::function<std::unique_ptr<Component>()> factory,
                              std::uint32_t hooks, Component* (*cast)(Component*)) {
    if (name.empty() || name.find_first_of("./#") != std::string::npos)
        throw std::logic_error(fmt::format("bad class name \"{}\"", name));
    if (classes_.count(name) != 0)
        throw std::logic_error(fmt::format("class \"{}\" registered twice", name));
    auto info = std::make_unique<ClassInfo>();
    info->name_ = name;
    info->stableName_ = internName(name);
    info->factory_ = std::move(factory);
    info->hooks_ = hooks;
    info->cast_ = cast;
    // `enabled`: every component's own flag.
    FieldInfo enabled;
    enabled.name = "enabled";
    enabled.type = TypeInfo{ValueKind::Bool};
    enabled.fromJson = [](Object& o, const nlohmann::json& j, BindContext& c) {
        bool on = true;
        if (!detail::jsonBool(j, on, c, {})) return false;
        static_cast<Component&>(o).setEnabled(on);
        return true;
    };
    enabled.get = [](const Object& o) { return Value(static_cast<const Component&>(o).enabled()); };
    enabled.set = [](Object& o, const Value& v, const CallContext&, std::string& e) {
        bool on = true;
        if (!detail::valueBool(v, on, e)) return false;
        static_cast<Component&>(o).setEnabled(on);
        return true;
    };
    OpInfo setEnabled;
    setEnabled.name = "enabled";
    setEnabled.arg = TypeInfo{ValueKind::Bool};
    setEnabled.bind = [](Object& target, const Value& arg,
                         const CallContext&) -> Result<EventCallback> {
        auto* c = dynamic_cast<Component*>(&target);
        if (c == nullptr) return Result<EventCallback>::failure("the target is not a component");
        bool on = false;
        std::string e;
        if (!detail::valueBool(arg, on, e)) return Result<EventCallback>::failure(e);
        Ref<Component> ref(c);
        return EventCallback([ref, on] { ref->setEnabled(on); });
    };
    info->addField(std::move(enabled), std::move(setEnabled));
    ClassInfo& ref = *info;
    classes_.emplace(std::move(name), std::move(info));
    return ref;
}

void Registry::addEnum(std::type_index type, std::string name,
                       std::vector<std::pair<std::string, int>> values) {
    if (enumsByName_.count(name) != 0 || enumsByType_.count(type) != 0)
        throw std::logic_error(fmt::format("enumeration \"{}\" registered twice", name));
    auto info = std::make_unique<EnumInfo>();
    info->name = name;
    info->values = std::move(values);
    enumsByType_[type] = info.get();
    enumsByName_.emplace(std::move(name), std::move(info));
}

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

namespace {

bool fitsAsset(const OpInfo& op, const Value& arg, const CallContext& ctx) {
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
            if (pick == nullptr) pick = first(kindIs(ValueKind::Float));
            if (pick == nullptr) {
                pick = first([&](const OpInfo& o) {
                    return o.arg.kind == ValueKind::Enum && o.arg.enumeration->nameOf(arg.asInt());
                });
            }
            break;
        case ValueKind::Float:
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
            break;
    }
    if (pick != nullptr) return pick;
    std::string takes;
    for (std::size_t i = 0; i < overloads.size(); ++i) {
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

Result<EventCallback> Registry::bindCall(GameObject& target, std::string_view typeDotOp,
                                         const Value& arg, const CallContext& ctx) const {
    auto [type, op] = splitCall(typeDotOp);
    if (type.empty() || op.empty())
        return Result<EventCallback>::failure(
            fmt::format("\"{}\" is not Type.operation", typeDotOp));
    const ClassInfo* cls = findClass(type);
    if (cls == nullptr)
        return Result<EventCallback>::failure(fmt::format("unknown type \"{}\"", type));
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
    CallContext ctx{this, assets, nullptr};
    Result<EventCallback> bound = bindCall(target, typeDotOp, arg, ctx);
    if (!bound) return Status::failure(bound.error());
    EventList once;
    once.addPersistentCall(target.path() + " " + std::string(typeDotOp), std::move(*bound));
    once.raise();
    return Status::success();
}

}  // namespace ls
