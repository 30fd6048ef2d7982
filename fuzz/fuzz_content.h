#pragma once
// What the harnesses share: a registry of the platform's classes, and a content folder of
// their own (a copy of the game's prefabs and asset catalog) that inputs may refer to and
// write into without touching the source tree.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/data/assets.h"
#include "platform/data/registry.h"
#include "platform/data/scene_loader.h"

namespace ls::fuzz {

// Made on the first call; lives for the process.
const Registry& registry();
// A folder with scenes/prefabs/ and assets/ copied from the game, made on the first call.
const std::filesystem::path& contentDir();
// The game's asset catalog, read once.
const AssetLibrary& catalog();
// Quiets the log: the harnesses report through their return, not through stderr.
void quietLog();
// The input as the file of a scene named "Fuzz" in contentDir()/scenes, ready to compile.
SceneBuild sceneBuildOf(const std::uint8_t* data, std::size_t size);

}  // namespace ls::fuzz
