#include "platform/physics/contact_queue.h"

#include "platform/core/game_object.h"
#include "platform/core/guarded.h"

namespace ls {

namespace {

const char* hookName(ContactHook hook) {
    switch (hook) {
        case ContactHook::TriggerEnter:
            return "OnTriggerEnter";
        case ContactHook::TriggerExit:
            return "OnTriggerExit";
        case ContactHook::CollisionEnter:
            return "OnCollisionEnter";
        case ContactHook::TriggerStay2D:
            return "OnTriggerStay2D";
        case ContactHook::TriggerExit2D:
            return "OnTriggerExit2D";
    }
    return "contact hook";
}

void call(Component& c, ContactHook hook, const Contact& other) {
    switch (hook) {
        case ContactHook::TriggerEnter:
            c.onTriggerEnter(other);
            break;
        case ContactHook::TriggerExit:
            c.onTriggerExit(other);
            break;
        case ContactHook::CollisionEnter:
            c.onCollisionEnter(other);
            break;
        case ContactHook::TriggerStay2D:
            c.onTriggerStay2D(other.collider());
            break;
        case ContactHook::TriggerExit2D:
            c.onTriggerExit2D(other.collider());
            break;
    }
}

}  // namespace

ObjectHandle ObjectHandle::of(GameObject& o) {
    return {&o, o.liveToken()};
}

void ContactQueue::push(ContactHook hook, const ObjectHandle& receiver, const ObjectHandle& other,
                        const ObjectHandle& otherBody) {
    events_.push_back({hook, receiver, other, otherBody});
}

bool ContactQueue::Event::otherGone() const {
    return !other.alive() || (!otherBody.empty() && !otherBody.alive());
}

void ContactQueue::purgeDead() {
    ++purges_;
    for (Event& e : events_) {
        if (!e.receiver.alive() || e.otherGone()) e.dropped = true;
    }
}

void ContactQueue::deliver() {
    if (delivering_) return;  // a hook reached a step or frame end: the outer loop goes on
    delivering_ = true;
    // By index and by copy: hooks may queue more (a zone deactivated in a hook ends its pairs).
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].dropped) continue;
        Event e = events_[i];
        run(e);
    }
    events_.clear();
    delivering_ = false;
}

void ContactQueue::run(const Event& e) {
    // The receiver must be alive and active; the other may have been destroyed this frame.
    if (!e.receiver.alive() || !e.receiver.object->activeInHierarchy()) return;
    GameObject& receiver = *e.receiver.object;
    const Contact other(*e.other.object, e.otherBody.object);
    const std::uint64_t purgesBefore = purges_;
    for (std::size_t i = 0; i < receiver.componentCount(); ++i) {
        Component& c = receiver.component(i);
        if (c.isDestroyed() || !c.isActiveAndEnabled()) continue;
        logErrors([&] { call(c, e.hook, other); },
                  [&] { return fmt::format("error in {} of {}", hookName(e.hook), c.describe()); });
        // The hook may have destroyed the receiver (or loaded a scene over it).
        if (!e.receiver.alive() || !receiver.activeInHierarchy()) return;
        // A scene loaded inside the hook may have freed the other object.
        if (purges_ != purgesBefore && e.otherGone()) return;
    }
}

}  // namespace ls
