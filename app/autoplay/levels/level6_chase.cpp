// The bot's play of level 6, The school fees (scenes/levels/6-chase.json): for now its zones are
// all there is, and the zone walker plays them.

#include "app/autoplay/levels/levels.h"

namespace ls::autoplay::levels {

Entry level6() {
    return {"Market", nullptr};
}

}  // namespace ls::autoplay::levels
