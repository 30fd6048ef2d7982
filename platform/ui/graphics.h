#pragma once
// What a widget draws: a sprite tinted by a colour, or a text label.

#include <glm/glm.hpp>

#include <string>

#include "platform/core/component.h"
#include "platform/data/assets.h"

namespace ls {

class Image : public Component {
public:
    AssetRef<Sprite> sprite;
    glm::vec4 color{1.0f};
    // Whether the image catches pointer rays (and so hides what lies beneath from the pointer).
    bool raycastTarget = true;
};

// The interface's two typefaces: the body font, and a bold one for titles and button labels.
enum class TextFont { Body, Heading };

class Text : public Component {
public:
    std::string text;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    int fontSize = 14;
    TextFont font = TextFont::Body;
    // A soft dark copy under the letters, so light text reads over busy pictures.
    bool shadow = false;
};

}  // namespace ls
