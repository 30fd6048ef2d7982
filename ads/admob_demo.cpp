/*
 * Draws two buttons on each GUI pass and, when one is pressed, swaps which of the two referenced
 * objects is active; the references are bound fields, so a scene file can fill them in.
 */
#include "ads/admob_demo.h"

#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/ui/gui.h"

namespace ls {

void admobdemo::onGui() {
    if (world().activeScene().name() != "Test") return;
    if (gui::button({700, 0, 200, 100}, "Show_Game_Ads")) {
        ShowGameAds->setActive(true);
        ShowIndieAds->setActive(false);
    }
    if (gui::button({950, 0, 200, 100}, "Show_Indie_Ads")) {
        ShowIndieAds->setActive(true);
        ShowGameAds->setActive(false);
    }
}

void admobdemo::bind(ClassBuilder<admobdemo>& b) {
    b.field(LS_NAMED(ShowGameAds)).field(LS_NAMED(ShowIndieAds));
}

}  // namespace ls
