// A prefab file, as the game uses one at run time: compiled (with the game's prefabs it names)
// and copied into a scene.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_content.h"
#include "platform/core/world.h"
#include "platform/data/scene_loader.h"

using namespace ls;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::quietLog(), true);
    (void)ready;
    const std::filesystem::path file =
        fuzz::contentDir() / "scenes" / "prefabs" / "fuzz-input.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    World world;
    SceneLoader loader(world, fuzz::registry(), fuzz::catalog(), fuzz::contentDir());
    std::string why;
    PrefabEntry* entry = loader.prefab("prefabs/fuzz-input.json", {}, why);
    if (entry != nullptr) {
        std::unique_ptr<Scene> scene = world.newScene("Fuzz");
        Result<GameObject*> made = loader.instantiatePrefab(*entry, *scene, nullptr);
        if (!made) why = made.error();
        for (const DataError& e : entry->errors) why += e.text();
    }
    return 0;
}
