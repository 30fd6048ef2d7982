/*
 * Checks how a Registry turns a name such as "Probe.Take" and a Value into a call on a game
 * object, and how it reads fields back. The fixture builds a small world of three objects, a
 * catalog with one audio clip and a registry with the probe classes. Calls go through two steps,
 * binding and running: a wrong name, argument or target is reported by the binding, and an
 * exception inside the operation appears only when the bound call runs. Results are seen in
 * Probe::calls, in the fields or in the log.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "tests/platform/data/probe.h"

namespace ls::test {
namespace {

// Members are built in the order they are declared, before the constructor's body runs. world must
// therefore stay above the three objects, which are created in it.
class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() {
        registerProbe(registry);
        clip->name = "music/menu";
        // The catalog shares this very clip, so a test can compare pointers to see that the name
        // led to it.
        assets.catalog().audio["music/menu"] = clip;
        hub.addComponent<Target>();
        // The log record outlives a test, so messages of an earlier one are dropped here.
        logRecord::clear();
    }

    Probe& probe() { return *holder.getComponent<Probe>(); }

    // Binds and runs "Type.op" on `holder` with `arg`; returns the last call seen, or the error.
    std::string callWith(std::string_view op, const Value& arg) {
        // Binding checks the name, the component and the argument, and its error comes back as
        // text. Nothing has run on the object at that point.
        CallContext ctx{&registry, &assets, nullptr};
        Result<EventCallback> cb = registry.bindCall(holder, op, arg, ctx);
        if (!cb) return "error: " + cb.error();
        (*cb)();
        // calls grows over the whole test, so this is the newest entry even if the call just made
        // recorded nothing. "(nothing)" means that no operation has recorded anything yet.
        return probe().calls.empty() ? "(nothing)" : probe().calls.back();
    }

    Registry registry;
    AssetLibrary assets;
    AssetRef<AudioClip> clip = std::make_shared<AudioClip>();
    World world;
    // The lambda lets holder have its Probe from the start, as probe() dereferences the component
    // without a check.
    GameObject& holder = [this]() -> GameObject& {
        GameObject& o = world.createObject("Holder");
        o.addComponent<Probe>();
        return o;
    }();
    GameObject& hub = world.createObject("Hub");
    // Has no components, for the cases where an argument or a read needs one that is missing.
    GameObject& bare = world.createObject("Bare");
};

TEST_F(RegistryTest, OverloadsArePickedByTheArgumentsKind) {
    struct Case {
        const char* op;
        Value arg;
        const char* expected;
    };
    // The argument's kind decides: 3 goes to the int overload although float would take it too,
    // and only where no int is offered does 2 become 2.0. A bool is not taken as a number. Numbers
    // for an enumeration must be one of its values, so 7 passes and 5 does not.
    const Case cases[] = {
        {"Probe.Ping", Value(), "Ping()"},
        {"Probe.Take", Value(true), "Take(bool true)"},
        {"Probe.Take", Value(3), "Take(int 3)"},
        {"Probe.Take", Value(2.5), "Take(float 2.500000)"},
        {"Probe.Take", Value("hi"), "Take(text hi)"},
        // An integer fits an operation that takes only a float.
        {"Probe.OnlyFloat", Value(2), "OnlyFloat(2.000000)"},
        // Enumerations by name, by number, and as enumeration values.
        {"Probe.SetMood", Value("Busy"), "SetMood(3)"},
        {"Probe.SetMood", Value(7), "SetMood(7)"},
        {"Probe.Clip", Value::assetName("music/menu"), "Clip(music/menu)"},
        {"Probe.Clip", Value("music/menu"), "Clip(music/menu)"},
        // Mismatches name what the operation takes.
        {"Probe.Take", Value(),
         "error: Probe.Take takes bool, int, float or text, not no argument"},
        {"Probe.Ping", Value(1), "error: Probe.Ping takes no argument, not 1"},
        {"Probe.OnlyFloat", Value(true), "error: Probe.OnlyFloat takes float, not true"},
        {"Probe.SetMood", Value(5), "error: Probe.SetMood takes enumeration Mood, not 5"},
        {"Probe.SetMood", Value("Sleepy"),
         "error: Probe.SetMood takes enumeration Mood, not \"Sleepy\""},
        {"Probe.Clip", Value::assetName("music/none"),
         "error: Probe.Clip takes audio clip, not the asset name \"music/none\""},
        {"Probe.Nope", Value(), "error: unknown operation \"Probe.Nope\""},
        {"Nope.Ping", Value(), "error: unknown type \"Nope\""},
        {"ProbePing", Value(), "error: \"ProbePing\" is not Type.operation"},
        {"Target.hits", Value(1), "error: \"/Holder\" has no Target component"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(callWith(c.op, c.arg), c.expected) << c.op << " with " << c.arg.toString();
    }
}

TEST_F(RegistryTest, ObjectArgumentsFitObjectsOrTheirComponents) {
    EXPECT_EQ(callWith("Probe.Obj", Value::object(&hub)), "Obj(/Hub)");
    // The operation wants a Target, so the registry looks it up on the object it was given.
    // Passing the component itself gives the same result.
    EXPECT_EQ(callWith("Probe.Tgt", Value::object(&hub)), "Tgt(/Hub)");
    EXPECT_EQ(callWith("Probe.Tgt", Value::component(hub.getComponent<Target>())), "Tgt(/Hub)");
    EXPECT_EQ(callWith("Probe.Tgt", Value::object(&bare)),
              "error: Probe.Tgt takes reference to Target, not /Bare");
    // A subclass registered under a name of its own fits too.
    struct Lamp : Target {};
    // bare was refused just above; the added Lamp, which is a Target by inheritance, is what makes
    // it fit now.
    registry.add<Lamp>("lamp");
    bare.addComponent<Lamp>();
    EXPECT_EQ(callWith("Probe.Tgt", Value::object(&bare)), "Tgt(/Bare)");
}

TEST_F(RegistryTest, FieldsAreOperationsThatSetThem) {
    // Setting a field records no call, hence "(nothing)" although the value was set.
    EXPECT_EQ(callWith("Probe.clamped", Value(5)), "(nothing)");
    EXPECT_FLOAT_EQ(probe().clamped(), 1.0f);  // through the setter, which clamps
    callWith("Probe.label", Value("set"));
    EXPECT_EQ(probe().label, "set");
    callWith("Probe.mood", Value("Cross"));
    EXPECT_EQ(probe().mood, Mood::Cross);
    callWith("Probe.clip", Value("music/menu"));
    EXPECT_EQ(probe().clip, clip);
    // The argument is the object, but what the field ends up holding is that object's Target.
    callWith("Probe.target", Value::object(&hub));
    EXPECT_EQ(probe().target.get(), hub.getComponent<Target>());
    EXPECT_EQ(callWith("Probe.count", Value("x")), "error: Probe.count takes int, not \"x\"");
    // Registered operations win over a field of the same name; event lists are no setters.
    EXPECT_EQ(callWith("Probe.onDone", Value()), "error: unknown operation \"Probe.onDone\"");
}

TEST_F(RegistryTest, BuiltInsWorkOnEveryClass) {
    CallContext ctx{&registry, &assets, nullptr};
    ASSERT_TRUE(registry.call(holder, "Probe.enabled", Value(false), &assets));
    EXPECT_FALSE(probe().enabled());
    EXPECT_EQ(registry.read(holder, "Probe.enabled")->toString(), "false");
    ASSERT_TRUE(registry.call(hub, "Target.enabled", Value(false)));
    EXPECT_FALSE(hub.getComponent<Target>()->enabled());
    ASSERT_TRUE(registry.call(hub, "GameObject.SetActive", Value(false)));
    EXPECT_FALSE(hub.activeSelf());
    EXPECT_EQ(registry.read(hub, "GameObject.activeSelf")->toString(), "false");
    EXPECT_EQ(registry.read(hub, "GameObject.name")->toString(), "Hub");
    // An int is not taken as a bool, so the binding fails and nothing is called.
    EXPECT_FALSE(registry.bindCall(hub, "GameObject.SetActive", Value(1), ctx));
}

TEST_F(RegistryTest, ReadingGivesNamesForAssetsAndPathsForReferences) {
    Probe& p = probe();
    p.clip = clip;
    p.target = hub.getComponent<Target>();
    p.other = &hub;
    p.numbers = {1, 2};
    // These fractions are exact in binary, so they print as short decimals.
    p.tint = {0.5f, 0.25f, 1, 1};
    p.mood = Mood::Busy;
    EXPECT_EQ(registry.read(holder, "Probe.clip")->toString(), "music/menu");
    EXPECT_EQ(registry.read(holder, "Probe.target")->toString(), "/Hub");
    // The value holds the object itself; the path appears only when it is turned into text.
    EXPECT_EQ(registry.read(holder, "Probe.other")->object(), &hub);
    EXPECT_EQ(registry.read(holder, "Probe.numbers")->toString(), "[1, 2]");
    EXPECT_EQ(registry.read(holder, "Probe.tint")->toString(), "[0.5, 0.25, 1, 1]");
    EXPECT_EQ(registry.read(holder, "Probe.mood")->toString(), "Busy");
    // The fields were set directly and not by operations, so no call was counted.
    EXPECT_EQ(registry.read(holder, "Probe.callCount")->asInt(), 0);
    EXPECT_EQ(registry.read(holder, "Probe.icon")->kind(), ValueKind::None);
    // A reference to a destroyed object reads as none.
    world.destroy(hub);
    EXPECT_EQ(registry.read(holder, "Probe.other")->toString(), "null");
    // A name that the class does not have and an object without the class give different errors.
    EXPECT_EQ(registry.read(holder, "Probe.nope").error(),
              "unknown field or property \"Probe.nope\"");
    EXPECT_EQ(registry.read(bare, "Probe.flag").error(), "\"/Bare\" has no Probe component");
}

TEST_F(RegistryTest, ACallRunsAsAnEventListWould) {
    // The error inside is logged, not thrown.
    EXPECT_TRUE(registry.call(holder, "Probe.Throw", Value()));
    // call reports success once the operation is bound, so the log is the only place where a
    // failure inside it shows. The message names the object and the operation.
    EXPECT_TRUE(logRecord::contains("error in event call /Holder Probe.Throw: boom"));
    // A bound call whose target went away throws MissingReferenceError when run.
    CallContext ctx{&registry, &assets, nullptr};
    // Run directly, a bound call has nothing around it that catches, unlike registry.call.
    Result<EventCallback> cb = registry.bindCall(hub, "Target.hits", Value(4), ctx);
    ASSERT_TRUE(cb);
    (*cb)();
    EXPECT_EQ(hub.getComponent<Target>()->hits, 4);
    // The callback outlives its target and looks at it again on each run: the same callback that
    // set hits to 4 throws from here on.
    world.destroy(hub);
    EXPECT_THROW((*cb)(), MissingReferenceError);
}

TEST_F(RegistryTest, RegistrationMistakesAreCaught) {
    // The fixture has already registered Target, and a class can be added only once.
    EXPECT_THROW(registry.add<Target>("Target"), std::logic_error);
    EXPECT_THROW(registry.add<Target>("Bad.Name"), std::logic_error);
    enum class Unregistered { A };
    struct UsesIt : Component {
        Unregistered u = Unregistered::A;
    };
    EXPECT_THROW(registry.add<UsesIt>("UsesIt").field("u", &UsesIt::u), std::logic_error);
}

}  // namespace
}  // namespace ls::test
