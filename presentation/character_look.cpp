#include "presentation/character_look.h"

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/class_builder.h"
#include "platform/media/renderers.h"

namespace ls {

namespace {

// Each colour of the look: the rig meshes it paints are named `part`, an outfit names it `colour`.
struct Slot {
    std::string_view part;
    std::string_view colour;
    glm::vec4 CharacterLook::*field;
};
constexpr Slot kSlots[] = {
    {"Skin", "skin", &CharacterLook::skin},       {"Hair", "hair", &CharacterLook::hair},
    {"Top", "top", &CharacterLook::top},          {"Sleeve", "sleeve", &CharacterLook::sleeve},
    {"Bottom", "bottom", &CharacterLook::bottom}, {"Legs", "legs", &CharacterLook::legs},
    {"Shoes", "shoes", &CharacterLook::shoes}};

// The colour a rig mesh of this name takes, or null.
const glm::vec4* slotFor(const CharacterLook& look, std::string_view part) {
    for (const Slot& s : kSlots)
        if (s.part == part) return &(look.*s.field);
    return nullptr;
}

// The field an outfit's colour of this name sets ("top" sets `top`), or null.
glm::vec4* fieldFor(CharacterLook& look, std::string_view colour) {
    for (const Slot& s : kSlots)
        if (s.colour == colour) return &(look.*s.field);
    return nullptr;
}

void paint(const CharacterLook& look, GameObject& obj) {
    if (const glm::vec4* color = slotFor(look, obj.name())) {
        for (MeshRenderer* m : obj.getComponents<MeshRenderer>()) m->color = *color;
    }
    for (std::size_t i = 0; i < obj.childCount(); ++i) {
        GameObject& child = obj.child(i);
        if (child.isDestroyed()) continue;
        const std::string& n = child.name();
        if (n.starts_with("Hair") && n != "Hair") child.setActive(n == look.hairStyle);
        if (n == "PoliceCap") child.setActive(look.cap);
        paint(look, child);
    }
}

}  // namespace

void CharacterLook::apply() {
    paint(*this, gameObject());
}

void CharacterLook::Wear(AssetRef<Material> outfit) {
    if (!outfit) {
        log::warning("{}: Wear: no outfit", describe());
        return;
    }
    for (const auto& [name, color] : outfit->colors) {
        if (glm::vec4* slot = fieldFor(*this, name)) {
            *slot = color;
        } else {
            log::warning("{}: Wear: outfit \"{}\" has a colour \"{}\" that no part takes",
                         describe(), outfit->name, name);
        }
    }
    apply();
}

void CharacterLook::SetHairStyle(const std::string& style) {
    hairStyle = style;
    apply();
}

void CharacterLook::ShowCap(bool shown) {
    cap = shown;
    apply();
}

void CharacterLook::bind(ClassBuilder<CharacterLook>& b) {
    b.field(LS_NAMED(skin))
        .field(LS_NAMED(hair))
        .field(LS_NAMED(top))
        .field(LS_NAMED(sleeve))
        .field(LS_NAMED(bottom))
        .field(LS_NAMED(legs))
        .field(LS_NAMED(shoes))
        .field(LS_NAMED(hairStyle))
        .field(LS_NAMED(cap))
        .op(LS_NAMED(Wear))
        .op(LS_NAMED(SetHairStyle))
        .op(LS_NAMED(ShowCap));
}

}  // namespace ls
