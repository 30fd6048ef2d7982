/*
 * Checks one parsed scenario condition against the running game and tells what was asked for, what
 * was found and whether the two agree. evaluate picks a pair of functions by the condition's kind:
 * one words the expectation, the other reads the game and returns a Finding. Finders about an
 * object are wrapped in onObject, which looks the object up first, and finders about analytics in
 * withEvents, which first makes sure the events can be read. The helpers number, text and value do
 * the shared comparing and word what was found. Finders answer the plain question, since `not` is
 * applied once, in evaluate.
 */
#include "app/scenario/conditions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/scenario/address.h"
#include "app/scenario/compare.h"
#include "app/scenario/condition_table.h"
#include "app/scenario/parser.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/media/animator.h"
#include "platform/media/audio.h"
#include "platform/media/particles.h"
#include "platform/media/render_settings.h"
#include "platform/media/renderers.h"
#include "platform/media/timeline.h"
#include "platform/services/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"
#include "runtime/pointer_input.h"
#include "runtime/runtime.h"

namespace ls::scenario {

namespace {

using K = Condition::Kind;

// What was found, and whether it is what the condition asks for; or why this build cannot tell.
struct Finding {
    // The answer before `not` is applied; evaluate turns it round for a negated condition.
    bool holds = false;
    // Goes into the report as it is. When a finder gives up early, this holds the reason instead,
    // such as "no Animator on ..." with the object's path.
    std::string found;
    // Any text here marks the question as one that cannot be answered, and evaluate then ignores
    // the other two fields.
    std::string unavailable;

    // Not explicit, so that finders can return a plain `{holds, text}`.
    Finding(bool holds, std::string found) : holds(holds), found(std::move(found)) {}
    static Finding notAvailable(std::string what) {
        Finding f(false, {});
        f.unavailable = std::move(what);
        return f;
    }
};

// Puts a backslash before each quote and backslash, so a"b comes out as "a\"b" and the end of the
// name stays clear in a report. Other characters, line breaks included, are copied unchanged.
std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Shows the value as `written` keeps it, not the parsed number printed again, so the report
// matches the script line.
std::string wanted(const Comparison& c) {
    return fmt::format("{} {}", compareOpText(c.op), c.value.written);
}

// The `describe` column: what the condition asks for, in the words of the report's "expected …".

template <FixedText What>
std::string saying(const Condition&) {
    // The describe column holds plain function pointers that take only a condition, so the wording
    // has to arrive as a template argument.
    return std::string(What.view());
}

// `scene "S"`, `sky "S"`: the keyword and the quoted name.
template <FixedText What>
std::string quotedName(const Condition& c) {
    return fmt::format("{} {}", What.view(), quotedText(c.name));
}

template <FixedText What>
std::string compared(const Condition& c) {
    // `comparison` has to be set here and in the other functions that dereference it; the row's
    // `read` function is what must fill it in.
    return fmt::format("{} {}", What.view(), wanted(*c.comparison));
}

std::string nameCompared(const Condition& c) {
    return fmt::format("{} {}", c.name, wanted(*c.comparison));
}

std::string fieldCompared(const Condition& c) {
    return fmt::format("{}.{} {}", c.type, c.member, wanted(*c.comparison));
}

std::string animStateWanted(const Condition& c) {
    return fmt::format("state {} on layer {}", quotedText(c.name), c.layer);
}

std::string weightWanted(const Condition& c) {
    return fmt::format("layer {} weight {}", c.layer, wanted(*c.comparison));
}

std::string materialWanted(const Condition& c) {
    return fmt::format("{} {} {}", quotedText(c.name), c.member, wanted(*c.comparison));
}

// Names A and B give `events "A" "B"`, the same form the script line has.
std::string eventsWanted(const Condition& c) {
    std::string s = "events";
    for (const std::string& n : c.names) s += " " + quotedText(n);
    return s;
}

// A condition without a level accepts lines of any level, so the wording leaves the level out.
std::string logWanted(const Condition& c) {
    return c.level ? fmt::format("a {} log line {}", logLevelName(*c.level), quotedText(c.name))
                   : "a log line " + quotedText(c.name);
}

std::string eventCountWanted(const Condition& c) {
    return fmt::format("count of event {} {}", quotedText(c.name), wanted(*c.comparison));
}

std::string logCountWanted(const Condition& c) {
    return c.level
               ? fmt::format("count of {} log line {} {}", logLevelName(*c.level),
                             quotedText(c.name), wanted(*c.comparison))
               : fmt::format("count of log line {} {}", quotedText(c.name), wanted(*c.comparison));
}

std::string bannerWanted(const Condition& c) {
    return fmt::format("banner {} {}", c.name, c.shown ? "shown" : "hidden");
}

std::string adWanted(const Condition& c) {
    return c.shown ? "an ad showing" : "no ad showing";
}

// Comparing what was found with what is written.

Finding number(double found, const Comparison& c) {
    // Reads the literal's number without looking at its kind, so callers have to deal with a text
    // or a true/false literal before they come here.
    return {compareNumbers(found, c.op, c.value.number), numberText(found)};
}

// The whole text has to match exactly, case and spaces included. The operator only decides whether
// a match or a mismatch is wanted, as texts have no order here.
Finding text(std::string_view found, const Comparison& c) {
    return {compareEqual(found == c.value.text, c.op), quotedText(found)};
}

// A vector against a written [x, y, z]: within the tolerance, part by part.
std::optional<bool> sameVector(const Value& v, std::string_view written) {
    // With exceptions turned off, malformed text parses to a discarded value. That is not an
    // array, so it leaves through the nullopt below instead of throwing.
    const nlohmann::json j = nlohmann::json::parse(written, nullptr, false);
    // Kinds other than Vec2 and Vec3 count as four parts, which is right for Color, the only other
    // kind that value passes in.
    const int n = v.kind() == ValueKind::Vec2 ? 2 : v.kind() == ValueKind::Vec3 ? 3 : 4;
    if (!j.is_array() || static_cast<int>(j.size()) != n) return std::nullopt;
    bool same = true;
    for (int i = 0; i < n; ++i) {
        const auto& part = j[static_cast<std::size_t>(i)];
        // No result means "this is not such a vector", which the caller treats differently from
        // false, "a vector, but another one".
        if (!part.is_number()) return std::nullopt;
        // Each part may be off by kTolerance on its own. The loop goes on after a mismatch so that
        // a later part that is not a number, as in [9, "a", 0], still gives no result.
        if (std::fabs(part.get<double>() - v.vec()[i]) > kTolerance) same = false;
    }
    return same;
}

// A field or readable state against the written value, by the kind of value written.
Finding value(const Value& v, const Comparison& c) {
    // The kind of the written literal picks the branch first, then the kind of the value read.
    // Where the two cannot be compared, the finding is false for every operator, != included.
    const Literal& want = c.value;
    std::string found = v.toString();
    switch (want.kind) {
        case Literal::Kind::Bool:
            if (v.kind() != ValueKind::Bool) return {false, found};
            return {compareEqual(v.asBool() == want.boolean, c.op), found};
        case Literal::Kind::Int:
        case Literal::Kind::Float:
            if (v.isNumber()) return number(v.asFloat(), c);
            // An enum can be checked by its integer, while the report still shows its printed
            // form.
            if (v.kind() == ValueKind::Enum)
                return {compareNumbers(v.asInt(), c.op, want.number), found};
            return {false, found};
        case Literal::Kind::Text:
            // A text literal can stand for a vector, a text, null or another printed value, so the
            // kind of the value read decides below.
            break;
    }
    if (v.kind() == ValueKind::Vec2 || v.kind() == ValueKind::Vec3 ||
        v.kind() == ValueKind::Color) {
        // When the literal is not a vector of the right size, control falls through to comparing
        // it with the printed form at the end.
        if (const auto same = sameVector(v, want.text)) return {compareEqual(*same, c.op), found};
    }
    if (v.kind() == ValueKind::Text) return text(v.text(), c);
    // A missing value equals only a bare null; the quoted text "null" does not match it. Other
    // kinds are compared by their printed form, which is how an enum can be checked by text.
    const bool equal = v.isNone() ? (want.text == "null" && !want.quoted) : found == want.text;
    return {compareEqual(equal, c.op), found};
}

// The `find` column for conditions on an object: the object is looked up first.

using OnObject = Finding (*)(const Condition&, const Runtime&, GameObject&);

template <OnObject Find>
Finding onObject(const Condition& cond, const Runtime& rt) {
    // An object that is not found makes the condition false instead of stopping the scenario,
    // which is what lets `not exists OBJECT` hold. The finders behind this wrapper can rely on
    // having an object.
    const Found f = findObject(cond.object, rt.world(), rt.registry());
    if (f.object == nullptr) return {false, f.missing};
    return Find(cond, rt, *f.object);
}

Finding activeNow(const Condition&, const Runtime&, GameObject& obj) {
    return {obj.activeInHierarchy(), obj.activeInHierarchy() ? "active" : "inactive"};
}

// Differs from `not active` when the object is missing: onObject answers false before this runs,
// so `inactive` fails, while `not active` holds.
Finding inactiveNow(const Condition&, const Runtime&, GameObject& obj) {
    return {!obj.activeInHierarchy(), obj.activeInHierarchy() ? "active" : "inactive"};
}

// The lookup in onObject has already answered the question, so this only reports where the object
// is. An inactive object that the lookup finds counts as existing.
Finding existing(const Condition&, const Runtime&, GameObject& obj) {
    return {true, obj.path()};
}

Finding textShown(const Condition& cond, const Runtime& rt, GameObject& obj) {
    // If the registry cannot read the property, the condition is false even for !=, and the
    // registry's error becomes what was found.
    const Result<Value> v = rt.registry().read(obj, "Text.text");
    if (!v) return {false, v.error()};
    return text(v->text(), *cond.comparison);
}

Finding sliderValue(const Condition& cond, const Runtime& rt, GameObject& obj) {
    const Result<Value> v = rt.registry().read(obj, "Slider.value");
    if (!v) return {false, v.error()};
    return number(v->asFloat(), *cond.comparison);
}

Finding interactableNow(const Condition&, const Runtime& rt, GameObject& obj) {
    // The button is tried first and the slider only if that read fails. When neither can be read,
    // the report gives the button's error.
    Result<Value> v = rt.registry().read(obj, "Button.interactable");
    if (!v) {
        Result<Value> slider = rt.registry().read(obj, "Slider.interactable");
        if (!slider) return {false, v.error()};
        v = std::move(slider);
    }
    return {v->asBool(), v->asBool() ? "interactable" : "not interactable"};
}

Finding reachableByTap(const Condition&, const Runtime& rt, GameObject& obj) {
    // A full-screen ad or a GUI button there takes the tap before any element could.
    if (const std::string over =
            rt.pointers().takenBeforeCanvases(EventSystem::screenPositionOf(obj));
        !over.empty())
        return {false, over + " over it"};
    // Passed to tapReaches to receive the topmost element at that point, so that tapMiss can name
    // what is in the way. Null there means nothing was hit.
    GameObject* top = nullptr;
    if (EventSystem::tapReaches(rt.world(), obj, top)) return {true, "reachable by a tap"};
    return {false, tapMiss(obj, top)};
}

// One part of a vector field, compared as a number.
std::optional<Finding> vectorPart(const Condition& cond, const Runtime& rt, GameObject& obj) {
    // An empty result means this is no readable vector part, and fieldValue then reports its own
    // first error. A Finding, even a false one, is a final answer.
    const auto part = vectorPartOf(cond.member);
    if (!part) return std::nullopt;
    const Result<Value> v = rt.registry().read(obj, cond.type + "." + part->field);
    if (!v) return std::nullopt;
    // Kinds without parts get 0, so each index is refused below. For a Vec3, `.w` has index 3, and
    // 3 >= 3 gives "no part".
    const int n = v->kind() == ValueKind::Vec2    ? 2
                  : v->kind() == ValueKind::Vec3  ? 3
                  : v->kind() == ValueKind::Color ? 4
                                                  : 0;
    if (part->index >= n) return Finding{false, "no part " + cond.member + " in " + v->toString()};
    // A text has no number to compare with one part, so the answer is false and the report shows
    // the whole vector.
    if (cond.comparison->value.kind == Literal::Kind::Text) return Finding{false, v->toString()};
    return number(v->vec()[part->index], *cond.comparison);
}

// The checks run from the object outwards: active, camera, in front of it, on the screen, clear of
// the interface. The first to fail gives the reason. Only the object's position is tested, not its
// extent.
Finding seenOnScreen(const Condition&, const Runtime& rt, GameObject& obj) {
    if (!obj.activeInHierarchy()) return {false, "inactive"};
    const Camera* camera = Camera::active(rt.world());
    if (camera == nullptr) return {false, "no camera showing the scene"};
    const Screen screen = Screen::current();
    const auto at = camera->screenPoint(obj.transform().position(), screen.size);
    if (!at) return {false, "behind the camera " + camera->gameObject().path()};
    // Rounded for the report only; the checks below use the exact point.
    const std::string where = fmt::format("({:.0f}, {:.0f}) on {:.0f} x {:.0f}", at->x, at->y,
                                          screen.size.x, screen.size.y);
    if (!screen.full().contains(*at)) return {false, "off the screen, at " + where};
    if (const GameObject* over = elementShownAt(rt.world(), *at))
        return {false, fmt::format("under {}, at {}", over->path(), where)};
    return {true, "seen at " + where};
}

// Across (x) or up (y) the screen, 0 at the left or bottom edge and 1 at the right or top, as the
// camera shown draws the object's position; beyond 0..1 when it is off to the side.
Finding screenPlace(const Condition& cond, const Runtime& rt, GameObject& obj) {
    const Camera* camera = Camera::active(rt.world());
    if (camera == nullptr) return {false, "no camera showing the scene"};
    const Screen screen = Screen::current();
    const auto at = camera->screenPoint(obj.transform().position(), screen.size);
    if (!at) return {false, "behind the camera " + camera->gameObject().path()};
    // Divides part by part: a point at (480, 810) on a 1920 x 1080 screen gives 0.25 across and
    // 0.75 up.
    const glm::vec2 place = *at / screen.size;
    // Any name other than "x" is taken as y, so the reader has to let through only these two.
    return number(cond.name == "x" ? place.x : place.y, *cond.comparison);
}

Finding fieldValue(const Condition& cond, const Runtime& rt, GameObject& obj) {
    // The full member name goes first, so a field really registered under a name ending in `.x`
    // wins. For Mover.speed.x, if that read fails, vectorPart reads Mover.speed and takes part 0.
    const Result<Value> v = rt.registry().read(obj, cond.type + "." + cond.member);
    if (!v) {
        if (auto part = vectorPart(cond, rt, obj)) return *part;
        return {false, v.error()};
    }
    return value(*v, *cond.comparison);
}

Finding animParameter(const Condition& cond, const Runtime&, GameObject& obj) {
    const Comparison& c = *cond.comparison;
    const Animator* a = obj.getComponent<Animator>();
    if (a == nullptr) return {false, "no Animator on " + obj.path()};
    const auto kind = a->parameterKind(cond.name);
    if (!kind) return {false, "no parameter " + cond.name};
    switch (*kind) {
        case AnimatorParamKind::Bool:
        // A trigger is read as a bool, so it can be checked for being set in the same way.
        case AnimatorParamKind::Trigger: {
            const bool v = a->getBool(cond.name);
            // A number may stand for the truth value: 0 is false and anything else true, so `== 1`
            // asks for a set parameter.
            const bool want =
                c.value.kind == Literal::Kind::Bool ? c.value.boolean : c.value.number != 0;
            return {compareEqual(v == want, c.op), v ? "true" : "false"};
        }
        case AnimatorParamKind::Int:
            // true or false against a number parameter fails for both == and !=, and the report
            // names the parameter's type instead of its value.
            if (c.value.kind == Literal::Kind::Bool) return {false, "an integer parameter"};
            return number(a->getInteger(cond.name), c);
        case AnimatorParamKind::Float:
            if (c.value.kind == Literal::Kind::Bool) return {false, "a float parameter"};
            return number(a->getFloat(cond.name), c);
    }
    return {false, "?"};
}

// The animator on the object, when it has the condition's layer; else why not.
const Animator* animatorLayer(const Condition& cond, const GameObject& obj, std::string& why) {
    // `why` is written only when the result is null, so callers read it only then.
    const Animator* a = obj.getComponent<Animator>();
    if (a == nullptr) {
        why = "no Animator on " + obj.path();
    } else if (cond.layer >= a->layerCount()) {
        // Layers count from 0: with 2 layers, asking for layer 2 fails and the report says "2
        // layers".
        why = fmt::format("{} layer{}", a->layerCount(), a->layerCount() == 1 ? "" : "s");
        a = nullptr;
    }
    return a;
}

Finding animState(const Condition& cond, const Runtime&, GameObject& obj) {
    std::string why;
    const Animator* a = animatorLayer(cond, obj, why);
    if (a == nullptr) return {false, why};
    const std::string_view state = a->currentState(cond.layer);
    // An empty name means the layer has no current state, which is reported apart from being in a
    // different state.
    if (state.empty()) return {false, "no states on layer " + std::to_string(cond.layer)};
    return {state == cond.name, "state " + quotedText(std::string(state))};
}

Finding layerWeight(const Condition& cond, const Runtime&, GameObject& obj) {
    std::string why;
    const Animator* a = animatorLayer(cond, obj, why);
    if (a == nullptr) return {false, why};
    return number(a->getLayerWeight(cond.layer), *cond.comparison);
}

Finding playingNow(const Condition&, const Runtime&, GameObject& obj) {
    // All components of each type are gathered, because an object may carry several and one that
    // plays is enough.
    const auto audio = obj.getComponents<AudioSource>();
    const auto particles = obj.getComponents<ParticleSystem>();
    const auto timelines = obj.getComponents<TimelinePlayer>();
    // Having nothing that could play gets its own message, so a wrong object is not mistaken for a
    // silent one.
    if (audio.empty() && particles.empty() && timelines.empty())
        return {false, "no AudioSource, ParticleSystem or TimelinePlayer on " + obj.path()};
    const auto on = [](const auto& list) {
        return std::any_of(list.begin(), list.end(), [](const auto* x) { return x->isPlaying(); });
    };
    const bool yes = on(audio) || on(particles) || on(timelines);
    return {yes, yes ? "playing" : "not playing"};
}

// The `find` column for conditions on the analytics events logged so far.

using OnEvents = Finding (*)(const Condition&, const std::vector<std::string>&);

template <OnEvents Find>
Finding withEvents(const Condition& cond, const Runtime& rt) {
    // The probe is a callable that may be unset. Answering "unavailable" instead of false keeps
    // `not event` from holding just because events cannot be read.
    if (!rt.probes().loggedEvents) return Finding::notAvailable("analytics events");
    return Find(cond, rt.probes().loggedEvents());
}

// Gives failed event checks some context, such as `3 events, the last "win"`. back() needs the
// empty case handled first.
std::string lastEvents(const std::vector<std::string>& logged) {
    if (logged.empty()) return "no events";
    return fmt::format("{} event{}, the last {}", logged.size(), logged.size() == 1 ? "" : "s",
                       quotedText(logged.back()));
}

Finding eventLogged(const Condition& cond, const std::vector<std::string>& logged) {
    const bool yes = std::find(logged.begin(), logged.end(), cond.name) != logged.end();
    return {yes, yes ? "it logged" : lastEvents(logged)};
}

Finding eventsInOrder(const Condition& cond, const std::vector<std::string>& logged) {
    // Counts the wanted names matched so far, in one pass over the log. For names A B and log A C
    // B it goes 1, 1, 2, and the condition holds. Each logged event matches at most one name, so A
    // A needs A logged twice.
    std::size_t next = 0;
    for (const std::string& e : logged) {
        if (next < cond.names.size() && e == cond.names[next]) ++next;
    }
    if (next == cond.names.size()) return {true, "them in this order"};
    // Reaching this line with nothing matched means there is at least one name, so names[0]
    // exists.
    if (next == 0)
        return {false, "no " + quotedText(cond.names[0]) + " (" + lastEvents(logged) + ")"};
    // Names the first event that is missing and the last one matched before it, which shows where
    // the sequence broke off.
    return {false, fmt::format("no {} after {} ({})", quotedText(cond.names[next]),
                               quotedText(cond.names[next - 1]), lastEvents(logged))};
}

Finding eventCount(const Condition& cond, const std::vector<std::string>& logged) {
    const auto n = std::count(logged.begin(), logged.end(), cond.name);
    return number(static_cast<double>(n), *cond.comparison);
}

// The `find` column for conditions on the game as a whole.

Finding sceneShown(const Condition& cond, const Runtime& rt) {
    const std::string& name = rt.scenes().activeSceneName();
    return {name == cond.name, "scene " + quotedText(name)};
}

Finding prefValue(const Condition& cond, const Runtime& rt) {
    const Comparison& c = *cond.comparison;
    const auto entry = rt.services().prefs.entry(cond.name);
    // The literal's kind decides how the stored preference is read. A key with no entry counts as
    // 0 against a number and as an empty text against a text.
    if (c.value.isNumber()) {
        if (!entry) return number(0, c);
        switch (entry->type) {
            case PrefType::Int:
                return number(static_cast<double>(entry->intValue), c);
            case PrefType::Float:
                return number(entry->floatValue, c);
            case PrefType::Text:
                // A stored text never satisfies a comparison with a number, not even !=.
                return {false, "the text " + quotedText(entry->textValue)};
        }
    }
    if (!entry || entry->type == PrefType::Text)
        return text(entry ? entry->textValue : std::string(), c);
    const std::string shown = entry->type == PrefType::Int ? std::to_string(entry->intValue)
                                                           : numberText(entry->floatValue);
    // A stored number is never equal to a text, so only != holds, even when the digits look the
    // same.
    return {c.op == CompareOp::Ne, "the number " + shown};
}

Finding timeScale(const Condition& cond, const Runtime& rt) {
    return number(rt.world().time().timeScale, *cond.comparison);
}

Finding volume(const Condition& cond, const Runtime&) {
    // The volume is held by AudioListener itself and not by the runtime, so that parameter goes
    // unused.
    return number(AudioListener::volume(), *cond.comparison);
}

Finding skyShown(const Condition& cond, const Runtime&) {
    const AssetRef<Material>& sky = RenderSettings::skybox();
    if (!sky) return {false, "no sky"};
    return {sky->name == cond.name, "sky " + quotedText(sky->name)};
}

Finding materialProperty(const Condition& cond, const Runtime& rt) {
    const AssetRef<Material> m = rt.scenes().assets().material(cond.name);
    if (!m) return {false, "no material " + quotedText(cond.name)};
    // Only float properties are searched; one of another type is reported as not found.
    const auto it = m->floats.find(cond.member);
    if (it == m->floats.end())
        return {false, fmt::format("no float property {} on it", cond.member)};
    return number(it->second, *cond.comparison);
}

Finding urlOpened(const Condition& cond, const Runtime& rt) {
    // Only the last address opened is kept to compare with, so an earlier one no longer matches.
    const std::string& url = rt.services().device.lastOpenedUrl();
    if (url.empty()) return {false, "no address opened"};
    return {url == cond.name, quotedText(url)};
}

Finding logLine(const Condition& cond, const Runtime&) {
    // A null level asks the log record for lines of any level.
    const LogLevel* level = cond.level ? &*cond.level : nullptr;
    if (logRecord::contains(cond.name, level)) return {true, "it"};
    // Fetched only after the search has failed, to show the last line as a hint. The empty check
    // has to come before back().
    const std::vector<LogEntry> entries = logRecord::entries();
    if (entries.empty()) return {false, "an empty log"};
    return {false, fmt::format("no such line (the last: {} {})", logLevelName(entries.back().level),
                               quotedText(entries.back().text))};
}

Finding logCount(const Condition& cond, const Runtime&) {
    const LogLevel* level = cond.level ? &*cond.level : nullptr;
    return number(static_cast<double>(logRecord::count(cond.name, level)), *cond.comparison);
}

Finding bannerShown(const Condition& cond, const Runtime& rt) {
    // As with events, a missing probe makes the answer unavailable, so that neither `shown` nor
    // `hidden` passes by accident.
    if (!rt.probes().bannerShown) return Finding::notAvailable("banners");
    const bool shown = rt.probes().bannerShown(cond.name);
    return {shown == cond.shown, shown ? "shown" : "hidden"};
}

Finding adShowing(const Condition& cond, const Runtime& rt) {
    if (!rt.probes().adShowing) return Finding::notAvailable("full-screen ads");
    const bool showing = rt.probes().adShowing();
    return {showing == cond.shown, showing ? "an ad showing" : "no ad showing"};
}

// One table row reduced to the two functions evaluate needs. The wrapped finders have this same
// signature, so they fit beside the plain ones.
struct ConditionMeaning {
    std::string (*describe)(const Condition&);
    Finding (*find)(const Condition&, const Runtime&);
};

// Turns a row into its pair of pointers. The rows also make the enumerators, so a kind's number is
// its index in the array; filling the array by hand could break that.
#define LS_CONDITION_MEANING(kind, keyword, read, describe, find) {&describe, &find},
// In the order of Condition::Kind, which the same table makes.
const ConditionMeaning kConditionMeanings[] = {LS_SCENARIO_CONDITIONS(LS_CONDITION_MEANING)};
#undef LS_CONDITION_MEANING

}  // namespace

// The order matters: an inactive or destroyed object is named as the cause before its missing
// UiRect or whatever lies on top. `top` may be null, and is used only after that has been ruled
// out.
std::string tapMiss(const GameObject& obj, const GameObject* top) {
    if (obj.isDestroyed() || !obj.activeInHierarchy()) return "not active in hierarchy";
    if (obj.getComponent<UiRect>() == nullptr) return "no UiRect on " + obj.path();
    if (top == nullptr) return "nothing under its centre catches pointer rays";
    return "covered by " + top->path();
}

std::optional<VectorPart> vectorPartOf(std::string_view member) {
    // The shortest valid form is three characters, such as a.x, so `.x` alone is refused and the
    // field name is never empty.
    if (member.size() < 3 || member[member.size() - 2] != '.') return std::nullopt;
    // The letter's place in the string is the part's index: speed.z gives field `speed` and index
    // 2.
    const std::size_t index = std::string_view("xyzw").find(member.back());
    if (index == std::string_view::npos) return std::nullopt;
    return VectorPart{std::string(member.substr(0, member.size() - 2)), static_cast<int>(index)};
}

Outcome evaluate(const Condition& cond, Runtime& rt) {
    // The kind is used as an index without a range check, so it must be one of the table's kinds.
    const ConditionMeaning& meaning = kConditionMeanings[static_cast<std::size_t>(cond.kind)];
    Outcome out;
    // Filled in before the game is read, so an unavailable outcome still says what was asked.
    out.expected = (cond.negated ? "not " : "") + meaning.describe(cond);
    Finding f = meaning.find(cond, rt);
    // Leaves before `not` is applied. Otherwise a negated condition that could not be checked
    // would come out as holding.
    if (!f.unavailable.empty()) {
        out.unavailable = std::move(f.unavailable);
        return out;
    }
    // Comparing the two flags flips the answer only for a negated condition: found true and
    // negated true give false.
    out.holds = f.holds != cond.negated;
    out.found = std::move(f.found);
    return out;
}

}  // namespace ls::scenario
