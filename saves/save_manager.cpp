/*
 * Offers two stored integers as bound properties of a component, and keeps a static reference to
 * the first live manager that awakes.
 */
#include "saves/save_manager.h"

#include "platform/data/class_builder.h"
#include "platform/services/services.h"
#include "saves/player_prefs_manager.h"

namespace ls {

Ref<SaveManager> SaveManager::_Instance;

void SaveManager::awake() {
    // The previous scene's manager is gone with its scene and reads as empty here.
    if (!_Instance) _Instance = Ref<SaveManager>(this);
}

int SaveManager::Activity() const {
    return services().prefs.getInt("Activity", 0);
}

void SaveManager::setActivity(int value) {
    services().prefs.setInt("Activity", value);
}

int SaveManager::Cash() const {
    return services().prefs.getInt("Cash", 0);
}

void SaveManager::setCash(int value) {
    // Reads, adds and writes back: with 100 stored, setCash(50) leaves 150 and setCash(-30) then
    // leaves 120.
    services().prefs.setInt("Cash", wrappingAdd(Cash(), value));
}

void SaveManager::bind(ClassBuilder<SaveManager>& b) {
    b.op(LS_NAMED(Init)).property(LS_NAMED(Activity)).property(LS_NAMED(Cash));
}

}  // namespace ls
