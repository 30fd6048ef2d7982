#include "flow/register.h"

#include "flow/game_manager.h"
#include "flow/level_select.h"
#include "flow/menu_manager.h"
#include "flow/mode_selection.h"
#include "flow/save_manager.h"
#include "flow/sound_handler.h"
#include "flow/splash.h"
#include "platform/data/registry.h"
#include "platform/media/audio.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"
#include "platform/ui/slider.h"

namespace ls {

// Registration needs the private fields that scenes set (MenuManager's InAppPanel, GameManager's
// mancheck).
struct FlowRegistration {
    static void screens(Registry& r);
    static void sound(Registry& r);
    static void level(Registry& r);
};

void FlowRegistration::screens(Registry& r) {
    r.add<Splash>("Splash")
        .field("loading", &Splash::loading)
        .field("slider", &Splash::slider)
        .op("Load", &Splash::Load);

    r.add<MenuManager>("MenuManager")
        .field("InAppPanel", &MenuManager::InAppPanel)
        .field("loading", &MenuManager::loading)
        .field("sliderBar", &MenuManager::sliderBar)
        .field("AudioButton", &MenuManager::AudioButton)
        .op("AudioButtonFunction", &MenuManager::AudioButtonFunction)
        .op("SoundStartCheck", &MenuManager::SoundStartCheck)
        .op("play", &MenuManager::play)
        .op("moreGames", &MenuManager::moreGames)
        .op("rateUs", &MenuManager::rateUs)
        .op("Privacypolicy", &MenuManager::Privacypolicy)
        .op("InAppFunction", &MenuManager::InAppFunction)
        .op("animation", &MenuManager::animation);

    r.add<ModeSelection>("ModeSelection")
        .field("loading", &ModeSelection::loading)
        .field("sliderBar", &ModeSelection::sliderBar)
        .field("AudioButton", &ModeSelection::AudioButton)
        .op("AudioButtonFunction", &ModeSelection::AudioButtonFunction)
        .op("SoundStartCheck", &ModeSelection::SoundStartCheck)
        .op("MotherModeSelection", &ModeSelection::MotherModeSelection)
        .op("WeddingLifeModeSelection", &ModeSelection::WeddingLifeModeSelection)
        .op("Back", &ModeSelection::Back);

    r.add<LevelSelect>("LevelSelect")
        .field("levelButtons", &LevelSelect::levelButtons)
        .field("lockIcons", &LevelSelect::lockIcons)
        .field("loading", &LevelSelect::loading)
        .field("sliderBar", &LevelSelect::sliderBar)
        .field("bonusTile", &LevelSelect::bonusTile)
        .op("SelectLevel", &LevelSelect::SelectLevel)
        .op("SelectBonus", &LevelSelect::SelectBonus)
        .op("Back", &LevelSelect::Back);
}

void FlowRegistration::sound(Registry& r) {
    r.add<soundHandler>("soundHandler")
        .field("On", &soundHandler::On)
        .field("Off", &soundHandler::Off)
        .field("bgAudio", &soundHandler::bgAudio)
        .field("MainMenuSound", &soundHandler::MainMenuSound)
        .field("GamePlaySound", &soundHandler::GamePlaySound)
        .field("audioCheck", &soundHandler::audioCheck)
        .op("MainMenuSoundPlay", &soundHandler::MainMenuSoundPlay)
        .op("GamePlaySoundPlay", &soundHandler::GamePlaySoundPlay)
        .op("SoundCheck", &soundHandler::SoundCheck)
        .op("playStop", &soundHandler::playStop)
        .op("playAudio", &soundHandler::playAudio)
        .op("stopAudio", &soundHandler::stopAudio)
        .op("setAlpha", &soundHandler::setAlpha);
}

void FlowRegistration::level(Registry& r) {
    r.add<SaveManager>("SaveManager")
        .op("Init", &SaveManager::Init)
        .property("Activity", &SaveManager::Activity)
        .property("Cash", &SaveManager::Cash);

    using G = GameManager;
    r.add<G>("GameManager")
        .field("player", &G::player)
        .field("PlayerCamera", &G::PlayerCamera)
        .field("Car", &G::Car)
        .field("activities", &G::activities)
        .field("winPanel", &G::winPanel)
        .field("loosePanel", &G::loosePanel)
        .field("PausePanel", &G::PausePanel)
        .field("controls", &G::controls)
        .field("infobtn", &G::infobtn)
        .field("ObjectivePanel", &G::ObjectivePanel)
        .field("Canvas", &G::Canvas)
        .field("loading", &G::loading)
        .field("SkipPanel", &G::SkipPanel)
        .field("Players", &G::Players)
        .field("ActionButton", &G::ActionButton)
        .field("SkipButton", &G::SkipButton)
        .field("FadeInOut", &G::FadeInOut)
        .field("img", &G::img)
        .field("Earnings", &G::Earnings)
        .field("AudioButton", &G::AudioButton)
        .field("mancheck", &G::mancheck)
        .field("paintPanel", &G::paintPanel)
        .field("checkWire", &G::checkWire)
        .field("rccCam", &G::rccCam)
        .field("rccCanvas", &G::rccCanvas)
        // Set-up, player, animation and scene operations.
        .op("Init", &G::Init)
        .op("setplayer", &G::setplayer)
        .op("SetNewPlayer", &G::SetNewPlayer)
        .op("ChangePlayer", &G::ChangePlayer)
        .op("SetPlayerPositionAndRotation", &G::SetPlayerPositionAndRotation)
        .op("animTrue", &G::animTrue)
        .op("animFalse", &G::animFalse)
        .op("runAnim", &G::runAnim)
        .op("HorserunAnim", &G::HorserunAnim)
        .op("ControlsOff", &G::ControlsOff)
        .op("ControlsOn", &G::ControlsOn)
        .op("rigidFalse", &G::rigidFalse)
        .op("FadeInOutPanel", &G::FadeInOutPanel)
        .op("textwrite", &G::textwrite)
        .op("call", &G::call)
        .op("Pause", &G::Pause)
        .op("Resume", &G::Resume)
        .op("SoundStartCheck", &G::SoundStartCheck)
        .op("AudioButtonFunction", &G::AudioButtonFunction)
        .op("PlayMusic", &G::PlayMusic)
        // Outcomes.
        .op("ActivityCompleted", &G::ActivityCompleted)
        .op("showWinPanel", static_cast<void (G::*)()>(&G::showWinPanel))
        .op("ActivityFailed", static_cast<void (G::*)(float)>(&G::ActivityFailed))
        .op("ActivityFailed", static_cast<void (G::*)()>(&G::ActivityFailed))
        .op("GameOver", &G::GameOver)
        .op("SkipLevel", &G::SkipLevel)
        .op("DontSkipLevel", &G::DontSkipLevel)
        .op("LevelSkip", &G::LevelSkip)
        .op("Next", &G::Next)
        .op("Restart", &G::Restart)
        .op("MainMenu", &G::MainMenu)
        .op("Questionaire", &G::Questionaire);
}

void registerFlow(Registry& registry) {
    FlowRegistration::sound(registry);
    FlowRegistration::screens(registry);
    FlowRegistration::level(registry);
}

}  // namespace ls
