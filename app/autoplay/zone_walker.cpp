#include "app/autoplay/zone_walker.h"

#include <algorithm>
#include <limits>

#include "activities/trigger.h"
#include "app/scenario/walk.h"
#include "flow/game_manager.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "runtime/runtime.h"

namespace ls::autoplay {

namespace {

// Game seconds to stand still after pressing the action button, for what it started to show.
constexpr double kIdleAfterAction = 3.0;
// Game seconds to stand at a zone's centre for the action button before trying another zone.
constexpr double kWaitAtZone = 0.5;
// How far around a failing zone the bot holds back from pressing (the action button comes up
// as soon as the player's body touches a zone, before its centre is over it).
constexpr float kHazardMargin = 0.5f;

std::vector<const Trigger*> zoneSet(const std::vector<Zone>& zones) {
    std::vector<const Trigger*> out;
    for (const Zone& z : zones) out.push_back(z.trigger);
    return out;
}

float horizontalDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

double ZoneWalker::gameTime() const {
    return rt_.world().time().time;
}

void ZoneWalker::reset() {
    target_.reset();
    tried_.clear();
    arrivedAt_ = -1;
    idleUntil_ = -1;
    idleZones_.clear();
}

void ZoneWalker::play(GameManager& game, GameObject& activity) {
    const std::int64_t frame = rt_.world().time().frameCount;
    GameObject* player = game.player.get();
    if (player != nullptr && player->activeInHierarchy()) {
        const std::vector<Zone> zones = activeZones(activity);
        const glm::vec3 at = player->transform().position();
        if (pressAction(game, zones, at)) return;
        const bool idle = gameTime() < idleUntil_ && zoneSet(zones) == idleZones_;
        if (!idle) walkOn(zones, *player);
    }
    if (rt_.world().time().frameCount == frame) rt_.step();
}

bool ZoneWalker::pressAction(GameManager& game, const std::vector<Zone>& zones, glm::vec3 at) {
    const Trigger* target = target_.get();
    Button* action = game.ActionButton.get();
    if (target == nullptr || action == nullptr || !pressable(rt_.world(), action->gameObject()))
        return false;
    if (!over(target->gameObject(), at, 0.0f)) return false;
    for (const Zone& z : zones) {
        if (z.kind == ZoneKind::Hazard && over(z.trigger->gameObject(), at, kHazardMargin))
            return false;
    }
    if (rt_.events().click(action->gameObject()) != PointerResult::Ok) return false;
    rt_.step();
    tried_.push_back(target_);
    target_.reset();
    arrivedAt_ = -1;
    idleUntil_ = gameTime() + kIdleAfterAction;
    idleZones_ = zoneSet(zones);
    return true;
}

void ZoneWalker::walkOn(const std::vector<Zone>& zones, GameObject& player) {
    const Trigger* t = target_.get();
    const bool stillThere =
        t != nullptr &&
        std::any_of(zones.begin(), zones.end(), [&](const Zone& z) { return z.trigger == t; });
    if (!stillThere) {
        target_ = choose(zones, player.transform().position());
        arrivedAt_ = -1;
    }
    Trigger* target = target_.get();
    if (target == nullptr) return;  // nothing to walk to now: a cutscene, a timer
    const scenario::WalkResult w = scenario::walkTo(rt_, player, target->gameObject(), 1);
    if (!w.arrived) {
        arrivedAt_ = -1;
        return;
    }
    if (arrivedAt_ < 0) arrivedAt_ = gameTime();
    if (gameTime() - arrivedAt_ > kWaitAtZone) {
        // The button never came up here: try the next zone.
        tried_.push_back(target_);
        target_.reset();
    }
}

// The nearest goal not tried yet, else the nearest other zone not tried yet; when every one has
// been tried, round again.
Ref<Trigger> ZoneWalker::choose(const std::vector<Zone>& zones, glm::vec3 from) {
    const auto tried = [&](const Trigger* t) {
        return std::any_of(tried_.begin(), tried_.end(),
                           [&](const Ref<Trigger>& x) { return x.get() == t; });
    };
    for (int round = 0; round < 2; ++round) {
        for (ZoneKind kind : {ZoneKind::Goal, ZoneKind::Step}) {
            Trigger* best = nullptr;
            float bestDistance = std::numeric_limits<float>::max();
            for (const Zone& z : zones) {
                if (z.kind != kind || tried(z.trigger)) continue;
                const float d =
                    horizontalDistance(z.trigger->gameObject().transform().position(), from);
                if (d < bestDistance) {
                    best = z.trigger;
                    bestDistance = d;
                }
            }
            if (best != nullptr) return Ref<Trigger>(best);
        }
        tried_.clear();
    }
    return {};
}

}  // namespace ls::autoplay
