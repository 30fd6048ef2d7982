#include "app/autoplay/bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "activities/timeline_manager.h"
#include "activities/trigger.h"
#include "app/autoplay/game_view.h"
#include "app/autoplay/level_strategy.h"
#include "app/autoplay/report.h"
#include "app/autoplay/zone_walker.h"
#include "flow/game_manager.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"
#include "platform/media/timeline.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "runtime/runtime.h"
#include "saves/player_prefs_manager.h"

namespace ls::autoplay {

namespace {

// How many activities the main sequence has; a ninth is the bonus.
constexpr int kMainActivities = 8;

// Real seconds to wait for the next activity to come up (scene loads, ads, the splash).
constexpr double kReachSeconds = 60.0;
// A panel counts as settled once the game stands still under it, or after this many real
// seconds for panels that leave the game running.
constexpr double kPanelSettleSeconds = 3.0;
class Bot {
public:
    Bot(Runtime& rt, const BotLimits& limits, Report& report)
        : rt_(rt), world_(rt.world()), limits_(limits), report_(report) {}

    PlayResult run() {
        PlayResult result;
        std::string why;
        Ref<GameManager> game = reachActivity({}, why);
        if (!game) {
            result.stopped = why;
            return result;
        }
        // By default the whole game: the main sequence, then the bonus activity, which the last
        // main activity's win panel leads to.
        result.planned = limits_.activities > 0 ? limits_.activities : activityCount(*game);
        planned_ = result.planned;
        for (int n = 1; n <= result.planned; ++n) {
            number_ = n;
            ActivityResult r = playOne(game);
            const bool movedOn = r.outcome == Outcome::Won || r.outcome == Outcome::Skipped;
            result.activities.push_back(r);
            report_.line(activityLine(r, n, result.planned));
            if (!movedOn && !skipOut(game)) {
                if (n < result.planned)
                    result.stopped = fmt::format(
                        "could not go on from activity #{}: no skip button came up", r.index);
                return result;
            }
            if (n == result.planned) {
                settle(game);
                return result;
            }
            Ref<GameManager> next = reachActivity(game, why);
            if (!next) {
                result.stopped = why;
                return result;
            }
            game = next;
        }
        return result;
    }

private:
    double gameTime() const { return world_.time().time; }
    double realTime() const { return world_.time().unscaledTime; }
    bool adShowing() const { return rt_.probes().adShowing && rt_.probes().adShowing(); }

    // Clicks an object and runs the frame that delivers the click.
    bool click(GameObject& o) {
        if (rt_.events().click(o) != PointerResult::Ok) return false;
        rt_.step();
        return true;
    }

    void showBar(const ActivityResult& r, double since) {
        report_.bar(static_cast<double>(number_ - 1) / std::max(1, planned_),
                    fmt::format("{}/{}  #{} {}  {:.1f} s", number_, planned_, r.index, r.name,
                                gameTime() - since));
    }

    // Waits for a gameplay scene, other than `previous`'s, that shows an activity; presses the
    // main menu's play button on the way.
    Ref<GameManager> reachActivity(const Ref<GameManager>& previous, std::string& why) {
        const double deadline = realTime() + kReachSeconds;
        while (true) {
            GameManager* g = levelController();
            if (g != nullptr && g != previous.get() && g->hasStarted() &&
                shownActivity(*g) != nullptr)
                return Ref<GameManager>(g);
            // A scene that cannot be loaded never comes up: waiting for it would only hide why.
            if (const std::string& failed = rt_.scenes().loadFailure(); !failed.empty()) {
                why = failed;
                return {};
            }
            if (realTime() > deadline) {
                why = fmt::format("no activity came up within {} s (the scene on screen is \"{}\")",
                                  kReachSeconds, rt_.scenes().activeSceneName());
                return {};
            }
            if (!adShowing()) {
                if (Button* play = findButtonCalling(world_, {kMenuPlay}, true)) {
                    click(play->gameObject());
                    continue;
                }
            }
            rt_.step();
        }
    }

    // What a panel of the level controller shows: whether it is up, and since when.
    struct PanelWatch {
        double since = -1;  // real time it was first seen up; -1 while it is down
        bool up(const Ref<GameObject>& panel, double now) {
            const GameObject* p = panel.get();
            if (p == nullptr || !p->activeInHierarchy()) {
                since = -1;
                return false;
            }
            if (since < 0) since = now;
            return true;
        }
    };

    bool settled(const PanelWatch& w) const {
        return world_.time().timeScale == 0.0f || realTime() - w.since >= kPanelSettleSeconds;
    }

    // Per attempt at an activity (a restart begins a new one).
    struct Attempt {
        Ref<GameObject> activity;
        std::unique_ptr<LevelStrategy> strategy;
        std::unique_ptr<ZoneWalker> zones;
        PanelWatch win, fail, objective;
        bool failCounted = false;
    };

    ActivityResult playOne(Ref<GameManager>& game) {
        ActivityResult r;
        r.index = PlayerPrefsManager::ActivityPref();
        Attempt a;
        begin(a, *game);
        r.name = a.activity ? a.activity->name() : "?";
        const double startGame = gameTime();
        const double startReal = realTime();
        const double realLimit = limits_.timeout * 2 + 30;
        const auto finish = [&](Outcome o, std::string note = {}) {
            r.outcome = o;
            r.note = std::move(note);
            r.gameSeconds = gameTime() - startGame;
            r.cash = PlayerPrefsManager::CashPref();
            return r;
        };
        while (true) {
            showBar(r, startGame);
            if (!game) {
                // The scene went: the restart pressed (or something else of the game) reloaded it.
                std::string why;
                Ref<GameManager> next = reachActivity({}, why);
                if (!next) return finish(Outcome::GaveUp, why);
                game = next;
                a = Attempt{};
                begin(a, *game);
                continue;
            }
            GameManager& g = *game;
            if (gameTime() - startGame > limits_.timeout || realTime() - startReal > realLimit) {
                if (a.win.since >= 0)
                    return finish(Outcome::GaveUp, "no Next button to press on the win panel");
                if (r.fails > 0)
                    return finish(Outcome::Failed,
                                  fmt::format("no win within {} s", limits_.timeout));
                return finish(Outcome::GaveUp,
                              fmt::format("no outcome within {} s", limits_.timeout));
            }
            if (adShowing()) {
                rt_.step();
                continue;
            }

            if (a.win.up(g.winPanel, realTime())) {
                if (settled(a.win)) {
                    if (Button* next = winPanelWayOn(*g.winPanel)) {
                        finish(Outcome::Won);
                        click(next->gameObject());
                        return r;
                    }
                }
                rt_.step();
                continue;
            }
            if (a.fail.up(g.loosePanel, realTime())) {
                if (!a.failCounted) {
                    a.failCounted = true;
                    ++r.fails;
                }
                if (settled(a.fail)) {
                    const bool skipNow = limits_.skipAfter > 0 && r.fails >= limits_.skipAfter;
                    if (skipNow) {
                        if (Button* s =
                                findButtonCalling(*g.loosePanel, {kLevelSkip, kSkipOffer}, true)) {
                            if (takeSkip(game, *s)) return finish(Outcome::Skipped);
                            return finish(Outcome::Failed, "the skip did not go through");
                        }
                    }
                    if (Button* again = findButtonCalling(*g.loosePanel, {kRestart}, true)) {
                        click(again->gameObject());
                        continue;
                    }
                }
                rt_.step();
                continue;
            }
            if (a.objective.up(g.ObjectivePanel, realTime())) {
                // A player reads the objective and closes it.
                if (Button* ok = g.ObjectivePanel->getComponentInChildren<Button>();
                    ok != nullptr && pressable(world_, ok->gameObject())) {
                    click(ok->gameObject());
                    continue;
                }
            }
            if (skipCutscene()) continue;
            playLevel(g, a);
        }
    }

    // The win panel's button that leads on: the way to the bonus once the main sequence is
    // played and more is planned, else Next.
    Button* winPanelWayOn(GameObject& panel) const {
        if (number_ == kMainActivities && planned_ > kMainActivities) {
            if (Button* bonus = findButtonCalling(panel, {kBonus}, true)) return bonus;
        }
        return findButtonCalling(panel, {kNext}, true);
    }

    // A new attempt at the activity on screen: its strategy and a fresh zone walker.
    void begin(Attempt& a, GameManager& g) {
        a.activity = shownActivity(g);
        a.zones = std::make_unique<ZoneWalker>(rt_);
        a.strategy = a.activity ? strategyFor(a.activity->name()) : nullptr;
    }

    // One frame of the level's own play: its strategy, else the zone walker.
    void playLevel(GameManager& g, Attempt& a) {
        GameObject* activity = a.activity.get();
        // While another scene loads the level waits: a strategy steps frames while it holds the
        // level's objects, and the step that swaps the new scene in frees them.
        if (activity == nullptr || rt_.scenes().loading()) {
            rt_.step();
            return;
        }
        if (a.strategy == nullptr) {
            a.zones->play(g, *activity);
            return;
        }
        const std::int64_t frame = world_.time().frameCount;
        LevelContext level{rt_, g, *activity, *a.zones};
        a.strategy->play(level);
        if (world_.time().frameCount == frame) rt_.step();
    }

    // A person watching a cutscene may skip it: the bot always does.
    bool skipCutscene() {
        const TimelineManager* cutscenes = TimelineManager::Instance().get();
        if (cutscenes == nullptr || !cutscenes->SkipButton) return false;
        GameObject& skip = cutscenes->SkipButton->gameObject();
        const TimelinePlayer* director = cutscenes->playableDirector.get();
        if (director == nullptr || !director->isPlaying() || !pressable(world_, skip)) return false;
        // Once is enough: the skip lands just before the end.
        if (director->time() >= director->duration() - 2 * TimelineManager::kSkipLead) return false;
        return click(skip);
    }

    // After an activity failed or was given up: the game's own way on, the fail panel's skip or
    // the on-screen skip button, whichever can be pressed first (a loading screen may cover
    // them for a while). False when neither comes up.
    bool skipOut(Ref<GameManager>& game) {
        const double deadline = realTime() + kReachSeconds;
        while (realTime() < deadline) {
            GameManager* g = game.get();
            if (g == nullptr) return false;
            Button* skip = nullptr;
            if (!adShowing()) {
                if (GameObject* fail = g->loosePanel.get();
                    fail != nullptr && fail->activeInHierarchy())
                    skip = findButtonCalling(*fail, {kLevelSkip, kSkipOffer}, true);
                Button* hud = g->SkipButton.get();
                if (skip == nullptr && hud != nullptr && pressable(world_, hud->gameObject()))
                    skip = hud;
            }
            if (skip != nullptr) return takeSkip(game, *skip);
            rt_.step();
        }
        return false;
    }

    // After the last activity: the frames that carry out the last press, until the scene it
    // loads comes up and the ad it shows is over (or a while has gone by).
    void settle(const Ref<GameManager>& game) {
        const double deadline = realTime() + kReachSeconds;
        while ((game || adShowing()) && realTime() < deadline) rt_.step();
    }

    // Presses a skip button; one that only offers the skip (GameManager.SkipLevel) is followed
    // by the skip on the offer's panel once it is up.
    bool takeSkip(Ref<GameManager>& game, Button& skip) {
        const bool offer = !callsOperation(skip.onClick, kLevelSkip);
        if (!click(skip.gameObject())) return false;
        if (!offer) return true;
        const double deadline = realTime() + kReachSeconds;
        while (game && realTime() < deadline) {
            if (GameObject* panel = game->SkipPanel.get();
                panel != nullptr && panel->activeInHierarchy() && !adShowing()) {
                if (Button* s = findButtonCalling(*panel, {kLevelSkip}, true))
                    return click(s->gameObject());
            }
            rt_.step();
        }
        return false;
    }

    Runtime& rt_;
    World& world_;
    BotLimits limits_;
    Report& report_;
    int number_ = 0;
    int planned_ = 0;
};

}  // namespace

std::string_view outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Failed:
            return "failed";
        case Outcome::Skipped:
            return "skipped";
        case Outcome::GaveUp:
            return "gave up";
    }
    return "?";
}

std::string activityLine(const ActivityResult& r, int number, int planned) {
    std::string line =
        fmt::format("{} {}/{}  #{} {:<12} {:<8} {:>6.1f} s  cash {}",
                    barText(static_cast<double>(number) / std::max(1, planned)), number, planned,
                    r.index, r.name, outcomeName(r.outcome), r.gameSeconds, r.cash);
    if (r.fails > 0) line += fmt::format("  ({} fail{})", r.fails, r.fails == 1 ? "" : "s");
    if (!r.note.empty()) line += "  — " + r.note;
    return line;
}

PlayResult playActivities(Runtime& runtime, const BotLimits& limits, Report& report) {
    return Bot(runtime, limits, report).run();
}

}  // namespace ls::autoplay
