#include "app/scenario/conditions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/scenario/address.h"
#include "app/scenario/compare.h"
#include "app/scenario/parser.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/media/animator.h"
#include "platform/media/audio.h"
#include "platform/media/particles.h"
#include "platform/media/render_settings.h"
#include "platform/media/timeline.h"
#include "platform/services/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "runtime/runtime.h"

namespace ls::scenario {

namespace {

using K = Condition::Kind;

// What was found, and whether it is what the condition asks for.
struct Finding {
    bool holds = false;
    std::string found;
};

std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string wanted(const Comparison& c) {
    return fmt::format("{} {}", compareOpText(c.op), c.value.written);
}

// What the condition asks for, in the words of the report's "expected ...".
std::string expectedText(const Condition& c) {
    const auto cmp = [&] { return wanted(*c.comparison); };
    switch (c.kind) {
        case K::Active:
            return "active";
        case K::Inactive:
            return "inactive";
        case K::Exists:
            return "an object";
        case K::Interactable:
            return "interactable";
        case K::Reachable:
            return "reachable by a tap";
        case K::Playing:
            return "playing";
        case K::Scene:
            return "scene " + quotedText(c.name);
        case K::Sky:
            return "sky " + quotedText(c.name);
        case K::Url:
            return "url " + quotedText(c.name);
        case K::Event:
            return "event " + quotedText(c.name);
        case K::Events: {
            std::string s = "events";
            for (const std::string& n : c.names) s += " " + quotedText(n);
            return s;
        }
        case K::Log:
            return c.level
                       ? fmt::format("a {} log line {}", logLevelName(*c.level), quotedText(c.name))
                       : "a log line " + quotedText(c.name);
        case K::Pref:
            return fmt::format("{} {}", c.name, cmp());
        case K::Text:
            return "text " + cmp();
        case K::Value:
            return "value " + cmp();
        case K::Field:
            return fmt::format("{}.{} {}", c.type, c.member, cmp());
        case K::TimeScale:
            return "timescale " + cmp();
        case K::Volume:
            return "volume " + cmp();
        case K::Anim:
            return fmt::format("{} {}", c.name, cmp());
        case K::AnimState:
            return fmt::format("state {} on layer {}", quotedText(c.name), c.layer);
        case K::Weight:
            return fmt::format("layer {} weight {}", c.layer, cmp());
        case K::Material:
            return fmt::format("{} {} {}", quotedText(c.name), c.member, cmp());
        case K::CountEvent:
            return fmt::format("count of event {} {}", quotedText(c.name), cmp());
        case K::CountLog:
            return c.level ? fmt::format("count of {} log line {} {}", logLevelName(*c.level),
                                         quotedText(c.name), cmp())
                           : fmt::format("count of log line {} {}", quotedText(c.name), cmp());
        case K::Banner:
            return fmt::format("banner {} {}", c.name, c.shown ? "shown" : "hidden");
        case K::Ad:
            return c.shown ? "an ad showing" : "no ad showing";
    }
    return "?";
}

Finding number(double found, const Comparison& c) {
    return {compareNumbers(found, c.op, c.value.number), numberText(found)};
}

Finding text(std::string_view found, const Comparison& c) {
    return {compareEqual(found == c.value.text, c.op), quotedText(found)};
}

// A vector against a written [x, y, z]: within the tolerance, part by part.
std::optional<bool> sameVector(const Value& v, std::string_view written) {
    const nlohmann::json j = nlohmann::json::parse(written, nullptr, false);
    const int n = v.kind() == ValueKind::Vec2 ? 2 : v.kind() == ValueKind::Vec3 ? 3 : 4;
    if (!j.is_array() || static_cast<int>(j.size()) != n) return std::nullopt;
    bool same = true;
    for (int i = 0; i < n; ++i) {
        const auto& part = j[static_cast<std::size_t>(i)];
        if (!part.is_number()) return std::nullopt;
        if (std::fabs(part.get<double>() - v.vec()[i]) > kTolerance) same = false;
    }
    return same;
}

// A field or readable state against the written value, by the kind of value written.
Finding value(const Value& v, const Comparison& c) {
    const Literal& want = c.value;
    std::string found = v.toString();
    switch (want.kind) {
        case Literal::Kind::Bool:
            if (v.kind() != ValueKind::Bool) return {false, found};
            return {compareEqual(v.asBool() == want.boolean, c.op), found};
        case Literal::Kind::Int:
        case Literal::Kind::Float:
            if (v.isNumber()) return number(v.asFloat(), c);
            if (v.kind() == ValueKind::Enum)
                return {compareNumbers(v.asInt(), c.op, want.number), found};
            return {false, found};
        case Literal::Kind::Text:
            break;
    }
    if (v.kind() == ValueKind::Vec2 || v.kind() == ValueKind::Vec3 ||
        v.kind() == ValueKind::Color) {
        if (const auto same = sameVector(v, want.text)) return {compareEqual(*same, c.op), found};
    }
    if (v.kind() == ValueKind::Text) return text(v.text(), c);
    const bool equal = v.isNone() ? (want.text == "null" && !want.quoted) : found == want.text;
    return {compareEqual(equal, c.op), found};
}

Finding pref(const Condition& cond, const Services& s) {
    const Comparison& c = *cond.comparison;
    const auto entry = s.prefs.entry(cond.name);
    if (c.value.isNumber()) {
        if (!entry) return number(0, c);
        switch (entry->type) {
            case PrefType::Int:
                return number(static_cast<double>(entry->intValue), c);
            case PrefType::Float:
                return number(entry->floatValue, c);
            case PrefType::Text:
                return {false, "the text " + quotedText(entry->textValue)};
        }
    }
    if (!entry || entry->type == PrefType::Text)
        return text(entry ? entry->textValue : std::string(), c);
    const std::string shown = entry->type == PrefType::Int ? std::to_string(entry->intValue)
                                                           : numberText(entry->floatValue);
    return {c.op == CompareOp::Ne, "the number " + shown};
}

Finding anim(const Condition& cond, const GameObject& obj) {
    const Comparison& c = *cond.comparison;
    const Animator* a = obj.getComponent<Animator>();
    if (a == nullptr) return {false, "no Animator on " + obj.path()};
    const auto kind = a->parameterKind(cond.name);
    if (!kind) return {false, "no parameter " + cond.name};
    switch (*kind) {
        case AnimatorParamKind::Bool:
        case AnimatorParamKind::Trigger: {
            const bool v = a->getBool(cond.name);
            const bool want =
                c.value.kind == Literal::Kind::Bool ? c.value.boolean : c.value.number != 0;
            return {compareEqual(v == want, c.op), v ? "true" : "false"};
        }
        case AnimatorParamKind::Int:
            if (c.value.kind == Literal::Kind::Bool) return {false, "an integer parameter"};
            return number(a->getInteger(cond.name), c);
        case AnimatorParamKind::Float:
            if (c.value.kind == Literal::Kind::Bool) return {false, "a float parameter"};
            return number(a->getFloat(cond.name), c);
    }
    return {false, "?"};
}

Finding animState(const Condition& cond, const GameObject& obj) {
    const Animator* a = obj.getComponent<Animator>();
    if (a == nullptr) return {false, "no Animator on " + obj.path()};
    if (cond.layer >= a->layerCount())
        return {false, fmt::format("{} layer{}", a->layerCount(), a->layerCount() == 1 ? "" : "s")};
    const std::string_view state = a->currentState(cond.layer);
    if (state.empty()) return {false, "no states on layer " + std::to_string(cond.layer)};
    return {state == cond.name, "state " + quotedText(std::string(state))};
}

Finding weight(const Condition& cond, const GameObject& obj) {
    const Animator* a = obj.getComponent<Animator>();
    if (a == nullptr) return {false, "no Animator on " + obj.path()};
    if (cond.layer >= a->layerCount())
        return {false, fmt::format("{} layer{}", a->layerCount(), a->layerCount() == 1 ? "" : "s")};
    return number(a->getLayerWeight(cond.layer), *cond.comparison);
}

Finding playing(const GameObject& obj) {
    const auto audio = obj.getComponents<AudioSource>();
    const auto particles = obj.getComponents<ParticleSystem>();
    const auto timelines = obj.getComponents<TimelinePlayer>();
    if (audio.empty() && particles.empty() && timelines.empty())
        return {false, "no AudioSource, ParticleSystem or TimelinePlayer on " + obj.path()};
    const auto on = [](const auto& list) {
        return std::any_of(list.begin(), list.end(), [](const auto* x) { return x->isPlaying(); });
    };
    const bool yes = on(audio) || on(particles) || on(timelines);
    return {yes, yes ? "playing" : "not playing"};
}

Finding reachable(const Runtime& rt, const GameObject& obj) {
    GameObject* top = nullptr;
    if (EventSystem::tapReaches(rt.world(), obj, top)) return {true, "reachable by a tap"};
    return {false, tapMiss(obj, top)};
}

Finding onObject(const Condition& cond, const Runtime& rt, GameObject& obj) {
    const Registry& reg = rt.registry();
    switch (cond.kind) {
        case K::Active:
            return {obj.activeInHierarchy(), obj.activeInHierarchy() ? "active" : "inactive"};
        case K::Inactive:
            return {!obj.activeInHierarchy(), obj.activeInHierarchy() ? "active" : "inactive"};
        case K::Exists:
            return {true, obj.path()};
        case K::Text: {
            const Result<Value> v = reg.read(obj, "Text.text");
            if (!v) return {false, v.error()};
            return text(v->text(), *cond.comparison);
        }
        case K::Value: {
            const Result<Value> v = reg.read(obj, "Slider.value");
            if (!v) return {false, v.error()};
            return number(v->asFloat(), *cond.comparison);
        }
        case K::Interactable: {
            Result<Value> v = reg.read(obj, "Button.interactable");
            if (!v) {
                Result<Value> slider = reg.read(obj, "Slider.interactable");
                if (!slider) return {false, v.error()};
                v = std::move(slider);
            }
            return {v->asBool(), v->asBool() ? "interactable" : "not interactable"};
        }
        case K::Reachable:
            return reachable(rt, obj);
        case K::Field: {
            const Result<Value> v = reg.read(obj, cond.type + "." + cond.member);
            if (!v) return {false, v.error()};
            return value(*v, *cond.comparison);
        }
        case K::Anim:
            return anim(cond, obj);
        case K::AnimState:
            return animState(cond, obj);
        case K::Weight:
            return weight(cond, obj);
        case K::Playing:
            return playing(obj);
        default:
            return {false, "?"};
    }
}

Finding events(const Condition& cond, const std::vector<std::string>& logged) {
    const auto lastOnes = [&] {
        if (logged.empty()) return std::string("no events");
        return fmt::format("{} event{}, the last {}", logged.size(), logged.size() == 1 ? "" : "s",
                           quotedText(logged.back()));
    };
    switch (cond.kind) {
        case K::Event: {
            const bool yes = std::find(logged.begin(), logged.end(), cond.name) != logged.end();
            return {yes, yes ? "it logged" : lastOnes()};
        }
        case K::Events: {
            std::size_t next = 0;
            for (const std::string& e : logged) {
                if (next < cond.names.size() && e == cond.names[next]) ++next;
            }
            if (next == cond.names.size()) return {true, "them in this order"};
            if (next == 0)
                return {false, "no " + quotedText(cond.names[0]) + " (" + lastOnes() + ")"};
            return {false, fmt::format("no {} after {} ({})", quotedText(cond.names[next]),
                                       quotedText(cond.names[next - 1]), lastOnes())};
        }
        default: {
            const auto n = std::count(logged.begin(), logged.end(), cond.name);
            return number(static_cast<double>(n), *cond.comparison);
        }
    }
}

std::optional<std::string> lastLogLine() {
    const std::vector<LogEntry> entries = logRecord::entries();
    if (entries.empty()) return std::nullopt;
    return fmt::format("{} {}", logLevelName(entries.back().level),
                       quotedText(entries.back().text));
}

// The condition before `not`: what was found, or why this build cannot tell.
std::optional<Finding> find(const Condition& cond, Runtime& rt, std::string& unavailable) {
    switch (cond.kind) {
        case K::Active:
        case K::Inactive:
        case K::Exists:
        case K::Text:
        case K::Value:
        case K::Interactable:
        case K::Reachable:
        case K::Field:
        case K::Anim:
        case K::AnimState:
        case K::Weight:
        case K::Playing: {
            const Found f = findObject(cond.object, rt.world(), rt.registry());
            if (f.object == nullptr) return Finding{false, f.missing};
            return onObject(cond, rt, *f.object);
        }
        case K::Scene: {
            const std::string& name = rt.scenes().activeSceneName();
            return Finding{name == cond.name, "scene " + quotedText(name)};
        }
        case K::Pref:
            return pref(cond, rt.services());
        case K::TimeScale:
            return number(rt.world().time().timeScale, *cond.comparison);
        case K::Volume:
            return number(AudioListener::volume(), *cond.comparison);
        case K::Sky: {
            const AssetRef<Material>& sky = RenderSettings::skybox();
            if (!sky) return Finding{false, "no sky"};
            return Finding{sky->name == cond.name, "sky " + quotedText(sky->name)};
        }
        case K::Material: {
            const AssetRef<Material> m = rt.scenes().assets().material(cond.name);
            if (!m) return Finding{false, "no material " + quotedText(cond.name)};
            const auto it = m->floats.find(cond.member);
            if (it == m->floats.end())
                return Finding{false, fmt::format("no float property {} on it", cond.member)};
            return number(it->second, *cond.comparison);
        }
        case K::Url: {
            const std::string& url = rt.services().device.lastOpenedUrl();
            if (url.empty()) return Finding{false, "no address opened"};
            return Finding{url == cond.name, quotedText(url)};
        }
        case K::Log: {
            const LogLevel* level = cond.level ? &*cond.level : nullptr;
            if (logRecord::contains(cond.name, level)) return Finding{true, "it"};
            const auto last = lastLogLine();
            return Finding{false, last ? "no such line (the last: " + *last + ")" : "an empty log"};
        }
        case K::CountLog: {
            const LogLevel* level = cond.level ? &*cond.level : nullptr;
            return number(static_cast<double>(logRecord::count(cond.name, level)),
                          *cond.comparison);
        }
        case K::Event:
        case K::Events:
        case K::CountEvent:
            if (!rt.probes().loggedEvents) {
                unavailable = "analytics events";
                return std::nullopt;
            }
            return events(cond, rt.probes().loggedEvents());
        case K::Banner:
            if (!rt.probes().bannerShown) {
                unavailable = "banners";
                return std::nullopt;
            }
            {
                const bool shown = rt.probes().bannerShown(cond.name);
                return Finding{shown == cond.shown, shown ? "shown" : "hidden"};
            }
        case K::Ad:
            if (!rt.probes().adShowing) {
                unavailable = "full-screen ads";
                return std::nullopt;
            }
            {
                const bool showing = rt.probes().adShowing();
                return Finding{showing == cond.shown, showing ? "an ad showing" : "no ad showing"};
            }
    }
    return Finding{false, "?"};
}

}  // namespace

std::string tapMiss(const GameObject& obj, const GameObject* top) {
    if (obj.isDestroyed() || !obj.activeInHierarchy()) return "not active in hierarchy";
    if (obj.getComponent<UiRect>() == nullptr) return "no UiRect on " + obj.path();
    if (top == nullptr) return "nothing under its centre catches pointer rays";
    return "covered by " + top->path();
}

Outcome evaluate(const Condition& cond, Runtime& rt) {
    Outcome out;
    const std::optional<Finding> f = find(cond, rt, out.unavailable);
    out.expected = (cond.negated ? "not " : "") + expectedText(cond);
    if (!f) return out;
    out.holds = f->holds != cond.negated;
    out.found = f->found;
    return out;
}

}  // namespace ls::scenario
