// A scene file built as a load builds it and then played: made live with the physics, widget and
// media systems, and run for a second of frames (some short, some long) while a finger taps,
// drags and lets go across the screen. What the scene's components do with the values it gives
// them (a zero size, a huge rate, a negative count) runs here, not only their reading.
#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "fuzz/fuzz_content.h"
#include "platform/core/world.h"
#include "platform/data/scene_loader.h"
#include "platform/media/media_system.h"
#include "platform/physics/register.h"
#include "platform/ui/event_system.h"
#include "platform/ui/register.h"

using namespace ls;

namespace {
constexpr int kFrames = 60;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::quietLog(), true);
    (void)ready;
    World world;
    installPhysics(world);
    installUi(world);
    installMedia(world);
    SceneLoader loader(world, fuzz::registry(), fuzz::catalog(), fuzz::contentDir());
    SceneBuild b = fuzz::sceneBuildOf(data, size);
    ErrorSink errors(false);
    if (!b.file->ok() || !loader.compile(b, errors) || !loader.instantiate(b, errors) || !b.scene ||
        !loader.bind(b, errors))
        return 0;
    world.setActiveSceneNow(std::move(b.scene));

    EventSystem* events = world.system<EventSystem>();
    for (int frame = 0; frame < kFrames; ++frame) {
        if (events != nullptr) {
            // A finger across the middle of a 1280x720 screen, a second one tapping a corner.
            const glm::vec2 at(100.0f + 20.0f * static_cast<float>(frame), 360.0f);
            if (frame % 20 == 0) events->queuePointerDown(at);
            if (frame % 20 > 0 && frame % 20 < 15) events->queuePointerMove(at);
            if (frame % 20 == 15) events->queuePointerUp(at);
            if (frame % 7 == 0) {
                events->queuePointerDown({1200.0f, 660.0f}, 1);
                events->queuePointerUp({1200.0f, 660.0f}, 1);
            }
        }
        world.step(frame % 9 == 4 ? 0.1 : frame % 13 == 6 ? 0.0 : 1.0 / 60.0);
    }
    return 0;
}
