/*
 * Runs the main menu from its start-up to the move into gameplay. On start it restores game time,
 * starts the music, sets up the sound button and puts up two banners, which play takes down again.
 * The activity that play opens is whatever index is stored by then, possibly one drawn at start.
 * Scene changes go through the shared loading routine.
 */
#include "flow/menu_manager.h"

#include "ads/admob_script.h"
#include "ads/analytics.h"
#include "flow/scene_loading.h"
#include "flow/sound_handler.h"
#include "platform/core/guarded.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/media/animator.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "saves/player_prefs_manager.h"

namespace ls {

void MenuManager::start() {
    // Gameplay panels can leave the time scale at zero, which would also hold up the timed in-app
    // panel here.
    world().setTimeScale(1.0f);
    soundHandler::instSound->MainMenuSoundPlay();
    SoundStartCheck();
    // With U at 7 a random index from 0 to 6 replaces the stored activity; below that the stored
    // one stays.
    if (PlayerPrefsManager::UnlockedActivityPref() == 7) {
        PlayerPrefsManager::setActivityPref(services().random.range(0, 7));
    }
    guarded([] { Analytics::instance->Firbase("MainMenu"); });
    // The banners have their own guarded group, apart from the analytics event.
    guarded([] {
        AdmobScript::InitBannerTopLeft();
        AdmobScript::InitBannerTopRight();
    });
}

void MenuManager::AudioButtonFunction() {
    audioButtonFunction(AudioButton);
}

void MenuManager::SoundStartCheck() {
    soundStartCheck(AudioButton);
}

void MenuManager::play() {
    startRoutine("loadScene", loadScene("GamePlayScene 1"));
    AdmobScript::HideeTL();
    AdmobScript::HideeTR();
}

void MenuManager::moreGames() {
    services().device.openURL(services().settings.getText("links.moreGames"));
}

void MenuManager::rateUs() {
    services().device.openURL(services().settings.getText("links.rate"));
}

void MenuManager::Privacypolicy() {
    services().device.openURL(services().settings.getText("links.privacyPolicy"));
}

void MenuManager::InAppFunction() {
    InAppPanel->setActive(true);
    startRoutine("InAppBar", InAppBar());
}

// The 2.7 seconds are scaled time, so the panel closes on time only while the time scale is 1.
Routine MenuManager::InAppBar() {
    co_await wait(2.7f);
    InAppPanel->setActive(false);
}

void MenuManager::animation() {
    // The child count is checked first because child 0 is read next; a missing child or Animator
    // throws an error naming the object's path.
    if (gameObject().childCount() == 0) {
        throw MissingReferenceError(gameObject().path() + " has no child to stop the animation of");
    }
    Animator* animator = gameObject().child(0).getComponent<Animator>();
    if (animator == nullptr) {
        throw MissingReferenceError(gameObject().child(0).path() + " has no Animator");
    }
    animator->setEnabled(false);
}

// Progress display is always on, so the scene must set sliderBar: the routine writes to it on each
// frame of the load.
Routine MenuManager::loadScene(std::string sceneName) {
    return loadSceneRoutine(*this, {loading, sliderBar, true, 0.0f}, std::move(sceneName));
}

void MenuManager::bind(ClassBuilder<MenuManager>& b) {
    // InAppPanel is private yet bound here, which lets the scene file set it by name.
    b.field(LS_NAMED(InAppPanel))
        .field(LS_NAMED(loading))
        .field(LS_NAMED(sliderBar))
        .field(LS_NAMED(AudioButton))
        .op(LS_NAMED(AudioButtonFunction))
        .op(LS_NAMED(SoundStartCheck))
        .op(LS_NAMED(play))
        .op(LS_NAMED(moreGames))
        .op(LS_NAMED(rateUs))
        .op(LS_NAMED(Privacypolicy))
        .op(LS_NAMED(InAppFunction))
        .op(LS_NAMED(animation));
}

}  // namespace ls
