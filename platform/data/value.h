#pragma once
// Dynamic values: what a field or property reads as and what an operation takes, with the type
// descriptions (kind, enumeration, component class, asset kind) that bindings carry.

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/assets.h"

namespace ls {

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

}  // namespace ls
