/*
 * Owns a scene's root objects and looks objects up by path. Roots are created here or moved in and
 * out whole through takeRoot() and addRoot().
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/world.h"

namespace ls {

Scene::Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Scene::~Scene() {
    roots_.clear();
}

GameObject& Scene::createRoot(std::string name) {
    auto obj = std::make_unique<GameObject>(*world_, *this, std::move(name));
    GameObject& ref = *obj;
    roots_.push_back(std::move(obj));
    // Activation comes after the root is stored, so its hooks can already find it in the scene.
    // Before the scene is live, the root is only stored.
    if (live_ && ref.activeSelf()) ref.world().activateTree(ref);
    return ref;
}

GameObject* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->isDestroyed() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // Root names may repeat: for "/A/B", a first "A" without a "B" does not end the search,
        // and the next "A" is tried.
        if (GameObject* found = r->findPath(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::unique_ptr<GameObject> Scene::takeRoot(GameObject& obj) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &obj; });
    // Null means the object is not a root here, and nothing changes.
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

// Unlike createRoot(), this activates nothing.
void Scene::addRoot(std::unique_ptr<GameObject> obj) {
    obj->setScene(*this);
    roots_.push_back(std::move(obj));
}

}  // namespace ls
