/*
 * Turns the animation parts of JSON asset files into clips, layers, states and transitions, and
 * reports mistakes at the place where they were written. readAnimationClip builds one clip with
 * its tracks. readAnimatorLayers sends each layer through readLayer, which reads the states before
 * the entry and transitions, since those become indices into the state list. The controller's
 * parameters must be there beforehand, because speeds and conditions look them up during the read.
 * A state's clip stays a plain name until linkAnimatorClips resolves it, once the sets that may
 * hold the clip are filled.
 */
#include "platform/data/animation_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <set>

#include "platform/core/transform.h"
#include "platform/data/json_reader.h"

namespace ls {

using nlohmann::json;

namespace {

// Shortens a value for a message. Up to 40 bytes stay as they are; a text of 41 keeps its first 37
// and gets three dots, so the result is 40 long at most.
std::string shown(const json& j) {
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Reads values of one file, recording errors at their pointers.
class Reader : public JsonReader {
public:
    using JsonReader::JsonReader;

    // Remembers where a name was written, so that a check made later, without the JSON at hand,
    // can still report the right line. linkAnimatorClips does this with the spot of a state's
    // clip.
    DataSpot spot(const std::string& pointer) const {
        return DataSpot{file().name(), file().lineOf(pointer), pointer};
    }

    // Writes out only on success, so a default already in it survives a bad value. The range is
    // tested on the double before narrowing: 1e300 would not fit a float, while 1e30 does. The
    // lower bound itself is accepted, so a caller that needs more than 0 has to test again, as
    // readAnimationClip does for the length.
    bool number(const json& j, const std::string& p, float& out, float min = -1e30f) {
        if (!j.is_number()) return fail(p, "expected a number, found " + shown(j));
        const double d = j.get<double>();
        if (d < min || d > 1e30)
            return fail(p, fmt::format("expected at least {}, found {}", min, shown(j)));
        out = static_cast<float>(d);
        return true;
    }

    bool text(const json& j, const std::string& p, std::string& out) {
        if (!j.is_string()) return fail(p, "expected a text, found " + shown(j));
        out = j.get<std::string>();
        return true;
    }

    bool flag(const json& j, const std::string& p, bool& out) {
        if (!j.is_boolean()) return fail(p, "expected true or false, found " + shown(j));
        out = j.get<bool>();
        return true;
    }

    // [[time, x, y, z], ...] with times rising within 0..length.
    bool keys3(const json& j, const std::string& p, float length,
               std::vector<ClipKey<glm::vec3>>& out) {
        // Keys are appended to out and compared with its last one, so callers pass an empty
        // vector. The first bad key ends the read with the earlier keys still in out;
        // readAnimationClip then gives up the whole clip.
        const char* form = "expected [[time, x, y, z], ...]";
        if (!j.is_array() || j.empty()) return fail(p, fmt::format("{}, found {}", form, shown(j)));
        for (std::size_t i = 0; i < j.size(); ++i) {
            const json& k = j[i];
            std::string kp = pointerAppend(p, i);
            if (!k.is_array() || k.size() != 4 ||
                !std::all_of(k.begin(), k.end(), [](const json& e) { return e.is_number(); }))
                return fail(kp, fmt::format("{}, found {}", form, shown(k)));
            ClipKey<glm::vec3> key;
            key.time = k[0].get<float>();
            key.value = {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()};
            if (key.time < 0 || key.time > length)
                return fail(kp, fmt::format("a key's time is within 0..{} (the clip's length), "
                                            "found {}",
                                            length, key.time));
            // Equal times are refused as well as falling ones: with keys at 0, 0.5 and 0.5 the
            // third fails. The first key has nothing before it, so it may lie anywhere in the
            // clip, not just at 0.
            if (!out.empty() && key.time <= out.back().time)
                return fail(kp, "key times must rise from one key to the next");
            out.push_back(key);
        }
        return true;
    }
};

// "Speed > 0.1", "Run", "!Sit", "Level == 2", "Happy == false".
bool parseCondition(const std::string& text, AnimatorCondition& out, std::string& why) {
    // Narrows a view without copying, so the views below point into text; what must outlive the
    // call is copied into a std::string. The cast is needed because isspace is undefined for
    // negative values, and the bytes of a non-ASCII name can be negative as plain char.
    auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        return s;
    };
    std::string_view s = trim(text);
    static constexpr std::pair<const char*, ConditionOp> kOps[] = {{"==", ConditionOp::Equals},
                                                                   {"!=", ConditionOp::NotEquals},
                                                                   {">", ConditionOp::Greater},
                                                                   {"<", ConditionOp::Less}};
    // The first operator of the table that occurs anywhere in the text splits it: "Level == 2"
    // gives the name "Level" and the value "2". There is no >= or <=. "Level >= 2" splits at ">"
    // and leaves "= 2", which is then refused because it is not a number.
    for (auto [sym, op] : kOps) {
        std::size_t at = s.find(sym);
        if (at == std::string_view::npos) continue;
        out.parameter = std::string(trim(s.substr(0, at)));
        std::string_view value = trim(s.substr(at + std::string_view(sym).size()));
        out.op = op;
        if (value == "true" || value == "false") {
            if (op != ConditionOp::Equals && op != ConditionOp::NotEquals) {
                why = "true and false compare with == or != only";
                return false;
            }
            // Truth values are kept as 1 and 0, the same form in which AssetReader::parameter
            // stores the default of a bool.
            out.value = value == "true" ? 1.0f : 0.0f;
        } else {
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out.value);
            // The number has to use up the whole value. For "2x" from_chars reads 2 and stops at
            // the x, so end falls short and the condition is refused; "Level ==" fails because
            // nothing follows the operator.
            if (ec != std::errc{} || end != value.data() + value.size() || value.empty()) {
                why = fmt::format("\"{}\" is not a number, true or false", value);
                return false;
            }
        }
        if (out.parameter.empty()) {
            why = "a condition starts with a parameter's name";
            return false;
        }
        return true;
    }
    // Without an operator the text is a bare name, perhaps after "!". Trimming again makes "! Sit"
    // equal to "!Sit". The test for a space below also catches a mistyped operator: "Level = 2"
    // holds none from the table and would otherwise pass as a name.
    out.op = ConditionOp::IsTrue;
    if (!s.empty() && s.front() == '!') {
        out.op = ConditionOp::IsFalse;
        s = trim(s.substr(1));
    }
    out.parameter = std::string(s);
    if (out.parameter.empty() || out.parameter.find(' ') != std::string::npos) {
        why = "expected \"NAME\", \"!NAME\" or \"NAME == | != | > | < VALUE\"";
        return false;
    }
    return true;
}

// The pointer leads into c.parameters and is good only while that vector is unchanged. The layer
// readers take the controller as const, so they can use it for the length of a check.
const AnimatorParam* findParam(const AnimatorController& c, std::string_view name) {
    for (const AnimatorParam& p : c.parameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// A condition that the parameter's kind can answer.
bool conditionFits(const AnimatorCondition& c, AnimatorParamKind kind, std::string& why) {
    // The answer is why.empty(), so why has to arrive empty. readTransition makes a new one for
    // each condition, and parseCondition writes to it only when it fails.
    const bool numeric = kind == AnimatorParamKind::Int || kind == AnimatorParamKind::Float;
    switch (c.op) {
        // A bare name suits a bool or a trigger, "!NAME" a bool only. A number is not true or
        // false by itself, so "Speed" alone is refused where "Speed > 0" is accepted.
        case ConditionOp::IsTrue:
        case ConditionOp::IsFalse:
            if (numeric) why = "a number parameter needs a comparison (==, !=, > or <)";
            if (c.op == ConditionOp::IsFalse && kind == AnimatorParamKind::Trigger)
                why = "a trigger is tested by its name alone";
            return why.empty();
        case ConditionOp::Greater:
        case ConditionOp::Less:
            if (!numeric) why = "only int and float parameters compare with > or <";
            return why.empty();
        case ConditionOp::Equals:
        case ConditionOp::NotEquals:
            if (kind == AnimatorParamKind::Trigger) why = "a trigger is tested by its name alone";
            return why.empty();
    }
    return true;
}

// [min, max]: the bounds of a state's speed once its parameter has multiplied it.
bool readSpeedRange(Reader& r, const json& j, const std::string& p, AnimatorStateDef& s) {
    // Depends on s.speedParameter being set, which is why readState reads that key first. Both
    // bounds are stored together after all checks: [0.5, 0.5] is allowed, [2, 1] is not.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return r.fail(p, "expected [least, most] speeds, found " + shown(j));
    if (s.speedParameter.empty())
        return r.fail(p, "bounds a speedParameter, and the state has none");
    const float lo = j[0].get<float>();
    const float hi = j[1].get<float>();
    if (lo < 0 || hi < lo)
        return r.fail(p, fmt::format("expected 0 <= least <= most, found {}", shown(j)));
    s.minSpeed = lo;
    s.maxSpeed = hi;
    return true;
}

bool readState(Reader& r, const json& j, const std::string& p, const AnimatorController& c,
               AnimatorStateDef& s) {
    if (!r.keys(j, p, {"clip", "loop", "speed", "speedParameter", "speedRange"})) return false;
    bool ok = true;
    if (j.contains("clip")) {
        // The read stands to the left of && so that it runs even when ok is already false. The
        // other way round, the first mistake would hide the later ones.
        ok = r.text(j["clip"], p + "/clip", s.clip) && ok;
        s.spot = r.spot(p + "/clip");
    }
    if (j.contains("loop")) {
        bool loop = false;
        if ((ok = r.flag(j["loop"], p + "/loop", loop) && ok)) s.loop = loop;
    }
    if (j.contains("speed")) ok = r.number(j["speed"], p + "/speed", s.speed) && ok;
    if (j.contains("speedParameter")) {
        const std::string sp = p + "/speedParameter";
        if (r.text(j["speedParameter"], sp, s.speedParameter)) {
            const AnimatorParam* param = findParam(c, s.speedParameter);
            if (param == nullptr)
                ok = r.fail(sp, fmt::format("no parameter \"{}\"", s.speedParameter));
            else if (param->kind != AnimatorParamKind::Float)
                ok = r.fail(sp, fmt::format("\"{}\" is not a float parameter", s.speedParameter));
        } else {
            ok = false;
        }
    }
    if (j.contains("speedRange"))
        ok = readSpeedRange(r, j["speedRange"], p + "/speedRange", s) && ok;
    return ok;
}

// One transition; a "from" of several states gives one transition from each.
bool readTransition(Reader& r, const json& j, const std::string& p, const AnimatorController& c,
                    const AnimatorLayerDef& layer, std::vector<AnimatorTransition>& out) {
    if (!r.keys(j, p, {"from", "to", "when", "onEnd", "fade"}, {"from", "to"})) return false;
    bool ok = true;
    // Turns a state's name into its index in the layer. -1 stands for any state, but only where
    // anyAllowed permits it. Elsewhere "any" is looked up like another name and not found, because
    // readLayer takes no state called that.
    auto state = [&](const json& v, const std::string& kp, int& index, bool anyAllowed) {
        std::string name;
        if (!r.text(v, kp, name)) return false;
        if (anyAllowed && name == "any") {
            index = -1;
            return true;
        }
        index = layer.stateIndex(name);
        if (index < 0)
            return r.fail(kp, fmt::format("no state \"{}\" in layer \"{}\"", name, layer.name));
        return true;
    };
    std::vector<int> from;
    // The key check above demands "from" and "to", so both are read without asking whether they
    // exist; on a const json, reading a missing key with [] is undefined.
    const json& f = j["from"];
    if (f.is_array()) {
        if (f.empty()) ok = r.fail(p + "/from", "expected a state or a list of states, found []");
        for (std::size_t i = 0; i < f.size(); ++i) {
            int index = 0;
            if (state(f[i], pointerAppend(p + "/from", i), index, false))
                from.push_back(index);
            else
                ok = false;
        }
    } else {
        int index = 0;
        if (state(f, p + "/from", index, true))
            from.push_back(index);
        else
            ok = false;
    }
    AnimatorTransition t;
    ok = state(j["to"], p + "/to", t.to, false) && ok;
    if (j.contains("onEnd")) ok = r.flag(j["onEnd"], p + "/onEnd", t.onEnd) && ok;
    if (j.contains("fade")) ok = r.number(j["fade"], p + "/fade", t.fade, 0) && ok;
    if (j.contains("when")) {
        const json& when = j["when"];
        const std::string wp = p + "/when";
        if (!when.is_array())
            return r.fail(wp, "expected an array of conditions, found " + shown(when));
        for (std::size_t i = 0; i < when.size(); ++i) {
            const std::string cp = pointerAppend(wp, i);
            std::string text;
            if (!r.text(when[i], cp, text)) {
                ok = false;
                continue;
            }
            AnimatorCondition cond;
            std::string why;
            // Parsing, finding the parameter and checking its kind build on one another, so the
            // chain stops at the first that fails and a condition brings one error at most.
            const AnimatorParam* param = nullptr;
            if (!parseCondition(text, cond, why)) {
                ok = r.fail(cp, fmt::format("\"{}\": {}", text, why));
            } else if ((param = findParam(c, cond.parameter)) == nullptr) {
                ok = r.fail(cp, fmt::format("no parameter \"{}\"", cond.parameter));
            } else if (!conditionFits(cond, param->kind, why)) {
                ok = r.fail(cp, fmt::format("\"{}\": {}", text, why));
            } else {
                t.conditions.push_back(std::move(cond));
            }
        }
    }
    // The test of ok keeps a transition whose conditions were refused from being reported again as
    // having none. An empty "when" list without "onEnd" ends up here too.
    if (t.conditions.empty() && !t.onEnd && ok)
        ok = r.fail(p, "a transition needs conditions (\"when\") or \"onEnd\": true");
    if (!ok) return false;
    // One copy goes out for each origin: with Idle at index 0 and Walk at 1, "from": ["Idle",
    // "Walk"] adds two transitions that differ only in from. After an error none is added.
    for (int index : from) {
        t.from = index;
        out.push_back(t);
    }
    return true;
}

bool readLayer(Reader& r, const json& j, const std::string& p, const AnimatorController& c,
               AnimatorLayerDef& layer, bool base) {
    if (!r.keys(j, p, {"name", "entry", "weight", "mask", "states", "transitions"}, {"name"}))
        return false;
    bool ok = r.text(j["name"], p + "/name", layer.name);
    // The first layer of the array starts at weight 1 and the others at 0, until a "weight" key
    // says otherwise.
    layer.weight = base ? 1.0f : 0.0f;
    if (j.contains("weight")) ok = r.number(j["weight"], p + "/weight", layer.weight, 0) && ok;
    if (j.contains("mask")) {
        const json& mask = j["mask"];
        const std::string mp = p + "/mask";
        if (!mask.is_array()) {
            ok = r.fail(mp, "expected an array of part paths, found " + shown(mask));
        } else {
            for (std::size_t i = 0; i < mask.size(); ++i) {
                std::string part;
                if (r.text(mask[i], pointerAppend(mp, i), part)) {
                    // mask and maskSpots grow together: the spot at an index belongs to the part
                    // at the same index. The path itself is not looked up here.
                    layer.mask.push_back(part);
                    layer.maskSpots.push_back(r.spot(pointerAppend(mp, i)));
                } else {
                    ok = false;
                }
            }
        }
    }
    if (j.contains("states")) {
        const json& states = j["states"];
        const std::string sp = p + "/states";
        if (!states.is_object() || states.empty())
            return r.fail(sp, "expected an object of states by name, found " + shown(states));
        // json keeps the keys of an object sorted, so indices follow the names and not the file:
        // Walk written before Idle still gives Idle 0 and Walk 1. With several states the starting
        // one therefore has to be named by "entry".
        for (const auto& [name, value] : states.items()) {
            AnimatorStateDef s;
            s.name = name;
            if (name == "any") {
                ok =
                    r.fail(pointerAppend(sp, name), "\"any\" names every state; pick another name");
                continue;
            }
            ok = readState(r, value, pointerAppend(sp, name), c, s) && ok;
            // Added even when readState failed, so that an entry or transition naming this state
            // does not bring a second error about an unknown one.
            layer.states.push_back(std::move(s));
        }
    }
    if (j.contains("entry")) {
        std::string entry;
        if (!r.text(j["entry"], p + "/entry", entry)) {
            ok = false;
        } else if ((layer.entry = layer.stateIndex(entry)) < 0) {
            ok = r.fail(p + "/entry",
                        fmt::format("no state \"{}\" in layer \"{}\"", entry, layer.name));
            // Takes back the -1 of the failed lookup, so entry is not negative while the rest of
            // the layer is read for further errors.
            layer.entry = 0;
        }
    } else if (layer.states.size() > 1) {
        ok = r.fail(p, "missing key \"entry\" (the state the layer starts in)");
    }
    if (layer.states.empty() && (j.contains("entry") || j.contains("transitions")))
        ok = r.fail(p, "a layer with an entry or transitions needs states");
    if (j.contains("transitions")) {
        const json& list = j["transitions"];
        const std::string tp = p + "/transitions";
        if (!list.is_array())
            return r.fail(tp, "expected an array of transitions, found " + shown(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            ok =
                readTransition(r, list[i], pointerAppend(tp, i), c, layer, layer.transitions) && ok;
        }
    }
    return ok;
}

// Clips by name: a scene's own first, then the catalog's.
struct ClipLookup {
    const AssetSet* own = nullptr;
    const AssetSet* fallback = nullptr;
    AssetRef<AnimationClip> find(std::string_view name) const {
        // The first hit ends the search, so a clip in own hides one of the same name in fallback.
        // A null set is skipped, which lets the catalog be linked without a fallback.
        for (const AssetSet* set : {own, fallback}) {
            if (set == nullptr) continue;
            if (auto it = set->clips.find(name); it != set->clips.end()) return it->second;
        }
        return nullptr;
    }
};

}  // namespace

// Gives -1 for an unknown name. In a transition's from the same -1 means any state, so the result
// must be tested before it is stored there.
int AnimatorLayerDef::stateIndex(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

AssetRef<AnimationClip> readAnimationClip(const SourceFile& file, ErrorSink& errors,
                                          const std::string& name, const json& j,
                                          const std::string& p) {
    Reader r(file, errors);
    if (!r.keys(j, p, {"length", "loop", "interpolation", "tracks"}, {"length"})) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    bool ok = r.number(j["length"], p + "/length", clip->length, 0);
    if (ok && clip->length <= 0) ok = r.fail(p + "/length", "a clip's length is above 0");
    if (j.contains("loop")) ok = r.flag(j["loop"], p + "/loop", clip->loop) && ok;
    if (j.contains("interpolation")) {
        std::string how;
        if (r.text(j["interpolation"], p + "/interpolation", how)) {
            if (how == "linear")
                clip->interpolation = ClipInterpolation::Linear;
            else if (how == "smooth")
                clip->interpolation = ClipInterpolation::Smooth;
            else
                ok = r.fail(p + "/interpolation",
                            fmt::format("expected \"linear\" or \"smooth\", found \"{}\"", how));
        } else {
            ok = false;
        }
    }
    // Key times are checked against the clip's length, so the tracks are left unread until the
    // length is known to be good.
    if (!ok) return nullptr;
    if (j.contains("tracks")) {
        const json& tracks = j["tracks"];
        const std::string tp = p + "/tracks";
        if (!tracks.is_array()) return r.fail(tp, "expected an array of tracks"), nullptr;
        std::set<std::string, std::less<>> parts;
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const json& t = tracks[i];
            const std::string ep = pointerAppend(tp, i);
            if (!r.keys(t, ep, {"part", "rotation", "position", "scale"}, {"part"})) {
                ok = false;
                continue;
            }
            ClipTrack track;
            if (!r.text(t["part"], ep + "/part", track.part)) {
                ok = false;
                continue;
            }
            track.spot = r.spot(ep + "/part");
            // insert answers false in second when the part is there already, so the later of two
            // tracks for one part is the one reported.
            if (!parts.insert(track.part).second)
                ok = r.fail(ep + "/part", fmt::format("part \"{}\" has two tracks", track.part));
            if (t.contains("rotation")) {
                // The file gives angles and the track keeps what Transform::fromEuler makes of
                // them, at the same times. Position and scale need no such step and are read
                // straight into the track.
                std::vector<ClipKey<glm::vec3>> euler;
                if (r.keys3(t["rotation"], ep + "/rotation", clip->length, euler)) {
                    for (const auto& k : euler)
                        track.rotation.push_back({k.time, Transform::fromEuler(k.value)});
                } else {
                    ok = false;
                }
            }
            if (t.contains("position"))
                ok = r.keys3(t["position"], ep + "/position", clip->length, track.position) && ok;
            if (t.contains("scale"))
                ok = r.keys3(t["scale"], ep + "/scale", clip->length, track.scale) && ok;
            clip->tracks.push_back(std::move(track));
        }
    }
    return ok ? clip : nullptr;
}

bool readAnimatorLayers(const SourceFile& file, ErrorSink& errors, const json& layers,
                        const std::string& p, AnimatorController& into) {
    Reader r(file, errors);
    if (!layers.is_array() || layers.empty() || layers.size() > 64)
        return r.fail(p, "expected a layer count (1..64) or an array of 1..64 layers, found " +
                             shown(layers));
    bool ok = true;
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        AnimatorLayerDef layer;
        const std::string lp = pointerAppend(p, i);
        ok = readLayer(r, layers[i], lp, into, layer, i == 0) && ok;
        if (!layer.name.empty() && !names.insert(layer.name).second)
            ok = r.fail(lp + "/name", fmt::format("layer \"{}\" is defined twice", layer.name));
        // A layer with errors is added as well; the false result tells the caller, and
        // AssetReader::animator then drops the whole controller.
        into.layerDefs.push_back(std::move(layer));
    }
    into.layers = static_cast<int>(into.layerDefs.size());
    return ok;
}

// Writes clipAsset through the shared controllers, so it must run after all the files that can
// define a clip have been read. A state without a clip is left alone. A missing clip is reported
// once for each state that names it.
void linkAnimatorClips(AssetSet& own, const AssetSet* fallback, ErrorSink& errors) {
    const ClipLookup clips{&own, fallback};
    for (const auto& [name, controller] : own.animators) {
        for (AnimatorLayerDef& layer : controller->layerDefs) {
            for (AnimatorStateDef& s : layer.states) {
                if (s.clip.empty()) continue;
                s.clipAsset = clips.find(s.clip);
                if (s.clipAsset) continue;
                errors.add(DataError{s.spot.file, s.spot.line, s.spot.pointer,
                                     fmt::format("no clip \"{}\"", s.clip)});
            }
        }
    }
}

}  // namespace ls
