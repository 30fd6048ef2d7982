#include "platform/media/timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/data/scene_manager.h"

namespace ls {

void TimelinePlayer::play() {
    if (playing_) return;
    if (!asset) {
        log::warning("{}: no timeline to play", describe());
        return;
    }
    if (!enabled() || !gameObject().activeInHierarchy()) {
        log::warning("{}: cannot play timeline \"{}\" on a disabled or inactive player", describe(),
                     asset->name);
        return;
    }
    ++run_;
    playing_ = true;
    time_ = 0.0;
    bindTracks();
    apply(0.0);
}

void TimelinePlayer::play(AssetRef<TimelineAsset> timeline) {
    asset = std::move(timeline);
    if (playing_) {
        // Another asset (or the same one again) takes over from the start.
        ++run_;
        playing_ = false;
    }
    play();
}

void TimelinePlayer::stop() {
    if (playing_) finish();
}

void TimelinePlayer::finish() {
    ++run_;
    playing_ = false;
    time_ = 0.0;
    stopped.raise();
}

void TimelinePlayer::setTime(double seconds) {
    time_ = std::clamp(seconds, 0.0, std::max(duration(), 0.0));
    ++run_;
    for (Signal& s : *signals_) s.passed = s.time < time_;
    for (Move& m : moves_) m.done = false;
}

void TimelinePlayer::bindTracks() {
    auto signals = std::make_shared<std::vector<Signal>>();
    activations_.clear();
    moves_.clear();
    const TimelineAsset& timeline = *asset;

    auto findObject = [&](const std::string& path) -> GameObject* {
        GameObject* o = world().find(path);
        if (o == nullptr)
            log::error("{}: timeline \"{}\": no object \"{}\" in the active scene", describe(),
                       timeline.name, path);
        return o;
    };
    for (const TimelineActivation& a : timeline.activation) {
        if (GameObject* o = findObject(a.object)) activations_.push_back({o, a.from, a.to});
    }
    for (const TimelineMove& m : timeline.moves) {
        if (GameObject* o = findObject(m.object))
            moves_.push_back({o, m.from, m.to, m.start, m.end, false});
    }

    const SceneManager* scenes = world().system<SceneManager>();
    for (const TimelineSignal& ts : timeline.signals) {
        Signal& s = signals->emplace_back();
        s.time = ts.time;
        if (!ts.calls.is_array()) continue;
        for (const nlohmann::json& call : ts.calls) {
            if (scenes == nullptr) {
                log::error("{}: cannot bind the call: no scene manager", ts.where);
                continue;
            }
            Result<EventCallback> bound = scenes->bindCall(call, &gameObject(), ts.where);
            if (!bound) {
                log::error("{}", bound.error());
                continue;
            }
            std::string what = ts.where;
            if (call.is_object() && call.contains("call") && call["call"].is_string())
                what += " " + call["call"].get<std::string>();
            s.calls.addPersistentCall(std::move(what), std::move(*bound));
        }
    }
    std::stable_sort(signals->begin(), signals->end(),
                     [](const Signal& a, const Signal& b) { return a.time < b.time; });
    signals_ = std::move(signals);
}

void TimelinePlayer::apply(double t) {
    const std::uint64_t run = run_;
    for (std::size_t i = 0; i < activations_.size(); ++i) {
        const Activation& a = activations_[i];
        if (GameObject* o = a.object.get()) o->setActive(a.from <= t && t <= a.to);
        // Hiding the player's own object stops it, and a stop handler may play again.
        if (run_ != run) return;
    }
    for (Move& m : moves_) {
        GameObject* o = m.object.get();
        if (o == nullptr || m.done || t < m.from) continue;
        const double u = m.to > m.from ? std::min((t - m.from) / (m.to - m.from), 1.0) : 1.0;
        o->transform().setLocalPosition(glm::mix(m.start, m.end, static_cast<float>(u)));
        if (u >= 1.0) m.done = true;
    }
}

bool TimelinePlayer::raiseDue(double t) {
    const auto signals = signals_;  // a call may replace the list: keep this one alive
    const std::uint64_t run = run_;
    for (Signal& s : *signals) {
        if (s.passed || s.time > t) continue;
        s.passed = true;
        s.calls.raise();
        if (run_ != run) return false;
    }
    return true;
}

void TimelinePlayer::advance(double dt) {
    const std::uint64_t run = run_;
    const double end = std::max(duration(), 0.0);
    const double t = time_ + dt;
    if (t < end) {
        time_ = t;
        apply(t);
        if (run_ == run) raiseDue(t);
        return;
    }
    time_ = end;
    apply(end);
    if (run_ != run || !raiseDue(end)) return;
    if (wrapMode == TimelineWrap::None) {
        finish();
    } else if (wrapMode == TimelineWrap::Loop && end > 0) {
        for (Signal& s : *signals_) s.passed = false;
        for (Move& m : moves_) m.done = false;
        time_ = std::fmod(t - end, end);
        apply(time_);
        if (run_ == run) raiseDue(time_);
    }
}

void TimelinePlayer::onEnable() {
    if (playOnAwake) play();
}

void TimelinePlayer::onDisable() {
    stop();
}

void TimelinePlayer::update() {
    if (playing_) advance(world().time().deltaTime);
}

void TimelinePlayer::bind(ClassBuilder<TimelinePlayer>& b) {
    b.field(LS_NAMED(asset))
        .field(LS_NAMED(playOnAwake))
        .field(LS_NAMED(wrapMode))
        .field(LS_NAMED(stopped))
        .op("Play", [](Self& p) { p.play(); })
        .op("Play", [](Self& p, AssetRef<TimelineAsset> a) { p.play(std::move(a)); })
        .op("Stop", &Self::stop)
        .op("time", &Self::setTime)
        .property(LS_NAMED(time))
        .property(LS_NAMED(duration))
        .property(LS_NAMED(isPlaying));
}

}  // namespace ls
