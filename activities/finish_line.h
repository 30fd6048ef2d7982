#pragma once
// The finish of a race: the first arrival of the player ("Player") or the opponent ("p1") shows
// the level's win or fail panel and settles the race for good.

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class FinishLineScript : public Component {
public:
    LS_BINDABLE(FinishLineScript);
    EventList OnEnter;           // raised for every collider that enters
    Ref<GameObject> finishLine;  // carried for the scene; the finish does not read it
    bool isfinish = false;

    void onTriggerEnter(const Contact& other) override;
};

}  // namespace ls
