#pragma once
// Registers the widgets (canvas, rectangles, images, texts, buttons, sliders, canvas groups,
// pointer event lists) for scene files, event lists and scenarios, and adds the pointer and
// immediate-mode GUI systems to a World.

namespace ls {

class Registry;
class World;

void registerUi(Registry& registry);
// Adds an EventSystem and a GuiSystem to the World.
void installUi(World& world);

}  // namespace ls
