#pragma once
// What a widget draws: a sprite tinted by a colour, or a text label.

#include <glm/glm.hpp>

#include <string>

#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"

namespace ls {

class GameObject;
class World;

class Image : public Component {
public:
    LS_BINDABLE(Image);
    AssetRef<Sprite> sprite;
    glm::vec4 color{1.0f};
    // Whether the image catches pointer rays (and so hides what lies beneath from the pointer).
    bool raycastTarget = true;
};

// The interface's two typefaces: the body font, and a bold one for titles and button labels.
#define LS_TEXT_FONTS(X) X(Body, 0) X(Heading, 1)
enum class TextFont { LS_TEXT_FONTS(LS_ENUM_VALUE) };
inline constexpr std::pair<std::string_view, int> kTextFontNames[] = {LS_TEXT_FONTS(LS_ENUM_NAME)};

class Text : public Component {
public:
    LS_BINDABLE(Text);
    std::string text;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    int fontSize = 14;
    TextFont font = TextFont::Body;
    // A soft dark copy under the letters, so light text reads over busy pictures.
    bool shadow = false;
};

// The topmost interface element drawn at a screen point (pixels from the bottom-left): an enabled
// image or a label with text, active, on an enabled canvas and not faded out; null where the
// interface shows nothing and the 3D view is seen.
GameObject* elementShownAt(const World& world, glm::vec2 point);

}  // namespace ls
