#include "app/autoplay/random_play.h"

#include <fmt/format.h>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "activities/trigger.h"
#include "app/autoplay/fingers.h"
#include "app/autoplay/game_view.h"
#include "app/autoplay/level_strategy.h"
#include "app/autoplay/report.h"
#include "app/autoplay/zone_walker.h"
#include "app/scenario/walk.h"
#include "desktop/controls.h"
#include "flow/game_manager.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/joystick.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/random.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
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
// Frames between looks for something to press (each look raycasts every button).
constexpr int kStuckLookFrames = 60;
// Frames between looks for an on-screen stick while none is up (each look walks the world).
constexpr int kStickLookFrames = 15;
// Frame times a device can hand the game: a stall of the clock, a burst of short frames, the cap
// and beyond it (a long hitch, the app coming back from the background), a clock going back.
constexpr std::array<double, 8> kOddFrameTimes = {0.0, 1e-5, 0.004, 0.1, 0.25, 2.0, 30.0, -0.5};

// Every saved preference, by key, as text: what the next launch must find the same.
std::map<std::string, std::string> savedPrefs(const PrefsStore& prefs) {
    std::map<std::string, std::string> out;
    for (const PrefEntry& e : prefs.entries()) {
        switch (e.type) {
            case PrefType::Int:
                out[e.key] = fmt::format("int {}", e.intValue);
                break;
            case PrefType::Float:
                out[e.key] = fmt::format("float {}", e.floatValue);
                break;
            case PrefType::Text:
                out[e.key] = fmt::format("text \"{}\"", e.textValue);
                break;
        }
    }
    return out;
}

// What differs between two sets of saved preferences ("Cash: int 3000, now int 1000"), empty
// when nothing does.
std::string lostBetween(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
    std::string lost;
    for (const auto& [key, value] : before) {
        const auto it = after.find(key);
        const std::string now = it == after.end() ? std::string("absent") : it->second;
        if (now == value) continue;
        if (!lost.empty()) lost += "; ";
        lost += fmt::format("{}: {}, now {}", key, value, now);
    }
    return lost;
}

class RandomPlayer {
public:
    RandomPlayer(Runtime& rt, const Relaunch& relaunch, std::uint64_t seed, Report& report)
        : rt_(&rt), relaunch_(relaunch), rng_(seed), seed_(seed), report_(report) {
        fingers_ = std::make_unique<Fingers>(rt);
    }

    RandomResult run(int frames) {
        noteScene();
        result_.scenes = 0;
        errorsBefore_ = logRecord::total(LogLevel::Error);
        const int plainEvery = std::max(1, frames / kPlainProgressLines);
        int nextPlainLine = plainEvery;
        try {
            while (result_.frames < frames) {
                const std::int64_t before = world().time().frameCount;
                fingers_->advance();
                act();
                if (world().time().frameCount == before) rt_->step();
                result_.frames += static_cast<int>(world().time().frameCount - before);
                watchErrors();
                watch();
                std::string why = std::exchange(relaunchWanted_, {});
                if (why.empty() && stuck())
                    why = fmt::format("nothing to press for {} s", kStuckSeconds);
                if (!why.empty() && !relaunch(why)) break;
                if (!result_.lostSaves.empty()) break;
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
        } catch (const std::exception& e) {
            report_.line(fmt::format("frame {}: an error escaped the game: {}; replay: {}",
                                     result_.frames, e.what(), replay()));
            throw;
        }
        fingers_->liftAll();
        if (Joystick* stick = Joystick::findActive(world())) stick->setInput(glm::vec2(0.0f));
        return result_;
    }

private:
    World& world() const { return rt_->world(); }

    std::string replay() const {
        return fmt::format("lifesim autoplay --random --seed {} --frames {}", seed_,
                           std::max(1, result_.frames));
    }

    // The first error line of the run, with the frame it came at.
    void watchErrors() {
        if (errorReported_ || logRecord::total(LogLevel::Error) == errorsBefore_) return;
        errorReported_ = true;
        report_.line(fmt::format("frame {}: an error line in the log: {}; replay: {}",
                                 result_.frames, logRecord::firstError(), replay()));
    }

    // Whether the game has offered nothing to press (no button, no immediate-mode button) for
    // kStuckSeconds of real time.
    bool stuck() {
        if (result_.frames < nextStuckLook_) return false;
        nextStuckLook_ = result_.frames + kStuckLookFrames;
        const double now = world().time().unscaledTime;
        if (!rt_->gui().buttons().empty() || anyPressableButton()) {
            pressableSince_ = now;
            return false;
        }
        if (pressableSince_ < 0) pressableSince_ = now;
        return now - pressableSince_ >= kStuckSeconds;
    }

    bool anyPressableButton() const {
        bool found = false;
        world().forEachObject([&](GameObject& o) {
            if (found || !o.activeInHierarchy() || o.getComponent<Button>() == nullptr) return;
            found = pressable(world(), o);
        });
        return found;
    }

    // The stick the keys steer: the one found last while it stays up, else the first active one.
    // While none is up the world is walked for one only every kStickLookFrames.
    Joystick* stick() {
        if (Joystick* held = stick_.get(); held != nullptr && held->isActiveAndEnabled())
            return held;
        stick_.reset();
        if (result_.frames < nextStickLook_) return nullptr;
        nextStickLook_ = result_.frames + kStickLookFrames;
        stick_ = Ref<Joystick>(Joystick::findActive(world()));
        return stick_.get();
    }

    // Quits the game and launches it again; every saved preference must survive it.
    bool relaunch(std::string_view why) {
        report_.line(fmt::format("frame {}: {} on \"{}\" (time scale {}); relaunching",
                                 result_.frames, why, rt_->scenes().activeSceneName(),
                                 world().time().timeScale));
        fingers_.reset();
        purpose_.reset();
        zone_.reset();
        sceneMarker_.reset();
        markerSet_ = false;
        stick_.reset();
        nextStickLook_ = 0;
        scene_ = nullptr;
        pressableSince_ = -1;
        wonShown_ = failShown_ = false;
        framesLeft_ = 0;
        move_ = Move::Still;
        relaunchAfterWin_ = backAgainIn_ = keysLeft_ = 0;
        // What the game saved, read from the file once the game is closed, before the next
        // launch writes anything of its own: the saves a quit must not lose.
        const PrefsStore& prefs = rt_->services().prefs;
        const std::map<std::string, std::string> before = savedPrefs(prefs);
        const std::filesystem::path file =
            prefs.isInMemory() ? std::filesystem::path() : prefs.path();
        std::string lost;
        rt_ = relaunch_([&] {
            if (!file.empty()) lost = lostBetween(before, savedPrefs(PrefsStore::open(file)));
        });
        if (!lost.empty()) {
            result_.lostSaves = lost;
            report_.line(
                fmt::format("frame {}: saved preferences read otherwise after the quit: "
                            "{}; replay: {}",
                            result_.frames, lost, replay()));
        }
        if (rt_ == nullptr) {
            result_.launchFailed = true;
            return false;
        }
        ++result_.relaunches;
        fingers_ = std::make_unique<Fingers>(*rt_);
        noteScene();
        return true;
    }

    enum class Move { Still, Walk, ToZone, Purposeful, OddFrames, BackStorm };

    int between(int lo, int hi) { return rng_.range(lo, hi + 1); }

    bool adShowing() const {
        const GameProbes& probes = rt_->probes();
        return probes.adShowing && probes.adShowing();
    }

    // One frame's play: go on with the current move, or pick the next thing to do. A full-screen
    // ad covers the game: then only the ad, the fingers still down and the back key act.
    void act() {
        if (adShowing()) {
            actUnderAd();
            return;
        }
        if (relaunchAfterWin_ > 0 && --relaunchAfterWin_ == 0) {
            relaunchWanted_ = "quitting while the win sequence saves";
            return;
        }
        if (backAgainIn_ > 0 && --backAgainIn_ == 0) pressBack();
        if (rt_->scenes().loading() && rng_.unit() < 0.1) {
            // A player taps on at the loading screen: it must take no press meant for the scene.
            if (rng_.unit() < 0.5)
                pressRandomButton();
            else
                tapOrDrag();
        }
        if (framesLeft_ <= 0) pick();
        --framesLeft_;
        if (keysLeft_ > 0) --keysLeft_;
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
            case Move::Purposeful:
                playPurposefully();
                break;
            case Move::OddFrames:
                oddFrame();
                break;
            case Move::BackStorm:
                if (rng_.unit() < 0.5) pressBack();
                break;
        }
    }

    void actUnderAd() {
        steer(glm::vec2(0.0f));
        framesLeft_ = 0;
        move_ = Move::Still;
        const double r = rng_.unit();
        if (r < 0.02) {
            actOnAd();
        } else if (r < 0.03) {
            pressBack();
        } else if (r < 0.04 && fingers_->anyDown()) {
            fingers_->liftOne(rng_.unit());
        } else if (r < 0.05 && fingers_->anyDown()) {
            fingers_->slideTo(randomPoint(), between(1, 20));
        }
    }

    void pick() {
        move_ = Move::Still;
        framesLeft_ = 1;
        const double r = rng_.unit();
        if (r < 0.22) {
            const float angle = static_cast<float>(rng_.unit()) * glm::two_pi<float>();
            direction_ = glm::vec2(std::cos(angle), std::sin(angle));
            move_ = Move::Walk;
            framesLeft_ = between(15, 120);
        } else if (r < 0.30) {
            thumbOnStick();
        } else if (r < 0.40) {
            zone_ = randomZone();
            if (zone_) {
                move_ = Move::ToZone;
                framesLeft_ = between(60, 300);
            }
        } else if (r < 0.46) {
            if (startPurpose()) {
                move_ = Move::Purposeful;
                framesLeft_ = between(300, 3000);
            }
        } else if (r < 0.66) {
            pressRandomButton();
        } else if (r < 0.70) {
            holdRandomButton();
        } else if (r < 0.74) {
            pressRandomGuiButton();
        } else if (r < 0.81) {
            tapOrDrag();
        } else if (r < 0.84) {
            pressBack();
            if (rng_.unit() < 0.3) backAgainIn_ = between(1, 5);  // pause, and resume at once
        } else if (r < 0.85) {
            fingers_->cancelAll();  // the window lost its focus
            framesLeft_ = between(1, 60);
        } else if (r < 0.853) {
            resizeScreen();
        } else if (r < 0.87) {
            move_ = Move::OddFrames;
            oddFrameTime_ = kOddFrameTimes[rng_.range(0, static_cast<int>(kOddFrameTimes.size()))];
            framesLeft_ = between(1, 30);
        } else if (r < 0.874) {
            relaunchWanted_ = "quitting at random";
        } else if (r < 0.875) {
            // Left be until a level's clock runs out (they give 2 to 4 minutes).
            framesLeft_ = between(7500, 16000);
        } else if (r < 0.89) {
            handOnScreen();
            framesLeft_ = between(1, 60);
        } else if (r < 0.90) {
            dragAcross();
        } else if (r < 0.905) {
            // The back key hammered: pause, resume, pause... a press every other frame or so.
            move_ = Move::BackStorm;
            framesLeft_ = between(4, 24);
        } else if (r < 0.92) {
            holdKeys();
        } else {
            framesLeft_ = between(10, 90);
        }
    }

    // The window resized or the phone turned, as the desktop passes it on: a sliver, a tiny
    // square, a phone either way round, a huge screen; mostly back to the usual size.
    void resizeScreen() {
        static constexpr std::array<glm::ivec2, 7> kSizes = {
            {{1, 1}, {3, 400}, {720, 1280}, {2436, 1125}, {7680, 4320}, {1280, 720}, {1280, 720}}};
        const glm::ivec2 size = kSizes[rng_.range(0, static_cast<int>(kSizes.size()))];
        rt_->services().device.setScreenSize(size.x, size.y);
        ++result_.resizes;
    }

    // Walking keys held down (one or two of W/A/S/D) while the next moves go on: presses, taps,
    // a thumb that takes the stick over from them and gives it back.
    void holdKeys() {
        StickKeys keys;
        const int pick = between(0, 7);  // the four keys and the four pairs at a diagonal
        keys.up = pick == 0 || pick == 4 || pick == 5;
        keys.down = pick == 1 || pick == 6 || pick == 7;
        keys.left = pick == 2 || pick == 4 || pick == 6;
        keys.right = pick == 3 || pick == 5 || pick == 7;
        keysInput_ = stickFromKeys(keys);
        keysLeft_ = between(30, 600);
    }

    // The keys steer the stick only while no finger holds it, as on the desktop; while walking
    // keys are held they steer it whatever the move.
    void steer(glm::vec2 input) {
        if (fingers_->holdsStick()) return;
        if (keysLeft_ > 0) input = keysInput_;
        if (Joystick* s = stick()) s->setInput(input);
    }

    glm::vec2 randomPoint() {
        const Device& device = rt_->services().device;
        return {static_cast<float>(rng_.unit() * device.screenWidth()),
                static_cast<float>(rng_.unit() * device.screenHeight())};
    }

    glm::vec2 randomPointIn(const Rect& r) {
        return {r.x + static_cast<float>(rng_.unit()) * r.width,
                r.y + static_cast<float>(rng_.unit()) * r.height};
    }

    // A thumb on the on-screen stick, sliding about, held a while; other moves go on meanwhile
    // (a second finger presses buttons).
    void thumbOnStick() {
        Joystick* stick = Joystick::findActive(world());
        const UiRect* rect =
            stick != nullptr ? stick->gameObject().getComponent<UiRect>() : nullptr;
        if (rect == nullptr) return;
        const Rect on = rect->screenRect();
        fingers_->press(randomPointIn(on), between(30, 600));
        // Past the rim at times: the stick stays at full tilt.
        const Rect wide{on.x - on.width, on.y - on.height, on.width * 3, on.height * 3};
        fingers_->slideTo(randomPointIn(rng_.unit() < 0.3 ? wide : on), between(5, 60));
        ++result_.holds;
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

    // The bot's own play of the shown activity, for a stretch: its strategy, else the zone
    // walker. It plays while no outcome panel is up; what comes up then is played at random.
    struct Purpose {
        Ref<GameObject> activity;
        std::unique_ptr<LevelStrategy> strategy;
        std::unique_ptr<ZoneWalker> zones;
    };

    bool startPurpose() {
        GameManager* game = levelController();
        GameObject* activity = game != nullptr ? shownActivity(*game) : nullptr;
        if (activity == nullptr) return false;
        if (!purpose_ || purpose_->activity.get() != activity) {
            purpose_ = std::make_unique<Purpose>();
            purpose_->activity = Ref<GameObject>(*activity);
            purpose_->strategy = strategyFor(activity->name());
            purpose_->zones = std::make_unique<ZoneWalker>(*rt_);
        }
        ++result_.purposeful;
        return true;
    }

    void playPurposefully() {
        GameManager* game = levelController();
        GameObject* activity = purpose_ ? purpose_->activity.get() : nullptr;
        const auto up = [](const Ref<GameObject>& panel) {
            const GameObject* p = panel.get();
            return p != nullptr && p->activeInHierarchy();
        };
        // Not while another scene loads: a strategy steps frames while it holds the level's
        // objects, and the step that swaps the new scene in frees them.
        if (game == nullptr || activity == nullptr || !activity->activeInHierarchy() ||
            up(game->winPanel) || up(game->loosePanel) || world().time().timeScale == 0.0f ||
            rt_->scenes().loading()) {
            framesLeft_ = 0;
            return;
        }
        if (purpose_->strategy == nullptr) {
            purpose_->zones->play(*game, *activity);
            return;
        }
        LevelContext level{*rt_, *game, *activity, *purpose_->zones};
        purpose_->strategy->play(level);
    }

    void oddFrame() {
        world().step(oddFrameTime_);
        ++result_.oddFrames;
    }

    void press(GameObject& o) {
        if (rt_->events().click(o) == PointerResult::Ok) ++result_.presses;
    }

    // A tap on a random button: by finger (the next one free) while another holds the stick, so
    // both are down at once; else a click at it.
    void pressRandomButton() {
        const std::vector<Button*> buttons = pressableButtons(world());
        if (buttons.empty()) return;
        GameObject& b = buttons[rng_.range(0, static_cast<int>(buttons.size()))]->gameObject();
        if (fingers_->holdsStick()) {
            fingers_->press(EventSystem::screenPositionOf(b), 1);
            ++result_.presses;
            return;
        }
        press(b);
    }

    // A finger down on a random button, kept there, lifted later; now and then it slides off
    // first (the press must come to nothing then).
    void holdRandomButton() {
        const std::vector<Button*> buttons = pressableButtons(world());
        if (buttons.empty()) return;
        GameObject& b = buttons[rng_.range(0, static_cast<int>(buttons.size()))]->gameObject();
        const int frames = between(10, 400);
        fingers_->press(EventSystem::screenPositionOf(b), frames);
        if (rng_.unit() < 0.3) fingers_->slideTo(randomPoint(), between(1, frames));
        ++result_.holds;
    }

    void pressRandomGuiButton() {
        const std::vector<GuiButton>& drawn = rt_->gui().buttons();
        if (drawn.empty()) return;
        rt_->gui().pressLabel(drawn[rng_.range(0, static_cast<int>(drawn.size()))].label);
        ++result_.presses;
    }

    // The back key: on an ad, what the ad's first control does; else resume, else pause.
    void pressBack() {
        ++result_.escapes;
        if (adShowing()) {
            const GameProbes& probes = rt_->probes();
            if (probes.actOnAd && !probes.actOnAd("close").empty()) probes.actOnAd("skip");
            return;
        }
        if (GameObject* target = findEscapeTarget(world())) rt_->events().click(*target);
    }

    // A point a finger may land on: a button a player could press, a point on the stick, or
    // anywhere on the screen.
    glm::vec2 fingerPoint() {
        const double r = rng_.unit();
        if (r < 0.4) {
            const std::vector<Button*> buttons = pressableButtons(world());
            if (!buttons.empty()) {
                return EventSystem::screenPositionOf(
                    buttons[rng_.range(0, static_cast<int>(buttons.size()))]->gameObject());
            }
        } else if (r < 0.6) {
            const Joystick* stick = Joystick::findActive(world());
            const UiRect* rect =
                stick != nullptr ? stick->gameObject().getComponent<UiRect>() : nullptr;
            if (rect != nullptr) return randomPointIn(rect->screenRect());
        }
        return randomPoint();
    }

    // Several fingers down at once (a hand on the screen, two on one button at times), each held
    // for its own while and some sliding, so that they lift in any order.
    void handOnScreen() {
        const int count = between(2, 5);
        for (int i = 0; i < count; ++i) {
            const int frames = between(1, 240);
            fingers_->press(fingerPoint(), frames);
            if (rng_.unit() < 0.5) fingers_->slideTo(fingerPoint(), between(1, frames));
        }
        result_.holds += count;
    }

    // A finger that goes down on one thing (a button, the stick) and slides across the screen
    // onto another, or off the window's edge (the desktop keeps reporting a held mouse there),
    // before it lifts.
    void dragAcross() {
        const glm::vec2 from = fingerPoint();
        glm::vec2 to = fingerPoint();
        if (rng_.unit() < 0.25) {
            const Device& device = rt_->services().device;
            const glm::vec2 size(static_cast<float>(device.screenWidth()),
                                 static_cast<float>(device.screenHeight()));
            to = (glm::vec2(static_cast<float>(rng_.unit()), static_cast<float>(rng_.unit())) *
                      3.0f -
                  1.0f) *
                 size;
        }
        const int slide = between(2, 40);
        fingers_->press(from, slide + between(1, 30));
        fingers_->slideTo(to, slide);
        ++result_.taps;
    }

    // A tap, or a drag of a few moves, at random points of the screen.
    void tapOrDrag() {
        EventSystem& events = rt_->events();
        const glm::vec2 from = randomPoint();
        events.queuePointerDown(from);
        if (rng_.unit() < 0.5) {
            const glm::vec2 to = randomPoint();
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

    // Counts the scenes that come up and the outcome panels, with a line for each outcome. Now
    // and then the player quits just after a win panel came up, while the win sequence saves.
    void watch() {
        noteScene();
        GameManager* game = levelController();
        const auto up = [](const Ref<GameObject>& panel) {
            const GameObject* p = panel.get();
            return p != nullptr && p->activeInHierarchy();
        };
        noteActivity(game);
        const bool won = game != nullptr && up(game->winPanel);
        const bool failed = game != nullptr && up(game->loosePanel);
        if (won && !wonShown_) {
            ++result_.wins;
            outcomeLine("won", *game);
            if (rng_.unit() < 0.2) relaunchAfterWin_ = between(1, 120);
        }
        if (failed && !failShown_) {
            ++result_.fails;
            outcomeLine("failed", *game);
        }
        wonShown_ = won;
        failShown_ = failed;
    }

    // The stored activity index when an activity comes up is the one it was shown for; by the
    // time its outcome panel is up, a win sequence may have stored the next one already.
    void noteActivity(const GameManager* game) {
        GameObject* shown = game != nullptr ? shownActivity(*game) : nullptr;
        if (shown == shownActivity_.get()) return;
        shownActivity_ = Ref<GameObject>(shown);
        shownIndex_ = PlayerPrefsManager::ActivityPref();
    }

    void outcomeLine(const char* what, const GameManager& game) {
        const GameObject* activity = shownActivity(game);
        report_.line(fmt::format("frame {}: {} #{} {}, cash {}", result_.frames, what, shownIndex_,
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
    std::uint64_t seed_;
    Report& report_;
    RandomResult result_;
    std::size_t errorsBefore_ = 0;
    bool errorReported_ = false;
    std::unique_ptr<Fingers> fingers_;
    std::unique_ptr<Purpose> purpose_;
    Move move_ = Move::Still;
    int framesLeft_ = 0;
    glm::vec2 direction_{0.0f};
    double oddFrameTime_ = 0.0;
    int keysLeft_ = 0;  // frames the walking keys stay held; 0 for none
    glm::vec2 keysInput_{0.0f};
    int backAgainIn_ = 0;         // frames until the back key is pressed again; 0 for none
    int relaunchAfterWin_ = 0;    // frames until the quit after a win panel; 0 for none
    std::string relaunchWanted_;  // why the player quits after this frame; empty for not
    Ref<Trigger> zone_;
    Ref<Joystick> stick_;            // the stick the keys steered last
    Ref<GameObject> shownActivity_;  // the activity on screen, and its index when it came up
    int shownIndex_ = 0;
    int nextStickLook_ = 0;  // the frame from which to look for a stick again while none is up
    int nextStuckLook_ = 0;  // the frame of the next look for something to press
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
