#pragma once
// A running light over a chain of paired sprites: the children of this object are the chain's
// elements, and sub-objects 0 and 1 of each element carry its two sprites. Exactly one sprite of
// the chain is lit (alpha 1) at a time, the others dimmed to 0.6; the light moves S0(0), S1(0),
// S0(1), S1(1), ... and round again, one move every `time` seconds. Each enabling starts a new run.
// Each element takes on the colour of the one before it as the light passes, so after one round
// the whole chain shows element 0's colour.

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/data/bind.h"

namespace ls {

class SpriteRenderer;

class Trails : public Component {
public:
    LS_BINDABLE(Trails);
    float time = 0.3f;  // how long each sprite stays lit

    void onEnable() override;
    Routine StartTrails();

private:
    // Sprite `which` (0 or 1) of element k, or null when the element has no such sub-object or
    // it draws no sprite.
    SpriteRenderer* sprite(std::size_t k, std::size_t which) const;
    std::size_t elementCount() const;
};

}  // namespace ls
