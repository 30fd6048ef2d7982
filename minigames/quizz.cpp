/*
 * Plays a fixed sequence of three questions as timed routines. start() sets the question count and
 * launches the first presenter, which shows a question and its two buttons. An answer handler then
 * starts rightAnswer() or wrongAnswer(); that routine acts out the result, updates the counters,
 * wipes the board and starts the next presenter, or closes the quiz after question 3. question()
 * supplies most of what differs between questions, so two long routines serve all three. Their
 * steps depend on order: each wait is how long the preceding animation or panel stays on.
 */
#include "minigames/quizz.h"

#include <string>

#include "activities/level.h"
#include "minigames/scene_refs.h"
#include "platform/data/class_builder.h"
#include "platform/media/animator.h"
#include "platform/media/animator_check.h"
#include "platform/media/particles.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"

namespace ls {

// This value only holds until a quiz starts, because start() sets the shared count again.
int Quizz::totalNoOfQuestions = 3;

namespace {

Animator& animatorOf(const Ref<GameObject>& obj) {
    return partOf<Animator>(obj, "Animator");
}

void showButtons(const Ref<Button>& a, const Ref<Button>& b, bool shown) {
    a->gameObject().setActive(shown);
    b->gameObject().setActive(shown);
}

void lockButtons(const Ref<Button>& a, const Ref<Button>& b) {
    a->interactable = false;
    b->interactable = false;
}

}  // namespace

// The right answer belongs to the right button in question 1 and to the left button in questions 2
// and 3, as the handlers show. A number other than 1 or 2 gives question 3. The flag strings have
// to match those declared in bind().
Quizz::Question Quizz::question(int number) const {
    switch (number) {
        case 1:
            return {1, Q1Left, Q1right, QuizButtons, "On", "45", "54"};
        case 2:
            return {2, Q_2left, Q_2right, Quiz2Buttons, "on2", "81", "54"};
        default:
            return {3, Q_3left, Q_3right, Quiz3Buttons, "on3", "24", "42"};
    }
}

void Quizz::start() {
    // Every quiz counts its own three questions: the count is class-wide, and a quiz played
    // earlier in the same run would otherwise leave it at 0 or below.
    totalNoOfQuestions = 3;
    TotalQuestions->text = std::to_string(totalNoOfQuestions);
    Chances->text = std::to_string(ChancesInNumber);
    startRoutine("questionNo1", questionNo1());
}

// ---- answer handlers ----

void Quizz::trueQ1() {
    // The tapped button is locked at once; the routine then takes both buttons out of play.
    Q1right->interactable = false;
    startRoutine("TureCoroutineFunction", TureCoroutineFunction());
    Qno1Complete = true;
}

void Quizz::falseQ1() {
    Q1Left->interactable = false;
    startRoutine("falseCoRoutine", falseCoRoutine());
    Qno1Complete = true;
}

void Quizz::TrueQ2() {
    Q_2left->interactable = false;
    startRoutine("Qno_2true_Coroutine", Qno_2true_Coroutine());
}

void Quizz::falseQ2() {
    Q_2right->interactable = false;
    startRoutine("Qno_2false_Coroutine", Qno_2false_Coroutine());
}

void Quizz::TrueQ3() {
    Q_3left->interactable = false;
    startRoutine("Qno_3true_Coroutine", Qno_3true_Coroutine());
}

void Quizz::falseQ3() {
    Q_3right->interactable = false;
    startRoutine("Qno_3false_Coroutine", Qno_3false_Coroutine());
}

// Returns without effect while a chance is left, so an answer routine can call it without testing
// the count first.
void Quizz::chances0() {
    if (ChancesInNumber != 0) return;
    QuizPanelMain->setActive(false);
    Level::current->GameOver();
    parentQuizPanel->setActive(false);
}

void Quizz::closeAsWon() {
    QuizPanelMain->setActive(false);
    Level::current->ActivityCompleted(0.0f);  // the win sequence, with no wait
    parentQuizPanel->setActive(false);
}

// The object is switched on before the trail plays and off only after it has stopped. Both answer
// routines call this in pairs: on, a 3 s wait, then off.
void Quizz::writing(bool on) {
    if (on) {
        SmokeTrailWriting->gameObject().setActive(true);
        SmokeTrailWriting->play();
    } else {
        SmokeTrailWriting->stop();
        SmokeTrailWriting->gameObject().setActive(false);
    }
    animatorOf(PlayerGirl).setBool("Writing", on);
}

// ---- question presenters ----

Routine Quizz::questionNo1() {
    // The text appears one second after the start and the buttons one second after the text, so
    // the question can be read before it can be answered. The text object is not switched on here,
    // since no wipe has hidden it yet.
    co_await wait(1.0f);
    smokebeforequestion->play();
    QuestionS->text = kQuestion1;
    co_await wait(1.0f);
    animatorOf(QuizButtons).setBool("On", false);
    showButtons(Q1Left, Q1right, true);
}

// The wipe after the previous answer switched the text object off, so it has to be switched on
// again here. Unlike question 1, the buttons appear together with the text.
Routine Quizz::Question_no2() {
    co_await wait(1.0f);
    smokebeforequestion->play();
    QuestionS->gameObject().setActive(true);
    QuestionS->text = kQuestion2;
    showButtons(Q_2left, Q_2right, true);
}

Routine Quizz::Question_no_3() {
    co_await wait(1.0f);
    smokebeforequestion->play();
    QuestionS->gameObject().setActive(true);
    QuestionS->text = kQuestion3;
    showButtons(Q_3left, Q_3right, true);
}

// ---- right answers ----

Routine Quizz::TureCoroutineFunction() {
    // Not a coroutine itself: it hands back the routine made by rightAnswer(), so the shared steps
    // live in one place.
    return rightAnswer(1);
}
Routine Quizz::Qno_2true_Coroutine() {
    return rightAnswer(2);
}
Routine Quizz::Qno_3true_Coroutine() {
    return rightAnswer(3);
}

// The fixed waits add up to 14.5 s, plus one that depends on the question: question 1 takes 15.5 s
// before Question_no2() starts, which then waits another second itself.
Routine Quizz::rightAnswer(int number) {
    // Held by value in the coroutine's frame, so the references and texts stay available across
    // the waits below.
    const Question q = question(number);
    // `istrue` is set only after the board is wiped, so this stops a replay of question 1 from
    // then on; before that, the button lock has to do it.
    if (number == 1 && istrue) co_return;
    writing(true);
    lockButtons(q.left, q.right);
    co_await wait(3.0f);

    Question1AnswerText->gameObject().setActive(true);
    Question1AnswerText->text = q.rightAnswer;
    writing(false);
    co_await wait(1.5f);

    WInPanelGreEn->setActive(true);
    co_await wait(1.5f);

    WInPanelGreEn->setActive(false);
    // The group's flag works as a pulse: set here and cleared after 1 s, 1.5 s or 0.5 s for
    // questions 1, 2 and 3.
    animatorOf(q.group).setBool(q.groupFlag, true);
    co_await wait(number == 1 ? 1.0f : number == 2 ? 1.5f : 0.5f);

    animatorOf(q.group).setBool(q.groupFlag, false);
    animatorOf(PlayerGirl).setBool("win", true);
    StarsOnTrueAns->play();
    co_await wait(2.0f);

    StarsOnTrueAns->stop();
    animatorOf(PlayerGirl).setBool("win", false);
    // Right and wrong answers both lower this count, so it goes 3, 2, 1, 0 over the quiz whatever
    // the player taps.
    --totalNoOfQuestions;
    TotalQuestions->text = std::to_string(totalNoOfQuestions);
    animatorOf(TotalQsChancesAnimator).setBool("noOfQuestionTextAnims", true);
    co_await wait(2.0f);

    animatorOf(TotalQsChancesAnimator).setBool("noOfQuestionTextAnims", false);
    BoardDuster->setActive(true);
    co_await wait(1.5f);

    animatorOf(BoardDuster).setBool("Duster", true);
    co_await wait(1.5f);

    QuestionS->gameObject().setActive(false);
    Question1AnswerText->gameObject().setActive(false);
    animatorOf(BoardDuster).setBool("Duster", false);
    BoardDuster->setActive(false);
    if (number == 1) istrue = true;
    showButtons(q.left, q.right, false);
    co_await wait(1.5f);

    if (number == 1) {
        startRoutine("Question_no2", Question_no2());
    } else if (number == 2) {
        startRoutine("Question_no_3", Question_no_3());
    } else {
        closeAsWon();
    }
}

// ---- wrong answers ----

Routine Quizz::falseCoRoutine() {
    return wrongAnswer(1);
}
Routine Quizz::Qno_2false_Coroutine() {
    return wrongAnswer(2);
}
Routine Quizz::Qno_3false_Coroutine() {
    return wrongAnswer(3);
}

// The waits add up to 17 s, with 1.5 s more before a following question. Unlike rightAnswer(),
// this pulses the group's flag while the written answer is showing, before the result panel
// appears.
Routine Quizz::wrongAnswer(int number) {
    const Question q = question(number);
    // For question 1 `isfalse` is set before the first wait, so a second call returns at once,
    // even while the first is still running.
    if (number == 1) {
        if (isfalse) co_return;
        isfalse = true;
        lockButtons(Q1right, Q1Left);
    } else if (number == 2) {
        isfalse = true;
        showButtons(Q_2left, Q_2right, false);  // question 2's buttons vanish at once
        Q_2left->interactable = false;
    } else {
        lockButtons(Q_3left, Q_3right);
    }
    writing(true);
    co_await wait(3.0f);

    writing(false);
    Question1AnswerText->gameObject().setActive(true);
    Question1AnswerText->text = q.wrongAnswer;
    animatorOf(q.group).setBool(q.groupFlag, true);
    co_await wait(1.5f);

    animatorOf(q.group).setBool(q.groupFlag, false);
    WrongAnswerPane->setActive(true);
    co_await wait(2.0f);

    WrongAnswerPane->setActive(false);
    co_await wait(1.5f);

    animatorOf(PlayerGirl).setBool("cry", true);
    WeepingParticles->gameObject().setActive(true);
    WeepingParticles->play();
    co_await wait(2.0f);

    WeepingParticles->stop();
    animatorOf(PlayerGirl).setBool("cry", false);
    WeepingParticles->gameObject().setActive(false);
    --totalNoOfQuestions;
    TotalQuestions->text = std::to_string(totalNoOfQuestions);
    // A first wrong answer leaves 1 chance, a second leaves 0. Question 1 can cost only the first,
    // so its branch below needs no chances0(); a wrong answer to question 2 or 3 may be the
    // second.
    --ChancesInNumber;
    Chances->text = std::to_string(ChancesInNumber);
    Animator& counters = animatorOf(TotalQsChancesAnimator);
    counters.setBool("Chance", true);
    counters.setBool("noOfQuestionTextAnims", true);
    co_await wait(4.0f);

    animatorOf(TotalQsChancesAnimator).setBool("Chance", false);
    animatorOf(TotalQsChancesAnimator).setBool("noOfQuestionTextAnims", false);
    BoardDuster->setActive(true);
    animatorOf(BoardDuster).setBool("Duster", true);
    co_await wait(3.0f);

    QuestionS->gameObject().setActive(false);
    Question1AnswerText->gameObject().setActive(false);
    animatorOf(BoardDuster).setBool("Duster", false);
    BoardDuster->setActive(false);
    // Question 2's pair was hidden at the start of this routine, so this call matters for
    // questions 1 and 3.
    showButtons(q.left, q.right, false);
    if (number == 1) {
        co_await wait(1.5f);
        startRoutine("Question_no2", Question_no2());
    } else if (number == 2) {
        chances0();
        co_await wait(1.5f);
        startRoutine("Question_no_3", Question_no_3());
    } else {
        // chances0() acts only at 0 and the test below passes only when the count is not 0, so one
        // ending runs, not both. With only question 3 wrong, the count goes from 2 to 1 and the
        // quiz is won.
        chances0();
        // The last question is behind the player and a chance is left: the quiz is passed,
        // closed the way a right last answer closes it.
        if (ChancesInNumber != 0) closeAsWon();
    }
}

void Quizz::bind(ClassBuilder<Quizz>& b) {
    // The animator booleans the quiz sets as it runs, on the objects its fields name.
    const auto girl = &onField<&Self::PlayerGirl>;
    const auto counters = &onField<&Self::TotalQsChancesAnimator>;
    const auto duster = &onField<&Self::BoardDuster>;
    // Each question has its own button group and flag, paired here as in question(); a flag
    // renamed in one place has to be renamed in the other.
    const auto buttons = &onField<&Self::QuizButtons>;
    const auto buttons2 = &onField<&Self::Quiz2Buttons>;
    const auto buttons3 = &onField<&Self::Quiz3Buttons>;
    b.hookEffect(kSetsBool, girl, "Writing")
        .hookEffect(kSetsBool, girl, "win")
        .hookEffect(kSetsBool, girl, "cry")
        .hookEffect(kSetsBool, counters, "noOfQuestionTextAnims")
        .hookEffect(kSetsBool, counters, "Chance")
        .hookEffect(kSetsBool, duster, "Duster")
        .hookEffect(kSetsBool, buttons, "On")
        .hookEffect(kSetsBool, buttons2, "on2")
        .hookEffect(kSetsBool, buttons3, "on3");
    // The two counters are not listed as fields: they are published at the end of this chain as
    // properties, through their getters.
    b.field(LS_NAMED(smokebeforequestion))
        .field(LS_NAMED(SmokeTrailWriting))
        .field(LS_NAMED(StarsOnTrueAns))
        .field(LS_NAMED(WeepingParticles))
        .field(LS_NAMED(PlayerGirl))
        .field(LS_NAMED(WrongAnswerPane))
        .field(LS_NAMED(TotalQsChancesAnimator))
        .field(LS_NAMED(BoardDuster))
        .field(LS_NAMED(QuizButtons))
        .field(LS_NAMED(Quiz2Buttons))
        .field(LS_NAMED(Quiz3Buttons))
        .field(LS_NAMED(QuizPanelMain))
        .field(LS_NAMED(WInPanelGreEn))
        .field(LS_NAMED(parentQuizPanel))
        .field(LS_NAMED(TotalQuestions))
        .field(LS_NAMED(Chances))
        .field(LS_NAMED(QuestionS))
        .field(LS_NAMED(Question1AnswerText))
        .field(LS_NAMED(Q1Left))
        .field(LS_NAMED(Q1right))
        .field(LS_NAMED(Q_2left))
        .field(LS_NAMED(Q_2right))
        .field(LS_NAMED(Q_3left))
        .field(LS_NAMED(Q_3right))
        .field(LS_NAMED(istrue))
        .field(LS_NAMED(isfalse))
        .field(LS_NAMED(Qno1Complete))
        .op(LS_NAMED(trueQ1))
        .op(LS_NAMED(falseQ1))
        .op(LS_NAMED(TrueQ2))
        .op(LS_NAMED(falseQ2))
        .op(LS_NAMED(TrueQ3))
        .op(LS_NAMED(falseQ3))
        .op(LS_NAMED(chances0))
        .property("ChancesInNumber", &Self::chancesLeft)
        .property("totalNoOfQuestions", &Self::questionsLeft);
}

}  // namespace ls
