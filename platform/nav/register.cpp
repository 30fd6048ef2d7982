/*
 * Binds each navigation component class to its own name in the registry the caller passes in.
 */
#include "platform/nav/register.h"

#include "platform/data/registry.h"
#include "platform/nav/ai_character_control.h"
#include "platform/nav/nav_agent.h"

namespace ls {

void registerNav(Registry& r) {
    r.bindClass<NavAgent>("NavAgent");
    r.bindClass<AiCharacterControl>("AiCharacterControl");
}

}  // namespace ls
