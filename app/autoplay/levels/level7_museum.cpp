// The bot's play of level 7, The museum trip (scenes/levels/7-museum.json): for now its zones are
// all there is, and the zone walker plays them.

#include "app/autoplay/levels/levels.h"

namespace ls::autoplay::levels {

Entry level7() {
    return {"Museum", nullptr};
}

}  // namespace ls::autoplay::levels
