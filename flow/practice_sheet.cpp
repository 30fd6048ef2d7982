/*
 * Makes addition sums with one right and several near-miss answers, and counts the right picks. A
 * new sum is drawn on start and after each right answer; the index of the right button is kept
 * between calls, and Answer compares the pressed button with it.
 */
#include "flow/practice_sheet.h"

#include "flow/scene_loading.h"
#include "platform/services/services.h"
#include "platform/ui/graphics.h"
#include "platform/ui/slider.h"

namespace ls {

void PracticeSheet::start() {
    nextSum();
}

void PracticeSheet::show(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void PracticeSheet::nextSum() {
    Random& random = services().random;
    // The upper bound is exclusive: both terms are 1 to 9, so sums run from 2 to 18.
    const int a = random.range(1, 10);
    const int b = random.range(1, 10);
    sum_ = a + b;
    show(question, std::to_string(a) + " + " + std::to_string(b) + " = ?");
    const int count = static_cast<int>(answers.size());
    // Without answer labels there is no range to draw from, so the index falls back to 0.
    right_ = count > 0 ? random.range(0, count) : 0;
    // Wrong answers sit next to the right one, each a different value.
    int offset = 1;
    for (int i = 0; i < count; ++i) {
        if (i == right_) {
            show(answers[static_cast<std::size_t>(i)], std::to_string(sum_));
        } else {
            show(answers[static_cast<std::size_t>(i)], std::to_string(sum_ + offset));
            // The offsets run 1, -1, 2, -2 and so on, never 0 and never repeated. For a sum of 7
            // with the right answer in the middle of three, the labels read 8, 7, 6.
            offset = offset > 0 ? -offset : -offset + 1;
        }
    }
}

void PracticeSheet::Answer(int index) {
    if (index == right_) {
        ++points_;
        show(result, "Right!");
        show(score, "Score: " + std::to_string(points_));
        nextSum();
    } else {
        // The sum, the right index and the points stay unchanged, so the player can try the same
        // sum again.
        show(result, "Try again");
    }
}

void PracticeSheet::Back() {
    startRoutine("loadScene", loadScene("MainMenu"));
}

Routine PracticeSheet::loadScene(std::string sceneName) {
    // Without a slider the progress display is off, which keeps the routine from touching an empty
    // bar.
    return loadSceneRoutine(*this, {loading, sliderBar, static_cast<bool>(sliderBar), 0.0f},
                            std::move(sceneName));
}

}  // namespace ls
