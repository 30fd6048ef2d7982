#pragma once
// The blackboard quiz: three multiplication questions, two chances. Each question appears after a
// puff of smoke; a tap on one of its two answer buttons makes the character write the answer, a
// green or a wrong-answer panel shows, the character cheers or cries, the counters animate, the
// duster wipes the board and the next question appears. A right answer to question 3 wins the
// level through the level controller's win sequence; running out of chances loses it through its
// game over. Six answer handlers are bound to the six buttons' clicks in the scene.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/data/bind.h"

namespace ls {

class Button;
class ParticleSystem;
class Text;

class Quizz : public Component {
public:
    LS_BINDABLE(Quizz);
    Ref<ParticleSystem> smokebeforequestion;
    Ref<ParticleSystem> SmokeTrailWriting;
    Ref<ParticleSystem> StarsOnTrueAns;
    Ref<ParticleSystem> WeepingParticles;
    Ref<GameObject> PlayerGirl;  // animator booleans "Writing", "win", "cry"
    Ref<GameObject> WrongAnswerPane;
    Ref<GameObject> TotalQsChancesAnimator;  // "noOfQuestionTextAnims", "Chance"
    Ref<GameObject> BoardDuster;             // "Duster"
    Ref<GameObject> QuizButtons;             // "On"
    Ref<GameObject> Quiz2Buttons;            // "on2"
    Ref<GameObject> Quiz3Buttons;            // "on3"
    Ref<GameObject> QuizPanelMain;
    Ref<GameObject> WInPanelGreEn;
    Ref<GameObject> parentQuizPanel;
    Ref<Text> TotalQuestions;
    Ref<Text> Chances;
    Ref<Text> QuestionS;
    Ref<Text> Question1AnswerText;
    Ref<Button> Q1Left;
    Ref<Button> Q1right;
    Ref<Button> Q_2left;
    Ref<Button> Q_2right;
    Ref<Button> Q_3left;
    Ref<Button> Q_3right;
    bool istrue = false;
    bool isfalse = false;
    bool Qno1Complete = false;

    // The board's texts, blanks included.
    static constexpr const char* kQuestion1 = "5 * 9 = ";
    static constexpr const char* kQuestion2 = "9 * 9 =";
    static constexpr const char* kQuestion3 = "12 * 2 =";

    void start() override;

    // Answer handlers, one per answer button.
    void trueQ1();
    void falseQ1();
    void TrueQ2();
    void falseQ2();
    void TrueQ3();
    void falseQ3();

    // The chances check: with no chance left the quiz closes and the level is lost.
    void chances0();

    // Question presenters.
    Routine questionNo1();
    Routine Question_no2();
    Routine Question_no_3();
    // Right-answer routines.
    Routine TureCoroutineFunction();
    Routine Qno_2true_Coroutine();
    Routine Qno_3true_Coroutine();
    // Wrong-answer routines.
    Routine falseCoRoutine();
    Routine Qno_2false_Coroutine();
    Routine Qno_3false_Coroutine();

    int chancesLeft() const { return ChancesInNumber; }
    static int questionsLeft() { return totalNoOfQuestions; }

private:
    // What tells one question's answer routines apart.
    struct Question {
        int number;
        Ref<Button> left;
        Ref<Button> right;
        Ref<GameObject> group;
        const char* groupFlag;
        const char* rightAnswer;
        const char* wrongAnswer;
    };
    Question question(int number) const;

    Routine rightAnswer(int number);
    Routine wrongAnswer(int number);
    // Hides the quiz and starts the level controller's win sequence.
    void closeAsWon();
    // The smoke trail and the writing animation, on or off.
    void writing(bool on);

    int ChancesInNumber = 2;
    // Questions left, shared by every quiz: see start().
    static int totalNoOfQuestions;
};

}  // namespace ls
