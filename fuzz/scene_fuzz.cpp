// A scene file: parsed, compiled (prefabs from the game's), instantiated and bound as a load
// does, every problem collected as a check does; then every error printed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_content.h"
#include "platform/core/world.h"
#include "platform/data/scene_loader.h"

using namespace ls;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::quietLog(), true);
    (void)ready;
    World world;
    SceneLoader loader(world, fuzz::registry(), fuzz::catalog(), fuzz::contentDir());
    SceneBuild b = fuzz::sceneBuildOf(data, size);
    ErrorSink errors(false);
    if (b.file->ok()) {
        for (DataError& e : b.file->duplicateKeys()) errors.add(std::move(e));
        loader.compile(b, errors);
        loader.instantiate(b, errors);
        if (b.scene) loader.bind(b, errors);
    } else {
        errors.add(b.file->syntaxError());
    }
    for (const DataError& e : errors.errors()) (void)e.text();
    return 0;
}
