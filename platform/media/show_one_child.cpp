#include "platform/media/show_one_child.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/class_builder.h"

namespace ls {

void ShowOneChild::awake() {
    if (!shown.empty()) Show(shown);
}

void ShowOneChild::Show(const std::string& name) {
    GameObject& self = gameObject();
    bool found = false;
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        if (self.child(i).name() == name) found = true;
    }
    if (!found) {
        log::warning("ShowOneChild: {} has no child \"{}\" to show", self.path(), name);
        return;
    }
    shown = name;
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        GameObject& c = self.child(i);
        c.setActive(c.name() == name);
    }
}

void ShowOneChild::bind(ClassBuilder<ShowOneChild>& b) {
    b.field(LS_NAMED(shown)).op(LS_NAMED(Show));
}

}  // namespace ls
