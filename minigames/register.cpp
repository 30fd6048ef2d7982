#include "minigames/register.h"

#include "minigames/drag_drop.h"
#include "minigames/exercise_police.h"
#include "minigames/prisoner_capture.h"
#include "minigames/props.h"
#include "minigames/quizz.h"
#include "minigames/swimming.h"
#include "platform/data/registry.h"
#include "platform/media/particles.h"
#include "platform/nav/ai_character_control.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"
#include "platform/ui/slider.h"

namespace ls {

namespace {

void registerQuiz(Registry& r) {
    using Q = Quizz;
    r.add<Quizz>("Quizz")
        .field("smokebeforequestion", &Q::smokebeforequestion)
        .field("SmokeTrailWriting", &Q::SmokeTrailWriting)
        .field("StarsOnTrueAns", &Q::StarsOnTrueAns)
        .field("WeepingParticles", &Q::WeepingParticles)
        .field("PlayerGirl", &Q::PlayerGirl)
        .field("WrongAnswerPane", &Q::WrongAnswerPane)
        .field("TotalQsChancesAnimator", &Q::TotalQsChancesAnimator)
        .field("BoardDuster", &Q::BoardDuster)
        .field("QuizButtons", &Q::QuizButtons)
        .field("Quiz2Buttons", &Q::Quiz2Buttons)
        .field("Quiz3Buttons", &Q::Quiz3Buttons)
        .field("QuizPanelMain", &Q::QuizPanelMain)
        .field("WInPanelGreEn", &Q::WInPanelGreEn)
        .field("parentQuizPanel", &Q::parentQuizPanel)
        .field("TotalQuestions", &Q::TotalQuestions)
        .field("Chances", &Q::Chances)
        .field("QuestionS", &Q::QuestionS)
        .field("Question1AnswerText", &Q::Question1AnswerText)
        .field("Q1Left", &Q::Q1Left)
        .field("Q1right", &Q::Q1right)
        .field("Q_2left", &Q::Q_2left)
        .field("Q_2right", &Q::Q_2right)
        .field("Q_3left", &Q::Q_3left)
        .field("Q_3right", &Q::Q_3right)
        .field("istrue", &Q::istrue)
        .field("isfalse", &Q::isfalse)
        .field("Qno1Complete", &Q::Qno1Complete)
        .op("trueQ1", &Q::trueQ1)
        .op("falseQ1", &Q::falseQ1)
        .op("TrueQ2", &Q::TrueQ2)
        .op("falseQ2", &Q::falseQ2)
        .op("TrueQ3", &Q::TrueQ3)
        .op("falseQ3", &Q::falseQ3)
        .op("chances0", &Q::chances0)
        .property("ChancesInNumber", &Q::chancesLeft)
        .property("totalNoOfQuestions", [](const Q&) { return Q::questionsLeft(); });
}

void registerCare(Registry& r) {
    using D = DragDrop;
    r.add<DragDrop>("DragDrop")
        .field("slot", &D::slot)
        .field("cotton", &D::cotton)
        .field("payodine", &D::payodine)
        .field("payodinedots", &D::payodinedots)
        .field("KidHealedMat", &D::KidHealedMat)
        .field("KidAmagedMat", &D::KidAmagedMat)
        .field("Bandage", &D::Bandage)
        .field("Particles", &D::Particles)
        .field("slidebar", &D::slidebar)
        .field("canvas", &D::canvas)
        .field("Events", &D::Events)
        .field("WaitEvents", &D::WaitEvents)
        .field("AfterWait", &D::AfterWait)
        .field("activecotton", &D::activecotton)
        .field("Checks", &D::Checks)
        .field("EventWait", &D::EventWait)
        .op("RealPosition", &D::RealPosition)
        .property("rectTransform", &D::itemRect)
        .property("currentchecks", &D::currentChecks);
}

void registerCaptureAndExercise(Registry& r) {
    using P = PrisonerCapture;
    r.add<PrisonerCapture>("PrisonerCapture")
        .field("PolicePlayer", &P::PolicePlayer)
        .field("distance", &P::distance)
        .field("capturingSlider", &P::capturingSlider)
        .field("CapturingButton", &P::CapturingButton)
        .field("oldSpeed", &P::oldSpeed)
        .field("Atcaptured", &P::Atcaptured)
        .field("buttonOn", &P::buttonOn)
        .op("captureButtonFunction", &P::captureButtonFunction);

    using E = ExercisePolice;
    r.add<ExercisePolice>("ExercisePolice")
        .field("Player", &E::Player)
        .field("PoliceMens", &E::PoliceMens)
        .field("pikeButton", &E::pikeButton)
        .field("pistolButton", &E::pistolButton)
        .field("waitTime", &E::waitTime)
        .field("ExerciseSlider", &E::ExerciseSlider)
        .field("ExerciseSlider1", &E::ExerciseSlider1)
        .field("pistolAnimBool", &E::pistolAnimBool)
        .field("Value", &E::Value)
        .field("sliderFull", &E::sliderFull)
        .field("fisrAnim", &E::fisrAnim)
        .field("secondAnim", &E::secondAnim)
        .field("AtEnd_Event", &E::AtEnd_Event)
        .op("OnButtonPistol", &E::OnButtonPistol)
        .op("OnUpFalsePistol", &E::OnUpFalsePistol)
        .op("OnButtonSitUp", &E::OnButtonSitUp)
        .op("OnUpFalseSitUp", &E::OnUpFalseSitUp);
}

void registerSwimming(Registry& r) {
    using S = SwimmingController;
    r.add<SwimmingController>("SwimmingController")
        .field("speed", &S::speed)
        .field("isSwimming", &S::isSwimming)
        .field("playertransform", &S::playertransform)
        .field("newTransform", &S::newTransform)
        .field("reotaionChangeParticleEffect", &S::reotaionChangeParticleEffect)
        .op("SwimmingOnButton", &S::SwimmingOnButton)
        .op("SwimmingOffButton", &S::SwimmingOffButton)
        .property("mainRb", &S::body);

    r.add<AiSwim>("AiSwim")
        .field("newTransform", &AiSwim::newTransform)
        .field("reotaionChangeParticleEffect", &AiSwim::reotaionChangeParticleEffect)
        .field("speed", &AiSwim::speed)
        .property("Ai1", &AiSwim::body);
}

void registerProps(Registry& r) {
    r.add<WaterBucket>("WaterBucket")
        .field("SwipeDownSlider", &WaterBucket::SwipeDownSlider)
        .field("OnSliderValue1", &WaterBucket::OnSliderValue1);

    r.add<Robbery_car>("Robbery_car")
        .field("hitParticle", &Robbery_car::hitParticle)
        .field("CarHealth_Slider", &Robbery_car::CarHealth_Slider)
        .field("AtEndChase", &Robbery_car::AtEndChase)
        .field("atendChawseTExtPanel", &Robbery_car::atendChawseTExtPanel)
        .op("closing", &Robbery_car::closing);

    r.add<SharkTargets>("SharkTargets")
        .field("NextTarget", &SharkTargets::NextTarget)
        .field("CarAI", &SharkTargets::CarAI);

    r.add<AIPosition>("AIPosition")
        .field("AIModel", &AIPosition::AIModel)
        .field("target", &AIPosition::target)
        .field("MoveSpeed", &AIPosition::MoveSpeed)
        .field("EnvAI", &AIPosition::EnvAI);
}

}  // namespace

void registerMinigames(Registry& registry) {
    registerQuiz(registry);
    registerCare(registry);
    registerCaptureAndExercise(registry);
    registerSwimming(registry);
    registerProps(registry);
}

}  // namespace ls
