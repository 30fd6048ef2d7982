/*
 * Drives media components by name through the registry, as event lists and scenarios do. One
 * object carries an audio source, an animator and a timeline player, each given its asset before
 * the scene becomes active. Operations are called first, and then the state they leave is read
 * back as text.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/media/animator.h"
#include "platform/media/audio.h"
#include "platform/media/register.h"
#include "platform/media/timeline.h"

namespace ls {
namespace {

TEST(MediaRegistry, EventListsReachTheOperationsAndScenariosReadTheState) {
    Registry registry;
    registerMedia(registry);
    World world;
    auto scene = world.newScene("reg");
    GameObject& obj = scene->createRoot("Stage");
    AudioSource& audio = obj.addComponent<AudioSource>();
    audio.clip = std::make_shared<AudioClip>(AudioClip{"sfx/bell", 3.0f, "", ""});
    Animator& animator = obj.addComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Wave", AnimatorParamKind::Trigger, 0}};
    animator.setController(controller);
    TimelinePlayer& player = obj.addComponent<TimelinePlayer>();
    player.asset = std::make_shared<TimelineAsset>();
    player.asset->duration = 12.0;
    world.setActiveSceneNow(std::move(scene));

    ASSERT_TRUE(registry.call(obj, "AudioSource.Play", {}).ok());
    ASSERT_TRUE(registry.call(obj, "Animator.SetTrigger", Value("Wave")).ok());
    ASSERT_TRUE(registry.call(obj, "TimelinePlayer.Play", {}).ok());
    // Calling a property's name with a value sets it; the read below gets the same 11.9 back.
    ASSERT_TRUE(registry.call(obj, "TimelinePlayer.time", Value(11.9)).ok());
    // No frame has been stepped, so nothing has consumed the trigger.
    EXPECT_TRUE(animator.getBool("Wave"));

    struct Case {
        const char* name;
        std::string expected;
    };
    // Values are compared as text: a duration of 12.0 reads "12", and a clip reads as its name.
    // The controller was given no layers, and its count reads 1.
    const Case cases[] = {
        {"AudioSource.isPlaying", "true"},    {"AudioSource.clip", "sfx/bell"},
        {"TimelinePlayer.isPlaying", "true"}, {"TimelinePlayer.time", "11.9"},
        {"TimelinePlayer.duration", "12"},    {"Animator.layerCount", "1"},
    };
    for (const Case& c : cases) {
        Result<Value> v = registry.read(obj, c.name);
        ASSERT_TRUE(v.ok()) << c.name << ": " << v.error();
        EXPECT_EQ(v->toString(), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace ls
