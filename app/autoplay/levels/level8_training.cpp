// The bot's play of level 8, Police training: four points (scenes/levels/8-training.json): for now
// its zones are all there is, and the zone walker plays them.

#include "app/autoplay/levels/levels.h"

namespace ls::autoplay::levels {

Entry level8() {
    return {"Training", nullptr};
}

}  // namespace ls::autoplay::levels
