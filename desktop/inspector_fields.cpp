/*
 * Builds the ImGui editors for one object: its active flag, transform and components. For each
 * registered field, drawComponent reads the value, editValue shows a widget for its kind and
 * reports a change, and the field's own setter writes it back. A refused edit leaves a message in
 * the context's editError, which is shared by the components and outlives the call, so it stays on
 * show until another edit replaces or clears it. Widgets work on local copies, so the object
 * changes only when one reports an edit.
 */
#include "desktop/inspector_fields.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/data/scene_loader.h"
#include "platform/media/animator.h"

namespace ls {

namespace {

const ImVec4 kErrorColor{1.0f, 0.45f, 0.4f, 1.0f};
const ImVec4 kQuietColor{0.65f, 0.65f, 0.7f, 1.0f};

// A text field that hands its text over when Enter is pressed (or it loses focus after an edit).
bool textEntry(const char* label, std::string& text) {
    // ImGui keeps the typing in its own buffer while the field is active, so callers can refill
    // the text from the current value on each frame.
    ImGui::InputText(label, &text);
    return ImGui::IsItemDeactivatedAfterEdit();
}

// The object (or "PATH#Type" component) a reference typed in the inspector names, as a scene
// file would: from the scene root, or from `self` ("./Child", "../Sibling"). None with `error`
// when there is nothing there.
Value referenceTo(const std::string& typed, GameObject& self, const FieldEditContext& ctx,
                  std::string& error) {
    // "Canvas/Button#Image" splits into the path "Canvas/Button" and the type "Image". Without a
    // '#', find gives npos and substr returns the whole text as the path.
    const std::size_t hash = typed.find('#');
    const std::string path = typed.substr(0, hash);
    const PathScope scope{&ctx.world.activeScene(), &ctx.world, {}};
    GameObject* target = scope.resolve(path, &self, error);
    // Ends here for a plain object path, and also when nothing was found; the caller tells the two
    // apart by the error text.
    if (target == nullptr || hash == std::string::npos) return Value::object(target);
    const std::string type = typed.substr(hash + 1);
    const ClassInfo* cls = ctx.registry.findClass(type);
    // With several components of the type on the object, the reference goes to the one firstOn
    // picks. An unknown type and a missing component give different messages.
    Component* c = cls != nullptr ? cls->firstOn(*target) : nullptr;
    if (c == nullptr)
        error = cls == nullptr ? "unknown type \"" + type + "\""
                               : "\"" + target->path() + "\" has no " + type + " component";
    return Value::component(c);
}

// An editor for one value of a component of `self`; true with `out` set when the user changed
// it, `refused` set when what was typed cannot be taken.
bool editValue(const char* label, const Value& v, const TypeInfo& type, GameObject& self,
               const FieldEditContext& ctx, Value& out, std::string& refused) {
    // Cases that return have handled the value. Those that break, such as an enum with no known
    // names, fall through to the plain text line at the end.
    switch (type.kind) {
        case ValueKind::Bool: {
            bool b = v.asBool();
            if (!ImGui::Checkbox(label, &b)) return false;
            out = Value(b);
            return true;
        }
        case ValueKind::Int: {
            int i = v.asInt();
            if (!ImGui::DragInt(label, &i)) return false;
            out = Value(i);
            return true;
        }
        case ValueKind::Float: {
            float f = static_cast<float>(v.asFloat());
            // Equal limits of 0 and 0 mean no limits to ImGui; a pixel of dragging changes the
            // value by 0.01.
            if (!ImGui::DragFloat(label, &f, 0.01f, 0.0f, 0.0f, "%.3f")) return false;
            out = Value(f);
            return true;
        }
        case ValueKind::Text: {
            std::string text = v.text();
            if (!textEntry(label, text)) return false;
            out = Value(std::move(text));
            return true;
        }
        case ValueKind::Enum: {
            // The field's declared enum comes first, then the one the value carries. With neither
            // there are no names to list.
            const EnumInfo* info = type.enumeration != nullptr ? type.enumeration : v.enumInfo();
            if (info == nullptr) break;
            const std::string* current = info->nameOf(v.asInt());
            bool changed = false;
            // A number that has no name shows as "?", and the list still lets the user pick a
            // named one. EndCombo may be called only when BeginCombo returned true.
            if (ImGui::BeginCombo(label, current != nullptr ? current->c_str() : "?")) {
                for (const auto& [name, number] : info->values) {
                    if (ImGui::Selectable(name.c_str(), number == v.asInt())) {
                        out = Value::enumeration(*info, number);
                        changed = true;
                    }
                }
                ImGui::EndCombo();
            }
            return changed;
        }
        case ValueKind::Vec2:
        case ValueKind::Vec3: {
            // A vec4 holds either size. The widget gets the address of its first component and
            // touches two or three floats from there on.
            glm::vec4 x = v.vec();
            const bool two = type.kind == ValueKind::Vec2;
            if (!(two ? ImGui::DragFloat2(label, &x.x, 0.01f)
                      : ImGui::DragFloat3(label, &x.x, 0.01f)))
                return false;
            out = two ? Value::vec2(glm::vec2(x)) : Value::vec3(glm::vec3(x));
            return true;
        }
        case ValueKind::Color: {
            glm::vec4 c = v.vec();
            if (!ImGui::ColorEdit4(label, &c.x, ImGuiColorEditFlags_Float)) return false;
            out = Value::color(c);
            return true;
        }
        case ValueKind::Object:
        case ValueKind::Component: {
            // No reference shows as an empty field, and clearing the field, or typing "null", sets
            // it back to none.
            std::string path = v.isNone() ? std::string() : v.toString();
            if (!textEntry(label, path)) return false;
            if (path.empty() || path == "null") {
                out = Value();
                return true;
            }
            out = referenceTo(path, self, ctx, refused);
            // The caller must pass an empty `refused`, because here its emptiness alone decides
            // whether the new value is taken.
            return refused.empty();  // nothing there: the field keeps its value
        }
        case ValueKind::Asset: {
            std::string name = v.isNone() ? std::string() : v.text();
            if (!textEntry(label, name)) return false;
            // The name is not looked up here; a complaint about it can only come from the setter
            // that the caller runs next.
            out = name.empty() ? Value() : Value::assetName(std::move(name));
            return true;
        }
        case ValueKind::EventList: {
            ImGui::TextUnformatted(label);
            const auto& calls = v.items();
            // Calls are listed for reading only, so this case, like the list below, never reports
            // a change.
            if (calls.empty()) ImGui::TextColored(kQuietColor, "    (no calls)");
            for (const Value& call : calls) ImGui::BulletText("%s", call.text().c_str());
            return false;
        }
        case ValueKind::List: {
            if (ImGui::TreeNode(label, "%s (%zu)", label, v.items().size())) {
                for (std::size_t i = 0; i < v.items().size(); ++i) {
                    const Value& item = v.items()[i];
                    if (item.kind() == ValueKind::List) {  // event lists in a list
                        ImGui::Text("[%zu]", i);
                        for (const Value& call : item.items())
                            ImGui::BulletText("%s", call.text().c_str());
                    } else {
                        ImGui::Text("[%zu] %s", i, item.toString().c_str());
                    }
                }
                ImGui::TreePop();
            }
            return false;
        }
        case ValueKind::None:
            break;
    }
    // The fallback for values without an editor: shown as text and left unchanged.
    ImGui::Text("%s: %s", label, v.toString().c_str());
    return false;
}

void drawTransform(GameObject& obj) {
    Transform& t = obj.transform();
    glm::vec3 position = t.localPosition();
    // Each part is written back only when its widget reports a change, so merely showing an object
    // does not send its rotation through angles and back.
    if (ImGui::DragFloat3("position", &position.x, 0.01f)) t.setLocalPosition(position);
    glm::vec3 rotation = t.localEulerAngles();
    if (ImGui::DragFloat3("rotation", &rotation.x, 0.5f)) t.setLocalEulerAngles(rotation);
    glm::vec3 scale = t.localScale();
    if (ImGui::DragFloat3("scale", &scale.x, 0.01f)) t.setLocalScale(scale);
}

void drawAnimator(Animator& animator) {
    const auto& controller = animator.controller();
    // The parameter list comes from the controller, so without one there is nothing to show, layer
    // weights included.
    if (controller == nullptr) {
        ImGui::TextColored(kQuietColor, "no controller");
        return;
    }
    ImGui::Separator();
    ImGui::TextColored(kQuietColor, "parameters");
    for (const AnimatorParam& p : controller->parameters) {
        const char* name = p.name.c_str();
        switch (p.kind) {
            case AnimatorParamKind::Bool: {
                bool b = animator.getBool(p.name);
                if (ImGui::Checkbox(name, &b)) animator.setBool(p.name, b);
                break;
            }
            case AnimatorParamKind::Trigger:
                // A trigger gets a button in place of a value: pressing it fires the trigger, and
                // the text beside it shows whether it is set and how often it has fired.
                if (ImGui::SmallButton(name)) animator.setTrigger(p.name);
                ImGui::SameLine();
                ImGui::TextColored(kQuietColor, "trigger, %s, fired %d",
                                   animator.getBool(p.name) ? "set" : "not set",
                                   animator.triggerCount(p.name));
                break;
            case AnimatorParamKind::Int: {
                int i = animator.getInteger(p.name);
                if (ImGui::DragInt(name, &i)) animator.setInteger(p.name, i);
                break;
            }
            case AnimatorParamKind::Float: {
                float f = animator.getFloat(p.name);
                if (ImGui::DragFloat(name, &f, 0.01f)) animator.setFloat(p.name, f);
                break;
            }
        }
    }
    // Layers are listed by number, as in "layer 0 weight", with the slider limited to 0 to 1.
    for (int layer = 0; layer < animator.layerCount(); ++layer) {
        float w = animator.getLayerWeight(layer);
        const std::string label = "layer " + std::to_string(layer) + " weight";
        if (ImGui::SliderFloat(label.c_str(), &w, 0.0f, 1.0f)) animator.setLayerWeight(layer, w);
    }
}

void drawComponent(Component& c, std::size_t index, const FieldEditContext& ctx) {
    // An object can hold two components of one type, whose headers and fields have equal labels;
    // the index keeps their ImGui state apart.
    ImGui::PushID(static_cast<int>(index));
    const std::string type(c.typeName());
    bool enabled = c.enabled();
    // ImGui hides what follows "##" and uses it only for the widget's identity. The overlap flag
    // lets the checkbox drawn on top of the header take its own clicks.
    const bool open = ImGui::CollapsingHeader(
        (type + "##header").c_str(),
        ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_AllowItemOverlap);
    // Puts the box near the right end of the header's row: with 380 pixels available it starts at
    // 370.
    ImGui::SameLine(ImGui::GetContentRegionAvail().x - 10.0f);
    if (ImGui::Checkbox("##enabled", &enabled)) c.setEnabled(enabled);
    if (open) {
        const ClassInfo* cls = ctx.registry.findClass(type);
        if (cls == nullptr) ImGui::TextColored(kQuietColor, "not a registered class");
        const CallContext calls{&ctx.registry, &ctx.assets, nullptr};
        if (cls != nullptr) {
            for (const FieldInfo& f : cls->fields()) {
                if (f.name == "enabled") continue;  // the header's box
                Value changed;
                // Fresh for each field, so one field's refusal cannot be mistaken for another's.
                std::string error;
                if (editValue(f.name.c_str(), f.get(c), f.type, c.gameObject(), ctx, changed,
                              error)) {
                    // A new edit drops the old message first; if the setter then refuses the
                    // value, its message is stored below.
                    ctx.editError.clear();
                    f.set(c, changed, calls, error);
                }
                // Also reached when editValue returned false because it refused what was typed.
                // That happens in a single frame, so the message has to be stored to remain
                // readable.
                if (!error.empty()) ctx.editError = type + "." + f.name + ": " + error;
            }
            for (const PropertyInfo& p : cls->properties()) {
                // Properties are shown as text only, and those that share a name with a field are
                // left out, since the field's editor already shows the value.
                if (cls->field(p.name) != nullptr || p.name == "enabled") continue;
                ImGui::TextColored(kQuietColor, "%s: %s", p.name.c_str(),
                                   p.get(c).toString().c_str());
            }
        }
        // Animators get this section on top of their registered fields, since their parameters are
        // defined by the controller and not by the class.
        if (auto* animator = dynamic_cast<Animator*>(&c)) drawAnimator(*animator);
        const std::vector<std::string> routines = c.runningRoutines();
        if (!routines.empty()) {
            ImGui::Separator();
            ImGui::TextColored(kQuietColor, "running routines");
            for (const std::string& r : routines)
                ImGui::BulletText("%s", r.empty() ? "(unnamed)" : r.c_str());
        }
    }
    ImGui::PopID();
}

}  // namespace

void drawObjectFields(GameObject& obj, const FieldEditContext& ctx) {
    bool active = obj.activeSelf();
    if (ImGui::Checkbox("active", &active)) obj.setActive(active);
    ImGui::SameLine();
    ImGui::TextColored(kQuietColor, "%s, tag %s",
                       obj.activeInHierarchy() ? "active in hierarchy" : "inactive in hierarchy",
                       std::string(obj.tag()).c_str());
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) drawTransform(obj);
    // Drawn above the components, so a message set by an edit further down appears on the next
    // draw.
    if (!ctx.editError.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, kErrorColor);
        ImGui::TextWrapped("%s", ctx.editError.c_str());
        ImGui::PopStyleColor();
    }
    for (std::size_t i = 0; i < obj.componentCount(); ++i) {
        Component& c = obj.component(i);
        // A destroyed component is passed over but still counts in the index, so the others keep
        // their ImGui identity while it remains in the list.
        if (!c.isDestroyed()) drawComponent(c, i, ctx);
    }
}

}  // namespace ls
