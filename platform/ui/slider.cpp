#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/data/class_builder.h"
#include "platform/ui/canvas.h"

namespace ls {

float Slider::clamp(float v) const {
    if (std::isnan(v)) return min_;
    // max before min: a range given upside down pins the value to minValue.
    return std::max(std::min(v, max_), min_);
}

void Slider::setValue(float v) {
    value_ = clamp(v);
}

void Slider::setMinValue(float v) {
    min_ = v;
    value_ = clamp(value_);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    value_ = clamp(value_);
}

float Slider::normalizedValue() const {
    if (max_ <= min_) return 0.0f;
    return (value_ - min_) / (max_ - min_);
}

void Slider::setFromPointer(const PointerEventData& e) {
    if (!interactable) return;
    const UiRect* rect = gameObject().getComponent<UiRect>();
    if (rect == nullptr) return;
    const Rect r = rect->screenRect();
    float t = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = r.width > 0 ? (e.position.x - r.x) / r.width : 0.0f;
            break;
        case SliderDirection::RightToLeft:
            t = r.width > 0 ? (r.x + r.width - e.position.x) / r.width : 0.0f;
            break;
        case SliderDirection::BottomToTop:
            t = r.height > 0 ? (e.position.y - r.y) / r.height : 0.0f;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0 ? (r.y + r.height - e.position.y) / r.height : 0.0f;
            break;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    // A swipe that brings the knob to an end stops a few pixels short as often as not; within
    // this share of the length the pointer takes the end, so "full" is reachable by hand.
    constexpr float kEndReach = 0.05f;
    if (t >= 1.0f - kEndReach) t = 1.0f;
    if (t <= kEndReach) t = 0.0f;
    setValue(min_ + t * (max_ - min_));
}

void Slider::bind(ClassBuilder<Slider>& b) {
    b.field("minValue", &Self::minValue, &Self::setMinValue)
        .field("maxValue", &Self::maxValue, &Self::setMaxValue)
        .field("value", &Self::value, &Self::setValue)
        .field(LS_NAMED(direction))
        .field(LS_NAMED(interactable))
        .property(LS_NAMED(normalizedValue));
}

}  // namespace ls
