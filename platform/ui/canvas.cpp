#include "platform/ui/canvas.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/services.h"

namespace ls {

glm::vec2 screenSize() {
    if (!hasServices()) return {1280.0f, 720.0f};
    const Device& device = services().device;
    return {static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())};
}

float Canvas::scaleFactor() const {
    if (fixedScaleFactor_ > 0.0f) return fixedScaleFactor_;
    return screenSize().y / referenceHeight_;
}

void Canvas::setScaleFactor(float factor) {
    if (!(factor >= 0.0f)) {
        log::warning("Canvas: scale factor {} is negative; using the screen height", factor);
        factor = 0.0f;
    }
    fixedScaleFactor_ = factor;
}

void Canvas::setReferenceHeight(float height) {
    if (!(height > 0.0f)) {
        log::warning("Canvas: reference height {} is not positive; keeping {}", height,
                     referenceHeight_);
        return;
    }
    referenceHeight_ = height;
}

Canvas* Canvas::of(const GameObject& obj) {
    for (const GameObject* o = &obj; o != nullptr; o = o->parent()) {
        if (auto* c = o->getComponent<Canvas>()) return c;
    }
    return nullptr;
}

glm::vec2 UiRect::anchoredPosition() const {
    if (!awake_) return anchored_;
    const glm::vec3 p = gameObject().transform().localPosition();
    return {p.x, p.y};
}

void UiRect::setAnchoredPosition(glm::vec2 position) {
    anchored_ = position;
    anchoredSet_ = true;
    if (!awake_) return;
    Transform& t = gameObject().transform();
    t.setLocalPosition({position.x, position.y, t.localPosition().z});
}

void UiRect::awake() {
    awake_ = true;
    Transform& t = gameObject().transform();
    if (anchoredSet_) {
        t.setLocalPosition({anchored_.x, anchored_.y, t.localPosition().z});
    } else {
        anchored_ = {t.localPosition().x, t.localPosition().y};
    }
}

glm::vec2 UiRect::canvasPosition() const {
    glm::vec2 sum{0.0f};
    for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        if (o->getComponent<Canvas>() != nullptr) break;
        if (o == &gameObject()) {
            sum += anchoredPosition();
        } else {
            const glm::vec3 p = o->transform().localPosition();
            sum += glm::vec2(p.x, p.y);
        }
    }
    return sum;
}

Rect UiRect::screenRect() const {
    const Canvas* c = canvas();
    const float scale = c != nullptr ? c->scaleFactor() : 1.0f;
    const glm::vec2 centre = screenSize() * 0.5f + canvasPosition() * scale;
    const glm::vec2 px = size_ * scale;
    return {centre.x - px.x * 0.5f, centre.y - px.y * 0.5f, px.x, px.y};
}

float CanvasGroup::effectiveAlpha(const GameObject& obj) {
    float a = 1.0f;
    for (const GameObject* o = &obj; o != nullptr; o = o->parent()) {
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            if (g->enabled()) a *= g->alpha;
        }
    }
    return a;
}

bool CanvasGroup::raysPassThrough(const GameObject& obj) {
    for (const GameObject* o = &obj; o != nullptr; o = o->parent()) {
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            if (g->enabled() && !g->blocksRaycasts) return true;
        }
    }
    return false;
}

}  // namespace ls
