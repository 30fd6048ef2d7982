/*
 * Gathers problems from the content files, the canvas layouts and the settings, then turns them
 * into printed lines and an exit code. The layout check runs inside the content pass, as a
 * callback handed to checkContent, while the settings are read on their own afterwards. The areas
 * that the layout check must keep free come from the sdk's own banner geometry, converted here to
 * layout coordinates.
 */
#include "app/check_command.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/data/json_text.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/sdk/ad_types.h"
#include "platform/services/settings.h"
#include "platform/ui/layout_check.h"
#include "runtime/registry_setup.h"

namespace ls {

namespace {

// The deployed settings: their own errors, and a first scene that exists.
std::vector<std::string> checkSettings(const std::filesystem::path& dir,
                                       const std::filesystem::path& runSettings) {
    std::vector<std::string> problems;
    const std::filesystem::path file = dir / "config" / "settings.json";
    std::error_code ec;
    Settings settings;
    const bool deployed = std::filesystem::exists(file, ec);
    // With neither file there is nothing to look at, so the first scene is not looked up either.
    if (!deployed && runSettings.empty()) return problems;  // defaults apply
    if (deployed) {
        const FileText in = readFileText(file.string());
        problems = in.ok() ? settings.loadText(in.text, "config/settings.json")
                           : std::vector<std::string>{"config/settings.json: " + in.error};
    }
    // Loaded second, on top of the deployed values, so the firstScene read below is the one left
    // after both files.
    if (!runSettings.empty()) {
        for (std::string& p : settings.loadFile(runSettings)) problems.push_back(std::move(p));
    }
    const std::string first = settings.getText("firstScene");
    // Passing ec keeps this from throwing: a path that cannot be examined counts as a missing
    // scene file.
    if (!std::filesystem::is_regular_file(dir / "scenes" / (first + ".json"), ec))
        problems.push_back(
            fmt::format("config/settings.json: firstScene: no scene file scenes/{}.json", first));
    return problems;
}

bool hasComponent(const GameObject& o, std::string_view type) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        if (o.component(i).typeName() == type) return true;
    }
    return false;
}

// The ad box measures y down from the top of the screen, the reserved area up from the bottom,
// hence the flip: a box 50 high at y 0 on a screen 1080 high ends up at y 1030.
ReservedArea slot(std::string name, sdk::AdPosition position, sdk::AdSize size, int x, int y,
                  const Screen& screen) {
    const sdk::AdScreen on{screen.size.x,  screen.size.y,    screen.safeLeft,
                           screen.safeTop, screen.safeRight, screen.safeBottom};
    const sdk::BannerBox b = sdk::bannerBox(position, size, x, y, on);
    return {std::move(name), {b.x, screen.size.y - b.y - b.height, b.width, b.height}};
}

// The banner slots the game shows, as the ad stand-ins place them (in the safe area; the bottom
// corners are never asked for), and the on-screen joystick as a control.
LayoutOptions layoutOptions() {
    LayoutOptions options;
    // Worked out anew for the screen passed in, because the slots depend on its size and safe
    // area. A null `shown` leaves just the two corner banners.
    options.reserved = [](const GameObject* shown, const Screen& screen) {
        using sdk::AdPosition;
        std::vector<ReservedArea> areas = {
            slot("the top-left banner", AdPosition::TopLeft, sdk::kStandardBanner, 0, 0, screen),
            slot("the top-right banner", AdPosition::TopRight, sdk::kStandardBanner, 0, 0, screen)};
        if (shown != nullptr && hasComponent(*shown, "NativeAdsController")) {
            // AdmobScript's panel banner: 5 pixels in, a thirteenth of the height down (from the
            // safe area's corner).
            const int y = static_cast<int>(screen.size.y) / 13;
            // The height is cut to an int and divided as one, so a screen 1080 high gives y = 83.
            areas.push_back(
                slot("the panel banner", AdPosition::Custom, sdk::kMediumRectangle, 5, y, screen));
            areas.back().coversShown = true;  // it opens with the panel: its card must be clear
        }
        return areas;
    };
    options.alsoInteractable = [](const GameObject& o) { return hasComponent(o, "Joystick"); };
    return options;
}

}  // namespace

int runCheckCommand(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err,
                    const std::filesystem::path& settingsFile, bool layout) {
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        fmt::print(err, "lifesim check: {} is not a folder\n", contentDir.string());
        return 1;
    }
    Registry registry;
    registerAll(registry);
    std::vector<std::string> layoutProblems;
    // Holds layoutProblems by reference and fills it while checkContent runs, so that list is
    // complete only once the call below has returned. Without `layout` it does nothing, and the
    // content check goes on as usual.
    const SceneInspector inspect = [&](const std::string& file, const Scene& scene) {
        if (!layout) return;
        for (const LayoutProblem& p : checkLayout(scene, layoutOptions()))
            layoutProblems.push_back(fmt::format("{}: {}: {}", file, p.path, p.what));
    };
    CheckReport report = checkContent(registry, contentDir, inspect);
    std::vector<std::string> settingProblems = checkSettings(contentDir, settingsFile);
    // Joined to the settings problems so that both are counted and printed together, ahead of the
    // content errors.
    settingProblems.insert(settingProblems.end(), layoutProblems.begin(), layoutProblems.end());

    for (const std::string& p : settingProblems) fmt::print(out, "{}\n", p);
    for (const DataError& e : report.errors) fmt::print(out, "{}\n", e.text());
    const std::size_t problems = report.errors.size() + settingProblems.size();
    const std::string what = fmt::format("{} scene file{} and {} asset file{}", report.sceneFiles,
                                         report.sceneFiles == 1 ? "" : "s", report.assetFiles,
                                         report.assetFiles == 1 ? "" : "s");
    // One problem from any source is enough for exit code 1. The plural endings follow the counts,
    // as in "1 problem in 1 scene file and 3 asset files".
    if (problems > 0) {
        fmt::print(out, "{} problem{} in {}\n", problems, problems == 1 ? "" : "s", what);
        return 1;
    }
    fmt::print(out, "checked {} ({} objects, {} components): no problems\n", what, report.objects,
               report.components);
    return 0;
}

}  // namespace ls
