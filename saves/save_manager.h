#pragma once
// The per-scene save accessors: the stored activity index and the cash. Each gameplay scene
// carries its own; the first one created while no live one is registered becomes Instance.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class SaveManager : public Component {
public:
    LS_BINDABLE(SaveManager);
    static Ref<SaveManager> Instance() { return _Instance; }

    // "Activity", 0 when absent.
    int Activity() const;
    void setActivity(int value);
    // "Cash", 0 when absent (not 1000 as through PlayerPrefsManager). Setting adds the value to
    // the stored balance, wrapping around at 32 bits; it does not replace it.
    int Cash() const;
    void setCash(int value);

    // Nothing to do; the level controller calls it first in its set-up.
    void Init() {}

    void awake() override;

private:
    static Ref<SaveManager> _Instance;
};

}  // namespace ls
