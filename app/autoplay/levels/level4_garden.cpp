// The bot's play of level 4, Throwing water (scenes/levels/4-garden.json): for now its zones are
// all there is, and the zone walker plays them.

#include "app/autoplay/levels/levels.h"

namespace ls::autoplay::levels {

Entry level4() {
    return {"Garden", nullptr};
}

}  // namespace ls::autoplay::levels
