#include "platform/ui/register.h"

#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"
#include "platform/ui/gui.h"
#include "platform/ui/slider.h"

namespace ls {

void registerUi(Registry& r) {
    r.enumeration<SliderDirection>(
        "SliderDirection",
        {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});

    r.enumeration<TextFont>("TextFont", {{"Body", 0}, {"Heading", 1}});
    r.enumeration<CanvasMatch>("CanvasMatch", {{"Height", 0}, {"Width", 1}, {"Fit", 2}});

    r.add<Canvas>("Canvas")
        .field("scaleFactor", &Canvas::scaleFactor, &Canvas::setScaleFactor)
        .field("referenceHeight", &Canvas::referenceHeight, &Canvas::setReferenceHeight)
        .field("referenceWidth", &Canvas::referenceWidth, &Canvas::setReferenceWidth)
        .field("match", &Canvas::match);
    r.add<UiRect>("UiRect")
        .field("anchoredPosition", &UiRect::anchoredPosition, &UiRect::setAnchoredPosition)
        .field("size", &UiRect::size, &UiRect::setSize)
        .field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("ignoreSafeArea", &UiRect::ignoreSafeArea);
    r.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget);
    r.add<Text>("Text")
        .field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .field("font", &Text::font)
        .field("shadow", &Text::shadow);
    r.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick);
    r.add<Slider>("Slider")
        .field("minValue", &Slider::minValue, &Slider::setMinValue)
        .field("maxValue", &Slider::maxValue, &Slider::setMaxValue)
        .field("value", &Slider::value, &Slider::setValue)
        .field("direction", &Slider::direction)
        .field("interactable", &Slider::interactable)
        .property("normalizedValue", &Slider::normalizedValue);
    r.add<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    r.add<PointerEvents>("PointerEvents")
        .field("PointerDown", &PointerEvents::pointerDown)
        .field("PointerUp", &PointerEvents::pointerUp)
        .field("PointerClick", &PointerEvents::pointerClick);
}

void installUi(World& world) {
    world.addSystem<EventSystem>();
    world.addSystem<GuiSystem>();
}

}  // namespace ls
