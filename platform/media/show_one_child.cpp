/*
 * Switches an object's direct children so that only those with a given name are active, and checks
 * content for calls naming a child that is not there. The declarations made in bind connect the
 * two: the check finds its calls by the effect name they carry.
 */
#include "platform/media/show_one_child.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/call_effects.h"
#include "platform/data/class_builder.h"
#include "platform/data/source.h"

namespace ls {

namespace {

// What Show declares its calls do (call_effects.h): show the child the argument names.
constexpr std::string_view kShowsChild = "ShowOneChild.child";

}  // namespace

void ShowOneChild::awake() {
    if (!shown.empty()) Show(shown);
}

void ShowOneChild::Show(const std::string& name) {
    GameObject& self = gameObject();
    bool found = false;
    // Looks for the name before touching any child, as hiding them while searching would leave
    // nothing shown after a wrong name. Children sharing the name are all shown.
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        if (self.child(i).name() == name) found = true;
    }
    if (!found) {
        log::warning("ShowOneChild: {} has no child \"{}\" to show", self.path(), name);
        return;
    }
    // awake passes `shown` itself as `name`; assigning a string to itself leaves it intact for the
    // loop below.
    shown = name;
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        GameObject& c = self.child(i);
        c.setActive(c.name() == name);
    }
}

void ShowOneChild::bind(ClassBuilder<ShowOneChild>& b) {
    // Both the field and the operation carry the declaration, so the check covers setting `shown`
    // as well as calling Show.
    b.field(LS_NAMED(shown)).declares(kShowsChild).op(LS_NAMED(Show)).declares(kShowsChild);
}

void checkShownChildren(const ContentUnderCheck& content, std::vector<DataError>& errors) {
    std::vector<DataError> found;
    for (const CallEffect* e : effectsNamed(content.effects, kShowsChild)) {
        const GameObject& o = *e->on;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < o.childCount(); ++i) names.push_back(o.child(i).name());
        // An empty name passes, as awake takes an empty `shown` to mean nothing to do.
        if (e->arg.text().empty() ||
            std::find(names.begin(), names.end(), e->arg.text()) != names.end())
            continue;
        // With children Cook and Maid, a call naming "Cok" ends in: has no child "Cok" to show (it
        // has Cook, Maid).
        found.push_back(DataError{
            e->place.file, e->place.line, e->place.pointer,
            fmt::format("{}: {} has no child \"{}\" to show ({})", e->call, o.path(), e->arg.text(),
                        names.empty() ? std::string("it has none")
                                      : fmt::format("it has {}", fmt::join(names, ", ")))});
    }
    onePerPlace(std::move(found), "on", "object", errors);
}

}  // namespace ls
