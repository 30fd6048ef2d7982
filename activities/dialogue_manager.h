#pragma once
// The info panel: one panel, opened and closed through its animator's bool "Open", holding one
// label into which objectives and lines of dialogue are typed letter by letter (25 a second).

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/bind.h"
#include "platform/media/animator.h"
#include "platform/ui/graphics.h"

namespace ls {

class DialogueManager : public Component {
public:
    LS_BINDABLE(DialogueManager);
    // The scene's manager: set at creation, the last one created wins.
    static Ref<DialogueManager> instance;

    Ref<Text> Dialogue;             // the label text is typed into
    std::string Sentence;           // carried for the scene
    Ref<GameObject> DialoguePanel;  // carries the animator
    Ref<GameObject> InfoBtn;        // carried for the scene

    static constexpr float kLetterSeconds = 0.04f;
    static constexpr float kObjectivesPanelSeconds = 4.0f;

    void awake() override;

    void ShowInfoPanel();         // toggles "Open"
    void ShowInfoPanel(bool b);   // sets "Open"
    void ShowInfoPanel(float t);  // opens the panel for t seconds (routine "ShowDialog")
    void ShowObjective(std::string Objectives);   // types the text (routine "loadLetter")
    void ShowObjectives(std::string Objectives);  // types it and opens the panel for 4 seconds
    // Opens the panel with no timed close: it stays open until something closes it.
    void ShowDialoguePanel();
    // Ends every timed show, then closes the panel. Typing goes on.
    void StopDialog();

    Routine ShowDialog(float t);
    Routine loadLetter(std::string sentence);

    // The panel's animator, taken at creation.
    const Ref<Animator>& dialogueAnimator() const { return DialogueAnimator; }

private:
    Ref<Animator> DialogueAnimator;
};

// Opens the info panel and types its text each time its object is shown; closes the panel each
// time its object is hidden.
class Dialogue : public Component {
public:
    LS_BINDABLE(Dialogue);
    std::string _Dialogue;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace ls
