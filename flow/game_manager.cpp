// The level controller's set-up and its small scene operations; the outcomes are in
// game_outcomes.cpp.
#include "flow/game_manager.h"

#include "activities/activity_manager.h"
#include "activities/timeline_manager.h"
#include "ads/adds_calling.h"
#include "ads/admob_script.h"
#include "ads/analytics.h"
#include "flow/player_prefs_manager.h"
#include "flow/save_manager.h"
#include "flow/scene_loading.h"
#include "flow/sound_handler.h"
#include "platform/core/guarded.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/animator.h"
#include "platform/media/audio.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"

namespace ls {

Ref<GameManager> GameManager::instance;

namespace {

template <class C>
C& componentOn(const Ref<GameObject>& obj, const char* what) {
    C* c = obj->getComponent<C>();
    if (c == nullptr) throw MissingReferenceError(obj->path() + " has no " + what);
    return *c;
}

}  // namespace

void GameManager::awake() {
    instance = Ref<GameManager>(this);
    setplayer();
    if (PlayerPrefsManager::ActivityPref() == 8) SkipButton->gameObject().setActive(false);
}

void GameManager::start() {
    SoundStartCheck();
    soundHandler::instSound->GamePlaySoundPlay();
    Init();
    guarded([] { logEvent("GamePlay" + std::to_string(PlayerPrefsManager::ActivityPref())); });
}

void GameManager::Init() {
    SaveManager::Instance()->Init();
    TimelineManager::Instance()->Init();
    ActivityManager::Instance()->Init();
}

void GameManager::setplayer() {
    player->setActive(true);
}

void GameManager::SetNewPlayer() {
    if (Players.size() >= 2) player = Players[1];
}

void GameManager::ChangePlayer(GameObject* NewPlayer) {
    player = Ref<GameObject>(NewPlayer);
}

void GameManager::SetPlayerPositionAndRotation(GameObject* PlayerPosition) {
    if (PlayerPosition == nullptr) throw MissingReferenceError("no marker to place the player at");
    Transform& to = player->transform();
    const Transform& marker = PlayerPosition->transform();
    to.setPosition(marker.position());
    to.setRotation(marker.rotation());
}

void GameManager::animTrue(const std::string& anim) {
    componentOn<Animator>(player, "Animator").setBool(anim, true);
}

void GameManager::animFalse(const std::string& anim) {
    componentOn<Animator>(player, "Animator").setBool(anim, false);
}

void GameManager::runAnim(bool anim) {
    componentOn<Animator>(player, "Animator").setBool("Run", anim);
}

void GameManager::HorserunAnim(bool anim) {
    componentOn<Animator>(player, "Animator").setBool("Run", anim);
}

void GameManager::ControlsOff() {
    controls->setActive(false);
}

void GameManager::ControlsOn() {
    controls->setActive(true);
}

void GameManager::rigidFalse(bool rigid) {
    componentOn<RigidBody>(Car, "RigidBody").isKinematic = rigid;
}

void GameManager::FadeInOutPanel() {
    startRoutine("FadeIn", FadeIn());
}

Routine GameManager::FadeIn() {
    FadeInOut->setActive(true);
    co_await wait(2.0f);
    FadeInOut->setActive(false);
}

void GameManager::textwrite(const std::string& /*text*/) {
    ObjectivePanel->setActive(true);
}

void GameManager::call(const std::string& Sname) {
    startRoutine("loadScene", loadScene(Sname));
}

void GameManager::Pause() {
    startRoutine("PauseAds", PauseAds());
}

Routine GameManager::PauseAds() {
    loading->setActive(true);
    // In scaled time: a pause pressed while a panel has stopped the game waits for good.
    co_await wait(1.0f);
    panelAds();
    loading->setActive(false);
    world().setTimeScale(0.001f);
    AudioListener::setVolume(0.5f);
    PausePanel->setActive(true);
}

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

void GameManager::PlayMusic(AssetRef<AudioClip> clip) {
    soundHandler* music = soundHandler::instSound.get();
    if (music == nullptr || !music->bgAudio) {
        log::warning("GameManager: no music controller to play {} on",
                     clip ? clip->name : "nothing");
        return;
    }
    music->bgAudio->clip = std::move(clip);
    music->SoundCheck();
}

Routine GameManager::loadScene(std::string sceneName) {
    return loadSceneRoutine(*this, {loading, {}, false, 0.0f}, std::move(sceneName));
}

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

}  // namespace ls
