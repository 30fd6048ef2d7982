#pragma once
// `lifesim check [DIR]`: loads every scene file under DIR/scenes and every asset file under
// DIR/assets with every registered class, checks DIR/config/settings.json and that its first
// scene exists (and a settings file given with --settings over it), and reports every problem,
// one a line ("scenes/X.json:42: /objects/3/...: ..."). Prints a one-line summary at the end.
//
// With `layout`, every canvas of every scene is also laid out on 4:3, 16:9, 19.5:9 and 21:9
// screens (platform/ui/layout_check.h) and each problem reported with the scene file and the
// object's path ("scenes/X.json: /Canvas/Play: overlaps ..."). The banner slots are reserved
// areas: the two top corner banners on every screen (the game never asks for the bottom ones),
// and the panel banner under a shown panel that carries a NativeAdsController (the panels that
// ask for it).

#include <filesystem>
#include <ostream>

namespace ls {

// Returns 0 when there is no problem, 1 when there is any.
int runCheckCommand(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err,
                    const std::filesystem::path& settingsFile = {}, bool layout = false);

}  // namespace ls
