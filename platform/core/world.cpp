/*
 * Owns the scenes and drives each component from creation to destruction, plus the frame that
 * calls its hooks. Activating a tree creates and enables its components; enabling queues a first
 * Start, and only started components join the per-frame lists. Destroying runs the closing hooks
 * at once but only queues the memory, which freeDestroyed releases at the end of the frame or when
 * a scene is torn down. Hooks may add, disable or destroy things at nearly any point, so loops go
 * by index and flags are set before the hook they guard.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/guarded.h"

namespace ls {

namespace {

// Runs one hook under a catch: an error is logged with the object's path and the hook's name.
template <typename F>
void runHook(const Component& c, const char* hookName, F&& f) {
    logErrors(f, [&] { return fmt::format("error in {} of {}", hookName, c.describe()); });
}

template <typename F>
void runSystemHook(const char* hookName, F&& f) {
    logErrors(f, [&] { return fmt::format("error in engine {}", hookName); });
}

}  // namespace

// ---- hook lists ----

void World::HookList::add(Component* c) {
    // The slot is the component's index in this list, or -1 when absent. This check makes a second
    // add harmless, and the index lets remove work without a search.
    if (c->*slot_ >= 0) return;
    c->*slot_ = static_cast<std::int32_t>(items_.size());
    items_.push_back(c);
}

void World::HookList::remove(Component* c) {
    std::int32_t slot = c->*slot_;
    if (slot < 0) return;
    // A hole instead of an erase keeps the other indices valid for a pass that is under way.
    items_[static_cast<std::size_t>(slot)] = nullptr;
    c->*slot_ = -1;
    ++holes_;
}

void World::HookList::compact() {
    if (holes_ == 0) return;
    std::size_t out = 0;
    for (Component* c : items_) {
        if (c == nullptr) continue;
        // Order is kept and slots follow the move: in [A, null, C], C goes from slot 2 to slot 1.
        c->*slot_ = static_cast<std::int32_t>(out);
        items_[out++] = c;
    }
    items_.resize(out);
    holes_ = 0;
}

void World::HookList::clear() {
    for (Component* c : items_) {
        // A stale slot would make a later add think the component is still listed.
        if (c != nullptr) c->*slot_ = -1;
    }
    items_.clear();
    holes_ = 0;
}

// ---- world ----

World::World(WorldOptions options)
    : options_(options),
      active_(std::make_unique<Scene>(*this, "")),
      kept_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")) {
    active_->live_ = true;
    kept_->live_ = true;
}

World::~World() {
    // A scene still waiting was never activated, so it is dropped without teardown. The systems go
    // last so that OnDisable and OnDestroy hooks can still reach them.
    pendingScene_.reset();
    teardown(std::move(active_));
    teardown(std::move(kept_));
    systems_.clear();
}

void World::setTimeScale(float scale) {
    // A negative scale counts as 0, which stops game time and adds nothing to the physics
    // accumulator. Delta time is worked out at the start of step, so a change made in a hook shows
    // in the next frame.
    time_.timeScale = std::max(0.0f, scale);
}

std::unique_ptr<Scene> World::newScene(std::string name) {
    return std::make_unique<Scene>(*this, std::move(name));
}

void World::teardown(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    freeDestroyed();
    // destroy leaves the root in the scene's list until freeDestroyed, so the index stays valid
    // here.
    for (std::size_t i = 0; i < scene->rootCount(); ++i) destroy(scene->root(i));
    // Must run before the scene is freed on return, or the queue would keep pointers to dead
    // objects.
    freeDestroyed();
    scene->live_ = false;
}

void World::setActiveSceneNow(std::unique_ptr<Scene> scene) {
    // The old scene gets all its closing hooks before the new one goes live. The new scene must
    // not be null.
    teardown(std::move(active_));
    active_ = std::move(scene);
    active_->live_ = true;
    // Every component of every active object is created (and enabled) before any starts. The
    // roots are taken first: a creation hook may move its root across loads, out of this list.
    std::vector<GameObject*> roots;
    for (std::size_t i = 0; i < active_->rootCount(); ++i) roots.push_back(&active_->root(i));
    for (GameObject* root : roots) {
        // A hook of an earlier root may have destroyed or deactivated this one, hence the check at
        // its turn and not while collecting.
        if (root->activeSelf() && !root->isDestroyed()) activateTree(*root);
    }
    for (auto& s : systems_) runSystemHook("sceneLoaded", [&] { s->sceneLoaded(*this, *active_); });
}

void World::swapSceneAtNextFrame(std::unique_ptr<Scene> scene) {
    // A second call before the swap replaces the first scene, which is freed without having gone
    // live.
    pendingScene_ = std::move(scene);
}

GameObject& World::createObject(std::string name) {
    return active_->createRoot(std::move(name));
}

void World::keepAcrossLoads(GameObject& obj) {
    // The whole tree moves, because a child left under its parent would be torn down with it.
    GameObject& root = obj.root();
    if (&root.scene() == kept_.get() || root.isDestroyed()) return;
    std::unique_ptr<GameObject> owned = root.scene().takeRoot(root);
    if (owned) kept_->addRoot(std::move(owned));
}

GameObject* World::find(std::string_view path) const {
    if (GameObject* o = active_->find(path)) return o;
    return kept_->find(path);
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        // The walk has no early exit; the null test is what keeps the first match.
        if (found == nullptr && o.activeInHierarchy() && o.compareTag(tag)) found = &o;
    });
    return found;
}

// ---- lifecycle ----

void World::activateTree(GameObject& obj) {
    // Set before any hook runs; the loops read it again at each turn because a hook can clear it
    // through deactivateTree. Indexing also copes with a hook adding components or children and so
    // growing the vectors.
    obj.activeInHierarchy_ = true;
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        if (!obj.activeInHierarchy_) return;  // a hook deactivated it: the rest waits
        Component& c = *obj.components_[i];
        if (c.destroyed_) continue;
        // Awake runs once in a component's life; on later activations it is only enabled again.
        if (!c.created_) {
            createComponent(c);
        } else if (c.enabled_ && !c.enabledState_) {
            enableComponent(c);
        }
    }
    for (std::size_t i = 0; i < obj.children_.size(); ++i) {
        if (!obj.activeInHierarchy_) return;
        GameObject& child = *obj.children_[i];
        if (child.activeSelf_ && !child.destroyed_) activateTree(child);
    }
}

void World::createComponent(Component& c) {
    // Set first, so that an activation started from inside Awake does not run Awake again.
    c.created_ = true;
    runHook(c, "Awake", [&] { c.awake(); });
    // Awake may have disabled or destroyed the component, deactivated its object, or already
    // caused it to be enabled, so everything is checked afresh.
    if (c.enabled_ && !c.enabledState_ && !c.destroyed_ && c.object_->activeInHierarchy_) {
        enableComponent(c);
    }
}

void World::deactivateTree(GameObject& obj) {
    obj.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (c.enabledState_) disableComponent(c);
        // Delayed calls are not cancelled here; destruction ends both, through
        // endRoutinesAndInvokes.
        c.stopAllRoutines();
    }
    for (std::size_t i = 0; i < obj.children_.size(); ++i) {
        GameObject& child = *obj.children_[i];
        if (child.activeInHierarchy_) deactivateTree(child);
    }
}

void World::enableComponent(Component& c) {
    // State and lists are settled before OnEnable, so a hook that disables its own component
    // undoes them cleanly.
    c.enabledState_ = true;
    if (c.hooks_ & kListedByWorld) listed_.add(&c);
    // Until Start has run, the component waits in pendingStarts_ and gets no Update, LateUpdate or
    // OnGUI.
    if (!c.started_) {
        pendingStarts_.add(&c);
    } else {
        addToFrameLists(c);
    }
    runHook(c, "OnEnable", [&] { c.onEnable(); });
}

void World::disableComponent(Component& c) {
    c.enabledState_ = false;
    // Removing from a list the component is not in does nothing, so there is no need to know
    // whether it had started.
    pendingStarts_.remove(&c);
    removeFromFrameLists(c);
    listed_.remove(&c);
    runHook(c, "OnDisable", [&] { c.onDisable(); });
}

void World::addToFrameLists(Component& c) {
    if (c.hooks_ & kHookUpdate) updates_.add(&c);
    if (c.hooks_ & kHookLateUpdate) lateUpdates_.add(&c);
    if (c.hooks_ & kHookGui) guis_.add(&c);
}

void World::removeFromFrameLists(Component& c) {
    updates_.remove(&c);
    lateUpdates_.remove(&c);
    guis_.remove(&c);
}

void World::endRoutinesAndInvokes(Component& c) {
    c.stopAllRoutines();
    c.cancelAllInvokes();
}

void World::destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    // OnDisable runs through the whole active tree before the first OnDestroy.
    if (obj.activeInHierarchy_) deactivateTree(obj);
    destroyTree(obj);
    // Only the top object is queued; its descendants are owned by it and go with it.
    destroyedObjects_.push_back(&obj);
}

void World::destroyTree(GameObject& obj) {
    // Marked before the hooks, so a destroy of the same object from its own OnDestroy returns at
    // once.
    obj.destroyed_ = true;
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        pendingStarts_.remove(&c);
        removeFromFrameLists(c);
        endRoutinesAndInvokes(c);
        // A component that never had Awake gets no OnDestroy either.
        if (c.created_) runHook(c, "OnDestroy", [&] { c.onDestroy(); });
        endRoutinesAndInvokes(c);  // in case OnDestroy started one
        c.markDead();
    }
    for (std::size_t i = 0; i < obj.children_.size(); ++i) {
        if (!obj.children_[i]->destroyed_) destroyTree(*obj.children_[i]);
    }
    obj.markDead();
}

void World::destroy(Component& c) {
    if (c.destroyed_) return;
    if (c.enabledState_) disableComponent(c);
    c.destroyed_ = true;
    pendingStarts_.remove(&c);
    endRoutinesAndInvokes(c);
    if (c.created_) runHook(c, "OnDestroy", [&] { c.onDestroy(); });
    endRoutinesAndInvokes(c);
    c.markDead();
    destroyedComponents_.push_back(&c);
}

void World::freeDestroyed() {
    // Components first: an object destroyed later in the frame frees the rest with itself.
    for (Component* c : destroyedComponents_) {
        // Reads the owner through the component, so the owner must still exist: another reason to
        // free components before objects.
        auto& list = c->object_->components_;
        auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
    destroyedComponents_.clear();
    // Each list that holds destroyed objects is swept once, in one pass, so that freeing n
    // objects (a scene of many roots torn down) costs n, not n squared. The lists are found
    // first, while every object is whole; children are always listed before their destroyed
    // ancestors, so a list is swept before the object that owns it is freed.
    struct Holder {
        GameObject* parent;  // null: the roots of `scene`
        Scene* scene;
    };
    std::vector<Holder> holders;
    std::unordered_set<const void*> seen;
    // destroyTree marks descendants as destroyed, so a later destroy of one returns early and
    // cannot list it after its ancestor.
    for (GameObject* o : destroyedObjects_) {
        const void* key = o->parent_ != nullptr ? static_cast<const void*>(o->parent_)
                                                : static_cast<const void*>(o->scene_);
        // Three destroyed roots of one scene share a key and give a single holder, swept once.
        if (seen.insert(key).second) holders.push_back({o->parent_, o->scene_});
    }
    destroyedObjects_.clear();
    auto dead = [](const std::unique_ptr<GameObject>& p) { return p->destroyed_; };
    for (const Holder& h : holders) {
        if (h.parent != nullptr) {
            std::erase_if(h.parent->children_, dead);
        } else {
            std::erase_if(h.scene->roots_, dead);
        }
    }
}

// ---- the frame ----

void World::runStarts() {
    // The queue is copied and emptied before any Start runs, so components enabled by a Start wait
    // for the next frame.
    startBatch_.clear();
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        if (Component* c = pendingStarts_.at(i)) startBatch_.push_back(c);
    }
    pendingStarts_.clear();
    // Starts go by creation order, not enabling order: enabled as 7 then 3, they start as 3 then
    // 7.
    std::sort(startBatch_.begin(), startBatch_.end(), [](const Component* a, const Component* b) {
        return a->creationOrder_ < b->creationOrder_;
    });
    for (std::size_t i = 0; i < startBatch_.size(); ++i) {
        Component& c = *startBatch_[i];
        // An earlier Start may have disabled or destroyed this one; if disabled, enabling it again
        // queues it anew. One disabled and re-enabled before its turn starts here and is also in
        // the new queue, where started_ skips it next frame.
        if (c.started_ || !c.enabledState_ || c.destroyed_) continue;
        // Set before the hook, so being re-enabled inside Start leads to the frame lists and not
        // to a second Start.
        c.started_ = true;
        runHook(c, "Start", [&] { c.start(); });
        // Starts come before the update pass, so the first Update follows in the same frame.
        if (c.enabledState_ && !c.destroyed_) addToFrameLists(c);
    }
}

void World::runList(HookList& list, void (Component::*hook)(), const char* hookName) {
    // Components added during the pass join in the next frame.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.at(i);
        // Null marks a component removed since the last compaction. One disabled and re-enabled
        // during the pass gets a new slot past n, so if its turn had not come it misses this pass.
        if (c == nullptr) continue;
        runHook(*c, hookName, [&] { (c->*hook)(); });
    }
}

void World::step(double realSeconds) {
    // A 0.5 s hitch counts as 0.1 s, and a negative time as 0.
    double real = std::clamp(realSeconds, 0.0, static_cast<double>(Time::kMaxRealDelta));
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(real);
    time_.deltaTime = static_cast<float>(real) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += real;
    routines_.setClock(time_.time, time_.frameCount);

    // 1: scene load
    for (auto& s : systems_) runSystemHook("beginFrame", [&] { s->beginFrame(*this); });
    // The move empties pendingScene_ before any hook runs, so a hook can already queue another
    // scene for the next frame.
    if (pendingScene_) setActiveSceneNow(std::move(pendingScene_));

    // 2: starts
    runStarts();

    // 3: physics, at a fixed step of scaled time
    accumulator_ += time_.deltaTime;
    constexpr double kStep = Time::kFixedDeltaTime;
    int steps = 0;
    // At 1/60 s and scale 1, the first frame holds 0.0167 and runs no step; the second holds
    // 0.0333, runs one and carries 0.0133 over. The small tolerance keeps rounding from delaying a
    // step that is due.
    while (accumulator_ + 1e-9 >= kStep && steps < Time::kMaxStepsPerFrame) {
        for (auto& s : systems_)
            runSystemHook("fixedStep", [&] { s->fixedStep(*this, Time::kFixedDeltaTime); });
        accumulator_ -= kStep;
        ++steps;
    }
    // Drops the backlog beyond one step, so a slow frame does not burden the ones after it. At
    // scale 4, a 0.1 s frame adds 0.4 s: 8 steps use 0.16, and the 0.24 left is cut to 0.02.
    if (steps == Time::kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, kStep);

    // 4: input
    for (auto& s : systems_) runSystemHook("input", [&] { s->input(*this); });

    // 5: update
    runList(updates_, &Component::update, "Update");
    for (auto& s : systems_) runSystemHook("update", [&] { s->update(*this); });

    // 6: routines, then delayed calls
    routines_.resumeDue(time_.time, time_.frameCount);
    routines_.runDueInvokes(time_.time, time_.frameCount);
    for (auto& s : systems_) runSystemHook("animate", [&] { s->animate(*this); });

    // 7: late update
    runList(lateUpdates_, &Component::lateUpdate, "LateUpdate");
    for (auto& s : systems_) runSystemHook("lateUpdate", [&] { s->lateUpdate(*this); });

    // 8: immediate-mode GUI and drawing
    runList(guis_, &Component::onGui, "OnGUI");
    for (auto& s : systems_) runSystemHook("gui", [&] { s->gui(*this); });

    // 9: end of frame
    for (auto& s : systems_) runSystemHook("endFrame", [&] { s->endFrame(*this); });
    // Freed only after the frame's last hook, so pointers in the lists and passes above stay valid
    // until here.
    freeDestroyed();
    // No pass is running now, so slots may move. pendingStarts_ needs no compaction because
    // runStarts clears it each frame.
    updates_.compact();
    lateUpdates_.compact();
    guis_.compact();
    listed_.compact();
}

bool World::comesBefore(const Component& a, const Component& b) const {
    // Each object's place as the indices down from its scene's roots; the active scene first.
    auto placeOf = [&](const GameObject& o) {
        std::vector<std::size_t> place;
        for (const GameObject* p = &o; p != nullptr; p = p->parent())
            place.push_back(p->siblingIndex());
        // Pushed last and then reversed to the front: child 2 of the active scene's root 0 becomes
        // [0, 0, 2], while a kept root starts with 1 and sorts after it.
        place.push_back(&o.scene() == active_.get() ? 0 : 1);
        std::reverse(place.begin(), place.end());
        return place;
    };
    const GameObject& oa = a.gameObject();
    const GameObject& ob = b.gameObject();
    if (&oa != &ob) return placeOf(oa) < placeOf(ob);  // an ancestor's place is a prefix: first
    for (const auto& c : oa.components_) {
        // A component does not come before itself, which keeps this a strict order that sorting
        // can use.
        if (c.get() == &a) return &a != &b;
        if (c.get() == &b) return false;
    }
    return false;
}

}  // namespace ls
