#pragma once
// The icons the game draws itself (platform/data/assets.h kIconNames), as vector shapes in an
// ImGui draw list: each fills the largest square centred in its box, in one colour with darker
// and lighter shades of it for detail.

#include <imgui.h>

#include <string_view>

namespace ls {

// Draws the icon named `name` into the box from `min` to `max` (draw-list points). False for a
// name that is no icon (nothing is drawn).
bool drawIcon(std::string_view name, ImDrawList& list, ImVec2 min, ImVec2 max, ImVec4 color);

}  // namespace ls
