#include "activities/dialogue_manager.h"

#include "platform/data/class_builder.h"
#include "platform/media/animator_check.h"

#include <cstddef>

namespace ls {

Ref<DialogueManager> DialogueManager::instance;

namespace {

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

void DialogueManager::awake() {
    instance = Ref<DialogueManager>(this);
    if (DialoguePanel) DialogueAnimator = DialoguePanel->getComponent<Animator>();
}

void DialogueManager::ShowInfoPanel() {
    DialogueAnimator->setBool("Open", !DialogueAnimator->getBool("Open"));
}

void DialogueManager::ShowInfoPanel(bool b) {
    DialogueAnimator->setBool("Open", b);
}

void DialogueManager::ShowInfoPanel(float t) {
    startRoutine("ShowDialog", ShowDialog(t));
}

void DialogueManager::ShowObjective(std::string Objectives) {
    startRoutine("loadLetter", loadLetter(std::move(Objectives)));
}

void DialogueManager::ShowObjectives(std::string Objectives) {
    ShowObjective(std::move(Objectives));
    ShowInfoPanel(kObjectivesPanelSeconds);
}

void DialogueManager::ShowDialoguePanel() {
    ShowInfoPanel(true);
}

void DialogueManager::StopDialog() {
    stopRoutine("ShowDialog");
    ShowInfoPanel(false);
}

Routine DialogueManager::ShowDialog(float t) {
    ShowInfoPanel(true);
    co_await wait(t);
    ShowInfoPanel(false);
}

Routine DialogueManager::loadLetter(std::string sentence) {
    Dialogue->text.clear();
    // One letter per step, never half a character: a letter outside the basic plane counts as
    // two (it is two 16-bit units), so the pace is 25 units a second.
    for (std::size_t i = 0; i < sentence.size();) {
        std::size_t n = sequenceLength(static_cast<unsigned char>(sentence[i]));
        if (i + n > sentence.size()) n = 1;
        Dialogue->text.append(sentence, i, n);
        i += n;
        co_await wait(n == 4 ? 2 * kLetterSeconds : kLetterSeconds);
    }
    Dialogue->text = sentence;
}

void Dialogue::onEnable() {
    DialogueManager::instance->ShowInfoPanel(true);
    DialogueManager::instance->ShowObjective(_Dialogue);
}

void Dialogue::onDisable() {
    // Hidden while the scene goes away, after the panel is gone: nothing to close.
    DialogueManager* manager = DialogueManager::instance.get();
    if (manager != nullptr && manager->DialoguePanel) manager->ShowInfoPanel(false);
}

void DialogueManager::bind(ClassBuilder<DialogueManager>& b) {
    // The panel's Animator, found when the manager wakes, opens and closes on "Open".
    b.hookEffect(kSetsBool, &onField<&Self::DialoguePanel>, "Open");
    b.field("Dialogue", &Self::Dialogue)
        .field("Sentence", &Self::Sentence)
        .field("DialoguePanel", &Self::DialoguePanel)
        .field("InfoBtn", &Self::InfoBtn)
        .op("ShowInfoPanel", static_cast<void (Self::*)()>(&Self::ShowInfoPanel))
        .op("ShowInfoPanel", static_cast<void (Self::*)(bool)>(&Self::ShowInfoPanel))
        .op("ShowInfoPanel", static_cast<void (Self::*)(float)>(&Self::ShowInfoPanel))
        .op("ShowObjective", &Self::ShowObjective)
        .op("ShowObjectives", &Self::ShowObjectives)
        .op("ShowDialoguePanel", &Self::ShowDialoguePanel)
        .op("StopDialog", &Self::StopDialog)
        .property("DialogueAnimator", [](const Self& m) { return m.dialogueAnimator(); });
}

void Dialogue::bind(ClassBuilder<Dialogue>& b) {
    b.field(LS_NAMED(_Dialogue));
}

}  // namespace ls
