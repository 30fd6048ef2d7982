// The bot's play of level 2, School day and the race (scenes/levels/2-school.json): for now its
// zones are all there is, and the zone walker plays them.

#include "app/autoplay/levels/levels.h"

namespace ls::autoplay::levels {

Entry level2() {
    return {"School", nullptr};
}

}  // namespace ls::autoplay::levels
