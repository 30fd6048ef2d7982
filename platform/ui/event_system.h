#pragma once
// Pointer input for widgets. The front end (or the scenario runner) queues pointer events; the
// input point of the next frame delivers them in order to the handler interfaces of pointer.h.
//
// Which object an event reaches: the topmost element under the pointer, where an element is an
// object active in hierarchy with a UiRect under a Canvas whose Image catches rays (an element
// without an Image catches rays when it has a pointer handler), outside any canvas group with
// blocksRaycasts off. Objects are drawn in hierarchy pre-order (children over their parents, later
// siblings over earlier ones, the objects kept across loads over the scene), so the last element
// drawn under the pointer wins. From the hit object an event goes to the nearest object, itself
// or an ancestor, that has an active and enabled handler for it, and to every such handler there.
//
// A press goes to its down handler; the release goes to the pressed object's up handler; a click
// follows the release when the pointer is released over the same click handler that was pressed
// and no drag began. The first movement of a press with a drag handler begins a drag (no
// threshold): begin-drag, then drag with that movement; each later movement drags; the release
// then drops on what lies under the pointer and ends the drag. Deltas are screen pixels.
//
// Several pointers can be down at once (fingers on a touch screen): each event names its
// pointer, and each pointer presses, clicks and drags on its own. The mouse and events aimed
// at objects are pointer 0.

#include <glm/glm.hpp>

#include <deque>
#include <functional>
#include <map>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/core/system.h"
#include "platform/ui/pointer.h"

namespace ls {

class GameObject;

// Why a direct press or click on an object cannot happen (Ok when it can).
enum class PointerResult {
    Ok,
    NotActive,             // the object is not active in hierarchy
    BlockedByCanvasGroup,  // a canvas group on it or above has blocksRaycasts off
    NotRaycastTarget,      // neither it nor anything below it catches pointer rays
    NoHandler,             // nothing on it or above takes the press or the click
    ButtonDisabled,        // the button that would take the click is disabled
    NotInteractable,       // the button that would take the click is not interactable
};
std::string_view describe(PointerResult result);

class EventSystem : public System {
public:
    // Pointer events at screen positions (pixels, origin bottom-left, +y up), of pointer `id`.
    void queuePointerDown(glm::vec2 position, int id = 0);
    void queuePointerMove(glm::vec2 position, int id = 0);
    void queuePointerUp(glm::vec2 position, int id = 0);

    // Sees every pointer event queued at a position, as it is queued (a recorder of the
    // playthrough); events aimed at an object are not passed on. One watcher; empty for none.
    enum class Phase { Down, Move, Up };
    using QueueWatcher = std::function<void(Phase, glm::vec2 position, int id)>;
    void watchQueue(QueueWatcher watcher) { watcher_ = std::move(watcher); }

    // Events aimed at an object, as if it were the one under the pointer (at its rectangle's
    // centre). press and click check at once and queue only when the result is Ok; the check runs
    // again at delivery. release always queues: a finger can always be lifted.
    PointerResult press(GameObject& obj);
    PointerResult release(GameObject& obj);
    PointerResult click(GameObject& obj);
    static PointerResult checkPress(const GameObject& obj);
    static PointerResult checkClick(const GameObject& obj);

    // The topmost element under a screen position, or null.
    static GameObject* raycast(const World& world, glm::vec2 position);
    // The screen position of an object: its rectangle's centre, or the origin without a UiRect.
    static glm::vec2 screenPositionOf(const GameObject& obj);
    // Whether a real tap at the object's centre lands on it: the topmost element there is the
    // object or inside it, or an ancestor that takes the tap because nothing of the object catches
    // rays at that point. `top` is that topmost element (null when there is none).
    static bool tapReaches(const World& world, const GameObject& obj, GameObject*& top);

    // Whether pointer `id` is down, and what it last saw.
    bool isPointerDown(int id = 0) const;
    const PointerEventData& pointer(int id = 0) const;
    // How many pointers are down.
    std::size_t pointersDown() const;
    std::size_t queuedCount() const { return queue_.size(); }

    void input(World& world) override;

private:
    enum class Kind { Down, Move, Up };
    struct Queued {
        Kind kind;
        glm::vec2 position;
        Ref<GameObject> target;  // set for events aimed at an object
        bool aimed = false;
        bool asClick = false;  // an aimed click: checked as a click at delivery
        int id = 0;
    };
    // One pointer's press: what it saw, pressed and may click or drag.
    struct Pointer {
        PointerEventData data;
        bool down = false;
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
        void moveTo(glm::vec2 position);
    };

    void deliverDown(World& world, const Queued& q);
    void deliverMove(World& world, const Queued& q);
    void deliverUp(World& world, const Queued& q);

    std::deque<Queued> queue_;
    QueueWatcher watcher_;
    std::map<int, Pointer> pointers_;
};

}  // namespace ls
