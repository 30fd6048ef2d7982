#pragma once
// A world with one canvas for widget tests: build elements, then go() makes the scene live.

#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace ls {

struct UiWorld {
    World world;
    std::unique_ptr<Scene> building = world.newScene("ui");
    GameObject* canvasObject = &building->createRoot("Canvas");
    Canvas& canvas = canvasObject->addComponent<Canvas>();
    EventSystem& events = world.addSystem<EventSystem>();

    GameObject& element(GameObject& parent, std::string name, glm::vec2 position,
                        glm::vec2 size = {100, 100}) {
        GameObject& o = parent.createChild(std::move(name));
        UiRect& r = o.addComponent<UiRect>();
        r.setAnchoredPosition(position);
        r.setSize(size);
        return o;
    }
    GameObject& element(std::string name, glm::vec2 position, glm::vec2 size = {100, 100}) {
        return element(*canvasObject, std::move(name), position, size);
    }
    void go() { world.setActiveSceneNow(std::move(building)); }

    // Screen position of a canvas-space point on this canvas.
    glm::vec2 screen(glm::vec2 canvasPoint) const {
        return screenSize() * 0.5f + canvasPoint * canvas.scaleFactor();
    }
};

}  // namespace ls
