#pragma once
// The gameplay scene's controller. It holds the scene's player, cameras, panels and buttons for
// the rest of the game, sets the level up when the scene starts, and offers the small operations
// that buttons and event lists call (player, animation, controls, fade, pause) and the level's
// outcomes: win, fail, game over, the skip offer and the skip, next, restart, main menu, quiz.
//
// Progress lives in two stored integers: A, the stored activity index ("Activity"), and U, the
// unlocked index ("UnlockedLevel"). The rules treat 7 as the last activity index.
//
// It is the scene's Level: the fields the activities, mini-games and doors use (the player and
// its camera, the activities' parent, the win and fail panels, the action button) are declared
// there, and scene files set them here like the others.

#include <string>
#include <vector>

#include "activities/level.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"

namespace ls {

class Button;
class Image;
class Text;

class GameManager : public Level {
public:
    LS_BINDABLE(GameManager);
    // Set at creation, the last created wins; reads empty once its scene is gone.
    static Ref<GameManager> instance;

    // player, PlayerCamera, activities, winPanel, loosePanel and ActionButton come from Level.
    Ref<GameObject> Car;
    Ref<GameObject> PausePanel;
    Ref<GameObject> controls;
    Ref<GameObject> infobtn;
    Ref<GameObject> ObjectivePanel;
    Ref<GameObject> Canvas;
    Ref<GameObject> loading;
    Ref<GameObject> SkipPanel;
    std::vector<Ref<GameObject>> Players;
    Ref<Button> SkipButton;
    Ref<GameObject> FadeInOut;
    Ref<Image> img;
    Ref<Text> Earnings;
    Ref<Button> AudioButton;
    Ref<GameObject> paintPanel;
    int checkWire = 1;
    Ref<GameObject> rccCam;
    Ref<GameObject> rccCanvas;
    // A practice room's controller (the quiz room): its wins replay a level already won, so the
    // win sequence logs no "LevelComplete" and the level's completion is counted once.
    bool practiceRoom = false;

    void awake() override;
    void start() override;
    // SaveManager's, TimelineManager's and ActivityManager's Init, in that order.
    void Init();

    // Player.
    void setplayer();
    void SetNewPlayer();
    void ChangePlayer(GameObject* NewPlayer);
    void SetPlayerPositionAndRotation(GameObject* PlayerPosition);

    // The current player's animator.
    void animTrue(const std::string& anim);
    void animFalse(const std::string& anim);
    void runAnim(bool anim);
    void HorserunAnim(bool anim);

    // Scene.
    void ControlsOff();
    void ControlsOn();
    void rigidFalse(bool rigid);
    void FadeInOutPanel();
    Routine FadeIn();
    // Shows the objective panel; the text itself is neither shown nor kept.
    void textwrite(const std::string& text);
    void call(const std::string& Sname);
    void Pause();
    Routine PauseAds();
    void Resume();

    // Sound button.
    void SoundStartCheck();
    void AudioButtonFunction();
    // The music of the level's place on the music controller, playing from its start unless the
    // stored setting has the music off. A level calls it as it starts.
    void PlayMusic(AssetRef<AudioClip> clip);

    // Outcomes.
    void ActivityCompleted(float time) override;
    Routine showWinPanel(float time);
    void showWinPanel();
    Routine winPanelShow();
    void ActivityFailed(float t);
    void ActivityFailed();
    Routine Failed(float t);
    void GameOver() override;
    void SkipLevel();
    Routine ShowSkipPanel();
    void DontSkipLevel();
    void LevelSkip();
    void Next();
    void Restart();
    void MainMenu();
    void Questionaire();

    Routine loadScene(std::string sceneName);

private:
    // Raises U by one when A equals U and U is at most 6.
    static void applyUnlockRule();
    // The interstitial, the top-left banner and the panel banner, as one guarded group.
    static void panelAds();
    static void logEvent(const std::string& name);

    bool mancheck = false;
};

}  // namespace ls
