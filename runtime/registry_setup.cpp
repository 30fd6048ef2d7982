/*
 * Fills one registry by calling each folder's register function in turn, platform folders before
 * the game's own. A new folder with bindable classes needs its call here, placed after the folders
 * it depends on.
 */
#include "runtime/registry_setup.h"

#include "activities/register.h"
#include "ads/register.h"
#include "flow/register.h"
#include "minigames/register.h"
#include "platform/data/registry.h"
#include "platform/media/register.h"
#include "platform/nav/register.h"
#include "platform/physics/register.h"
#include "platform/ui/register.h"
#include "presentation/register.h"
#include "saves/register.h"

namespace ls {

void registerAll(Registry& registry) {
    registerPhysics(registry);
    registerNav(registry);
    registerUi(registry);
    registerMedia(registry);
    registerSaves(registry);
    registerFlow(registry);
    registerActivities(registry);
    registerMinigames(registry);
    registerAds(registry);
    registerPresentation(registry);
}

}  // namespace ls
