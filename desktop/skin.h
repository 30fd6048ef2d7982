#pragma once
// The interface's skin: how an image's sprite style becomes paint commands. Flat sprites fill
// their rectangle (buttons tint them by state, as ButtonTint says); panels are rounded with a
// soft shadow and a faint rim; buttons and round buttons stand on a darker lip under a soft
// shadow with a highlight across their top half, light up when hovered, sink onto the lip when
// pressed and turn grey and faint when not interactable; every style then draws its icon.

#include <glm/glm.hpp>

#include "desktop/paint.h"

namespace ls {

struct Sprite;

enum class WidgetState { Normal, Hovered, Pressed, Disabled };

struct Face {
    const Sprite* sprite = nullptr;  // null: a flat face
    glm::vec4 color{1.0f};           // the image's colour times the sprite's
    glm::vec4 tint{1.0f};            // the image's own colour (tints a picture)
    WidgetState state = WidgetState::Normal;
    bool button = false;  // a button takes the pointer here (flat faces round their corners)
    float unit = 1.0f;    // pixels per reference unit
    float alpha = 1.0f;   // canvas-group alpha
};

// Adds the face of an image over the paint rectangle `r`.
void paintFace(const Face& face, const Rect& r, PaintList& out);

// How far a pressed button's face sinks (pixels), so labels on it can follow.
float pressDepth(const Rect& r);

}  // namespace ls
