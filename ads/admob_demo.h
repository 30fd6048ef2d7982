#pragma once
// A two-button test overlay, drawn only in the scene named "Test": each button activates one of
// two objects and deactivates the other.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class admobdemo : public Component {
public:
    LS_BINDABLE(admobdemo);
    Ref<GameObject> ShowGameAds;
    Ref<GameObject> ShowIndieAds;

    void onGui() override;
};

}  // namespace ls
