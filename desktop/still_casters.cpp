/*
 * Counts for each pair of mesh and transform how many updates in a row it has appeared, and
 * reports those that reached the threshold. Each update builds a new table from the last one and
 * then replaces it, so a pair absent for a single update is forgotten and starts again at 1.
 */
#include "desktop/still_casters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

namespace ls {

std::size_t StillCasters::PlacedHash::operator()(const Placed& p) const {
    std::size_t h = std::hash<const void*>{}(p.mesh.part);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(p.mesh.shape));
    mix(static_cast<std::size_t>(p.mesh.detail));
    // The translation tells placed meshes apart best; its bits, so equal matrices hash alike.
    for (int i = 0; i < 3; ++i) {
        std::uint32_t bits = 0;
        const float f = p.model[3][i] == 0.0f ? 0.0f : p.model[3][i];  // -0 and +0 alike
        std::memcpy(&bits, &f, sizeof bits);
        mix(bits);
    }
    return h;
}

std::vector<bool> StillCasters::update(std::span<const MeshKey> meshes,
                                       std::span<const glm::mat4> models) {
    std::unordered_map<Placed, int, PlacedHash> now;
    now.reserve(meshes.size());
    std::vector<bool> still(meshes.size());
    for (std::size_t i = 0; i < meshes.size() && i < models.size(); ++i) {
        const Placed p{meshes[i], models[i]};
        // Only the first of several identical meshes raises the count; the others read the same
        // entry.
        auto [it, added] = now.try_emplace(p, 0);
        if (added) {
            const auto before = seen_.find(p);
            // First seen counts as 1, so a mesh turns still on its eighth update.
            it->second = before == seen_.end() ? 1 : std::min(before->second + 1, kStillFrames);
        }
        still[i] = it->second >= kStillFrames;
    }
    seen_ = std::move(now);
    return still;
}

}  // namespace ls
