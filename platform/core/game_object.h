#pragma once
// A named node of a scene: tag, own active flag, parent, ordered children, a transform and
// ordered components. It owns its children and components; its Scene (or its parent) owns it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace ls {

class Scene;
class World;

class GameObject : public Object {
public:
    GameObject(World& world, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // Own flag, and whether it and every ancestor are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isDestroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    World& world() const { return *world_; }
    Scene& scene() const { return *scene_; }
    GameObject* parent() const { return parent_; }
    GameObject& root();

    // Children in order (destroyed ones stay listed until the end of the frame).
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t i) const { return *children_[i]; }
    // The first live child with this name.
    GameObject* findChild(std::string_view name) const;
    // A live object by "A/B/C" relative path ("." and ".." allowed; ".." from a root reaches
    // the scene's roots, so "../Sibling" names another root and ".." alone names nothing).
    GameObject* findPath(std::string_view relativePath);
    GameObject& createChild(std::string name);
    // Moves this object under `parent` (null: to its scene's roots), keeping its local transform.
    void setParent(GameObject* parent);
    std::size_t siblingIndex() const;

    // Components in order.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), componentTypeName<T>(), hookMaskOf<T>());
        return ref;
    }
    // For registries that build components from data: `typeName` and `hooks` come from the class.
    Component& addComponent(std::unique_ptr<Component> c, std::string_view typeName,
                            std::uint32_t hooks);

    template <typename T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object's first T, else its descendants' in pre-order.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& child : children_) {
            if (child->destroyed_) continue;
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t i) const { return *components_[i]; }

    // "/Root/Child/Name".
    std::string path() const;

private:
    friend class World;
    friend class Scene;

    void attach(std::unique_ptr<Component> c, std::string_view typeName, std::uint32_t hooks);
    void setScene(Scene& scene);

    World* world_;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // kept current by the World
    bool destroyed_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace ls
