#pragma once
// Shows one child of its object, by name, and hides the others: a character's looks, one child
// per role, switched by a level as it starts. `shown` is applied when the component is created
// (empty: the children stay as the scene has them). `lifesim check` reports a call that names
// no child.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/bind.h"

namespace ls {

class ShowOneChild : public Component {
public:
    LS_BINDABLE(ShowOneChild);
    std::string shown;

    void awake() override;

    // A name no child has writes a warning and changes nothing.
    void Show(const std::string& name);
};

struct ContentUnderCheck;
struct DataError;
// Each Show call (and call setting `shown`) of the content names a child of its object.
void checkShownChildren(const ContentUnderCheck& content, std::vector<DataError>& errors);

}  // namespace ls
