#pragma once
// Doors driven by trigger contacts. Neither filters what enters: any collider opens them.
//   DoorAnimate    "open" while something is in the zone: each enter sets it, each leave clears it
//   DoorAnimation  opens for good ("DOOR") on the first contact and shows the shared action
//                  button; it never closes the door or hides the button

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class Animator;

class DoorAnimate : public Component {
public:
    LS_BINDABLE(DoorAnimate);
    Ref<Animator> Door;

    void onTriggerEnter(const Contact& other) override;
    void onTriggerExit(const Contact& other) override;
};

class DoorAnimation : public Component {
public:
    LS_BINDABLE(DoorAnimation);
    Ref<Animator> Door;

    void onTriggerEnter(const Contact& other) override;
};

}  // namespace ls
