/*
 * Calls the registration function of each engine and game part that is in the build, so that one
 * Registry ends up knowing them all. Each part is guarded by the same macro at its include and at
 * its call; the two must be kept in step, or a call would lack its declaration.
 */
#include "app/registry_setup.h"

#include "platform/data/registry.h"

// app/CMakeLists.txt defines LIFESIM_HAS_<PART> for each folder that is in the build.
#if LIFESIM_HAS_PHYSICS
#include "platform/physics/register.h"
#endif
#if LIFESIM_HAS_UI
#include "platform/ui/register.h"
#endif
#if LIFESIM_HAS_MEDIA
#include "platform/media/register.h"
#endif
#if LIFESIM_HAS_FLOW
#include "flow/register.h"
#endif
#if LIFESIM_HAS_ACTIVITIES
#include "activities/register.h"
#endif
#if LIFESIM_HAS_MINIGAMES
#include "minigames/register.h"
#endif
#if LIFESIM_HAS_ADS
#include "ads/register.h"
#endif
#if LIFESIM_HAS_PRESENTATION
#include "presentation/register.h"
#endif

namespace ls {

// With no part in the build, the body is empty and the parameter unused, hence the attribute. A
// macro that is not defined counts as 0 in #if, so that part is left out.
void registerAll([[maybe_unused]] Registry& registry) {
#if LIFESIM_HAS_PHYSICS
    registerPhysics(registry);  // with navigation
#endif
#if LIFESIM_HAS_UI
    registerUi(registry);
#endif
#if LIFESIM_HAS_MEDIA
    registerMedia(registry);
#endif
#if LIFESIM_HAS_FLOW
    registerFlow(registry);
#endif
#if LIFESIM_HAS_ACTIVITIES
    registerActivities(registry);
#endif
#if LIFESIM_HAS_MINIGAMES
    registerMinigames(registry);
#endif
#if LIFESIM_HAS_ADS
    registerAds(registry);
#endif
#if LIFESIM_HAS_PRESENTATION
    registerPresentation(registry);
#endif
}

}  // namespace ls
