/*
 * Turns the calls of timeline signals into a flat list of the effects their operations declare,
 * without running any of them. timelinesUnderCheck pairs each timeline with the scenes its paths
 * resolve in, signalCalls binds the calls against those scenes, and effectsOf expands bound calls
 * into effects that effectsNamed then filters. The results borrow rather than own: they point into
 * the asset sets, scenes and registry, which must outlive them unchanged. onePerPlace folds the
 * resulting errors to one per place in the data.
 */
#include "platform/data/call_effects.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "platform/core/scene.h"
#include "platform/data/event_calls.h"
#include "platform/data/registry.h"
#include "platform/data/source.h"

namespace ls {

Value declaredArg(const OpInfo& op, const Value& arg, const CallContext& ctx) {
    // An argument that is no asset, or an asset whose kind is already known, passes through; only
    // a bare asset name needs the operation's declared kind to be looked up.
    if (op.arg.kind != ValueKind::Asset || arg.kind() != ValueKind::Asset || arg.assetKindKnown())
        return arg;
    return Value::asset(op.arg.asset, ctx.findAsset(op.arg.asset, arg.text()), arg.text());
}

std::vector<TimelineUnderCheck> timelinesUnderCheck(const AssetSet& catalog,
                                                    const std::vector<const Scene*>& scenes,
                                                    const std::vector<const AssetSet*>& sceneAssets,
                                                    const std::vector<std::string>& sceneFiles) {
    std::vector<TimelineUnderCheck> out;
    for (const auto& [name, t] : catalog.timelines) {
        if (t == nullptr) continue;
        TimelineUnderCheck u{name, t.get(), {}, nullptr, "any scene"};
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            const AssetSet* own = i < sceneAssets.size() ? sceneAssets[i] : nullptr;
            // Having the name in the scene's own section is enough to shadow. With every scene
            // shadowed the timeline is still listed, with no scenes, so none of its calls find a
            // target.
            if (own == nullptr || own->timelines.count(name) == 0) u.scenes.push_back(scenes[i]);
        }
        out.push_back(std::move(u));
    }
    for (std::size_t i = 0; i < scenes.size() && i < sceneAssets.size(); ++i) {
        if (sceneAssets[i] == nullptr) continue;
        for (const auto& [name, t] : sceneAssets[i]->timelines) {
            if (t != nullptr)
                out.push_back(TimelineUnderCheck{name,
                                                 t.get(),
                                                 {scenes[i]},
                                                 sceneAssets[i],
                                                 i < sceneFiles.size() ? sceneFiles[i] : ""});
        }
    }
    return out;
}

std::vector<CheckedCall> signalCalls(const std::vector<TimelineUnderCheck>& timelines,
                                     const Registry& registry, const CallContext& sharedCtx) {
    std::vector<CheckedCall> out;
    for (const TimelineUnderCheck& u : timelines) {
        const auto find = [&](std::string_view path) -> GameObject* {
            for (const Scene* s : u.scenes) {
                if (GameObject* o = s->find(path)) return o;
            }
            return nullptr;
        };
        // A fresh copy per timeline, so one scene's assets don't carry over to the next timeline.
        CallContext ctx = sharedCtx;
        if (u.sceneAssets != nullptr) ctx.sceneAssets = u.sceneAssets;
        const TimelineAsset* t = u.timeline;
        for (const TimelineSignal& s : t->signals) {
            for (std::size_t i = 0; i < s.calls.size(); ++i) {
                ParsedCall parsed;
                CallProblem problem;
                Value arg;
                std::string ref;
                // Only targets that start with "/" go on, since they are looked up as scene paths.
                if (!parseCall(s.calls[i], registry, parsed, problem) ||
                    !callArgValue(parsed, arg, ref, problem) || parsed.target.rfind('/', 0) != 0)
                    continue;
                GameObject* target = find(parsed.target);
                if (target == nullptr) continue;
                if (!ref.empty()) {
                    // Only the part before "#" is a path: "/Car#Door" looks up "/Car", and without
                    // a "#" the whole text is used.
                    GameObject* referred = find(ref.substr(0, ref.find('#')));
                    if (referred == nullptr) continue;
                    // Must come before resolve, which picks the overload by the argument.
                    arg = Value::object(referred);
                }
                Object* on = parsed.cls->targetOn(*target);
                Result<const OpInfo*> pick = registry.resolve(*parsed.cls, parsed.op, arg, ctx);
                if (on == nullptr || !pick || (*pick)->effects.empty()) continue;
                out.push_back(CheckedCall{
                    &(*pick)->effects, on, target, declaredArg(**pick, arg, ctx), parsed.call,
                    DataSpot{s.place.file, s.place.line, fmt::format("{}/{}", s.pointer, i)}});
            }
        }
    }
    return out;
}

std::vector<CallEffect> effectsOf(const std::vector<CheckedCall>& calls) {
    std::vector<CallEffect> out;
    // The second pass must walk calls and effects in the same order as the first for these indexes
    // to match.
    std::vector<std::size_t> firstOf;  // per call and effect, where its effects start in `out`
    for (const CheckedCall& c : calls) {
        for (const OpEffect& e : *c.effects) {
            firstOf.push_back(out.size());
            // A value read from the target wins over a fixed one, and the call's own argument is
            // the fallback.
            const Value arg = e.argOf != nullptr ? e.argOf(*c.target)
                              : e.arg.isNone()   ? c.arg
                                                 : e.arg;
            if (e.onEach != nullptr) {
                for (GameObject* on : e.onEach(*c.target))
                    out.push_back(CallEffect{e.what, on, arg, c.call, c.place, {}});
                continue;
            }
            GameObject* on = e.on != nullptr ? e.on(*c.target) : c.object;
            out.push_back(CallEffect{e.what, on, arg, c.call, c.place, {}});
        }
    }
    // Then once more on each object another call may have put where `on` reads.
    const std::size_t direct = out.size();
    std::size_t at = 0;
    for (const CheckedCall& c : calls) {
        for (const OpEffect& e : *c.effects) {
            // Advances even for effects skipped below, or later ones would read the wrong entry.
            // An onEach effect may have added nothing, so its index is not to be used.
            const std::size_t self = firstOf[at++];
            if (e.onAnyPutBy.empty() || e.onEach != nullptr) continue;
            // Stops at the direct effects, so the copies appended here are not scanned in turn. If
            // the field holds /A and calls put /A and /B there, only /B gets a copy. `put` refers
            // into `out` and is dead after the push_back, which may reallocate.
            for (std::size_t i = 0; i < direct; ++i) {
                const CallEffect& put = out[i];
                GameObject* other = put.arg.object();
                if (put.what != e.onAnyPutBy || put.on != c.object || other == nullptr ||
                    other == out[self].on)
                    continue;
                CallEffect more = out[self];
                more.on = other;
                more.putBy = fmt::format("{}:{}", put.place.file, put.place.line);
                out.push_back(std::move(more));
            }
        }
    }
    return out;
}

std::string putThere(const CallEffect& effect) {
    if (effect.putBy.empty() || effect.on == nullptr) return "";
    return fmt::format(" on {} (put there by {})", effect.on->path(), effect.putBy);
}

// The pointers go into `effects` and hold only while that vector is not changed.
std::vector<const CallEffect*> effectsNamed(const std::vector<CallEffect>& effects,
                                            std::string_view what) {
    std::vector<const CallEffect*> out;
    for (const CallEffect& e : effects) {
        if (e.what == what) out.push_back(&e);
    }
    return out;
}

void onePerPlace(std::vector<DataError> errors, std::string_view how, std::string_view what,
                 std::vector<DataError>& out) {
    std::vector<DataError> once;
    // Repeats beyond the first, index for index with `once`; the messages are therefore completed
    // before the sort moves entries.
    std::vector<int> more;
    for (DataError& e : errors) {
        auto same = std::find_if(once.begin(), once.end(), [&](const DataError& o) {
            return o.file == e.file && o.line == e.line && o.pointer == e.pointer;
        });
        if (same != once.end()) {
            ++more[static_cast<std::size_t>(same - once.begin())];
            continue;
        }
        once.push_back(std::move(e));
        more.push_back(0);
    }
    for (std::size_t i = 0; i < once.size(); ++i) {
        if (more[i] > 0)
            once[i].message +=
                fmt::format(" (and {} {} more {}{})", how, more[i], what, more[i] == 1 ? "" : "s");
    }
    // Sorts this batch alone; what `out` already holds keeps its place ahead of it.
    std::stable_sort(once.begin(), once.end(), [](const DataError& a, const DataError& b) {
        return std::tie(a.file, a.line, a.pointer) < std::tie(b.file, b.line, b.pointer);
    });
    for (DataError& e : once) out.push_back(std::move(e));
}

}  // namespace ls
