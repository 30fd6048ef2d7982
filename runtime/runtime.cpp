#include "runtime/runtime.h"

#include <cmath>
#include <limits>

#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/media/media_system.h"
#include "platform/physics/register.h"
#include "platform/sdk/sdk_state.h"
#include "platform/services/services.h"
#include "platform/ui/event_system.h"
#include "platform/ui/gui.h"
#include "platform/ui/register.h"
#include "runtime/pointer_input.h"
#include "runtime/registry_setup.h"

namespace ls {

namespace {

// The SDK stand-ins (banners, full-screen ads, analytics) and the probes that read them; both
// live as long as the world.
void installSdks(Runtime& rt) {
    auto& ads = rt.world().addSystem<sdk::SdkSystem>(sdk::SdkConfig::fromServices(rt.services()));
    sdk::fillProbes(ads.sdks(), rt.probes());
}

// The systems and probes of the layers above the platform: a layer with a system of its own
// adds it here and fills in the probes it answers.
void installGameParts(Runtime& rt) {
    installSdks(rt);
}

}  // namespace

std::vector<std::string> loadRunSettings(Settings& settings,
                                         const std::filesystem::path& contentRoot,
                                         const std::filesystem::path& settingsFile) {
    std::vector<std::string> errors;
    const std::filesystem::path deployed = contentRoot / "config" / "settings.json";
    std::error_code ec;
    if (std::filesystem::exists(deployed, ec)) errors = settings.loadFile(deployed);
    if (!settingsFile.empty()) {
        std::vector<std::string> more = settings.loadFile(settingsFile);
        errors.insert(errors.end(), more.begin(), more.end());
    }
    return errors;
}

Result<std::unique_ptr<Runtime>> Runtime::open(RuntimeConfig config) {
    ServicesConfig sc;
    sc.dataDir = config.dataDir;
    sc.settings = config.settings;
    sc.seed = config.seed;
    sc.headless = config.headless;
    OpenedServices opened = Services::open(sc);
    if (!opened.services) return Result<std::unique_ptr<Runtime>>::failure(opened.error);

    auto rt = std::make_unique<Runtime>(Key{});
    rt->config_ = std::move(config);
    rt->services_ = std::move(opened.services);
    rt->scope_ = std::make_unique<ServicesScope>(*rt->services_);
    if (rt->config_.openLogFile) log::openFile(rt->services_->dataDir / "lifesim.log");

    rt->registry_ = std::make_unique<Registry>();
    registerAll(*rt->registry_);

    WorldOptions wo;
    wo.frameTime = rt->config_.frameTime;
    rt->world_ = std::make_unique<World>(wo);
    World& world = *rt->world_;
    // Scene loading comes first: a finished load is swapped in before anything else of a frame.
    rt->scenes_ = &world.addSystem<SceneManager>(world, *rt->registry_, rt->config_.contentRoot);
    for (const auto& [name, file] : rt->config_.sceneMaps) rt->scenes_->mapScene(name, file);
    rt->catalogErrors_ = rt->scenes_->loadCatalog();
    installPhysics(world);
    installUi(world);
    installMedia(world);
    rt->events_ = world.system<EventSystem>();
    rt->gui_ = world.system<GuiSystem>();
    installGameParts(*rt);
    rt->pointers_ = std::make_unique<PointerInput>(world, *rt->events_, *rt->gui_);
    return rt;
}

Runtime::Runtime(Key) {}

Runtime::~Runtime() {
    // The world goes first: its components may still reach the services while torn down.
    pointers_.reset();
    world_.reset();
    registry_.reset();
    if (config_.openLogFile) log::closeFile();
    scope_.reset();
    services_.reset();
}

void Runtime::step() {
    world_->step();
}

void Runtime::step(int frames) {
    for (int i = 0; i < frames; ++i) world_->step();
}

int Runtime::framesFor(double seconds) const {
    if (!(seconds > 0)) return 0;
    // Held within int: a huge time (or a tiny frame) must not overflow the conversion.
    const double frames = std::ceil(seconds / config_.frameTime - 1e-9);
    return frames < std::numeric_limits<int>::max() ? static_cast<int>(frames)
                                                    : std::numeric_limits<int>::max();
}

}  // namespace ls
