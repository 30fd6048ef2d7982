#pragma once
// The "Questionaire" scene: a practice sheet of small sums. Three answer buttons, one of them
// right; a right answer counts and brings the next sum. The back button returns to the menu.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace ls {

class Slider;
class Text;

class PracticeSheet : public Component {
public:
    Ref<Text> question;              // "3 + 4 = ?"
    std::vector<Ref<Text>> answers;  // the labels of the answer buttons
    Ref<Text> result;                // "Right!" or "Try again"
    Ref<Text> score;                 // "Score: N"
    Ref<GameObject> loading;
    Ref<Slider> sliderBar;

    void start() override;
    // The answer on button `index` (0-based).
    void Answer(int index);
    void Back();
    Routine loadScene(std::string sceneName);

    int rightAnswerIndex() const { return right_; }
    int points() const { return points_; }

private:
    void nextSum();
    void show(const Ref<Text>& label, std::string text);

    int right_ = 0;
    int sum_ = 0;
    int points_ = 0;
};

}  // namespace ls
