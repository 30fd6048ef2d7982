/*
 * Gives the registry the media component classes under their content names, along with the checks
 * that look through content using them.
 */
#include "platform/media/register.h"

#include "platform/data/registry.h"
#include "platform/media/animator.h"
#include "platform/media/animator_check.h"
#include "platform/media/audio.h"
#include "platform/media/follow_transform.h"
#include "platform/media/look_at.h"
#include "platform/media/move_follower.h"
#include "platform/media/particles.h"
#include "platform/media/renderers.h"
#include "platform/media/show_one_child.h"
#include "platform/media/show_while_bool.h"
#include "platform/media/timeline.h"
#include "platform/media/timeline_check.h"
#include "platform/media/turn_to_face.h"

namespace ls {

void registerMedia(Registry& r) {
    // The value names for TimelinePlayer's wrapMode field, registered ahead of the class that uses
    // them.
    r.enumeration<TimelineWrap>("TimelineWrap", kTimelineWrapNames);
    // The string is the name content uses for the class, so changing one breaks the content that
    // mentions it.
    r.bindClass<Animator>("Animator");
    r.bindClass<LookAt>("LookAt");
    r.bindClass<MoveFollower>("MoveFollower");
    r.bindClass<FollowTransform>("FollowTransform");
    r.bindClass<TurnToFace>("TurnToFace");
    r.bindClass<ShowOneChild>("ShowOneChild");
    r.bindClass<ShowWhileBool>("ShowWhileBool");
    r.bindClass<AudioSource>("AudioSource");
    r.bindClass<ParticleSystem>("ParticleSystem");
    r.bindClass<TimelinePlayer>("TimelinePlayer");
    r.bindClass<Camera>("Camera");
    r.bindClass<MeshRenderer>("MeshRenderer");
    r.bindClass<SpriteRenderer>("SpriteRenderer");
    // The checks are only handed over here, not run. checkShownChildren depends on what
    // ShowOneChild's bind declares about its calls.
    r.addContentCheck(&checkTimelineTracks);
    r.addContentCheck(&checkAnimatorControllers);
    r.addContentCheck(&checkShownChildren);
}

}  // namespace ls
