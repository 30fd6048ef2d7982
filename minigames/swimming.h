#pragma once
// The swimming race. Every swimmer is a physics body pushed along its own forward direction: the
// player's swimmer (`SwimmingController`) once per press of the swim control, each computer
// swimmer (`AiSwim`) every frame. A turn zone (tag "return") places a swimmer at its turning pose
// with a splash; the finish zone (tag "final") decides the race: the player arriving completes
// the activity, a computer swimmer arriving loses the level. Both are the motion sources of the
// characters below them: those follow the body's speed and hold "SwimOn" while it strokes (the
// player's while the swim control is held, a computer swimmer's while it races).

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/motion_source.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class Animator;
class ParticleSystem;
class RigidBody;

// What both swimmers do when a collider enters theirs: turn at a "return" zone; report whether
// it was the "final" zone.
bool swimmerZoneCheck(GameObject& swimmer, GameObject& zone, const Ref<GameObject>& newTransform,
                      const Ref<ParticleSystem>& splash);

class SwimmingController : public Component, public MotionSource {
public:
    LS_BINDABLE(SwimmingController);
    float speed = 0.0f;  // force per press, before the frame-time factor
    bool isSwimming = false;
    Ref<GameObject> playertransform;
    Ref<GameObject> newTransform;  // the turning pose
    Ref<ParticleSystem> reotaionChangeParticleEffect;

    void start() override;
    void onTriggerEnter(const Contact& other) override;

    // One stroke: bound to the press of the swim control.
    void SwimmingOnButton();
    // Bound to its release.
    void SwimmingOffButton();

    const Ref<RigidBody>& body() const { return mainRb; }
    glm::vec3 motionVelocity() const override;
    std::optional<MotionFlag> motionFlag() const override;

private:
    Ref<RigidBody> mainRb;
    Ref<Animator> SwimAnimator;  // "SwimOn"
    bool stroking_ = false;      // the swim control is held
};

class AiSwim : public Component, public MotionSource {
public:
    LS_BINDABLE(AiSwim);
    Ref<GameObject> newTransform;
    Ref<ParticleSystem> reotaionChangeParticleEffect;
    float speed = 2.0f;  // force per frame, before the frame-time factor

    void start() override;
    void update() override;
    void onTriggerEnter(const Contact& other) override;

    const Ref<RigidBody>& body() const { return Ai1; }
    glm::vec3 motionVelocity() const override;
    std::optional<MotionFlag> motionFlag() const override;

private:
    Ref<RigidBody> Ai1;
};

}  // namespace ls
