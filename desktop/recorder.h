#pragma once
// `lifesim play --record FILE.scenario`: the playthrough written as a scenario that
// `lifesim scenario FILE.scenario` replays headless to the same state. A recorded run steps the
// game at the fixed frame time of headless runs, whatever the real time, so the engine - the
// same for a seed and a frame time - goes through the same frames again on replay.
//
// The file holds the set-up the run started with (seed, screen size, every setting that differs
// from the deployed config/settings.json, every stored preference), `start` with the first
// scene, then every input at the frame that took it, with `frames N` between, and last the
// `expect` lines of what the playthrough reached: the scene, every stored preference, and which
// panels the scene's controllers name (their fields ending in "Panel") are up.
//
// Inputs are written as they reached the game. These steps run no frame:
//   pointer down|move|up X Y [ID]  a pointer event at screen pixels (origin bottom-left) of
//                                  pointer ID (0, the mouse, unless written)
//   stick OBJECT X Y               a joystick's input, set by the keys or a pointer on it
// and these run the frame that takes them, so each comes last among its frame's inputs:
//   tap X Y                    a press at one point, released there at the next frame (a
//                              press and a release in one frame: Escape pressing a button)
//   gui "LABEL"                an immediate-mode button pressed
//   ad close|finish|skip|fail  what the player did on a full-screen ad

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/prefs_store.h"

namespace ls {

class GameObject;
class Registry;
class SceneManager;
class World;

struct RecordingStart {
    std::uint64_t seed = 1;
    glm::ivec2 screen{1280, 720};
    std::vector<std::pair<std::string, nlohmann::json>> settings;  // the keys to override
    std::vector<PrefEntry> prefs;                                  // the store at launch
    std::string scene;  // the first scene: a name, or a file
};

// What the playthrough reached, for the closing `expect` lines.
struct RecordedEnd {
    std::string scene;
    std::vector<PrefEntry> prefs;
    std::vector<std::pair<std::string, bool>> panels;  // path, active in hierarchy
};
RecordedEnd endStateOf(const World& world, const SceneManager& scenes, const Registry& registry,
                       const PrefsStore& prefs);

class Recorder {
public:
    explicit Recorder(RecordingStart start) : start_(std::move(start)) {}

    // Inputs of the frame about to run, in the order they reach the game.
    void pointerDown(glm::vec2 at, int id = 0) { add(Input::Kind::Down, at, {}, id); }
    void pointerMove(glm::vec2 at, int id = 0) { add(Input::Kind::Move, at, {}, id); }
    void pointerUp(glm::vec2 at, int id = 0) { add(Input::Kind::Up, at, {}, id); }
    void gui(std::string label);
    void ad(std::string action);  // "close", "finish", "skip" or "fail"
    // Just before a frame: every joystick whose input was set since the last frame.
    void beforeFrame(const World& world);
    // A frame ran: the inputs since the last one were its own.
    void afterFrame(const World& world);

    int frames() const { return frames_; }
    // The scenario so far, closed with the expectations of `end`.
    std::string scenario(const RecordedEnd& end) const;

private:
    struct Input {
        enum class Kind { Down, Move, Up, Stick, Gui, Ad };
        Kind kind;
        glm::vec2 at{0.0f};  // pointer: screen pixels; stick: its input
        std::string text;    // stick: its path; gui: the label; ad: the action
        int id = 0;          // pointer
    };
    struct Frame {
        int index = 0;  // 1 for the first frame after `start`
        std::vector<Input> inputs;
    };
    void add(Input::Kind kind, glm::vec2 at, std::string text = {}, int id = 0);

    RecordingStart start_;
    std::vector<Frame> inputFrames_;
    int frames_ = 0;
    std::map<std::string, glm::vec2> sticks_;  // each joystick's input after the last frame
};

}  // namespace ls
