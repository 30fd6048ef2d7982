// The bot's play of level 9, Bonus: a day at the zoo (scenes/levels/9-zoo.json): for now its zones
// are all there is, and the zone walker plays them.

#include "app/autoplay/levels/levels.h"

namespace ls::autoplay::levels {

Entry level9() {
    return {"Zoo", nullptr};
}

}  // namespace ls::autoplay::levels
