// The bot's play of level 3, The quiz class (scenes/levels/3-quiz.json): for now its zones are
// all there is, and the zone walker plays them.

#include "app/autoplay/levels/levels.h"

namespace ls::autoplay::levels {

Entry level3() {
    return {"Classroom", nullptr};
}

}  // namespace ls::autoplay::levels
