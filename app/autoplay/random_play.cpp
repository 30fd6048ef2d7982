#include "app/autoplay/random_play.h"

#include <fmt/format.h>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <array>
#include <string>
#include <vector>

#include "activities/trigger.h"
#include "app/autoplay/game_view.h"
#include "app/autoplay/report.h"
#include "app/scenario/walk.h"
#include "flow/game_manager.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/joystick.h"
#include "platform/services/random.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/gui.h"
#include "runtime/runtime.h"
#include "saves/player_prefs_manager.h"

namespace ls::autoplay {

namespace {

// A line of progress this often when the output is no terminal.
constexpr int kPlainProgressLines = 10;
// Real seconds with nothing to press before the player gives up on the game and relaunches it.
constexpr double kStuckSeconds = 20.0;

class RandomPlayer {
public:
    RandomPlayer(Runtime& rt, const Relaunch& relaunch, std::uint64_t seed, Report& report)
        : rt_(&rt), relaunch_(relaunch), rng_(seed), report_(report) {}

    RandomResult run(int frames) {
        noteScene();
        result_.scenes = 0;
        const int plainEvery = std::max(1, frames / kPlainProgressLines);
        int nextPlainLine = plainEvery;
        while (result_.frames < frames) {
            const std::int64_t before = world().time().frameCount;
            act();
            if (world().time().frameCount == before) rt_->step();
            result_.frames += static_cast<int>(world().time().frameCount - before);
            watch();
            if (stuck() && !relaunch()) break;
            const double done = static_cast<double>(result_.frames) / frames;
            const std::string caption = fmt::format("frame {}/{}  scene \"{}\"", result_.frames,
                                                    frames, rt_->scenes().activeSceneName());
            if (report_.terminal())
                report_.bar(done, caption);
            else if (result_.frames >= std::min(nextPlainLine, frames)) {
                report_.line(barText(done) + " " + caption);
                nextPlainLine += plainEvery;
            }
        }
        if (Joystick* stick = Joystick::findActive(world())) stick->setInput(glm::vec2(0.0f));
        return result_;
    }

private:
    World& world() const { return rt_->world(); }

    // Whether the game has offered nothing to press (no button, no immediate-mode button) for
    // kStuckSeconds of real time.
    bool stuck() {
        if (world().time().frameCount % 15 != 0) return false;  // a look four times a second
        const double now = world().time().unscaledTime;
        if (!pressableButtons(world()).empty() || !rt_->gui().buttons().empty()) {
            pressableSince_ = now;
            return false;
        }
        if (pressableSince_ < 0) pressableSince_ = now;
        return now - pressableSince_ >= kStuckSeconds;
    }

    bool relaunch() {
        report_.line(fmt::format(
            "frame {}: nothing to press for {} s on \"{}\" (time scale {}); relaunching",
            result_.frames, kStuckSeconds, rt_->scenes().activeSceneName(),
            world().time().timeScale));
        zone_.reset();
        sceneMarker_.reset();
        markerSet_ = false;
        scene_ = nullptr;
        pressableSince_ = -1;
        wonShown_ = failShown_ = false;
        framesLeft_ = 0;
        rt_ = relaunch_();
        if (rt_ == nullptr) {
            result_.launchFailed = true;
            return false;
        }
        ++result_.relaunches;
        noteScene();
        return true;
    }

    enum class Move { Still, Walk, ToZone };

    int between(int lo, int hi) { return rng_.range(lo, hi + 1); }

    bool adShowing() const {
        const GameProbes& probes = rt_->probes();
        return probes.adShowing && probes.adShowing();
    }

    // One frame's play: go on with the current move, or pick the next thing to do. A full-screen
    // ad covers the game: then only the ad can be acted on.
    void act() {
        if (adShowing()) {
            steer(glm::vec2(0.0f));
            framesLeft_ = 0;
            if (rng_.unit() < 0.02) actOnAd();
            return;
        }
        if (framesLeft_ <= 0) pick();
        --framesLeft_;
        switch (move_) {
            case Move::Still:
                steer(glm::vec2(0.0f));
                break;
            case Move::Walk:
                steer(direction_);
                break;
            case Move::ToZone:
                toZone();
                break;
        }
    }

    void pick() {
        move_ = Move::Still;
        framesLeft_ = 1;
        const double r = rng_.unit();
        if (r < 0.30) {
            const float angle = static_cast<float>(rng_.unit()) * glm::two_pi<float>();
            direction_ = glm::vec2(std::cos(angle), std::sin(angle));
            move_ = Move::Walk;
            framesLeft_ = between(15, 120);
        } else if (r < 0.45) {
            zone_ = randomZone();
            if (zone_) {
                move_ = Move::ToZone;
                framesLeft_ = between(60, 300);
            }
        } else if (r < 0.75) {
            pressRandomButton();
        } else if (r < 0.80) {
            pressRandomGuiButton();
        } else if (r < 0.88) {
            tapOrDrag();
        } else {
            framesLeft_ = between(10, 90);
        }
    }

    void steer(glm::vec2 input) {
        if (Joystick* stick = Joystick::findActive(world())) stick->setInput(input);
    }

    Ref<Trigger> randomZone() {
        GameManager* game = levelController();
        GameObject* activity = game != nullptr ? shownActivity(*game) : nullptr;
        if (activity == nullptr) return {};
        const std::vector<Zone> zones = activeZones(*activity);
        if (zones.empty()) return {};
        return Ref<Trigger>(zones[rng_.range(0, static_cast<int>(zones.size()))].trigger);
    }

    void toZone() {
        GameManager* game = levelController();
        Trigger* zone = zone_.get();
        GameObject* player = game != nullptr ? game->player.get() : nullptr;
        if (zone == nullptr || player == nullptr || !player->activeInHierarchy()) {
            framesLeft_ = 0;
            return;
        }
        Button* action = game->ActionButton.get();
        if (action != nullptr && pressable(world(), action->gameObject()) &&
            over(zone->gameObject(), player->transform().position(), 0.0f)) {
            press(action->gameObject());
            framesLeft_ = 0;
            return;
        }
        scenario::walkTo(*rt_, *player, zone->gameObject(), 1);
    }

    void press(GameObject& o) {
        if (rt_->events().click(o) == PointerResult::Ok) ++result_.presses;
    }

    void pressRandomButton() {
        const std::vector<Button*> buttons = pressableButtons(world());
        if (buttons.empty()) return;
        press(buttons[rng_.range(0, static_cast<int>(buttons.size()))]->gameObject());
    }

    void pressRandomGuiButton() {
        const std::vector<GuiButton>& drawn = rt_->gui().buttons();
        if (drawn.empty()) return;
        rt_->gui().pressLabel(drawn[rng_.range(0, static_cast<int>(drawn.size()))].label);
        ++result_.presses;
    }

    // A tap, or a drag of a few moves, at random points of the screen.
    void tapOrDrag() {
        const Device& device = rt_->services().device;
        const auto point = [&] {
            return glm::vec2(static_cast<float>(rng_.unit() * device.screenWidth()),
                             static_cast<float>(rng_.unit() * device.screenHeight()));
        };
        EventSystem& events = rt_->events();
        const glm::vec2 from = point();
        events.queuePointerDown(from);
        if (rng_.unit() < 0.5) {
            const glm::vec2 to = point();
            const int moves = between(2, 8);
            for (int i = 1; i <= moves; ++i) {
                rt_->step();
                events.queuePointerMove(from + (to - from) * (static_cast<float>(i) / moves));
            }
            rt_->step();
            events.queuePointerUp(to);
        } else {
            events.queuePointerUp(from);
        }
        ++result_.taps;
    }

    void actOnAd() {
        const GameProbes& probes = rt_->probes();
        if (!probes.actOnAd) return;
        // What a player can do to an ad; failing is the ad network's part (ads.video.result).
        // Refusals (an interstitial cannot be skipped) are part of the game.
        static constexpr std::array<const char*, 3> kActions = {"close", "finish", "skip"};
        probes.actOnAd(kActions[rng_.range(0, static_cast<int>(kActions.size()))]);
    }

    // Counts the scenes that come up and the outcome panels, with a line for each outcome.
    void watch() {
        noteScene();
        GameManager* game = levelController();
        const auto up = [](const Ref<GameObject>& panel) {
            const GameObject* p = panel.get();
            return p != nullptr && p->activeInHierarchy();
        };
        const bool won = game != nullptr && up(game->winPanel);
        const bool failed = game != nullptr && up(game->loosePanel);
        if (won && !wonShown_) {
            ++result_.wins;
            outcomeLine("won", *game);
        }
        if (failed && !failShown_) {
            ++result_.fails;
            outcomeLine("failed", *game);
        }
        wonShown_ = won;
        failShown_ = failed;
    }

    void outcomeLine(const char* what, const GameManager& game) {
        const GameObject* activity = shownActivity(game);
        report_.line(fmt::format("frame {}: {} #{} {}, cash {}", result_.frames, what,
                                 PlayerPrefsManager::ActivityPref(),
                                 activity != nullptr ? activity->name() : "?",
                                 PlayerPrefsManager::CashPref()));
    }

    // A scene came up when the active scene is another, or when the root marking the one on
    // screen was destroyed (a reload may build the new scene where the old one was).
    void noteScene() {
        Scene& scene = world().activeScene();
        const bool markerDestroyed = markerSet_ && !sceneMarker_;
        if (scene_ != &scene || markerDestroyed) {
            ++result_.scenes;
            scene_ = &scene;
            sceneMarker_.reset();
            markerSet_ = false;
        }
        // A marker kept across loads has left the scene: take another.
        if (markerSet_ && sceneMarker_ && &sceneMarker_->scene() == &scene) return;
        markerSet_ = false;
        for (std::size_t i = scene.rootCount(); i-- > 0;) {
            if (!scene.root(i).isDestroyed()) {
                sceneMarker_ = Ref<GameObject>(scene.root(i));
                markerSet_ = true;
                return;
            }
        }
    }

    Runtime* rt_;
    const Relaunch& relaunch_;
    Random rng_;
    Report& report_;
    RandomResult result_;
    Move move_ = Move::Still;
    int framesLeft_ = 0;
    glm::vec2 direction_{0.0f};
    Ref<Trigger> zone_;
    const Scene* scene_ = nullptr;
    Ref<GameObject> sceneMarker_;  // a root of the scene on screen; reads empty once it goes
    bool markerSet_ = false;
    bool wonShown_ = false;
    bool failShown_ = false;
    double pressableSince_ = -1;
};

}  // namespace

RandomResult playRandomly(Runtime& runtime, const Relaunch& relaunch, int frames,
                          std::uint64_t seed, Report& report) {
    return RandomPlayer(runtime, relaunch, seed, report).run(frames);
}

}  // namespace ls::autoplay
