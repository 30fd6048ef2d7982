#pragma once
// Animation data: clips of keyframed part tracks, and the state machines of animator controllers
// (states playing clips, transitions with conditions, layers with weights and part masks).
//
// Clip asset form:
//   "clips": { "human/wave": { "length": 1.2, "loop": true, "interpolation": "smooth",
//       "tracks": [ { "part": "Body/Hips/Spine/UpperArmR",
//                     "rotation": [[0, 0, 0, 160], [0.6, 0, 0, 120]],      // [time, x, y, z]
//                     degrees "position": [[0, 0, 0.5, 0]], "scale": [[0, 1, 1, 1]] } ] } }
// Controller layers (instead of a layer count):
//   "layers": [ { "name": "Base", "entry": "Idle", "weight": 1, "mask": ["Body/Hips/Spine"],
//       "states": { "Idle": { "clip": "human/idle" },
//                   "Walk": { "clip": "human/walk", "speed": 0.7, "speedParameter": "Speed",
//                             "speedRange": [0.5, 1.6] },   // the speed the parameter gives,
//                             bounded
//                   "Wave": { "clip": "human/wave", "loop": false } },
//       "transitions": [ { "from": "Idle", "to": "Walk", "when": ["Speed > 0.1"], "fade": 0.2 },
//                        { "from": "Wave", "to": "Idle", "onEnd": true },
//                        { "from": "any", "to": "Wave", "when": ["Wave"] } ] } ]
// "from" is a state, a list of states, or "any" (any state but the one it leads to).
// A condition is "P" (bool true or trigger set), "!P" (bool false) or "P == V", "P != V",
// "P > V", "P < V" (numbers; true/false for bools).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

// Where a value was given in a data file, for errors found after reading (once every asset and
// object is known).
struct DataSpot {
    std::string file;
    int line = 0;
    std::string pointer;
};

enum class ClipInterpolation { Linear, Smooth };

template <class V>
struct ClipKey {
    float time = 0;
    V value{};
};

struct ClipTrack {
    std::string part;  // path of a descendant, relative to the animator's object
    std::vector<ClipKey<glm::quat>> rotation;
    std::vector<ClipKey<glm::vec3>> position;
    std::vector<ClipKey<glm::vec3>> scale;
    DataSpot spot;  // of `part`
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<ClipTrack> tracks;
};

enum class ConditionOp { IsTrue, IsFalse, Equals, NotEquals, Greater, Less };

struct AnimatorCondition {
    std::string parameter;
    ConditionOp op = ConditionOp::IsTrue;
    float value = 0;
};

struct AnimatorTransition {
    int from = -1;  // a state of the layer, or -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool onEnd = false;                         // also: the state's clip has played to its end
    float fade = 0.1f;                          // cross-fade seconds
};

struct AnimationClip;

struct AnimatorStateDef {
    std::string name;
    std::string clip;  // a clip asset's name ("" = holds the pose the layer starts from)
    std::shared_ptr<AnimationClip> clipAsset;  // found once every asset is read (null: none)
    std::optional<bool> loop;                  // unset: the clip's own looping
    float speed = 1;
    std::string speedParameter;  // a float parameter that multiplies the speed ("" = none)
    // What the parameter may make of the speed: a walk paced by the walker's speed neither
    // freezes when it barely moves nor spins when it is pushed along fast.
    float minSpeed = 0;
    float maxSpeed = 1e30f;
    DataSpot spot;  // of `clip`
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 0;               // the base layer always starts at 1
    std::vector<std::string> mask;  // parts (and their descendants) it moves; empty = all
    std::vector<AnimatorStateDef> states;
    int entry = 0;
    std::vector<AnimatorTransition> transitions;
    std::vector<DataSpot> maskSpots;  // of each mask entry

    // The index of the state of that name, or -1.
    int stateIndex(std::string_view stateName) const;
};

}  // namespace ls
