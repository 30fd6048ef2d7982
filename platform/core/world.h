#pragma once
// The headless world: the active scene, the objects kept across loads, time, routines and the
// frame. `step()` runs one frame in this order:
//   1 finish a completed scene load   2 start hooks due   3 physics steps (0.02 s of scaled time)
//   4 input   5 update   6 routines due, then delayed calls due, then animation   7 late update
//   8 immediate-mode GUI and drawing   9 end-of-frame destruction

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/system.h"
#include "platform/core/time.h"

namespace ls {

struct WorldOptions {
    double frameTime = 1.0 / 60.0;  // real seconds per headless frame
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Time.
    const Time& time() const { return time_; }
    void setTimeScale(float scale);
    double frameTime() const { return options_.frameTime; }
    void setFrameTime(double seconds) { options_.frameTime = seconds; }

    // One frame at the fixed frame time, or at the given real time (desktop).
    void step() { step(options_.frameTime); }
    void step(double realSeconds);

    // Scenes. A new scene is built offline, then swapped in (its objects get their hooks then).
    std::unique_ptr<Scene> newScene(std::string name);
    void setActiveSceneNow(std::unique_ptr<Scene> scene);
    void swapSceneAtNextFrame(std::unique_ptr<Scene> scene);
    bool sceneSwapPending() const { return pendingScene_ != nullptr; }
    Scene& activeScene() const { return *active_; }
    Scene& keptScene() const { return *kept_; }

    // Objects.
    GameObject& createObject(std::string name);
    void destroy(GameObject& obj);
    void destroy(Component& c);
    void keepAcrossLoads(GameObject& obj);
    // A live object by absolute path: the active scene first, then the objects kept across loads.
    GameObject* find(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    // The first live T in hierarchy pre-order (active scene, then kept objects).
    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject([&](GameObject& o) {
            if (found != nullptr || (!includeInactive && !o.activeInHierarchy())) return;
            found = o.getComponent<T>();
        });
        return found;
    }
    // The active-and-enabled components of a class that is listed by the World (component.h),
    // in the order they were enabled; those enabled during the call are not visited.
    template <typename T, typename F>
    void forEachListed(F&& f) const {
        static_assert(listedByWorld<T>(), "T must declare static constexpr bool kListedByWorld");
        const std::size_t n = listed_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = listed_.at(i);
            if (c == nullptr) continue;
            if (auto* t = dynamic_cast<T*>(c)) f(*t);
        }
    }
    // Whether `a` comes before `b` in the order forEachObject visits their objects, and on one
    // object in component order.
    bool comesBefore(const Component& a, const Component& b) const;

    // Every live object in hierarchy pre-order, active scene first.
    template <typename F>
    void forEachObject(F&& f) const {
        for (const Scene* s : {active_.get(), kept_.get()}) {
            for (std::size_t i = 0; i < s->rootCount(); ++i) visit(s->root(i), f);
        }
    }

    // Systems, in the order added.
    template <typename S, typename... Args>
    S& addSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <typename S>
    S* system() const {
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        }
        return nullptr;
    }

    RoutineScheduler& routines() { return routines_; }
    const RoutineScheduler& routines() const { return routines_; }
    std::size_t updateListSize() const { return updates_.liveCount(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;

    // Components that take part in one per-frame hook; holes from removals are closed at the
    // end of the frame, so iteration by index stays valid while hooks add and remove.
    class HookList {
    public:
        explicit HookList(std::int32_t Component::*slot) : slot_(slot) {}
        void add(Component* c);
        void remove(Component* c);
        void compact();
        std::size_t size() const { return items_.size(); }
        std::size_t liveCount() const { return items_.size() - holes_; }
        Component* at(std::size_t i) const { return items_[i]; }
        void clear();

    private:
        std::vector<Component*> items_;
        std::size_t holes_ = 0;
        std::int32_t Component::*slot_;
    };

    template <typename F>
    static void visit(GameObject& o, F& f) {
        if (o.isDestroyed()) return;
        f(o);
        for (std::size_t i = 0; i < o.childCount(); ++i) visit(o.child(i), f);
    }

    void activateTree(GameObject& obj);
    void deactivateTree(GameObject& obj);
    void destroyTree(GameObject& obj);
    void createComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void addToFrameLists(Component& c);
    void removeFromFrameLists(Component& c);
    void endRoutinesAndInvokes(Component& c);
    void runStarts();
    void runList(HookList& list, void (Component::*hook)(), const char* hookName);
    void freeDestroyed();
    void teardown(std::unique_ptr<Scene> scene);
    std::uint64_t nextCreationOrder() { return ++creationCounter_; }

    WorldOptions options_;
    Time time_;
    double accumulator_ = 0.0;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::unique_ptr<Scene> pendingScene_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<System>> systems_;
    HookList pendingStarts_{&Component::pendingStartSlot_};
    HookList updates_{&Component::updateSlot_};
    HookList lateUpdates_{&Component::lateUpdateSlot_};
    HookList guis_{&Component::guiSlot_};
    HookList listed_{&Component::listedSlot_};
    std::vector<Component*> startBatch_;
    std::vector<GameObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    std::uint64_t creationCounter_ = 0;
};

}  // namespace ls
