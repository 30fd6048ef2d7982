/*
 * Routes each pointer to one taker chosen at the press: ad, immediate-mode button, joystick or
 * canvases. down() records the choice in `held_`, and move() and up() follow that record instead
 * of testing the position again. Ads act on the press itself, immediate-mode buttons on release.
 * Screen points have y up, while ads and immediate-mode buttons are tested in top-down points,
 * hence the conversions.
 */
#include "runtime/pointer_input.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/joystick.h"
#include "platform/sdk/sdks.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/gui.h"
#include "runtime/fullscreen_ad.h"

namespace ls {

Joystick* joystickAt(const World& world, glm::vec2 screenPoint) {
    // Walks up from the topmost element only, so an unrelated element drawn over a stick blocks
    // it. An inactive joystick is passed over and the search goes on to its parents.
    for (GameObject* o = EventSystem::raycast(world, screenPoint); o != nullptr; o = o->parent()) {
        if (auto* j = o->getComponent<Joystick>(); j != nullptr && j->isActiveAndEnabled())
            return j;
    }
    return nullptr;
}

glm::vec2 stickFromPointer(const Rect& rect, glm::vec2 point) {
    const glm::vec2 half{rect.width * 0.5f, rect.height * 0.5f};
    // A rect without area would divide by zero below; it gives a centred stick.
    if (half.x <= 0.0f || half.y <= 0.0f) return glm::vec2(0.0f);
    // Each axis is scaled by its own half size. On a 200 by 100 rect, 50 pixels right of centre
    // gives (0.5, 0), and 200 pixels right gives (2, 0), cut to (1, 0).
    const glm::vec2 v = (point - rect.center()) / half;
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

sdk::Sdks* PointerInput::sdks() const {
    auto* system = world_.system<sdk::SdkSystem>();
    return system != nullptr ? &system->sdks() : nullptr;
}

bool PointerInput::adCovers() const {
    sdk::Sdks* s = sdks();
    return s != nullptr && sdk::SdkState(*s).adShowing();
}

// An empty point skips the hit test. True means an ad is up, even if the press did nothing, so the
// caller must not pass it on.
bool PointerInput::pressAd(std::optional<glm::vec2> point) {
    sdk::Sdks* s = sdks();
    if (s == nullptr) return false;
    sdk::SdkState state(*s);
    const std::vector<sdk::FullscreenSnapshot> ads = state.fullscreenAds();
    if (ads.empty()) return false;
    const sdk::FullscreenSnapshot& top = ads.back();
    const FullscreenAdLayout ad = layoutFullscreenAd(top, Screen::current(), *s);
    if (!ad.controlEnabled() || actedOn_ == top.openedAt) return true;
    if (point && !ad.control.contains(*point)) return true;
    // Closing a video before its end skips it, after its end finishes it.
    if (state.act(sdk::AdAction::Close).empty()) {
        actedOn_ = top.openedAt;
        if (onAdAction) onAdAction(sdk::AdAction::Close);
    }
    return true;
}

std::string PointerInput::takenBeforeCanvases(glm::vec2 p) const {
    if (adCovers()) return "a full-screen ad";
    const glm::vec2 interfacePoint = topDownPoint(p, Screen::current().size.y);
    if (const GuiButton* b = guiButtonAt(gui_.buttons(), interfacePoint))
        return "the GUI button \"" + b->label + "\"";
    return {};
}

bool PointerInput::escapeAd() {
    return pressAd(std::nullopt);
}

PointerInput::Taker PointerInput::down(int id, glm::vec2 p) {
    if (held_.contains(id)) up(id, p);  // a lost release: end the old press first
    const glm::vec2 interfacePoint = topDownPoint(p, Screen::current().size.y);
    Held h;
    h.at = p;
    // This call may already close the ad, so it must run once per press and before the other
    // takers.
    if (pressAd(interfacePoint)) {
        h.taker = Taker::Ad;
    } else if (guiButtonAt(gui_.buttons(), interfacePoint) != nullptr) {
        h.taker = Taker::Gui;
        // Kept as a point, not a button pointer, because up() searches the button list again.
        h.guiPress = interfacePoint;
    } else if (Joystick* stick = joystickAt(world_, p); stick != nullptr && !steered(*stick)) {
        h.taker = Taker::Stick;
        h.stick = stick;
        steer(*stick, p);
    } else {
        h.taker = Taker::Canvas;
        events_.queuePointerDown(p, id);
    }
    held_[id] = h;
    return h.taker;
}

void PointerInput::move(int id, glm::vec2 p) {
    const auto it = held_.find(id);
    if (it == held_.end()) return;  // hovering: the paint pass asks where the mouse is
    Held& h = it->second;
    h.at = p;
    if (h.taker == Taker::Stick) {
        if (Joystick* stick = h.stick.get()) steer(*stick, p);
    } else if (h.taker == Taker::Canvas) {
        events_.queuePointerMove(p, id);
    }
}

void PointerInput::up(int id, glm::vec2 p) {
    const auto it = held_.find(id);
    if (it == held_.end()) return;
    // Copied because the erase below destroys the entry; with it gone first, callbacks no longer
    // see this pointer as down.
    const Held h = it->second;
    held_.erase(it);
    switch (h.taker) {
        case Taker::Ad:
            break;  // the press acted already
        case Taker::Gui: {
            const glm::vec2 interfacePoint = topDownPoint(p, Screen::current().size.y);
            const GuiButton* pressed = guiButtonAt(gui_.buttons(), h.guiPress);
            const GuiButton* released = guiButtonAt(gui_.buttons(), interfacePoint);
            // Labels are compared, so sliding off to a different button before release presses
            // nothing.
            if (pressed != nullptr && released != nullptr && pressed->label == released->label) {
                gui_.clickAt(interfacePoint);
                if (onGuiPress) onGuiPress(released->label);
            }
            break;
        }
        case Taker::Stick:
            if (Joystick* stick = h.stick.get()) stick->setInput(glm::vec2(0.0f));
            break;
        case Taker::Canvas:
            events_.queuePointerUp(p, id);
            break;
    }
}

void PointerInput::cancelAll() {
    // A press on an immediate-mode button let go of this way presses nothing.
    std::erase_if(held_, [](const auto& entry) { return entry.second.taker == Taker::Gui; });
    while (!held_.empty()) up(held_.begin()->first, held_.begin()->second.at);
}

bool PointerInput::steered(const Joystick& stick) const {
    for (const auto& [id, h] : held_) {
        // Entries held by other takers have an empty reference, which never equals a real stick's
        // address.
        if (h.stick.get() == &stick) return true;
    }
    return false;
}

bool PointerInput::holdsStick() const {
    for (const auto& [id, h] : held_) {
        if (h.taker == Taker::Stick) return true;
    }
    return false;
}

void PointerInput::steer(Joystick& stick, glm::vec2 p) const {
    // Without a UiRect there is nothing to measure against, and the stick keeps its last input.
    if (const UiRect* rect = stick.gameObject().getComponent<UiRect>())
        stick.setInput(stickFromPointer(rect->screenRect(), p));
}

}  // namespace ls
