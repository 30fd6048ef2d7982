/*
 * Plays a timeline asset on the objects of the active scene. play copies the asset, looks up its
 * tracks' objects in bindTracks and applies time 0; update then moves the time on through advance,
 * which poses the tracks with apply and raises due signals afterwards. Showing objects and raising
 * signals can run code that stops, restarts or seeks this same player, so `run_` changes with each
 * of those, and a caller that finds it changed gives up its step.
 */
#include "platform/media/timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/data/scene_manager.h"
#include "platform/media/timeline_check.h"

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
    // Raised before the tracks are rebuilt, so that an apply or raiseDue still on the call stack
    // sees the change and returns.
    ++run_;
    playing_ = true;
    time_ = 0.0;
    bindTracks();
    // Tracks take their pose at time 0 right away; signals at time 0 wait for the next advance.
    apply(0.0);
}

void TimelinePlayer::play(AssetRef<TimelineAsset> timeline) {
    asset = std::move(timeline);
    if (playing_) {
        // Another asset (or the same one again) takes over from the start.
        ++run_;
        // Cleared directly rather than through finish, so a takeover does not raise `stopped`.
        // Left set, it would make play() below return at once.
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
    releaseCameras();
    // Raised last, when the player is already idle, so a handler may call play again and nothing
    // here undoes it.
    stopped.raise();
}

void TimelinePlayer::setTime(double seconds) {
    const double before = time_;
    // The inner max keeps the bounds in order for clamp. Seeking to 12 in a timeline of 10 gives
    // 10.
    time_ = std::clamp(seconds, 0.0, std::max(duration(), 0.0));
    ++run_;
    // Signals jumped over count as raised without running, and later ones are armed again. One
    // exactly at the new time stays due: after a seek to 4.0, a signal at 4.0 goes off on the next
    // advance.
    for (Signal& s : *signals_) s.passed = s.time < time_;
    for (Move& m : moves_) m.done = false;
    for (Rotation& r : rotations_) r.done = false;
    // A seek while stopped leaves the objects alone, and the next play starts from 0 regardless.
    if (!playing_) return;
    // Runs before apply because it marks the keys up to the new time as applied; otherwise apply
    // would fire each skipped key in turn.
    catchUpAnimators(time_, time_ < before);
    apply(time_);
}

void TimelinePlayer::releaseCameras() {
    // The list holds only components that bindTracks switched off, so one the scene had disabled
    // stays disabled.
    for (const Ref<LookAt>& l : pausedLookAts_) {
        if (LookAt* look = l.get()) look->setEnabled(true);
    }
    pausedLookAts_.clear();
}

// Reads `bound_` for its message, so bindTracks must set that before looking up any track.
GameObject* TimelinePlayer::trackObject(const std::string& path) const {
    GameObject* o = world().find(path);
    if (o == nullptr)
        log::error("{}: timeline \"{}\": no object \"{}\" in the active scene", describe(),
                   bound_->name, path);
    return o;
}

template <class T>
T* TimelinePlayer::trackComponent(const std::string& path, const char* type) const {
    GameObject* o = trackObject(path);
    T* c = o != nullptr ? o->getComponent<T>() : nullptr;
    // A missing object was already logged by trackObject; this reports only an object that lacks
    // the component.
    if (o != nullptr && c == nullptr)
        log::error("{}: timeline \"{}\": \"{}\" has no {}", describe(), bound_->name, path, type);
    return c;
}

void TimelinePlayer::bindTracks() {
    // Built as a new list instead of clearing the current one, which raiseDue may be walking when
    // a call restarts the player.
    auto signals = std::make_shared<std::vector<Signal>>();
    // Switches the LookAts of the previous run back on, so that the camera loop below finds them
    // enabled and records them again.
    releaseCameras();
    activations_.clear();
    moves_.clear();
    rotations_.clear();
    cameras_.clear();
    animators_.clear();
    // The tracks point into the data they play: a copy of it, as a live reload writes the
    // asset's new data in place (freeing the old keys) while this cutscene plays on.
    bound_ = std::make_shared<TimelineAsset>(*asset);
    const TimelineAsset& timeline = *bound_;

    for (const TimelineActivation& a : timeline.activation) {
        if (GameObject* o = trackObject(a.object)) activations_.push_back({o, a.from, a.to});
    }
    for (const TimelineMove& m : timeline.moves) {
        if (GameObject* o = trackObject(m.object))
            moves_.push_back({o, m.from, m.to, m.start, m.end, false});
    }
    for (const TimelineRotation& r : timeline.rotations) {
        if (GameObject* o = trackObject(r.object)) rotations_.push_back({o, &r, false});
    }
    for (const TimelineCamera& c : timeline.cameras) {
        Camera* camera = trackComponent<Camera>(c.object, "Camera");
        if (camera == nullptr) continue;
        GameObject* o = &camera->gameObject();
        CameraShot& shot = cameras_.emplace_back();
        shot.camera = camera;
        shot.track = &c;
        for (const TimelineCameraKey& k : c.keys) {
            // One entry per key, empty when the key names no object, so that the index matches
            // `aims` in applyCameras.
            shot.lookAtObjects.emplace_back(k.lookAtObject.empty() ? nullptr
                                                                   : trackObject(k.lookAtObject));
            shot.positions.push_back({k.time, k.position});
            shot.aims.push_back({k.time, k.lookAtPoint});
            // Keys without a field of view add nothing here, so this list can be shorter than the
            // others. The number fills a vec3 to reuse the position sampler, and applyCameras
            // reads back x.
            if (k.fieldOfView) shot.fieldsOfView.push_back({k.time, glm::vec3(*k.fieldOfView)});
        }
        for (LookAt* look : o->getComponents<LookAt>()) {
            if (!look->enabled()) continue;
            look->setEnabled(false);
            pausedLookAts_.emplace_back(look);
        }
    }
    for (const TimelineAnimator& a : timeline.animators) {
        Animator* animator = trackComponent<Animator>(a.object, "Animator");
        if (animator == nullptr) continue;
        animators_.push_back({animator, &a, std::vector<char>(a.keys.size(), 0)});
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
            // A call that cannot be bound is logged and left out; the signal's other calls still
            // go in.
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
    // Sets the raising order when one step passes several signals. Being stable, the sort keeps
    // signals of the same time in the asset's order.
    std::stable_sort(signals->begin(), signals->end(),
                     [](const Signal& a, const Signal& b) { return a.time < b.time; });
    signals_ = std::move(signals);
}

void TimelinePlayer::apply(double t) {
    const std::uint64_t run = run_;
    for (std::size_t i = 0; i < activations_.size(); ++i) {
        const Activation& a = activations_[i];
        // Both ends count as inside. The flag is written on each step either way, so outside
        // changes do not last, and of two entries for one object the later decides.
        if (GameObject* o = a.object.get()) o->setActive(a.from <= t && t <= a.to);
        // Hiding the player's own object stops it, and a stop handler may play again.
        if (run_ != run) return;
    }
    for (Move& m : moves_) {
        GameObject* o = m.object.get();
        // Before its start a move leaves the object alone, and after writing its end position once
        // it lets go, so other code may then place the object.
        if (o == nullptr || m.done || t < m.from) continue;
        // A move from 2 to 6 is a quarter done at time 3. One without length goes straight to its
        // end.
        const double u = m.to > m.from ? std::min((t - m.from) / (m.to - m.from), 1.0) : 1.0;
        o->transform().setLocalPosition(glm::mix(m.start, m.end, static_cast<float>(u)));
        if (u >= 1.0) m.done = true;
    }
    applyRotations(t);
    // Cameras follow the moves and rotations so that an aim at a moved object uses this step's
    // position.
    applyCameras(t);
    applyAnimatorKeys(t);
}

void TimelinePlayer::applyRotations(double t) {
    for (Rotation& r : rotations_) {
        GameObject* o = r.object.get();
        const std::vector<ClipKey<glm::quat>>& keys = r.track->keys;
        // Needs at least one key, as the first and last are read directly.
        if (o == nullptr || r.done || t < keys.front().time) continue;
        const float at = static_cast<float>(t);
        o->transform().setLocalRotation(
            sampleKeys(keys, at, keys.back().time, false, r.track->interpolation));
        if (at >= keys.back().time) r.done = true;
    }
}

void TimelinePlayer::applyCameras(double t) {
    const float at = static_cast<float>(t);
    for (CameraShot& shot : cameras_) {
        Camera* camera = shot.camera.get();
        if (camera == nullptr) continue;
        const ClipInterpolation how = shot.track->interpolation;
        const float end = shot.track->keys.back().time;
        // Aims at objects are refreshed on each step, so the shot follows them as they move. If an
        // object is gone, its key keeps the last position seen.
        for (std::size_t i = 0; i < shot.aims.size(); ++i) {
            if (const GameObject* o = shot.lookAtObjects[i].get())
                shot.aims[i].value = o->transform().position();
        }
        Transform& place = camera->transform();
        // The position goes first because the aim below is judged and taken from where the camera
        // now stands.
        place.setPosition(sampleKeys(shot.positions, at, end, false, how));
        const glm::vec3 aim = sampleKeys(shot.aims, at, end, false, how);
        // Aiming at the point it stands on has no direction: keep the last one.
        if (glm::length(aim - place.position()) > 1e-4f) place.lookAt(aim);
        if (!shot.fieldsOfView.empty())
            camera->fieldOfView = sampleKeys(shot.fieldsOfView, at, end, false, how).x;
    }
}

void TimelinePlayer::applyAnimatorKeys(double t) {
    for (AnimatorKeys& a : animators_) {
        if (a.animator.get() == nullptr) continue;
        const std::vector<TimelineAnimatorKey>& keys = a.track->keys;
        // Relies on keys in time order, as it stops at the first one later than `t`.
        for (std::size_t i = 0; i < keys.size() && keys[i].time <= t; ++i) {
            if (a.applied[i]) continue;
            // Marked before it is applied, so a key with a problem warns once rather than on each
            // step.
            a.applied[i] = 1;
            applyKey(a, keys[i]);
        }
    }
}

// Brings the animators to a new time without replaying every key. With Speed set to 1 at second 1,
// a state played at 2 and Speed set to 3 at 4, a seek to 5 applies just the state and Speed 3.
void TimelinePlayer::catchUpAnimators(double t, bool backwards) {
    for (AnimatorKeys& a : animators_) {
        if (a.animator.get() == nullptr) continue;
        const std::vector<TimelineAnimatorKey>& keys = a.track->keys;
        std::size_t due = 0;  // keys at or before t
        while (due < keys.size() && keys[due].time <= t) ++due;
        // The last key per parameter (sets) and per layer (plays), in key order.
        std::vector<std::size_t> last;
        // Going backwards, the first key met for a parameter or layer is the latest one, and it
        // shadows the earlier ones.
        for (std::size_t i = due; i-- > 0;) {
            const TimelineAnimatorKey& k = keys[i];
            const bool shadowed = std::any_of(last.begin(), last.end(), [&](std::size_t j) {
                return keys[j].action == k.action &&
                       (k.action == TimelineAnimatorKey::Action::Set ? keys[j].name == k.name
                                                                     : keys[j].layer == k.layer);
            });
            if (!shadowed) last.push_back(i);
        }
        // Back to time order, so that sets and plays reach the animator in the order the track has
        // them.
        std::reverse(last.begin(), last.end());
        for (std::size_t i : last) {
            const TimelineAnimatorKey& k = keys[i];
            const bool trigger = k.action == TimelineAnimatorKey::Action::Set &&
                                 k.valueKind == TimelineAnimatorKey::Value::None;
            // Triggers fire once, and only as the track's last word; a state already entered
            // is not restarted going forwards.
            if (trigger && (a.applied[i] || i + 1 != due)) continue;
            if (k.action == TimelineAnimatorKey::Action::Play && a.applied[i] && !backwards)
                continue;
            applyKey(a, k);
        }
        // Keys after `t` are cleared so that they fire when playback reaches them, again if the
        // seek went backwards.
        for (std::size_t i = 0; i < keys.size(); ++i) a.applied[i] = i < due ? 1 : 0;
    }
}

void TimelinePlayer::applyKey(const AnimatorKeys& a, const TimelineAnimatorKey& key) const {
    Animator& animator = *a.animator.get();
    // The switch below reads the parameter's kind without testing that there is one, so it relies
    // on this check coming first.
    const std::string problem = animatorKeyProblem(key, animator.controller().get());
    if (!problem.empty()) {
        log::warning("{}: timeline \"{}\": \"{}\": {}", describe(), bound_->name, a.track->object,
                     problem);
        return;
    }
    if (key.action == TimelineAnimatorKey::Action::Play) {
        animator.play(key.name, key.layer);
        return;
    }
    switch (*animator.parameterKind(key.name)) {
        case AnimatorParamKind::Trigger:
            animator.setTrigger(key.name);
            break;
        case AnimatorParamKind::Bool:
            animator.setBool(key.name, key.value != 0);
            break;
        case AnimatorParamKind::Int:
            // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5
            // gives -3.
            animator.setInteger(key.name, static_cast<int>(std::lround(key.value)));
            break;
        case AnimatorParamKind::Float:
            animator.setFloat(key.name, key.value);
            break;
    }
}

bool TimelinePlayer::raiseDue(double t) {
    const auto signals = signals_;  // a call may replace the list: keep this one alive
    const std::uint64_t run = run_;
    for (Signal& s : *signals) {
        if (s.passed || s.time > t) continue;
        // Set before the calls run, so that a call leading back here does not raise the same
        // signal twice.
        s.passed = true;
        s.calls.raise();
        // The rest of the old list is dropped once a call has stopped, restarted or sought the
        // player.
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
        // Signals come after apply, so their calls find the objects already posed for this time.
        if (run_ == run) raiseDue(t);
        return;
    }
    // Stops exactly at the end first, so tracks reach their last values and the remaining signals
    // go off before any wrap.
    time_ = end;
    apply(end);
    if (run_ != run || !raiseDue(end)) return;
    // In any other mode, or a loop without length, the player stays playing at its end and applies
    // it again on each update.
    if (wrapMode == TimelineWrap::None) {
        finish();
    } else if (wrapMode == TimelineWrap::Loop && end > 0) {
        for (Signal& s : *signals_) s.passed = false;
        for (Move& m : moves_) m.done = false;
        for (Rotation& r : rotations_) r.done = false;
        for (AnimatorKeys& a : animators_) std::fill(a.applied.begin(), a.applied.end(), 0);
        // Carries the excess into the new round: with a length of 10, reaching 10.5 continues at
        // 0.5. A step longer than a whole round skips the signals of the rounds in between.
        time_ = std::fmod(t - end, end);
        apply(time_);
        if (run_ == run) raiseDue(time_);
    }
}

void TimelinePlayer::onEnable() {
    if (playOnAwake) play();
}

void TimelinePlayer::onDisable() {
    // Goes through finish, so hiding the object during playback still raises `stopped` and gives
    // the cameras their LookAts back.
    stop();
}

void TimelinePlayer::update() {
    if (playing_) advance(world().time().deltaTime);
}

void TimelinePlayer::bind(ClassBuilder<TimelinePlayer>& b) {
    // The two Play operations are lambdas because play is overloaded. Calling "time" seeks, while
    // the property of that name reads.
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
