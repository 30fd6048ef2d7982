#pragma once
// A content folder of one test (scenes/, assets/) with a World, a registry holding the probe
// classes, and a SceneManager over that folder.

#include <fstream>
#include <string>

#include "platform/data/scene_manager.h"
#include "tests/platform/data/probe.h"
#include "tests/support/temp_dir.h"

namespace ls::test {

struct Content {
    TempDir dir;
    Registry registry;
    World world;
    SceneManager& scenes;

    Content() : scenes(makeManager()) {}

    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = dir.path() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    GameObject& find(std::string_view path) const {
        GameObject* o = world.find(path);
        if (o == nullptr) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }

    std::string read(std::string_view path, std::string_view typeDotName) {
        Result<Value> v = registry.read(find(path), typeDotName);
        return v ? v->toString() : "error: " + v.error();
    }

private:
    SceneManager& makeManager() {
        registerProbe(registry);
        return world.addSystem<SceneManager>(world, registry, dir.path());
    }
};

}  // namespace ls::test
