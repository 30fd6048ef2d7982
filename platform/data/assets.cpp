/*
 * Loads asset files into sets of named assets and answers lookups by kind and name.
 * AssetLibrary::loadCatalog parses the files of a folder and gives each document to
 * AssetSet::read, which passes its sections through readSection to the reader for that kind. An
 * asset enters its map only when its reader returns one; a failed read leaves errors with file and
 * pointer instead. Clip names in animators are resolved after the last file. Lookups try the
 * scene's set before the catalog, and reloadCatalog puts new content into existing objects,
 * provided the new files had no errors.
 */
#include "platform/data/assets.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/data/animation_reader.h"
#include "platform/data/event_calls.h"
#include "platform/data/json_reader.h"
#include "platform/data/json_text.h"
#include "platform/data/registry.h"

namespace ls {

using nlohmann::json;

// The switch has no default, so compilers can warn when a new kind is not handled; the last return
// answers for a value outside the enum.
const char* assetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Audio:
            return "audio clip";
        case AssetKind::Sprite:
            return "sprite";
        case AssetKind::Material:
            return "material";
        case AssetKind::Animator:
            return "animator controller";
        case AssetKind::Timeline:
            return "timeline";
        case AssetKind::Particles:
            return "particle effect";
        case AssetKind::Clip:
            return "animation clip";
    }
    return "asset";
}

// Compares exactly, so "Checker" with a capital finds nothing. The message in AssetReader::surface
// lists these names by hand and has to be kept in step with the table.
std::optional<MaterialPattern> materialPatternNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, MaterialPattern> kNames[] = {
        {"none", MaterialPattern::None},       {"checker", MaterialPattern::Checker},
        {"stripes", MaterialPattern::Stripes}, {"planks", MaterialPattern::Planks},
        {"tiles", MaterialPattern::Tiles},     {"noise", MaterialPattern::Noise},
        {"water", MaterialPattern::Water}};
    for (const auto& [n, p] : kNames)
        if (n == name) return p;
    return std::nullopt;
}

namespace {

// Wraps the hit in a shared_ptr<void>, so that one return type serves all kinds. The pointer
// shares ownership with the map's but has lost its type: the caller must cast it back to the type
// that belongs to the kind asked for. Null when the name is not there.
template <class Map>
std::shared_ptr<void> findIn(const Map& map, std::string_view name) {
    auto it = map.find(name);
    return it != map.end() ? std::shared_ptr<void>(it->second) : nullptr;
}

std::string shown(const json& j) {
    return previewValue(j);
}

// Reads one asset file's values, recording errors at pointers of that file.
class AssetReader : public JsonReader {
public:
    // The registry is neither owned nor copied and has to outlive the reader. It may be null;
    // call() then accepts a signal's calls without checking them.
    AssetReader(const SourceFile& file, ErrorSink& errors, const Registry* registry)
        : JsonReader(file, errors), registry_(registry) {}

    // out is overwritten before the minimum is tested, so after a false it can hold the refused
    // value. Callers therefore read into a local or drop the asset. The minimum itself is
    // accepted.
    bool number(const json& j, const std::string& p, double& out, double min = -1e300) {
        if (!j.is_number()) return fail(p, "expected a number, found " + shown(j));
        out = j.get<double>();
        if (out < min) return fail(p, fmt::format("must be at least {}, found {}", min, shown(j)));
        return true;
    }

    bool text(const json& j, const std::string& p, std::string& out) {
        if (!j.is_string()) return fail(p, "expected a text, found " + shown(j));
        out = j.get<std::string>();
        return true;
    }

    // A file named relative to the content folder that stays inside it.
    bool contentFile(const json& j, const std::string& p, std::string& out) {
        if (!text(j, p, out)) return false;
        // Looks at whole path parts, not at the text: "sfx/../hit.wav" is refused although it
        // would end inside the folder, while "take..2.wav" passes. has_root_name matters on
        // Windows, where "C:hit.wav" is relative yet names a drive. Whether the file exists is not
        // checked here.
        const std::filesystem::path path(out);
        const bool escapes =
            path.empty() || path.is_absolute() || path.has_root_name() ||
            std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
        if (!escapes) return true;
        return fail(p, fmt::format("expected a file inside the content folder (a relative path "
                                   "without \"..\"), found {}",
                                   shown(j)));
    }

    // Reads exactly n numbers, at most 4 because out is a vec4. Parts are written as they are
    // read: with color set, [0.2, 0.5, 1.3, 1] fails at the third part with 0.2, 0.5 and 1.3
    // already in out. A caller that keeps its object after a failure should pass a local.
    bool vec(const json& j, const std::string& p, int n, bool color, glm::vec4& out) {
        const char* form = color ? "[r, g, b, a]" : "[x, y, z]";
        if (!j.is_array() || j.size() != static_cast<std::size_t>(n))
            return fail(p, fmt::format("expected {}, found {}", form, shown(j)));
        for (int i = 0; i < n; ++i) {
            const json& e = j[static_cast<std::size_t>(i)];
            if (!e.is_number())
                return fail(p, fmt::format("expected {}, found {}", form, shown(j)));
            out[i] = e.get<float>();
            if (color && (out[i] < 0 || out[i] > 1))
                return fail(p, fmt::format("colour parts are 0..1, found {}", shown(j)));
        }
        return true;
    }

    AssetRef<AudioClip> audio(const std::string& name, const json& j, const std::string& p) {
        if (!keys(j, p, {"length", "notes", "file"}, {"length"})) return nullptr;
        auto a = std::make_shared<AudioClip>();
        a->name = name;
        double length = 0;
        // A length of 0 is accepted here, whereas readAnimationClip wants more than 0. The later
        // reads stand to the left of "&& ok" so that they run, and report, after an earlier
        // failure too.
        bool ok = number(j["length"], p + "/length", length, 0);
        a->length = static_cast<float>(length);
        if (j.contains("notes")) ok = text(j["notes"], p + "/notes", a->notes) && ok;
        if (j.contains("file")) ok = contentFile(j["file"], p + "/file", a->file) && ok;
        return ok ? a : nullptr;
    }

    AssetRef<Sprite> sprite(const std::string& name, const json& j, const std::string& p) {
        if (!keys(j, p, {"color", "image", "style", "icon", "iconColor"})) return nullptr;
        auto s = std::make_shared<Sprite>();
        s->name = name;
        bool ok = true;
        // Written straight into the sprite; a half-read colour goes no further, because the sprite
        // is dropped when ok ends up false. No key is required, so an empty object gives a sprite
        // of defaults.
        if (j.contains("color")) ok = vec(j["color"], p + "/color", 4, true, s->color);
        if (j.contains("image")) ok = contentFile(j["image"], p + "/image", s->image) && ok;
        if (j.contains("style")) ok = spriteStyle(j["style"], p + "/style", s->style) && ok;
        if (j.contains("icon")) ok = icon(j["icon"], p + "/icon", s->icon) && ok;
        if (j.contains("iconColor"))
            ok = vec(j["iconColor"], p + "/iconColor", 4, true, s->iconColor) && ok;
        return ok ? s : nullptr;
    }

    bool spriteStyle(const json& j, const std::string& p, SpriteStyle& out) {
        // A new style needs its row here and its name in the message below, which is written out
        // by hand.
        static constexpr std::pair<const char*, SpriteStyle> kStyles[] = {
            {"flat", SpriteStyle::Flat},
            {"panel", SpriteStyle::Panel},
            {"button", SpriteStyle::Button},
            {"round", SpriteStyle::Round},
            {"icon", SpriteStyle::Icon}};
        std::string name;
        if (!text(j, p, name)) return false;
        for (const auto& [n, style] : kStyles) {
            if (name == n) {
                out = style;
                return true;
            }
        }
        return fail(p, fmt::format("unknown style \"{}\" (expected flat, panel, button, round or "
                                   "icon)",
                                   name));
    }

    bool icon(const json& j, const std::string& p, std::string& out) {
        if (!text(j, p, out)) return false;
        // kIconNames serves both the check and the message, so a name added there needs no change
        // here.
        for (const char* n : kIconNames) {
            if (out == n) return true;
        }
        std::string list;
        // The separator goes in front of each name but the first, the only one that meets an empty
        // list.
        for (const char* n : kIconNames) list += std::string(list.empty() ? "" : ", ") + n;
        return fail(p, fmt::format("unknown icon \"{}\" (expected one of {})", out, list));
    }

    AssetRef<Material> material(const std::string& name, const json& j, const std::string& p) {
        if (!keys(j, p,
                  {"color", "emission", "alpha", "pattern", "patternColor", "patternScale",
                   "colors", "floats"}))
            return nullptr;
        auto m = std::make_shared<Material>();
        m->name = name;
        // surface reads the keys with a fixed meaning. The "colors" and "floats" objects below
        // take entries under free names, and one bad entry costs the whole material.
        bool ok = surface(j, p, *m);
        if (j.contains("colors")) {
            const json& colors = j["colors"];
            std::string cp = p + "/colors";
            if (!colors.is_object()) {
                ok = fail(cp, "expected an object of colours, found " + shown(colors));
            } else {
                for (const auto& [key, value] : colors.items()) {
                    glm::vec4 c{0};
                    // vec asks for all four parts here; the short [r, g, b] form is for the keys
                    // read through color().
                    if (vec(value, pointerAppend(cp, key), 4, true, c)) {
                        m->colors[key] = c;
                    } else {
                        ok = false;
                    }
                }
            }
        }
        if (j.contains("floats")) {
            const json& floats = j["floats"];
            std::string fp = p + "/floats";
            if (!floats.is_object()) {
                ok = fail(fp, "expected an object of numbers, found " + shown(floats));
            } else {
                for (const auto& [key, value] : floats.items()) {
                    double v = 0;
                    if (number(value, pointerAppend(fp, key), v)) {
                        m->floats[key] = static_cast<float>(v);
                    } else {
                        ok = false;
                    }
                }
            }
        }
        return ok ? m : nullptr;
    }

    // [r, g, b] or [r, g, b, a] (alpha 1).
    bool color(const json& j, const std::string& p, glm::vec4& out) {
        // Completes a copy and lets vec check it: [0.2, 0.4, 0.6] becomes [0.2, 0.4, 0.6, 1]. In
        // this branch out changes only on success, while the four-part form below is read straight
        // into it.
        if (j.is_array() && j.size() == 3) {
            glm::vec4 c{0};
            json four = j;
            four.push_back(1.0);
            if (!vec(four, p, 4, true, c)) return false;
            out = c;
            return true;
        }
        return vec(j, p, 4, true, out);
    }

    // The surface keys of a material.
    bool surface(const json& j, const std::string& p, Material& m) {
        bool ok = true;
        if (j.contains("color")) ok = color(j["color"], p + "/color", m.color) && ok;
        if (j.contains("emission")) {
            glm::vec4 e{0};
            if (vec(j["emission"], p + "/emission", 3, false, e)) {
                // Emission is read without the 0..1 limit of colours, so it may go above 1;
                // negative parts are raised to 0. [2, -1, 0] is stored as (2, 0, 0).
                m.emission = glm::max(glm::vec3(e), glm::vec3(0.0f));
            } else {
                ok = false;
            }
        }
        // Has to come after "color", which sets the alpha as well: a colour of [1, 0, 0, 0.5] with
        // "alpha": 0.25 ends at 0.25. Read the other way round, the colour would overwrite it.
        if (j.contains("alpha")) {
            double a = 0;
            if (!number(j["alpha"], p + "/alpha", a, 0)) {
                ok = false;
            } else if (a > 1) {
                ok = fail(p + "/alpha", "alpha is 0..1, found " + shown(j["alpha"]));
            } else {
                m.color.a = static_cast<float>(a);
            }
        }
        if (j.contains("pattern")) {
            std::string n;
            if (!text(j["pattern"], p + "/pattern", n)) {
                ok = false;
            } else if (auto pattern = materialPatternNamed(n)) {
                m.pattern = *pattern;
            } else {
                ok = fail(p + "/pattern",
                          fmt::format("unknown pattern \"{}\" (expected none, checker, stripes, "
                                      "planks, tiles, noise or water)",
                                      n));
            }
        }
        if (j.contains("patternColor")) {
            glm::vec4 c{0};
            if (color(j["patternColor"], p + "/patternColor", c)) {
                m.patternColor = c;
            } else {
                ok = false;
            }
        }
        if (j.contains("patternScale")) {
            double scale = 0;
            // The minimum of 0.001 refuses zero and negative scales, so an accepted scale is above
            // 0.
            if (number(j["patternScale"], p + "/patternScale", scale, 0.001)) {
                m.patternScale = static_cast<float>(scale);
            } else {
                ok = false;
            }
        }
        return ok;
    }

    AssetRef<ParticleEffect> particles(const std::string& name, const json& j,
                                       const std::string& p) {
        if (!keys(j, p,
                  {"rate", "burst", "lifetime", "speed", "spread", "gravity", "size", "colors",
                   "palette", "shape"}))
            return nullptr;
        auto e = std::make_shared<ParticleEffect>();
        e->name = name;
        bool ok = true;
        // Reads one optional number with both limits included. An absent key leaves out at its
        // default, and so does a refused value, which stays in the local. Failure is reported
        // through the captured ok, so the calls below need no test of their own.
        auto real = [&](const char* key, float& out, double min, double max) {
            if (!j.contains(key)) return;
            double v = 0;
            const std::string kp = p + "/" + key;
            if (!number(j[key], kp, v, min)) {
                ok = false;
            } else if (v > max) {
                ok = fail(kp, fmt::format("must be at most {}, found {}", max, shown(j[key])));
            } else {
                out = static_cast<float>(v);
            }
        };
        real("rate", e->rate, 0, 1000);
        real("lifetime", e->lifetime, 0.01, 60);
        real("speed", e->speed, 0, 1000);
        real("spread", e->spread, 0, 180);
        // The only one of these five that may be negative.
        real("gravity", e->gravity, -1000, 1000);
        if (j.contains("burst")) {
            const json& b = j["burst"];
            // Tested as a 64-bit value before it is narrowed. An unsigned value too large for
            // int64, such as 18446744073709551615, turns into -1 there and is refused by the test
            // for negatives.
            if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 1000)
                ok = fail(p + "/burst", "expected a whole number in 0..1000, found " + shown(b));
            else
                e->burst = b.get<int>();
        }
        if (j.contains("size")) {
            const json& sz = j["size"];
            glm::vec4 v{0};
            // One number stands for birth and death alike: 0.5 gives (0.5, 0.5), while [0.5, 0]
            // shrinks a particle to nothing over its life.
            if (sz.is_number() && sz.get<double>() >= 0) {
                e->size = glm::vec2(sz.get<float>());
            } else if (sz.is_array() && vec(sz, p + "/size", 2, false, v) && v.x >= 0 && v.y >= 0) {
                e->size = glm::vec2(v);
            } else {
                ok = fail(
                    p + "/size",
                    "expected a size or [at birth, at death] (not negative), found " + shown(sz));
            }
        }
        // Collects into a local list and then replaces the default as a whole, so the file's
        // colours are not added to it. An empty list is refused; leaving the key out is how an
        // effect keeps its default. After a bad colour the rest are still read for their errors.
        auto colorList = [&](const char* key, std::vector<glm::vec4>& out) {
            if (!j.contains(key)) return;
            const json& list = j[key];
            const std::string lp = p + "/" + key;
            if (!list.is_array() || list.empty()) {
                ok = fail(lp, "expected a list of colours, found " + shown(list));
                return;
            }
            std::vector<glm::vec4> colors;
            for (std::size_t i = 0; i < list.size(); ++i) {
                glm::vec4 c{0};
                if (color(list[i], pointerAppend(lp, i), c)) {
                    colors.push_back(c);
                } else {
                    ok = false;
                }
            }
            out = std::move(colors);
        };
        colorList("colors", e->colors);
        colorList("palette", e->palette);
        if (j.contains("shape")) {
            std::string n;
            if (!text(j["shape"], p + "/shape", n)) {
                ok = false;
            } else if (n == "soft") {
                e->shape = ParticleShape::Soft;
            } else if (n == "disc") {
                e->shape = ParticleShape::Disc;
            } else if (n == "square") {
                e->shape = ParticleShape::Square;
            } else {
                ok = fail(p + "/shape",
                          fmt::format("unknown shape \"{}\" (expected soft, disc or square)", n));
            }
        }
        return ok ? e : nullptr;
    }

    AssetRef<AnimatorController> animator(const std::string& name, const json& j,
                                          const std::string& p) {
        if (!keys(j, p, {"parameters", "layers"})) return nullptr;
        auto a = std::make_shared<AnimatorController>();
        a->name = name;
        bool ok = true;
        if (j.contains("layers") && j["layers"].is_array()) {
            // State machines: read once the parameters they test are known.
        } else if (j.contains("layers")) {
            const json& l = j["layers"];
            // is_number_integer refuses 3.0, which is parsed as a floating-point number. The range
            // is tested at 64 bits, before the narrowing to int: 4294967297 is refused here, where
            // a 32-bit int would make it 1.
            if (!l.is_number_integer() || l.get<std::int64_t>() < 1 || l.get<std::int64_t>() > 64) {
                ok = fail(p + "/layers",
                          "expected a whole number of layers in 1..64, found " + shown(l));
            } else {
                a->layers = l.get<int>();
            }
        }
        if (j.contains("parameters")) {
            const json& params = j["parameters"];
            std::string pp = p + "/parameters";
            // The comma runs fail for the error it records, then returns null as the method's
            // answer.
            if (!params.is_object()) return fail(pp, "expected an object of parameters"), nullptr;
            for (const auto& [key, value] : params.items()) {
                AnimatorParam param;
                param.name = key;
                if (parameter(value, pointerAppend(pp, key), param)) {
                    a->parameters.push_back(std::move(param));
                } else {
                    ok = false;
                }
            }
        }
        // Conditions and speed parameters are looked up in a->parameters, so this has to follow
        // the loop above. A parameter refused there is missing from the list, and a condition that
        // names it is reported as well.
        if (j.contains("layers") && j["layers"].is_array())
            ok = readAnimatorLayers(file(), errors(), j["layers"], p + "/layers", *a) && ok;
        return ok ? a : nullptr;
    }

    // "bool" | "trigger" | "int" | "float", or { KIND: default }.
    bool parameter(const json& j, const std::string& p, AnimatorParam& out) {
        auto kindOf = [](std::string_view k, AnimatorParamKind& kind) {
            if (k == "bool")
                kind = AnimatorParamKind::Bool;
            else if (k == "trigger")
                kind = AnimatorParamKind::Trigger;
            else if (k == "int")
                kind = AnimatorParamKind::Int;
            else if (k == "float")
                kind = AnimatorParamKind::Float;
            else
                return false;
            return true;
        };
        const char* expected =
            "expected \"bool\", \"trigger\", \"int\", \"float\" or { KIND: default }";
        // The short form names only the kind and leaves defaultValue as the caller's AnimatorParam
        // had it.
        if (j.is_string()) {
            if (!kindOf(j.get_ref<const std::string&>(), out.kind))
                return fail(p, fmt::format("{}, found {}", expected, shown(j)));
            return true;
        }
        // The long form has exactly one key, which picks the kind, with the default as its value:
        // { "float": 0.5 } is a float that starts at 0.5. Errors in the value are reported at the
        // pointer of that key.
        if (!j.is_object() || j.size() != 1)
            return fail(p, fmt::format("{}, found {}", expected, shown(j)));
        auto only = j.begin();
        const std::string& key = only.key();
        const json& value = only.value();
        if (!kindOf(key, out.kind)) return fail(p, fmt::format("{}, found {}", expected, shown(j)));
        std::string vp = pointerAppend(p, key);
        switch (out.kind) {
            case AnimatorParamKind::Bool:
            case AnimatorParamKind::Trigger:
                if (!value.is_boolean())
                    return fail(vp, "expected true or false, found " + shown(value));
                out.defaultValue = value.get<bool>() ? 1.0f : 0.0f;
                return true;
            case AnimatorParamKind::Int:
                if (!value.is_number_integer())
                    return fail(vp, "expected an integer, found " + shown(value));
                // Defaults of all kinds are stored as float, which holds whole numbers exactly up
                // to 16777216.
                out.defaultValue = value.get<float>();
                return true;
            case AnimatorParamKind::Float: {
                double d = 0;
                if (!number(value, vp, d)) return false;
                out.defaultValue = static_cast<float>(d);
                return true;
            }
        }
        // Each of the four kinds returns inside the switch, and kindOf sets no other; this return
        // is for the compiler.
        return true;
    }

    AssetRef<TimelineAsset> timeline(const std::string& name, const json& j, const std::string& p) {
        if (!keys(
                j, p,
                {"duration", "activation", "signals", "moves", "rotations", "cameras", "animators"},
                {"duration"}))
            return nullptr;
        auto t = std::make_shared<TimelineAsset>();
        t->name = name;
        // Comes first because the spans, signal times and key times below are compared with
        // t->duration. Zero is accepted.
        bool ok = number(j["duration"], p + "/duration", t->duration, 0);
        // Runs read on each element of an optional array. A bad element does not stop the others
        // from being read and reported, but it sets ok to false and so costs the whole timeline.
        auto each = [&](const char* key, auto&& read) {
            if (!j.contains(key)) return;
            const json& list = j[key];
            std::string lp = p + "/" + key;
            if (!list.is_array()) {
                ok = fail(lp, "expected an array, found " + shown(list));
                return;
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (!read(list[i], pointerAppend(lp, i))) ok = false;
            }
        };
        each("activation", [&](const json& e, const std::string& ep) {
            if (!keys(e, ep, {"object", "from", "to"}, {"object", "from", "to"})) return false;
            TimelineActivation a;
            bool good = text(e["object"], ep + "/object", a.object);
            good = number(e["from"], ep + "/from", a.from) && good;
            good = number(e["to"], ep + "/to", a.to) && good;
            // The span is checked only when both times were read; otherwise it would compare
            // leftovers and add misleading errors.
            good = good && span(a.from, a.to, *t, ep);
            // The object is kept as a text and not looked up here. Its place goes along, so that a
            // later lookup can name the line it came from.
            a.place = {file().name(), file().lineOf(ep + "/object"), ep + "/object"};
            if (good) t->activation.push_back(std::move(a));
            return good;
        });
        each("signals", [&](const json& e, const std::string& ep) {
            if (!keys(e, ep, {"time", "calls"}, {"time"})) return false;
            TimelineSignal s;
            bool good = number(e["time"], ep + "/time", s.time);
            // The playhead stops at the end: a signal past it would never be raised.
            if (good && (s.time < 0 || s.time > t->duration))
                good = fail(ep + "/time",
                            fmt::format("a signal's time is within 0..{} (the timeline's "
                                        "duration), found {}: it would never be raised",
                                        t->duration, s.time));
            if (e.contains("calls")) {
                const json& calls = e["calls"];
                if (!calls.is_array()) {
                    good = fail(ep + "/calls", "expected an array of calls, found " + shown(calls));
                } else {
                    for (std::size_t i = 0; i < calls.size(); ++i)
                        good = call(calls[i], pointerAppend(ep + "/calls", i)) && good;
                    // call() throws away what it parsed, so the signal keeps the JSON itself.
                    s.calls = calls;
                }
            } else {
                // Makes s.calls an array even without the key, so code that walks it has no
                // special case.
                s.calls = json::array();
            }
            s.where = fmt::format("{}:{}", file().name(), file().lineOf(ep));
            s.pointer = ep + "/calls";
            s.place = {file().name(), file().lineOf(ep), ep + "/calls"};
            if (good) t->signals.push_back(std::move(s));
            return good;
        });
        each("moves", [&](const json& e, const std::string& ep) {
            if (!keys(e, ep, {"object", "from", "to", "start", "end"}, {"object", "from", "to"}))
                return false;
            TimelineMove m;
            bool good = text(e["object"], ep + "/object", m.object);
            good = number(e["from"], ep + "/from", m.from) && good;
            good = number(e["to"], ep + "/to", m.to) && good;
            good = good && span(m.from, m.to, *t, ep);
            glm::vec4 v{0};
            // vec runs before the test of good, so a bad "start" is reported even after an earlier
            // mistake, while m.start is set only if all went well so far. Without the key it keeps
            // its default. "end" works the same way.
            if (e.contains("start") && (good = vec(e["start"], ep + "/start", 3, false, v) && good))
                m.start = glm::vec3(v);
            if (e.contains("end") && (good = vec(e["end"], ep + "/end", 3, false, v) && good))
                m.end = glm::vec3(v);
            m.place = {file().name(), file().lineOf(ep + "/object"), ep + "/object"};
            if (good) t->moves.push_back(std::move(m));
            return good;
        });
        // Keyed tracks; camera and rotation keys rise, animator keys may share a moment.
        each("rotations", [&](const json& e, const std::string& ep) {
            // A rotation key is an array that holds its time, so a wrong time is reported at the
            // key itself and the suffix is empty. Camera and animator keys are objects, and theirs
            // is reported at "/time" below the key.
            return keyedTrack(e, ep, *t, true, "", t->rotations, &AssetReader::rotationKey);
        });
        each("cameras", [&](const json& e, const std::string& ep) {
            return keyedTrack(e, ep, *t, true, "/time", t->cameras, &AssetReader::cameraKey);
        });
        each("animators", [&](const json& e, const std::string& ep) {
            return keyedTrack(e, ep, *t, false, "/time", t->animators, &AssetReader::animatorKey);
        });
        // Signals may be written in any order and rise by time from here on. std::sort promises no
        // order between signals at the same moment. The other lists keep the order of the file.
        std::sort(t->signals.begin(), t->signals.end(),
                  [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
        return ok ? t : nullptr;
    }

    // The part every keyed track shares: its keys, and the object it names.
    bool track(const json& e, const std::string& p, std::initializer_list<const char*> allowed,
               std::string& object, TrackPlace& place) {
        // Demands both keys first, so that the object here and e["keys"] in keyedTrack can be read
        // without asking whether they exist.
        if (!keys(e, p, allowed, {"object", "keys"})) return false;
        place = {file().name(), file().lineOf(p + "/object"), p + "/object"};
        return text(e["object"], p + "/object", object);
    }

    // A track of keys, added to `into` when it is sound: its object, its interpolation (for
    // tracks that have one) and its keys, each read by `readKey`, its time within the timeline
    // and after the key before it (the time's pointer is the key's plus `timeAt`).
    template <class Track, class Key>
    bool keyedTrack(const json& e, const std::string& p, const TimelineAsset& t, bool strictly,
                    const char* timeAt, std::vector<Track>& into,
                    bool (AssetReader::*readKey)(const json&, const std::string&, Key&)) {
        Track out;
        bool good = true;
        // Decided at compile time by whether the track type has an interpolation member. For a
        // type without one the first branch is not compiled, and the key is missing from its
        // allowed list, so a file that gives it gets an error.
        if constexpr (requires { out.interpolation; }) {
            if (!track(e, p, {"object", "interpolation", "keys"}, out.object, out.place))
                return false;
            if (e.contains("interpolation"))
                good = interpolation(e["interpolation"], p + "/interpolation", out.interpolation);
        } else if (!track(e, p, {"object", "keys"}, out.object, out.place)) {
            return false;
        }
        const json& list = e["keys"];
        if (!list.is_array() || list.empty())
            return fail(p + "/keys", "expected a list of keys, found " + shown(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string ip = pointerAppend(p + "/keys", i);
            Key key;
            // -1 stands in before the first key. Times start at 0, so a first key at 0 still
            // counts as rising. A refused key is not added, so the next one is compared with the
            // last good key: after 0 and 5, both 3 and 4 fail.
            const float previous = out.keys.empty() ? -1.0f : out.keys.back().time;
            if ((this->*readKey)(list[i], ip, key) &&
                keyTime(key.time, previous, strictly, t, ip + timeAt))
                out.keys.push_back(std::move(key));
            else
                good = false;
        }
        // One bad key keeps the whole track out of into, but only after the remaining keys were
        // read for their errors.
        if (good) into.push_back(std::move(out));
        return good;
    }

    // [time, x, y, z], the angles in degrees.
    bool rotationKey(const json& k, const std::string& p, ClipKey<glm::quat>& out) {
        glm::vec4 v{0};
        // Checks the shape and the time itself and leaves the three angles to vec, in a small
        // array made for it. Whether the time fits the timeline and the key before it is tested by
        // keyTime afterwards.
        if (!k.is_array() || k.size() != 4 || !k[0].is_number())
            return fail(p, "expected [time, x, y, z] (degrees), found " + shown(k));
        if (!vec(json::array({k[1], k[2], k[3]}), p, 3, false, v)) return false;
        out = {k[0].get<float>(), Transform::fromEuler(glm::vec3(v))};
        return true;
    }

    bool interpolation(const json& j, const std::string& p, ClipInterpolation& out) {
        std::string name;
        if (!text(j, p, name)) return false;
        if (name == "linear" || name == "smooth") {
            out = name == "linear" ? ClipInterpolation::Linear : ClipInterpolation::Smooth;
            return true;
        }
        return fail(p, fmt::format("unknown interpolation \"{}\" (expected linear or smooth)",
                                   preview(name)));
    }

    // A track's span runs forward and within the timeline.
    bool span(double from, double to, const TimelineAsset& t, const std::string& p) {
        // A span may have no length: from 2 to 2 passes, from 2 to 1.5 fails. The timeline's own
        // start and end are allowed for "from".
        if (from < 0 || from > t.duration)
            return fail(p + "/from", fmt::format("\"from\" is within 0..{} (the timeline's "
                                                 "duration), found {}",
                                                 t.duration, from));
        if (to < from)
            return fail(p + "/to", fmt::format("\"to\" ({}) comes before \"from\" ({})", to, from));
        return true;
    }

    // A key's time lies within the timeline and after the key before it (strictly, or not
    // before it when keys may share a moment).
    bool keyTime(float time, float previous, bool strictly, const TimelineAsset& t,
                 const std::string& p) {
        if (time < 0 || time > t.duration)
            return fail(p, fmt::format("a key's time is within 0..{} (the timeline's duration), "
                                       "found {}",
                                       t.duration, time));
        // With a previous time of 1, another key at 1 fails for rotations and cameras, which pass
        // strictly as true, and passes for animators, where several keys may act at one moment.
        if (strictly ? time <= previous : time < previous)
            return fail(p, strictly ? "key times must rise from one key to the next"
                                    : "key times must not fall from one key to the next");
        return true;
    }

    // { "time": T, "position": [x, y, z], "lookAt": "/Path" | [x, y, z], "fieldOfView": F }
    bool cameraKey(const json& k, const std::string& p, TimelineCameraKey& out) {
        if (!keys(k, p, {"time", "position", "lookAt", "fieldOfView"},
                  {"time", "position", "lookAt"}))
            return false;
        double time = 0;
        glm::vec4 v{0};
        bool good = number(k["time"], p + "/time", time, 0);
        out.time = static_cast<float>(time);
        if ((good = vec(k["position"], p + "/position", 3, false, v) && good))
            out.position = glm::vec3(v);
        const json& look = k["lookAt"];
        const std::string lp = p + "/lookAt";
        // The place is recorded for both forms of "lookAt", though only an object's path has to be
        // found later; its existence is not checked here.
        out.lookAtPlace = {file().name(), file().lineOf(lp), lp};
        if (look.is_string()) {
            good = text(look, lp, out.lookAtObject) && good;
        } else if (!look.is_array()) {
            good = fail(lp, "expected an object's path or [x, y, z], found " + shown(look));
        } else if (vec(look, lp, 3, false, v)) {
            out.lookAtPoint = glm::vec3(v);
        } else {
            good = false;
        }
        if (k.contains("fieldOfView")) {
            const std::string fp = p + "/fieldOfView";
            double fov = 0;
            // The lower limit of 1 is included and the upper limit of 179 is not: 178.9 passes and
            // 179 fails.
            if (!number(k["fieldOfView"], fp, fov, 1))
                good = false;
            else if (fov >= 179)
                good = fail(fp, "must be below 179 degrees, found " + shown(k["fieldOfView"]));
            else
                out.fieldOfView = static_cast<float>(fov);
        }
        return good;
    }

    // { "time": T, "set": PARAMETER [, "value": true | N] } or
    // { "time": T, "play": STATE [, "layer": N] }
    bool animatorKey(const json& k, const std::string& p, TimelineAnimatorKey& out) {
        if (!keys(k, p, {"time", "set", "value", "play", "layer"}, {"time"})) return false;
        double time = 0;
        bool good = number(k["time"], p + "/time", time, 0);
        out.time = static_cast<float>(time);
        // The two are equal when both keys are present or both are missing, and each case is an
        // error. From here on exactly one exists, so play alone tells which.
        if (k.contains("set") == k.contains("play"))
            return fail(p, "expected one of \"set\" (a parameter) or \"play\" (a state)");
        const bool play = k.contains("play");
        out.action = play ? TimelineAnimatorKey::Action::Play : TimelineAnimatorKey::Action::Set;
        const std::string np = p + (play ? "/play" : "/set");
        out.place = {file().name(), file().lineOf(np), np};
        good = text(k[play ? "play" : "set"], np, out.name) && good;
        // Each action refuses the key that belongs to the other. The value or layer is still read
        // below, so a mistake inside it is reported too.
        if (play && k.contains("value"))
            good = fail(p + "/value", "a key that plays a state takes no value");
        if (!play && k.contains("layer"))
            good = fail(p + "/layer", "a key that sets a parameter takes no layer");
        if (k.contains("layer")) {
            const json& l = k["layer"];
            // Numbers from 0, so 63 is the last layer of a controller with the most layers
            // allowed, 64.
            if (!l.is_number_integer() || l.get<std::int64_t>() < 0 || l.get<std::int64_t>() > 63)
                good = fail(p + "/layer", "expected a layer number in 0..63, found " + shown(l));
            else
                out.layer = l.get<int>();
        }
        if (k.contains("value")) {
            const json& v = k["value"];
            if (v.is_boolean()) {
                // value is a float either way, so valueKind is what tells true from the number 1.
                out.valueKind = TimelineAnimatorKey::Value::Bool;
                out.value = v.get<bool>() ? 1.0f : 0.0f;
            } else if (v.is_number()) {
                out.valueKind = TimelineAnimatorKey::Value::Number;
                out.value = v.get<float>();
            } else {
                good = fail(p + "/value", "expected true, false or a number, found " + shown(v));
            }
        }
        return good;
    }

    // A signal's call: its form now; its target when it plays.
    bool call(const json& c, const std::string& p) {
        if (registry_ == nullptr) return true;
        ParsedCall parsed;
        CallProblem problem;
        // A call has to parse before its overloads are tried, and either step fills problem when
        // it fails. problem.sub is added to the call's pointer, so the error lands on the part of
        // the call that is wrong.
        if (!parseCall(c, *registry_, parsed, problem) ||
            !someOverloadFits(parsed, *registry_, problem))
            return fail(p + problem.sub, problem.message);
        return true;
    }

private:
    const Registry* registry_;
};

// Reads one section of named assets into its map. Each entry is handled alone: a bad one is
// reported and skipped while the others are still added. read gets the name, the value and the
// pointer, and returns null for an asset it refused.
template <class T, class Map, class ReadFn>
void readSection(AssetReader& reader, const json& section, const std::string& p, Map& into,
                 const char* kindName, ReadFn read) {
    if (!section.is_object()) {
        reader.fail(p, fmt::format("expected an object of {}s by name, found {}", kindName,
                                   shown(section)));
        return;
    }
    for (const auto& [name, value] : section.items()) {
        std::string ep = pointerAppend(p, name);
        if (name.empty()) {
            reader.fail(ep, fmt::format("a {} needs a name", kindName));
            continue;
        }
        // into also holds what earlier files added, so this finds the same name in two files, and
        // the first definition stays. Two equal keys in one object do not get this far, because
        // the parsed JSON keeps only one; loadCatalog reports those through duplicateKeys.
        if (into.count(name) != 0) {
            reader.fail(ep, fmt::format("{} \"{}\" is defined twice", kindName, preview(name)));
            continue;
        }
        // A refused asset is not stored, so its name stays free and a later definition under it is
        // not called a duplicate.
        if (AssetRef<T> a = read(name, value, ep)) into.emplace(name, std::move(a));
    }
}

}  // namespace

// Gives null for an unknown name and for a kind outside the enum. The cast back must use the type
// of the case chosen here. A new kind needs a case here, a term in size() and a section in read().
std::shared_ptr<void> AssetSet::find(AssetKind kind, std::string_view name) const {
    switch (kind) {
        case AssetKind::Audio:
            return findIn(audio, name);
        case AssetKind::Sprite:
            return findIn(sprites, name);
        case AssetKind::Material:
            return findIn(materials, name);
        case AssetKind::Animator:
            return findIn(animators, name);
        case AssetKind::Timeline:
            return findIn(timelines, name);
        case AssetKind::Particles:
            return findIn(particles, name);
        case AssetKind::Clip:
            return findIn(clips, name);
    }
    return nullptr;
}

bool AssetSet::empty() const {
    return size() == 0;
}

std::size_t AssetSet::size() const {
    return audio.size() + sprites.size() + materials.size() + animators.size() + timelines.size() +
           particles.size() + clips.size();
}

// Adds to what the set already holds, so several files can be read into one set in turn. Assets
// come in one by one and those read before an error stay. Animator states still carry only clip
// names afterwards; linkAnimatorClips has to follow.
void AssetSet::read(const SourceFile& file, std::string_view pointer, const json& sections,
                    ErrorSink& errors, const Registry* registry) {
    AssetReader r(file, errors, registry);
    std::string base(pointer);
    // Unknown section names are refused here, before any section is read, so the chain below needs
    // no final else.
    if (!r.keys(sections, base,
                {"audio", "sprites", "materials", "animators", "timelines", "particles", "clips"}))
        return;
    using namespace std::placeholders;
    for (const auto& [kind, section] : sections.items()) {
        std::string p = pointerAppend(base, kind);
        if (kind == "audio") {
            readSection<AudioClip>(r, section, p, audio, "audio clip",
                                   [&](auto& n, auto& v, auto& ep) { return r.audio(n, v, ep); });
        } else if (kind == "sprites") {
            readSection<Sprite>(r, section, p, sprites, "sprite",
                                [&](auto& n, auto& v, auto& ep) { return r.sprite(n, v, ep); });
        } else if (kind == "materials") {
            readSection<Material>(r, section, p, materials, "material",
                                  [&](auto& n, auto& v, auto& ep) { return r.material(n, v, ep); });
        } else if (kind == "animators") {
            readSection<AnimatorController>(
                r, section, p, animators, "animator controller",
                [&](auto& n, auto& v, auto& ep) { return r.animator(n, v, ep); });
        } else if (kind == "timelines") {
            readSection<TimelineAsset>(
                r, section, p, timelines, "timeline",
                [&](auto& n, auto& v, auto& ep) { return r.timeline(n, v, ep); });
        } else if (kind == "particles") {
            readSection<ParticleEffect>(
                r, section, p, particles, "particle effect",
                [&](auto& n, auto& v, auto& ep) { return r.particles(n, v, ep); });
        } else if (kind == "clips") {
            readSection<AnimationClip>(r, section, p, clips, "animation clip",
                                       [&](auto& n, auto& v, auto& ep) {
                                           // Clips go through a reader of their own in
                                           // animation_reader.cpp, with the same file and error
                                           // sink, so their errors join the others.
                                           return readAnimationClip(file, errors, n, v, ep);
                                       });
        }
    }
}

AssetRef<AudioClip> AssetLibrary::audio(std::string_view name) const {
    return get<AudioClip>(name);
}
AssetRef<Sprite> AssetLibrary::sprite(std::string_view name) const {
    return get<Sprite>(name);
}
AssetRef<Material> AssetLibrary::material(std::string_view name) const {
    return get<Material>(name);
}
AssetRef<AnimatorController> AssetLibrary::animator(std::string_view name) const {
    return get<AnimatorController>(name);
}
AssetRef<TimelineAsset> AssetLibrary::timeline(std::string_view name) const {
    return get<TimelineAsset>(name);
}
AssetRef<ParticleEffect> AssetLibrary::particles(std::string_view name) const {
    return get<ParticleEffect>(name);
}

Result<std::shared_ptr<const Model>> AssetLibrary::model(const std::string& file) const {
    auto it = models_.find(file);
    // The result is stored whether or not the model could be read, so a file that failed is not
    // tried again until loadCatalog clears the cache. Names are relative to root_, which
    // loadCatalog sets.
    if (it == models_.end()) it = models_.emplace(file, readModel(root_, file)).first;
    return it->second;
}

AssetRef<AnimationClip> AssetLibrary::clip(std::string_view name) const {
    return get<AnimationClip>(name);
}

std::shared_ptr<void> AssetLibrary::find(AssetKind kind, std::string_view name) const {
    return findWith(scene_.get(), kind, name);
}

std::shared_ptr<void> AssetLibrary::findWith(const AssetSet* sceneAssets, AssetKind kind,
                                             std::string_view name) const {
    // An asset of the scene hides the catalog's asset of the same kind and name. Null means there
    // is no scene set. find() uses the current scene; passing another set here answers as if that
    // one were in place.
    if (sceneAssets != nullptr) {
        if (auto a = sceneAssets->find(kind, name)) return a;
    }
    return catalog_.find(kind, name);
}

std::vector<DataError> AssetLibrary::loadCatalog(const std::filesystem::path& dir,
                                                 const std::string& shownDir,
                                                 const Registry* registry) {
    catalog_ = AssetSet{};
    files_.clear();
    // Model files are found from the folder above the assets: "content/assets" gives "content". A
    // dir with a trailing slash would give "content/assets" instead, so it has to come without
    // one. The cached models belong to the old root and go as well.
    root_ = dir.parent_path();
    models_.clear();
    ErrorSink errors(false);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return {};  // no catalog: an empty one
    std::vector<std::filesystem::path> paths;
    // Only files directly in the folder count; subfolders are not entered. The extension is
    // compared exactly, so a file ending in ".JSON" is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            paths.push_back(entry.path());
    }
    // A directory is listed in no fixed order, and the first of two equal names wins in
    // readSection. Sorting makes the winner and the order of the errors the same on each run.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        auto file = SourceFile::read(path.string(), shownDir + "/" + path.filename().string());
        if (!file->ok()) {
            errors.add(file->syntaxError());
        } else if (!file->doc().is_object()) {
            errors.add(file->error("", "an asset file is a JSON object of asset sections"));
        } else {
            // These have to come from the file, because the parsed document no longer shows that a
            // key was written twice.
            for (DataError& e : file->duplicateKeys()) errors.add(std::move(e));
            catalog_.read(*file, "", file->doc(), errors, registry);
        }
        // Kept even when it could not be used, since errors already made may refer to it.
        files_.push_back(std::move(file));
    }
    // Waits for the last file, so an animator can use a clip that a later file defines. The
    // catalog has no fallback, so a clip must be in one of its own files. Assets without errors
    // stay in the catalog even when errors are returned.
    linkAnimatorClips(catalog_, nullptr, errors);
    return errors.take();
}

namespace {

// Moves `fresh` into `kept`: names in both keep the object of `kept` with the content of `fresh`.
template <class T>
void takeInPlace(std::map<std::string, AssetRef<T>, std::less<>>& kept,
                 std::map<std::string, AssetRef<T>, std::less<>>& fresh) {
    // Content moves into the old object first, and only then does fresh point to that object;
    // swapped, the move would be from the object to itself and the new content lost. With kept {a,
    // b} and fresh {a, c} the result is a as the old object with new content, and c.
    for (auto& [name, asset] : fresh) {
        if (auto it = kept.find(name); it != kept.end()) {
            *it->second = std::move(*asset);
            asset = it->second;
        }
    }
    // Names found only in kept leave the map here. Their objects live on for as long as someone
    // else still holds them.
    kept = std::move(fresh);
}

}  // namespace

std::vector<DataError> AssetLibrary::reloadCatalog(const std::filesystem::path& dir,
                                                   const std::string& shownDir,
                                                   const Registry* registry) {
    // Everything is loaded into a separate library first, so when a file has errors this one has
    // not been touched and goes on with its old catalog.
    AssetLibrary fresh;
    std::vector<DataError> errors = fresh.loadCatalog(dir, shownDir, registry);
    if (!errors.empty()) return errors;
    takeInPlace(catalog_.audio, fresh.catalog_.audio);
    takeInPlace(catalog_.sprites, fresh.catalog_.sprites);
    takeInPlace(catalog_.materials, fresh.catalog_.materials);
    takeInPlace(catalog_.animators, fresh.catalog_.animators);
    takeInPlace(catalog_.timelines, fresh.catalog_.timelines);
    // The old files stay: messages made from them earlier may still point into them.
    for (auto& file : fresh.files_) files_.push_back(std::move(file));
    return {};
}

}  // namespace ls
