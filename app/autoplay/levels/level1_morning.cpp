// The bot's play of level 1, Morning at home (scenes/levels/1-morning.json): for now its zones are
// all there is, and the zone walker plays them.

#include "app/autoplay/levels/levels.h"

namespace ls::autoplay::levels {

Entry level1() {
    return {"Kitchen", nullptr};
}

}  // namespace ls::autoplay::levels
