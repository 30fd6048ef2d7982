#include "activities/level.h"

namespace ls {

Ref<Level> Level::current;

}  // namespace ls
