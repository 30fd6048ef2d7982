/*
 * Ties each flow class to the text name under which scene files and event lists find it. Changing
 * a string here breaks data that uses the old name.
 */
#include "flow/register.h"

#include "flow/game_manager.h"
#include "flow/level_select.h"
#include "flow/menu_manager.h"
#include "flow/mode_selection.h"
#include "flow/sound_handler.h"
#include "flow/splash.h"
#include "platform/data/registry.h"

namespace ls {

void registerFlow(Registry& r) {
    r.bindClass<soundHandler>("soundHandler");
    r.bindClass<Splash>("Splash");
    r.bindClass<MenuManager>("MenuManager");
    r.bindClass<ModeSelection>("ModeSelection");
    r.bindClass<LevelSelect>("LevelSelect");
    r.bindClass<GameManager>("GameManager");
}

}  // namespace ls
