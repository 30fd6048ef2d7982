/*
 * Binds SaveManager in the registry under the name "SaveManager".
 */
#include "saves/register.h"

#include "platform/data/registry.h"
#include "saves/save_manager.h"

namespace ls {

void registerSaves(Registry& r) {
    r.bindClass<SaveManager>("SaveManager");
}

}  // namespace ls
