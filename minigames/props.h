#pragma once
// Small building blocks of activities:
//   WaterBucket   a swipe slider that fires its list in every frame while it is full
//   Robbery_car   a chased car whose health bar loses a tenth per hit by the player; at 0 the
//                 chase ends
//   SharkTargets  one waypoint of a chain that a computer character (tag "CarAI") follows
//   AIPosition    a hand-over zone that gives a computer character (tag "AI") a speed and a target

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"

namespace ls {

class AiCharacterControl;
class ParticleSystem;
class Slider;

class WaterBucket : public Component {
public:
    LS_BINDABLE(WaterBucket);
    Ref<Slider> SwipeDownSlider;
    EventList OnSliderValue1;  // raised in every frame in which the slider is full

    void update() override;

private:
    float newVaue = 0.0f;
};

class Robbery_car : public Component {
public:
    LS_BINDABLE(Robbery_car);
    Ref<ParticleSystem> hitParticle;
    Ref<Slider> CarHealth_Slider;  // set to 1 at start, a tenth less per hit
    EventList AtEndChase;
    Ref<GameObject> atendChawseTExtPanel;  // shown for 2 s when the chase ends

    void start() override;
    void onCollisionEnter(const Contact& other) override;
    void closing();
};

class SharkTargets : public Component {
public:
    LS_BINDABLE(SharkTargets);
    Ref<GameObject> NextTarget;
    Ref<AiCharacterControl> CarAI;

    void onTriggerEnter(const Contact& other) override;
};

class AIPosition : public Component {
public:
    LS_BINDABLE(AIPosition);
    Ref<AiCharacterControl> AIModel;  // its object carries a NavAgent
    Ref<GameObject> target;
    float MoveSpeed = 0.0f;
    bool EnvAI = false;  // also show the target

    void onTriggerEnter(const Contact& other) override;
};

}  // namespace ls
