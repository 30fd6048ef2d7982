/*
 * Keeps the scene tree consistent: parent links, ownership of children, active state and attached
 * components. The object's own flag is set here, while the World maintains activeInHierarchy_; the
 * methods work out whether the effective state changes and hand the subtree to activateTree or
 * deactivateTree. New children, moved objects and components are linked in before the World is
 * told, so code run from that call finds them already in place.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace ls {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    // Left to the default, members are destroyed in reverse order of declaration, which would
    // remove the components before the children.
    components_.clear();
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return *o;
}

// Only an effective change reaches the World. Switching on a child of an inactive parent stores
// the flag and nothing more, and the same holds for a destroyed object or a scene that is not
// live.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (destroyed_ || !scene_->isLive()) return;
    bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    if (active && parentActive && !activeInHierarchy_) {
        world_->activateTree(*this);
    } else if (!active && activeInHierarchy_) {
        world_->deactivateTree(*this);
    }
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (!c->destroyed_ && c->name_ == name) return c.get();
    }
    return nullptr;
}

// Walks one path part at a time: from /House/Table, "../Door" steps up to House and then looks for
// its child Door. An empty path yields this object, and a part that is not found ends the walk
// with null.
GameObject* GameObject::findPath(std::string_view path) {
    GameObject* o = this;
    while (!path.empty() && o != nullptr) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts come from leading or doubled slashes, so "A//B" reads as "A/B" and a leading
        // slash does not restart at the root.
        if (part.empty() || part == ".") continue;
        if (part != "..") {
            o = o->findChild(part);
        } else if (o->parent_ != nullptr) {
            o = o->parent_;
        } else {
            // Above a root stand its scene's other roots: "../Sibling" from a root names one.
            while (path.substr(0, 2) == "./") path.remove_prefix(2);
            // The ".." is already cut off here: "../Sibling/Lamp" from a root leaves
            // "Sibling/Lamp" for the scene to look up.
            return path.empty() || path == "." ? nullptr : o->scene_->find(path);
        }
    }
    return o;
}

GameObject& GameObject::createChild(std::string name) {
    auto child = std::make_unique<GameObject>(*world_, *scene_, std::move(name));
    GameObject& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    // Under an inactive parent the child stays inactive, although its own flag starts as true.
    if (activeInHierarchy_) world_->activateTree(ref);
    return ref;
}

// The whole subtree has to follow, because each object holds its own scene pointer.
void GameObject::setScene(Scene& scene) {
    scene_ = &scene;
    for (auto& c : children_) c->setScene(scene);
}

// Destroyed siblings that are still listed count towards the index.
std::size_t GameObject::siblingIndex() const {
    if (parent_ == nullptr) {
        for (std::size_t i = 0; i < scene_->rootCount(); ++i) {
            if (&scene_->root(i) == this) return i;
        }
        return 0;
    }
    for (std::size_t i = 0; i < parent_->children_.size(); ++i) {
        if (parent_->children_[i].get() == this) return i;
    }
    return 0;
}

void GameObject::setParent(GameObject* parent) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Holds ownership between the two lists; without it, erasing the entry from the old list would
    // destroy this object.
    std::unique_ptr<GameObject> self;
    if (parent_ == nullptr) {
        self = scene_->takeRoot(*this);
    } else {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& c) { return c.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    }
    bool wasActive = activeInHierarchy_;
    parent_ = parent;
    // A move to the roots stays in the current scene, while a move under a parent takes on that
    // parent's scene.
    if (parent == nullptr) {
        scene_->addRoot(std::move(self));
    } else {
        setScene(*parent->scene_);
        parent->children_.push_back(std::move(self));
    }
    // The state before and after the move is compared, so going from one active parent to another
    // triggers neither activation nor deactivation. Moving into a scene that is not live
    // deactivates an active subtree.
    bool nowActive = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_) &&
                     scene_->isLive() && !destroyed_;
    if (wasActive && !nowActive) world_->deactivateTree(*this);
    if (!wasActive && nowActive) world_->activateTree(*this);
}

Component& GameObject::addComponent(std::unique_ptr<Component> c, std::string_view typeName,
                                    std::uint32_t hooks) {
    Component& ref = *c;
    attach(std::move(c), typeName, hooks);
    return ref;
}

// The fields are filled before createComponent because the component reaches its transform and
// World through object_. On an inactive object the component is only stored.
void GameObject::attach(std::unique_ptr<Component> c, std::string_view typeName,
                        std::uint32_t hooks) {
    Component& ref = *c;
    ref.object_ = this;
    ref.typeName_ = typeName;
    ref.hooks_ = hooks;
    ref.creationOrder_ = world_->nextCreationOrder();
    components_.push_back(std::move(c));
    if (activeInHierarchy_ && !destroyed_) world_->createComponent(ref);
}

std::string GameObject::path() const {
    std::string p = parent_ != nullptr ? parent_->path() : std::string();
    p += '/';
    p += name_;
    return p;
}

}  // namespace ls
