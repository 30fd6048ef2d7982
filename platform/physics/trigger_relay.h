#pragma once
// Raises event lists when something with a given tag enters or leaves its trigger collider: a
// scene's way to react to one kind of visitor (a runner crossing a line) without code of its
// own. The tag is matched on the other collider's object or on its body's; an empty tag matches
// every visitor.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/data/bind.h"

namespace ls {

class TriggerRelay : public Component {
public:
    LS_BINDABLE(TriggerRelay);
    std::string tag;
    EventList Entered;
    EventList Exited;

    void onTriggerEnter(const Contact& other) override;
    void onTriggerExit(const Contact& other) override;

    bool matches(const Contact& other) const;
};

}  // namespace ls
