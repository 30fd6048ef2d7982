/*
 * Keeps the list of fingers held down and reports their presses, moves and lifts to the shared
 * pointer router. press() reports at once, slideTo() only sets a target, and advance() spends the
 * frame counts. A finger leaves the list in the same call that lifts its pointer.
 */
#include "app/autoplay/fingers.h"

#include <algorithm>

#include "runtime/pointer_input.h"
#include "runtime/runtime.h"

namespace ls::autoplay {

Fingers::Fingers(Runtime& rt) : router_(&rt.pointers()) {}

Fingers::~Fingers() = default;

int Fingers::freeId() const {
    int id = 1;  // fingers are pointers 1 and up, as the desktop numbers them; 0 is the mouse
    for (const Finger& f : down_) id = std::max(id, f.id + 1);
    return id;
}

void Fingers::press(glm::vec2 at, int frames) {
    Finger f;
    f.id = freeId();
    f.at = f.to = at;
    f.framesLeft = std::max(1, frames);
    router_->down(f.id, at);
    down_.push_back(f);
}

void Fingers::slideTo(glm::vec2 to, int frames) {
    if (down_.empty()) return;
    Finger& f = down_.back();
    f.to = to;
    f.slideLeft = std::max(1, frames);
}

void Fingers::advance() {
    for (auto it = down_.begin(); it != down_.end();) {
        Finger& f = *it;
        if (f.slideLeft > 0) {
            // Remaining distance over remaining frames gives equal steps: 30 pixels in 3 frames
            // moves 30/3, 20/2, then 10/1, landing exactly on the target.
            f.at += (f.to - f.at) / static_cast<float>(f.slideLeft);
            --f.slideLeft;
            router_->move(f.id, f.at);
        }
        // Counted after the slide, so the lift happens at this frame's position; a hold shorter
        // than its slide cuts the slide off.
        if (--f.framesLeft <= 0) {
            router_->up(f.id, f.at);
            it = down_.erase(it);
        } else {
            ++it;
        }
    }
}

void Fingers::liftOne(double pick) {
    if (down_.empty()) return;
    // With three fingers a pick of 0.5 gives index 1; the clamp keeps a pick of 1.0 off the end.
    const auto i = std::min(down_.size() - 1, static_cast<std::size_t>(pick * down_.size()));
    router_->up(down_[i].id, down_[i].at);
    down_.erase(down_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Fingers::liftAll() {
    for (const Finger& f : down_) router_->up(f.id, f.at);
    down_.clear();
}

void Fingers::cancelAll() {
    router_->cancelAll();
    down_.clear();
}

bool Fingers::holdsStick() const {
    return router_->holdsStick();
}

}  // namespace ls::autoplay
