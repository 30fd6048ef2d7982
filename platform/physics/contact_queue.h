#pragma once
// Contact hooks waiting to be delivered. Both backends queue into one of these while they work
// out the pairs of a step, and it delivers them afterwards, when game code may run (and change
// the very objects involved). Objects are held by pointer and liveness token: an event for an
// object destroyed this frame still reaches the other side (its memory lasts until the frame
// ends); after a scene teardown, `purgeDead` drops whatever refers to freed objects.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ref.h"

namespace ls {

class GameObject;

enum class ContactHook { TriggerEnter, TriggerExit, CollisionEnter, TriggerStay2D, TriggerExit2D };

// An object and its liveness token, as the backends keep them.
struct ObjectHandle {
    GameObject* object = nullptr;
    std::shared_ptr<LiveToken> token;

    static ObjectHandle of(GameObject& o);
    bool alive() const { return token && token->alive; }
    bool empty() const { return object == nullptr; }
};

class ContactQueue {
public:
    // `otherBody` is the object of the rigid body the other collider moves with (empty for a
    // static collider and in 2D).
    void push(ContactHook hook, const ObjectHandle& receiver, const ObjectHandle& other,
              const ObjectHandle& otherBody = {});
    // Runs every queued hook, including those queued while it runs.
    void deliver();
    // Forgets events whose objects may be freed already.
    void purgeDead();
    void clear() { events_.clear(); }
    std::size_t size() const { return events_.size(); }

private:
    struct Event {
        ContactHook hook;
        ObjectHandle receiver;
        ObjectHandle other;
        ObjectHandle otherBody;
        bool dropped = false;
        bool otherGone() const;
    };
    void run(const Event& e);

    std::vector<Event> events_;
    bool delivering_ = false;
    std::uint64_t purges_ = 0;
};

}  // namespace ls
