#pragma once
// A row of elements laid out evenly: the shown ones among `items`, in order, side by side with
// `spacing` reference units between them, the whole row centred on `center` (an anchored
// position in their parent, which they share; they are anchored at its centre). So a button
// that shows only sometimes (the win panel's way on to the bonus level) does not leave the row
// lopsided. Checked once a frame after the per-frame work, and when the row is shown.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"
#include "platform/ui/canvas.h"

namespace ls {

class RowLayout : public Component {
public:
    LS_BINDABLE(RowLayout);
    std::vector<Ref<UiRect>> items;
    float spacing = 24.0f;
    glm::vec2 center{0.0f};

    void onEnable() override { arrange(); }
    void lateUpdate() override { arrange(); }
    void arrange();
};

}  // namespace ls
