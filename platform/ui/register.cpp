/*
 * Makes the widgets known to a Registry by the names data refers to them with, and gives a World
 * the systems that run them. The two functions share no state: one touches only the registry, the
 * other only the world.
 */
#include "platform/ui/register.h"

#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"
#include "platform/ui/gui.h"
#include "platform/ui/row_layout.h"
#include "platform/ui/slider.h"

namespace ls {

void registerUi(Registry& r) {
    // The names come from the list macro that also declares the enum, so a direction added there
    // needs no edit here.
    r.enumeration<SliderDirection>("SliderDirection", kSliderDirectionNames);

    r.enumeration<TextFont>("TextFont", kTextFontNames);
    r.enumeration<CanvasMatch>("CanvasMatch", kCanvasMatchNames);
    r.bindClass<Canvas>("Canvas");
    r.bindClass<UiRect>("UiRect");
    r.bindClass<Image>("Image");
    r.bindClass<Text>("Text");
    r.bindClass<Button>("Button");
    r.bindClass<Slider>("Slider");
    r.bindClass<CanvasGroup>("CanvasGroup");
    r.bindClass<PointerEvents>("PointerEvents");
    r.bindClass<RowLayout>("RowLayout");
}

void installUi(World& world) {
    world.addSystem<EventSystem>();
    world.addSystem<GuiSystem>();
}

}  // namespace ls
