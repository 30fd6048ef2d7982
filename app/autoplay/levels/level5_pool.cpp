// The bot's play of level 5, The swimming race (scenes/levels/5-pool.json): for now its zones are
// all there is, and the zone walker plays them.

#include "app/autoplay/levels/levels.h"

namespace ls::autoplay::levels {

Entry level5() {
    return {"Pool", nullptr};
}

}  // namespace ls::autoplay::levels
