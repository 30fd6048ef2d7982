#pragma once
// Rigs built in code for tests and benchmarks: the object at a slash path below a root.

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"

namespace ls::test {

// The object at `path` below `root`, made (with its parents) when missing.
inline GameObject& part(GameObject& root, const std::string& path) {
    GameObject* at = &root;
    for (std::size_t from = 0; from <= path.size();) {
        const std::size_t to = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, to - from);
        GameObject* child = at->findPath(name);
        at = child != nullptr ? child : &at->createChild(name);
        from = to + 1;
    }
    return *at;
}

}  // namespace ls::test
