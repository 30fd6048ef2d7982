// A character's look: an outfit's colours, named like the look's fields, recolour the rig's
// meshes named after them; a colour no part takes is reported and the rest still apply.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/renderers.h"
#include "presentation/character_look.h"

namespace ls {
namespace {

TEST(CharacterLook, AnOutfitRecoloursThePartsNamedAfterItsColours) {
    World world;
    GameObject& kid = world.createObject("Kid");
    GameObject& spine = kid.createChild("Spine");
    MeshRenderer& top = spine.createChild("Top").addComponent<MeshRenderer>();
    MeshRenderer& sleeve = spine.createChild("Sleeve").addComponent<MeshRenderer>();
    MeshRenderer& shoes = kid.createChild("Shoes").addComponent<MeshRenderer>();
    CharacterLook& look = kid.addComponent<CharacterLook>();
    look.apply();
    const glm::vec4 shoesBefore = shoes.color;

    auto outfit = std::make_shared<Material>();
    outfit->name = "outfit/test";
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    outfit->colors = {{"top", red}, {"sleeve", blue}, {"cape", red}};
    logRecord::clear();
    look.Wear(outfit);

    EXPECT_EQ(top.color, red);
    EXPECT_EQ(sleeve.color, blue);
    EXPECT_EQ(look.top, red);
    EXPECT_EQ(shoes.color, shoesBefore);  // the outfit leaves what it does not name
    EXPECT_EQ(logRecord::count(
                  "/Kid (CharacterLook): Wear: outfit \"outfit/test\" has a colour \"cape\" that "
                  "no part takes"),
              1u);
    EXPECT_EQ(logRecord::total(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace ls
