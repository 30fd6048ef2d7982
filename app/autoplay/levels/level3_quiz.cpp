// The bot's play of level 3, the quiz class (scenes/levels/3-quiz.json): it reads the sum on the
// board ("5 * 9 = "), works it out, and taps the answer button whose label shows the result. While
// no question is up (cutscenes, the writing, the duster) it waits.

#include <optional>
#include <regex>
#include <string>

#include "app/autoplay/game_view.h"
#include "app/autoplay/levels/levels.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"
#include "runtime/runtime.h"

namespace ls::autoplay::levels {

namespace {

// The result of the sum a label shows, when it shows one.
std::optional<int> sumOn(const std::string& text) {
    static const std::regex sum(R"(^\s*(\d+)\s*([*x+-])\s*(\d+)\s*=\s*$)");
    std::smatch m;
    if (!std::regex_match(text, m, sum)) return std::nullopt;
    const int a = std::stoi(m[1]);
    const int b = std::stoi(m[3]);
    switch (m[2].str()[0]) {
        case '+':
            return a + b;
        case '-':
            return a - b;
        default:
            return a * b;
    }
}

class QuizStrategy : public LevelStrategy {
public:
    void play(LevelContext& level) override {
        std::optional<int> result;
        visitActive(level.activity, [&](GameObject& o) {
            if (const Text* t = o.getComponent<Text>(); t != nullptr && !result)
                result = sumOn(t->text);
        });
        if (!result) {
            level.idle();
            return;
        }
        const std::string answer = std::to_string(*result);
        GameObject* choice = nullptr;
        visitActive(level.activity, [&](GameObject& o) {
            const Button* b = o.getComponent<Button>();
            const Text* label = b != nullptr ? o.getComponentInChildren<Text>() : nullptr;
            if (choice == nullptr && label != nullptr && label->text == answer &&
                pressable(level.rt.world(), o))
                choice = &o;
        });
        if (choice == nullptr || !level.tap(*choice)) level.idle();
    }
};

}  // namespace

Entry level3() {
    return {"Classroom",
            [] { return std::unique_ptr<LevelStrategy>(std::make_unique<QuizStrategy>()); }};
}

}  // namespace ls::autoplay::levels
