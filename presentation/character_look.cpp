/*
 * Paints a character's colours onto the objects below it, switches its hair styles and cap, and
 * checks content for calls asking for what the character lacks. Each operation changes fields and
 * then repaints the whole hierarchy, so the fields are the only state. One slot table ties mesh
 * names, outfit colour names and fields together for painting, wearing and checking. The check
 * recognises calls by the effect names that bind declares on the operations.
 */
#include "presentation/character_look.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/call_effects.h"
#include "platform/data/class_builder.h"
#include "platform/data/source.h"
#include "platform/media/renderers.h"

namespace ls {

namespace {

// Each colour of the look: the rig meshes it paints are named `part`, an outfit names it `colour`.
struct Slot {
    std::string_view part;
    std::string_view colour;
    glm::vec4 CharacterLook::*field;
};
// A new colour needs a row here, a field in the class and a line in bind; the message in
// lookProblem also spells the names out.
constexpr Slot kSlots[] = {
    {"Skin", "skin", &CharacterLook::skin},       {"Hair", "hair", &CharacterLook::hair},
    {"Top", "top", &CharacterLook::top},          {"Sleeve", "sleeve", &CharacterLook::sleeve},
    {"Bottom", "bottom", &CharacterLook::bottom}, {"Legs", "legs", &CharacterLook::legs},
    {"Shoes", "shoes", &CharacterLook::shoes}};

// The colour a rig mesh of this name takes, or null.
const glm::vec4* slotFor(const CharacterLook& look, std::string_view part) {
    // The match is exact, so an object named "HairShort" takes no colour itself, while one named
    // "Hair" below it does.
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

// What the look's operations declare they do (call_effects.h), for the check below.
constexpr std::string_view kWears = "CharacterLook.Wear";
constexpr std::string_view kWearsHair = "CharacterLook.hairStyle";
constexpr std::string_view kShowsCap = "CharacterLook.cap";

bool isHairStyle(std::string_view name) {
    // Plain "Hair" is a mesh to colour, not a style; counting it as one would hide it whenever
    // another style is chosen.
    return name.starts_with("Hair") && name != "Hair";
}

// Colours `obj` itself, then switches and descends into its children. Inactive children are
// visited too, so a hidden style already has the right colour when it is shown.
void paint(const CharacterLook& look, GameObject& obj) {
    if (const glm::vec4* color = slotFor(look, obj.name())) {
        for (MeshRenderer* m : obj.getComponents<MeshRenderer>()) m->color = *color;
    }
    for (std::size_t i = 0; i < obj.childCount(); ++i) {
        GameObject& child = obj.child(i);
        // A destroyed child is skipped along with everything below it.
        if (child.isDestroyed()) continue;
        const std::string& n = child.name();
        // Exactly the styles bearing the chosen name show, at whatever depth they sit; an empty
        // hairStyle matches none and hides them all.
        if (isHairStyle(n)) child.setActive(n == look.hairStyle);
        if (n == "PoliceCap") child.setActive(look.cap);
        paint(look, child);
    }
}

// The names of the objects below `obj` that `keep` accepts, in hierarchy order.
void namesBelow(const GameObject& obj, bool (*keep)(std::string_view),
                std::vector<std::string>& out) {
    // Ignores whether objects are active, which matters because the styles not worn are switched
    // off. A name found twice is listed once.
    for (std::size_t i = 0; i < obj.childCount(); ++i) {
        const GameObject& child = obj.child(i);
        if (keep(child.name()) && std::find(out.begin(), out.end(), child.name()) == out.end())
            out.push_back(child.name());
        namesBelow(child, keep, out);
    }
}

// What is wrong with what the call asks of the character; "" when nothing.
std::string lookProblem(const CallEffect& e) {
    if (e.what == kWears) {
        // The cast below is valid only for a material, so an argument of unknown or other kind is
        // passed over without a report.
        if (!e.arg.assetKindKnown() || e.arg.assetKind() != AssetKind::Material) return "";
        const auto& outfit = *static_cast<const Material*>(e.arg.assetPtr().get());
        // Wearing such an outfit would change no field and only repaint the same look.
        if (outfit.colors.empty())
            return fmt::format("outfit \"{}\" has no colours to wear", outfit.name);
        // Stops at the first unknown name, so an outfit with two of them reports one at a time.
        for (const auto& [name, color] : outfit.colors) {
            if (std::none_of(std::begin(kSlots), std::end(kSlots),
                             [&](const Slot& s) { return s.colour == name; }))
                return fmt::format(
                    "outfit \"{}\" has a colour \"{}\" that no part takes (skin, hair, top, "
                    "sleeve, bottom, legs, shoes)",
                    outfit.name, name);
        }
        return "";
    }
    std::vector<std::string> found;
    if (e.what == kWearsHair) {
        const std::string& style = e.arg.text();
        // Asking for no style is a valid way to hide the hair.
        if (style.empty()) return "";
        namesBelow(*e.on, &isHairStyle, found);
        if (std::find(found.begin(), found.end(), style) != found.end()) return "";
        return fmt::format("no hair style \"{}\" below {} ({})", style, e.on->path(),
                           found.empty() ? std::string("it has none")
                                         : "it has " + fmt::format("{}", fmt::join(found, ", ")));
    }
    // Only showing needs the part; hiding a cap the character does not have changes nothing.
    if (e.what == kShowsCap && e.arg.asBool()) {
        namesBelow(
            *e.on, [](std::string_view n) { return n == "PoliceCap"; }, found);
        if (found.empty()) return fmt::format("no PoliceCap below {} to show", e.on->path());
    }
    return "";
}

}  // namespace

void checkCharacterLooks(const ContentUnderCheck& content, std::vector<DataError>& errors) {
    std::vector<DataError> found;
    for (const CallEffect& e : content.effects) {
        // lookProblem dereferences the target, so effects without one must be dropped here, as are
        // those declared by other components.
        if (e.on == nullptr || (e.what != kWears && e.what != kWearsHair && e.what != kShowsCap))
            continue;
        const std::string problem = lookProblem(e);
        if (!problem.empty())
            found.push_back(DataError{e.place.file, e.place.line, e.place.pointer,
                                      fmt::format("{}: {}", e.call, problem)});
    }
    onePerPlace(std::move(found), "on", "character", errors);
}

void CharacterLook::apply() {
    paint(*this, gameObject());
}

// Colours are taken one by one: an outfit with "top" and "hat" sets the top, logs a warning for
// "hat" and still repaints. With no outfit the look stays as it was.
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

// A style the character has no object for is not refused: all its styles end up hidden.
void CharacterLook::SetHairStyle(const std::string& style) {
    hairStyle = style;
    apply();
}

void CharacterLook::ShowCap(bool shown) {
    cap = shown;
    apply();
}

void CharacterLook::bind(ClassBuilder<CharacterLook>& b) {
    // Each declares() belongs to the op before it and uses the constant lookProblem compares with,
    // so the two cannot drift apart.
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
        .declares(kWears)
        .op(LS_NAMED(SetHairStyle))
        .declares(kWearsHair)
        .op(LS_NAMED(ShowCap))
        .declares(kShowsCap);
}

}  // namespace ls
