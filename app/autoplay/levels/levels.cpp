/*
 * Matches an activity's name exactly against the level entries and has the matching one make a
 * strategy.
 */
#include "app/autoplay/levels/levels.h"

namespace ls::autoplay {

std::unique_ptr<LevelStrategy> strategyFor(std::string_view activityName) {
    for (const levels::Entry& e :
         {levels::level1(), levels::level2(), levels::level3(), levels::level4(), levels::level5(),
          levels::level6(), levels::level7(), levels::level8(), levels::level9()}) {
        // An entry with a null make ends in the same null result as an unknown name.
        if (e.activity == activityName && e.make != nullptr) return e.make();
    }
    return nullptr;
}

}  // namespace ls::autoplay
