/*
 * Builds dynamic values, turns them into display text and describes their types. A factory or
 * constructor sets the kind and fills only the members that kind uses; the rest keep their
 * defaults. The readers do not check the kind, so asking for the wrong one yields a default such
 * as 0 or an empty text, and callers should look at kind() first. Reference and asset factories
 * given nothing usable return a value of kind None.
 */
#include "platform/data/value.h"

#include <fmt/format.h>

namespace ls {

// ---- EnumInfo, TypeInfo ----

const std::string* EnumInfo::nameOf(int value) const {
    // Searches in list order, so when two names share a number the first one listed is returned.
    // The pointer refers into `values` and lasts only as long as that vector is unchanged.
    for (const auto& [n, v] : values) {
        if (v == value) return &n;
    }
    return nullptr;
}

// The match is exact, including case. An empty result means an unknown name, which keeps it apart
// from a name whose number is 0.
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
            // Recurses into the element type, so a list of lists of int reads "list of list of
            // int"; a list with no element type set reads "list of ?".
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
// Without this overload a string literal would convert to bool, since a pointer-to-bool conversion
// beats one to std::string. The pointer must not be null.
Value::Value(const char* text) : Value(std::string(text)) {}

// Keeps a pointer to `info`, which must therefore outlive the value. A number without a name is
// still accepted and takes its digits as text, so an unnamed 7 reads "7".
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
    // Returning the untouched value here gives kind None, so callers test isNone() rather than a
    // reference that was empty from the start.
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
    // The owner is stored as well, so object() and toString() work for a component just as for an
    // object.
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

// Leaves the asset pointer null, which is how assetKindKnown() tells this from a resolved asset;
// assetKind() then returns only its default and must not be relied on.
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

// Kinds other than Float read the integer member, so an Int 3 gives 3.0 and a Bool true gives 1.0.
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
            // The reference is looked up at the time of the call, so a value made from a live
            // object can still print "null" later.
            GameObject* o = object_.get();
            return o != nullptr ? o->path() : "null";
        }
        case ValueKind::EventList:
        case ValueKind::List: {
            std::string s = "[";
            // Items print through their own toString(), with texts unquoted: a list of 1 and the
            // text a gives "[1, a]", and an empty list "[]".
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (i > 0) s += ", ";
                s += items_[i].toString();
            }
            return s + "]";
        }
    }
    return "?";
}

}  // namespace ls
