#pragma once
// A scene: a name and its root objects. A scene is built (by a loader or a test) before it is
// live; once the World makes it live, its objects get their lifecycle hooks.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace ls {

class World;

class Scene {
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLive() const { return live_; }
    World& world() const { return *world_; }

    GameObject& createRoot(std::string name);
    std::size_t rootCount() const { return roots_.size(); }
    GameObject& root(std::size_t i) const { return *roots_[i]; }
    // A live object by absolute path "/Root/Child" (or "Root/Child").
    GameObject* find(std::string_view path) const;

private:
    friend class World;
    friend class GameObject;

    std::unique_ptr<GameObject> takeRoot(GameObject& obj);
    void addRoot(std::unique_ptr<GameObject> obj);

    World* world_;
    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace ls
