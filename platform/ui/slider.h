#pragma once
// A slider: a value clamped to minValue..maxValue on every write (the scene's included), in
// single precision, so a bar stepped by a fixed amount reaches its end exactly when the clamp
// decides. The pointer sets it by pressing or dragging along the slider's rectangle; within the
// last twentieth of the length at either end it takes that end.

#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/data/bind.h"
#include "platform/ui/pointer.h"

namespace ls {

#define LS_SLIDER_DIRECTIONS(X) \
    X(LeftToRight, 0) X(RightToLeft, 1) X(BottomToTop, 2) X(TopToBottom, 3)
enum class SliderDirection { LS_SLIDER_DIRECTIONS(LS_ENUM_VALUE) };
inline constexpr std::pair<std::string_view, int> kSliderDirectionNames[] = {
    LS_SLIDER_DIRECTIONS(LS_ENUM_NAME)};

class Slider : public Component, public PointerDownHandler, public DragHandler {
public:
    LS_BINDABLE(Slider);
    float value() const { return value_; }
    // Clamped to the range; a NaN becomes minValue.
    void setValue(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing the range clamps the value into it again.
    void setMinValue(float v);
    void setMaxValue(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;

    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;

    void onPointerDown(const PointerEventData& e) override { setFromPointer(e); }
    void onDrag(const PointerEventData& e) override { setFromPointer(e); }

private:
    float clamp(float v) const;
    void setFromPointer(const PointerEventData& e);

    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
};

}  // namespace ls
