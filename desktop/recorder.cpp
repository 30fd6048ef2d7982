/*
 * Turns a played session into the text of a scenario that replays it. While the game runs, inputs
 * are collected under the number of the frame they belong to, with beforeFrame and afterFrame
 * called around each frame to count frames and to notice joystick changes. At the end, endStateOf
 * reads the scene, the prefs and the panels that are showing, and scenario() writes the starting
 * state, the inputs with the frames between them, and the end state as expectations.
 */
#include "desktop/recorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/joystick.h"

namespace ls {

namespace {

// A text as a scenario quotes it.
std::string scenarioText(std::string_view text) {
    // Quotes and backslashes get a backslash in front, so that a quote inside the text does not
    // end it: a"b becomes "a\"b".
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// The shortest form that reads back as the same float.
std::string number(float x) {
    return fmt::format("{}", x);
}

std::string point(glm::vec2 p) {
    return number(p.x) + " " + number(p.y);
}

// True for names such as "pausePanel" or "panel" itself, whatever the case of the ending. The cast
// to unsigned char is needed because tolower is undefined for negative char values. Only the
// name's side is lowered, so kPanel must stay in lower case.
bool endsWithPanel(std::string_view name) {
    constexpr std::string_view kPanel = "panel";
    if (name.size() < kPanel.size()) return false;
    const std::string_view tail = name.substr(name.size() - kPanel.size());
    return std::equal(tail.begin(), tail.end(), kPanel.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// Strings take the same quoting as every other scenario text; numbers and booleans are written as
// JSON, such as 0.5 or true.
std::string settingValue(const nlohmann::json& v) {
    if (v.is_string()) return scenarioText(v.get<std::string>());
    return v.dump();
}

}  // namespace

// Walks the active scene depth first, parents before children, and finds panels through component
// fields: an object field whose name ends in "panel" marks the object it points to. The name of
// the object itself plays no part.
RecordedEnd endStateOf(const World& world, const SceneManager& scenes, const Registry& registry,
                       const PrefsStore& prefs) {
    RecordedEnd end;
    end.scene = scenes.activeSceneName();
    end.prefs = prefs.entries();
    std::set<std::string> seen;
    const Scene& active = world.activeScene();
    for (std::size_t r = 0; r < active.rootCount(); ++r) {
        const auto visit = [&](const auto& self, const GameObject& o) -> void {
            for (std::size_t i = 0; i < o.componentCount(); ++i) {
                const Component& c = o.component(i);
                // Destroyed components and types unknown to the registry give null and are
                // skipped, as there are no fields to read.
                const ClassInfo* cls = c.isDestroyed() ? nullptr : registry.findClass(c.typeName());
                if (cls == nullptr) continue;
                for (const FieldInfo& f : cls->fields()) {
                    if (f.type.kind != ValueKind::Object || !endsWithPanel(f.name)) continue;
                    const GameObject* panel = f.get(c).object();
                    // The null test must come first, since path() is called on the object. The
                    // insert fails for a path already listed, so a panel that two components refer
                    // to is expected only once.
                    if (panel == nullptr || !seen.insert(panel->path()).second) continue;
                    end.panels.emplace_back(panel->path(), panel->activeInHierarchy());
                }
            }
            for (std::size_t i = 0; i < o.childCount(); ++i) self(self, o.child(i));
        };
        visit(visit, active.root(r));
    }
    return end;
}

// frames_ counts finished frames, so an input belongs to the one after: with 4 frames done it goes
// to frame 5. Inputs of the same frame share one entry in order of arrival, and because frames_
// only grows, the entries stay sorted by index, which scenario() relies on.
void Recorder::add(Input::Kind kind, glm::vec2 at, std::string text, int id) {
    const int index = frames_ + 1;
    if (inputFrames_.empty() || inputFrames_.back().index != index)
        inputFrames_.push_back({index, {}});
    inputFrames_.back().inputs.push_back({kind, at, std::move(text), id});
}

namespace {

template <class F>
void forEachJoystick(const World& world, F&& f) {
    world.forEachObject([&](GameObject& o) {
        if (const Joystick* j = o.getComponent<Joystick>()) f(o.path(), j->heldInput());
    });
}

}  // namespace

// Compares each joystick with what afterFrame stored, so a change made during the frame itself is
// not recorded, only one made between frames. A joystick not seen before counts as centred, and is
// recorded only if it is already held off centre.
void Recorder::beforeFrame(const World& world) {
    forEachJoystick(world, [&](const std::string& path, glm::vec2 input) {
        const auto it = sticks_.find(path);
        const glm::vec2 before = it != sticks_.end() ? it->second : glm::vec2(0.0f);
        if (input != before) add(Input::Kind::Stick, input, path);
    });
}

void Recorder::gui(std::string label) {
    add(Input::Kind::Gui, {}, std::move(label));
}

void Recorder::ad(std::string action) {
    add(Input::Kind::Ad, {}, std::move(action));
}

void Recorder::afterFrame(const World& world) {
    ++frames_;
    // Cleared first so that joysticks that are gone leave no old value behind; one that returns
    // later starts from centre again.
    sticks_.clear();
    forEachJoystick(world,
                    [&](const std::string& path, glm::vec2 input) { sticks_[path] = input; });
}

// Writes the starting state first, then the timeline, then the expectations. In the timeline `ran`
// tracks how far the replay has come, so each input is written just before the frame it belongs
// to.
std::string Recorder::scenario(const RecordedEnd& end) const {
    std::string out = "# Recorded with `lifesim play --record`; replay with `lifesim scenario`.\n";
    out += fmt::format("seed {}\n", start_.seed);
    out += fmt::format("setting screen.width {}\nsetting screen.height {}\n", start_.screen.x,
                       start_.screen.y);
    for (const auto& [key, value] : start_.settings)
        out += fmt::format("setting {} {}\n", key, settingValue(value));
    for (const PrefEntry& p : start_.prefs) {
        if (p.type == PrefType::Int)
            out += fmt::format("pref {} int {}\n", scenarioText(p.key), p.intValue);
        else if (p.type == PrefType::Text)
            out += fmt::format("pref {} text {}\n", scenarioText(p.key), scenarioText(p.textValue));
        else
            out += fmt::format("# pref {} float {}: scenarios cannot preset floats\n", p.key,
                               p.floatValue);
    }
    out += fmt::format("start {}\n", scenarioText(start_.scene));

    int ran = 0;  // frames the replay has run so far
    const auto runUpTo = [&](int frames) {
        // Writes only the missing frames: with 4 run and 8 wanted, "frames 4". The max below keeps
        // the count from going back when a tap has already run past the wanted frame.
        if (frames > ran) out += fmt::format("frames {}\n", frames - ran);
        ran = std::max(ran, frames);
    };
    for (const Frame& f : inputFrames_) {
        if (f.index > frames_) break;  // inputs of a frame that never ran do not count
        runUpTo(f.index - 1);
        const std::vector<Input>& in = f.inputs;
        std::size_t rawEnd = in.size();
        std::string last;  // the step that runs this frame, when one does
        // A tap is a press and release by pointer 0 at the same point, as the last two inputs of
        // one frame. Anything else, such as a drag or a second finger, stays as separate pointer
        // lines.
        const auto isTap = [&](std::size_t n) {
            return n >= 2 && in[n - 2].kind == Input::Kind::Down &&
                   in[n - 1].kind == Input::Kind::Up && in[n - 2].at == in[n - 1].at &&
                   in[n - 2].id == 0 && in[n - 1].id == 0;
        };
        const auto stepping = std::find_if(in.begin(), in.end(), [](const Input& i) {
            return i.kind == Input::Kind::Gui || i.kind == Input::Kind::Ad;
        });
        // One step at most can run the frame, so a gui or ad step takes precedence and a press and
        // release beside it are written as raw pointer lines.
        if (stepping != in.end()) {
            last = stepping->kind == Input::Kind::Gui ? "gui " + scenarioText(stepping->text)
                                                      : "ad " + stepping->text;
        } else if (isTap(in.size())) {
            // The last two inputs become the tap line and are left out of the raw ones: a move, a
            // press and a release give "pointer move" followed by "tap".
            rawEnd = in.size() - 2;
            last = "tap " + point(in.back().at);
        }
        for (std::size_t i = 0; i < rawEnd; ++i) {
            const Input& x = in[i];
            // Pointer 0 is written without a number; others get theirs at the end of the line.
            const std::string id = x.id != 0 ? fmt::format(" {}", x.id) : std::string();
            switch (x.kind) {
                case Input::Kind::Down:
                    out += "pointer down " + point(x.at) + id + "\n";
                    break;
                case Input::Kind::Move:
                    out += "pointer move " + point(x.at) + id + "\n";
                    break;
                case Input::Kind::Up:
                    out += "pointer up " + point(x.at) + id + "\n";
                    break;
                case Input::Kind::Stick:
                    out += "stick " + scenarioText(x.text) + " " + point(x.at) + "\n";
                    break;
                case Input::Kind::Gui:
                case Input::Kind::Ad:
                    break;  // written last
            }
        }
        // Without such a step, `ran` stays at the frame before, and the next "frames" line runs
        // this one. Raw inputs in frame 5 and then frame 9 give "frames 4", the inputs, and
        // "frames 4" again.
        if (!last.empty()) {
            out += last + "\n";
            // A tap releases a frame after its press, as a click in the window does.
            ran = last.starts_with("tap ") ? f.index + 1 : f.index;
        }
    }
    // Runs the quiet frames after the last input, so the expectations are checked at the point
    // where the recording stopped.
    runUpTo(frames_);

    out += "# Where the playthrough ended.\n";
    out += fmt::format("expect scene {}\n", scenarioText(end.scene));
    // Float prefs get no expectation, matching the start, where they are not preset either.
    for (const PrefEntry& p : end.prefs) {
        if (p.type == PrefType::Int)
            out += fmt::format("expect pref {} == {}\n", scenarioText(p.key), p.intValue);
        else if (p.type == PrefType::Text)
            out += fmt::format("expect pref {} == {}\n", scenarioText(p.key),
                               scenarioText(p.textValue));
    }
    for (const auto& [path, active] : end.panels)
        out += fmt::format("expect {} {}\n", active ? "active" : "inactive", scenarioText(path));
    return out;
}

}  // namespace ls
