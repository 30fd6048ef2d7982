// The level controller's set-up and its small scene operations; the outcomes are in
// game_outcomes.cpp.
#include "flow/game_manager.h"

#include "activities/activity_manager.h"
#include "activities/timeline_manager.h"
#include "activities/zone_check.h"
#include "ads/adds_calling.h"
#include "ads/admob_script.h"
#include "ads/analytics.h"
#include "flow/scene_loading.h"
#include "flow/sound_handler.h"
#include "platform/core/guarded.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/media/animator.h"
#include "platform/media/animator_check.h"
#include "platform/media/audio.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"
#include "saves/player_prefs_manager.h"
#include "saves/save_manager.h"

namespace ls {

// Filled in by awake, so code that reads it has to run after that.
Ref<GameManager> GameManager::instance;

namespace {

// What ChangePlayer and SetNewPlayer declare their calls do (call_effects.h): `player` becomes
// the argument. The animator operations act on every object it may then hold.
constexpr std::string_view kSetsPlayer = "GameManager.player";

// Tells the declared effect which object SetNewPlayer will pick, so its size test must stay the
// same as the one there. With fewer than two players it yields an empty Value. The cast holds
// because only GameManager's own bind uses this function.
Value secondPlayer(const Object& o) {
    const std::vector<Ref<GameObject>>& players = static_cast<const GameManager&>(o).Players;
    return players.size() >= 2 ? Value::object(players[1].get()) : Value();
}

// Sets a bool of the current player's animator: the call's argument, or `parameter`.
OpEffect onEveryPlayer(Value parameter = {}) {
    // animTrue and animFalse leave `parameter` empty because their argument is the bool's name.
    // runAnim's argument is the value to set, so its declaration has to name "Run" itself.
    return OpEffect{std::string(kSetsBool),   &onField<&GameManager::player>,
                    std::move(parameter),     nullptr,
                    std::string(kSetsPlayer), nullptr};
}

// Turns a missing component into an error that names the object's path, so callers can use the
// result without a null test.
template <class C>
C& componentOn(const Ref<GameObject>& obj, const char* what) {
    C* c = obj->getComponent<C>();
    if (c == nullptr) throw MissingReferenceError(obj->path() + " has no " + what);
    return *c;
}

}  // namespace

void GameManager::awake() {
    instance = Ref<GameManager>(this);
    // Copies the reference set on the line before, so the two cannot be swapped.
    Level::current = instance;
    setplayer();
    // Activity 8 is played without the skip button.
    if (PlayerPrefsManager::ActivityPref() == 8) SkipButton->gameObject().setActive(false);
}

// Sound comes first, then the managers, then the log entry, such as "GamePlay3" for activity 3.
// The entry has its own guarded group at the end, so a missing analytics logger does not hold up
// the set-up.
void GameManager::start() {
    SoundStartCheck();
    soundHandler::instSound->GamePlaySoundPlay();
    Init();
    guarded([] { logEvent("GamePlay" + std::to_string(PlayerPrefsManager::ActivityPref())); });
}

// start calls this, and bind also offers it as an operation, so it can run more than once in a
// level.
void GameManager::Init() {
    SaveManager::Instance()->Init();
    TimelineManager::Instance()->Init();
    ActivityManager::Instance()->Init();
}

// Activates whatever `player` refers to at this moment. SetNewPlayer and ChangePlayer only move
// that reference: they neither show the new player nor hide the old one.
void GameManager::setplayer() {
    player->setActive(true);
}

// Picks the second entry; with a shorter list the current player stays.
void GameManager::SetNewPlayer() {
    if (Players.size() >= 2) player = Players[1];
}

void GameManager::ChangePlayer(GameObject* NewPlayer) {
    player = Ref<GameObject>(NewPlayer);
}

// The marker is tested before the player is touched, so a failed call moves nothing. Scale is not
// copied.
void GameManager::SetPlayerPositionAndRotation(GameObject* PlayerPosition) {
    if (PlayerPosition == nullptr) throw MissingReferenceError("no marker to place the player at");
    Transform& to = player->transform();
    const Transform& marker = PlayerPosition->transform();
    to.setPosition(marker.position());
    to.setRotation(marker.rotation());
}

// The Animator is looked up on each call, so the bool goes to the player chosen last.
void GameManager::animTrue(const std::string& anim) {
    componentOn<Animator>(player, "Animator").setBool(anim, true);
}

void GameManager::animFalse(const std::string& anim) {
    componentOn<Animator>(player, "Animator").setBool(anim, false);
}

void GameManager::runAnim(bool anim) {
    componentOn<Animator>(player, "Animator").setBool("Run", anim);
}

// Works on the current player, exactly as runAnim does, not on a separate horse object.
void GameManager::HorserunAnim(bool anim) {
    componentOn<Animator>(player, "Animator").setBool("Run", anim);
}

void GameManager::ControlsOff() {
    controls->setActive(false);
}

void GameManager::ControlsOn() {
    controls->setActive(true);
}

// Acts on Car, not the player. True makes the body kinematic, so forces and collisions no longer
// move it; false gives it back to the physics.
void GameManager::rigidFalse(bool rigid) {
    componentOn<RigidBody>(Car, "RigidBody").isKinematic = rigid;
}

void GameManager::FadeInOutPanel() {
    startRoutine("FadeIn", FadeIn());
}

// The caller goes on at once while the panel stays up for two seconds of scaled time. At a pause's
// time scale of 0.001 that would be about 2000 real seconds.
Routine GameManager::FadeIn() {
    FadeInOut->setActive(true);
    co_await wait(2.0f);
    FadeInOut->setActive(false);
}

// Only shows the panel; the text passed in is not used.
void GameManager::textwrite(const std::string& /*text*/) {
    ObjectivePanel->setActive(true);
}

void GameManager::call(const std::string& Sname) {
    startRoutine("loadScene", loadScene(Sname));
}

void GameManager::Pause() {
    startRoutine("PauseAds", PauseAds());
}

// The order matters: the one-second wait comes before time is slowed, since at a scale of 0.001 it
// would last about 1000 real seconds. The loading panel covers the wait and the ad calls, and the
// pause panel appears last.
Routine GameManager::PauseAds() {
    loading->setActive(true);
    // In scaled time: a pause pressed while a panel has stopped the game waits for good.
    co_await wait(1.0f);
    // Guards its own calls, so a missing ad manager does not stop the pause.
    panelAds();
    loading->setActive(false);
    world().setTimeScale(0.001f);
    AudioListener::setVolume(0.5f);
    PausePanel->setActive(true);
}

// Sets normal speed outright rather than the scale that held before the pause.
void GameManager::Resume() {
    world().setTimeScale(1.0f);
    PausePanel->setActive(false);
}

void GameManager::SoundStartCheck() {
    soundStartCheck(AudioButton);
}

void GameManager::AudioButtonFunction() {
    audioButtonFunction(AudioButton);
}

// Without a music controller or its audio source this only logs a warning, and the clip is
// dropped.
void GameManager::PlayMusic(AssetRef<AudioClip> clip) {
    soundHandler* music = soundHandler::instSound.get();
    if (music == nullptr || !music->bgAudio) {
        log::warning("GameManager: no music controller to play {} on",
                     clip ? clip->name : "nothing");
        return;
    }
    music->bgAudio->clip = std::move(clip);
    // Called after the new clip is in place, so the check applies to that clip and not the
    // previous one.
    music->SoundCheck();
}

// Not a coroutine itself: it hands back the one loadSceneRoutine makes. The name is taken by value
// and moved on, so it does not depend on the caller's string.
Routine GameManager::loadScene(std::string sceneName) {
    return loadSceneRoutine(*this, {loading, {}, false, 0.0f}, std::move(sceneName));
}

// One group for all three calls: if Show_Ads throws, neither banner is started.
void GameManager::panelAds() {
    guarded([] {
        AddsCalling::Show_Ads();
        AdmobScript::InitBannerTopLeft();
        AdmobScript::InitPannelBannerBottomLeft();
    });
}

void GameManager::logEvent(const std::string& name) {
    Analytics::instance->Firbase(name);
}

// Each declares() describes the field or operation just before it, so a new entry must not come
// between the two. Overloaded methods are cast to pick one signature, and both forms of
// ActivityFailed are registered under the same name.
void GameManager::bind(ClassBuilder<GameManager>& b) {
    b.field(LS_NAMED(player))
        .declares(kEntersZones)
        .field(LS_NAMED(PlayerCamera))
        .field(LS_NAMED(Car))
        .field(LS_NAMED(activities))
        .declares(kHoldsActivities)
        .field(LS_NAMED(winPanel))
        .field(LS_NAMED(loosePanel))
        .field(LS_NAMED(PausePanel))
        .field(LS_NAMED(controls))
        .field(LS_NAMED(infobtn))
        .field(LS_NAMED(ObjectivePanel))
        .field(LS_NAMED(Canvas))
        .field(LS_NAMED(loading))
        .field(LS_NAMED(SkipPanel))
        .field(LS_NAMED(Players))
        .field(LS_NAMED(ActionButton))
        .field(LS_NAMED(SkipButton))
        .field(LS_NAMED(FadeInOut))
        .field(LS_NAMED(img))
        .field(LS_NAMED(Earnings))
        .field(LS_NAMED(AudioButton))
        .field(LS_NAMED(mancheck))
        .field(LS_NAMED(paintPanel))
        .field(LS_NAMED(checkWire))
        .field(LS_NAMED(rccCam))
        .field(LS_NAMED(rccCanvas))
        .field(LS_NAMED(practiceRoom))
        // Set-up, player, animation and scene operations.
        .op(LS_NAMED(Init))
        .op(LS_NAMED(setplayer))
        .op(LS_NAMED(SetNewPlayer))
        .declares(OpEffect{std::string(kSetsPlayer), nullptr, {}, &secondPlayer, {}, nullptr})
        .op(LS_NAMED(ChangePlayer))
        .declares(kSetsPlayer)
        .op(LS_NAMED(SetPlayerPositionAndRotation))
        .op(LS_NAMED(animTrue))
        .declares(onEveryPlayer())
        .op(LS_NAMED(animFalse))
        .declares(onEveryPlayer())
        .op(LS_NAMED(runAnim))
        .declares(onEveryPlayer("Run"))
        .op(LS_NAMED(HorserunAnim))
        .declares(onEveryPlayer("Run"))
        .op(LS_NAMED(ControlsOff))
        .op(LS_NAMED(ControlsOn))
        .op(LS_NAMED(rigidFalse))
        .op(LS_NAMED(FadeInOutPanel))
        .op(LS_NAMED(textwrite))
        .op(LS_NAMED(call))
        .op(LS_NAMED(Pause))
        .op(LS_NAMED(Resume))
        .op(LS_NAMED(SoundStartCheck))
        .op(LS_NAMED(AudioButtonFunction))
        .op(LS_NAMED(PlayMusic))
        // Outcomes.
        .op(LS_NAMED(ActivityCompleted))
        .op("showWinPanel", static_cast<void (Self::*)()>(&Self::showWinPanel))
        .declares(onEveryPlayer("hurrah"))
        .op("ActivityFailed", static_cast<void (Self::*)(float)>(&Self::ActivityFailed))
        .op("ActivityFailed", static_cast<void (Self::*)()>(&Self::ActivityFailed))
        .op(LS_NAMED(GameOver))
        .op(LS_NAMED(SkipLevel))
        .op(LS_NAMED(DontSkipLevel))
        .op(LS_NAMED(LevelSkip))
        .op(LS_NAMED(Next))
        .op(LS_NAMED(Restart))
        .op(LS_NAMED(MainMenu))
        .op(LS_NAMED(Questionaire));
}

}  // namespace ls
