#pragma once
// The level designers' inspector, drawn with Dear ImGui over the game in `lifesim play --dev`
// and toggled with F1. On the left: the time controls (time scale, pause, one-frame step, going
// to an activity) and the scene tree, the objects kept across loads included, with their active
// flags. On the right: the selected object, every registered field of every component edited in
// place (see inspector_fields.h), then the preference store, the last log lines and what live
// reload did. A right click anywhere in the game, or a left click on the 3D view where no
// on-screen element is, selects what lies under the pointer (often a part of a character: the
// selected object's path is a row of buttons that select its ancestors).
//
// Edits go to the running game only: the inspector never writes a file.

#include <glm/glm.hpp>

#include <optional>
#include <string>

#include "desktop/view.h"
#include "platform/core/ref.h"

namespace ls {

class GameObject;
class LiveReload;
class Registry;
class SceneManager;
class World;
struct Services;

class Inspector {
public:
    Inspector(World& world, Registry& registry, SceneManager& scenes, Services& services);

    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    void toggle() { visible_ = !visible_; }
    void setLiveReload(const LiveReload* reload) { reload_ = reload; }

    // Draws into the current ImGui frame, on a screen of `screen` pixels.
    void draw(glm::vec2 screen);

    // Whether the play loop runs the next frame: not while paused, except once after Step.
    bool takeFrame();
    bool paused() const { return paused_; }

    GameObject* selected() const { return selected_.get(); }
    // Selects the object; one rebuilt at the same path (a live reload, a scene load) stays
    // selected.
    void select(GameObject* obj);
    // Selects the object at this path as soon as there is one (it may come with a later scene).
    void selectWhenThere(std::string path) { wanted_ = std::move(path); }
    // A click meant for the inspector: selects the on-screen element at the point, else (with a
    // camera) the object the 3D view shows there.
    void pickAt(glm::vec2 screenPoint, glm::vec2 screen, const std::optional<CameraView>& camera);
    // True while the pointer or the keyboard works the inspector's own windows.
    bool capturesPointer() const;
    // Whether the inspector's windows lie at this point (pixels from the bottom left), even in
    // a frame the pointer has only just come there: a click there is the inspector's.
    bool covers(glm::vec2 screenPoint, glm::vec2 screen) const;
    bool capturesKeyboard() const;

private:
    void drawControls();
    void drawTree();
    void drawNode(GameObject& obj);
    void drawSelected();
    void drawPathButtons(GameObject& obj);
    void drawPrefs();
    void drawLog();
    void drawReload();

    World& world_;
    Registry& registry_;
    SceneManager& scenes_;
    Services& services_;
    const LiveReload* reload_ = nullptr;
    bool visible_ = false;
    bool paused_ = false;
    bool stepOnce_ = false;
    int activity_ = 0;
    Ref<GameObject> selected_;
    std::string selectedPath_;
    struct Panel {
        glm::vec2 min{0}, max{0};  // top-down pixels, as last drawn
    };
    Panel panels_[2];
    bool revealSelected_ = false;  // open the tree down to a newly picked object
    std::string editError_;
    std::string wanted_;
};

}  // namespace ls
