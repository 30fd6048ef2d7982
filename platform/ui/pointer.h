#pragma once
// Pointer events and the interfaces of the components that receive them. A component takes part
// by deriving from the handler interfaces it needs; the EventSystem finds them on the object under
// the pointer, or the nearest ancestor that has one.
//
// Screen space: pixels, origin at the bottom-left corner of the screen, +y up (the same way up as
// canvas space, so a drag's delta divided by the canvas scale factor is a canvas-space movement).

#include <glm/glm.hpp>

#include "platform/core/ref.h"

namespace ls {

class GameObject;

struct PointerEventData {
    glm::vec2 position{0.0f};       // where the pointer is now
    glm::vec2 delta{0.0f};          // movement since the previous pointer event, in screen pixels
    glm::vec2 pressPosition{0.0f};  // where the current press began
    Ref<GameObject> pointerEnter;   // the object under the pointer (the raycast hit)
    Ref<GameObject> pointerPress;   // the object that received the current press
    Ref<GameObject> pointerDrag;    // the object being dragged
    bool dragging = false;
    int pointerId = 0;  // which pointer (finger) this is; the mouse is 0
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEventData& e) = 0;
};
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void onDrop(const PointerEventData& e) = 0;
};

}  // namespace ls
