#pragma once
// A slider: a value clamped to minValue..maxValue on every write (the scene's included), in
// single precision, so a bar stepped by a fixed amount reaches its end exactly when the clamp
// decides. The pointer sets it by pressing or dragging along the slider's rectangle.

#include "platform/core/component.h"
#include "platform/ui/pointer.h"

namespace ls {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerDownHandler, public DragHandler {
public:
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
