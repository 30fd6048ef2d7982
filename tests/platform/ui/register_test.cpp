/*
 * Checks that a slider written through the registry, by its field handle or by a
 * component-and-member path, keeps the default 0 to 1 range, and that reading it by path gives the
 * clamped value.
 */
#include <gtest/gtest.h>

#include "platform/data/registry.h"
#include "platform/ui/register.h"
#include "platform/ui/slider.h"
#include "tests/platform/ui/ui_world.h"

namespace ls {
namespace {

TEST(UiRegistry, ScenesAndEventListsWriteSlidersThroughTheClamp) {
    Registry registry;
    registerUi(registry);
    UiWorld ui;
    GameObject& bar = ui.element("Bar", {0, 0});
    Slider& slider = bar.addComponent<Slider>();
    ui.go();

    const ClassInfo* cls = registry.findClass("Slider");
    ASSERT_NE(cls, nullptr);
    const FieldInfo* value = cls->field("value");
    ASSERT_NE(value, nullptr);
    CallContext ctx{&registry};
    std::string error;
    ASSERT_TRUE(value->set(slider, Value(1.5), ctx, error)) << error;
    EXPECT_EQ(slider.value(), 1.0f);

    // The path is resolved from the object, not the component; -3 is accepted as a write and
    // stored as 0.
    ASSERT_TRUE(registry.call(bar, "Slider.value", Value(-3.0)).ok());
    EXPECT_EQ(slider.value(), 0.0f);
    Result<Value> read = registry.read(bar, "Slider.value");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->asFloat(), 0.0);
}

}  // namespace
}  // namespace ls
