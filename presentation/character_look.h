#pragma once
// A character's look on a humanoid rig: skin, hair and clothes colours, the hair style and the
// police cap. Rig meshes are named by what colours them ("Skin", "Top", "Sleeve", "Bottom",
// "Legs", "Shoes", "Hair"); the hair styles are the head's children named "Hair…", of which the
// one named by `hairStyle` shows ("" shows none). The look is applied when the character is
// created and again by every operation, so an outfit swap is one call from a scene:
//   { "target": "/Daughter", "call": "CharacterLook.Wear", "arg": { "asset": "outfit/school" } }
// where the outfit is a material whose colours are named like the fields (missing ones stay).
// `lifesim check` reports an outfit colour no part takes, and a hair style or a cap a call asks
// for that the character has no part for.

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"

namespace ls {

class CharacterLook : public Component {
public:
    LS_BINDABLE(CharacterLook);

    glm::vec4 skin{0.96f, 0.8f, 0.68f, 1};
    glm::vec4 hair{0.3f, 0.2f, 0.1f, 1};
    glm::vec4 top{0.8f, 0.8f, 0.8f, 1};
    glm::vec4 sleeve{0.8f, 0.8f, 0.8f, 1};
    glm::vec4 bottom{0.3f, 0.3f, 0.4f, 1};
    glm::vec4 legs{0.3f, 0.3f, 0.4f, 1};
    glm::vec4 shoes{0.1f, 0.1f, 0.1f, 1};
    std::string hairStyle = "HairShort";
    bool cap = false;

    void awake() override { apply(); }

    // Takes the outfit's colours (top, sleeve, bottom, legs, shoes, skin, hair) and shows them.
    void Wear(AssetRef<Material> outfit);
    void SetHairStyle(const std::string& style);
    void ShowCap(bool shown);
    // Colours every rig mesh by its name and shows the hair style and the cap.
    void apply();
};

struct ContentUnderCheck;
struct DataError;
// What the Wear, SetHairStyle and ShowCap calls of the content ask of the characters they go to.
void checkCharacterLooks(const ContentUnderCheck& content, std::vector<DataError>& errors);

}  // namespace ls
