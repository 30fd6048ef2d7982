#pragma once
// An engine service that takes part in the frame (physics, input, animation, drawing). Each hook
// runs at its point of the World's frame order; all are optional.

namespace ls {

class World;
class Scene;

class System {
public:
    virtual ~System() = default;

    virtual void beginFrame(World&) {}           // before a finished scene load is swapped in
    virtual void sceneLoaded(World&, Scene&) {}  // after a new scene went live
    virtual void fixedStep(World&, float /*dt*/) {}
    virtual void input(World&) {}
    virtual void update(World&) {}  // after the components' update
    virtual void animate(World&) {}  // after routines and delayed calls, before late update
    virtual void lateUpdate(World&) {}
    virtual void gui(World&) {}
    virtual void endFrame(World&) {}
};

}  // namespace ls
