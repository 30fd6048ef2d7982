#pragma once
// A timeline player: plays a timeline asset on scaled game time.
//
// While it plays, each frame moves the playhead by the frame time and applies the tracks at the
// new time: an activation track keeps its object active from `from` to `to` (both included) and
// inactive outside; a move track sets its object's local position along the line from `start` to
// `end` between `from` and `to`, and to `end` once when the playhead first reaches or passes `to`.
// Before a track's `from`, and after the timeline stops, objects stay as they were left. Track
// objects are found by absolute path when playing starts (active scene, then kept objects).
//
// A rotation track turns its object through its keys (linear or smooth) from its first key on,
// and to its last key once when the playhead reaches it. A camera track owns its camera while the
// timeline plays: position, aim (at an object, followed as it moves, or a point) and field of view
// follow the keys, holding the first before it and the last after it; a LookAt on the camera is
// switched off meanwhile and back on when playing stops. An animator track sets a parameter of
// its object's Animator, fires a trigger or plays a state as the playhead passes each key.
//
// Signals: their calls are bound against the active scene when playing starts; each signal is
// raised once when the playhead reaches or passes its time while playing, the last one included,
// in time order. setTime jumps: the signals before the new time count as passed (not raised), those
// at or after it wait to be passed again; every track shows the new time at once. Animator keys
// jumped over are caught up as if played: each parameter takes its last value, each layer plays
// the last state keyed, and a trigger fires only when it is its track's last key and had not
// fired yet (never twice); going back, the keys after the new time are due again.
//
// At the end, by wrap mode: None (the default) stops — the playhead goes back to 0 and `stopped`
// is raised; Hold stays playing at the end; Loop starts over, its signals due again.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/ref.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"
#include "platform/media/animator.h"
#include "platform/media/look_at.h"
#include "platform/media/renderers.h"

namespace ls {

#define LS_TIMELINE_WRAPS(X) X(None, 0) X(Hold, 1) X(Loop, 2)
enum class TimelineWrap { LS_TIMELINE_WRAPS(LS_ENUM_VALUE) };
inline constexpr std::pair<std::string_view, int> kTimelineWrapNames[] = {
    LS_TIMELINE_WRAPS(LS_ENUM_NAME)};

class TimelinePlayer : public Component {
public:
    LS_BINDABLE(TimelinePlayer);
    // What play() plays; also the asset playing or last played.
    AssetRef<TimelineAsset> asset;
    // Plays whenever the player becomes active and enabled (off unless the scene says so).
    bool playOnAwake = false;
    TimelineWrap wrapMode = TimelineWrap::None;
    // Raised when playing stops: at the end (wrap None), by stop(), or when disabled.
    EventList stopped;

    // Plays `asset` from the start; does nothing while it is playing already.
    void play();
    // Makes `timeline` the asset and plays it from the start.
    void play(AssetRef<TimelineAsset> timeline);
    void stop();
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }
    // Jumps to `seconds` (kept within 0..duration) without raising the signals in between.
    void setTime(double seconds);
    double duration() const { return asset ? asset->duration : 0.0; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    struct Signal {
        double time = 0;
        EventList calls;
        bool passed = false;
    };
    struct Activation {
        Ref<GameObject> object;
        double from = 0, to = 0;
    };
    struct Move {
        Ref<GameObject> object;
        double from = 0, to = 0;
        glm::vec3 start{0}, end{0};
        bool done = false;
    };
    struct Rotation {
        Ref<GameObject> object;
        const TimelineRotation* track = nullptr;
        bool done = false;
    };
    struct CameraShot {
        Ref<Camera> camera;
        const TimelineCamera* track = nullptr;
        std::vector<Ref<GameObject>> lookAtObjects;  // per key; null: its point
        std::vector<ClipKey<glm::vec3>> positions, fieldsOfView;
        std::vector<ClipKey<glm::vec3>> aims;  // per key, refreshed as its objects move
    };
    struct AnimatorKeys {
        Ref<Animator> animator;
        const TimelineAnimator* track = nullptr;
        std::vector<char> applied;  // per key
    };

    void bindTracks();
    // The object at an absolute path, or its component of type T; null (an error) when missing.
    GameObject* trackObject(const std::string& path) const;
    template <class T>
    T* trackComponent(const std::string& path, const char* type) const;
    // Gives the cameras' LookAts back (those the camera tracks switched off).
    void releaseCameras();
    void apply(double t);
    void applyRotations(double t);
    void applyCameras(double t);
    void applyAnimatorKeys(double t);
    // Brings the animators to the state of their keys up to `t` after a jump.
    void catchUpAnimators(double t, bool backwards);
    void applyKey(const AnimatorKeys& a, const TimelineAnimatorKey& key) const;
    // Raises the signals due up to `t`; false when a call started or stopped playing.
    bool raiseDue(double t);
    void advance(double dt);
    void finish();

    bool playing_ = false;
    double time_ = 0.0;
    std::uint64_t run_ = 0;  // changes with every play and stop: lets a raise notice them
    std::shared_ptr<std::vector<Signal>> signals_ = std::make_shared<std::vector<Signal>>();
    std::vector<Activation> activations_;
    std::vector<Move> moves_;
    std::vector<Rotation> rotations_;
    std::vector<CameraShot> cameras_;
    std::vector<AnimatorKeys> animators_;
    std::vector<Ref<LookAt>> pausedLookAts_;
    AssetRef<TimelineAsset> bound_;  // a copy of what plays: the tracks point into it
};

}  // namespace ls
