/*
 * Holds the fixtures that the harnesses share, each built on first use and then reused for every
 * later input. catalog() pulls in the other two: it reads the assets folder of contentDir() and
 * checks it against registry(). sceneBuildOf() wraps raw input bytes as a scene file in memory.
 */
#include "fuzz/fuzz_content.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/media/register.h"
#include "platform/nav/register.h"
#include "platform/physics/register.h"
#include "platform/ui/register.h"

#ifndef LIFESIM_SOURCE_DIR
#error "LIFESIM_SOURCE_DIR names the source tree (set by fuzz/CMakeLists.txt)"
#endif

namespace ls::fuzz {

namespace fs = std::filesystem;

const Registry& registry() {
    static const Registry* made = [] {
        static Registry r;
        registerPhysics(r);
        registerUi(r);
        registerMedia(r);
        registerNav(r);
        return &r;
    }();
    return *made;
}

const fs::path& contentDir() {
    static const fs::path dir = [] {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "lifesim-fuzz-XXXXXX").string();
        fs::path d = mkdtemp(pattern.data());
        const fs::path source = LIFESIM_SOURCE_DIR;
        // The copy below creates only the last folder of its target, so scenes/ must exist first.
        fs::create_directories(d / "scenes");
        fs::copy(source / "scenes" / "prefabs", d / "scenes" / "prefabs",
                 fs::copy_options::recursive);
        fs::copy(source / "assets", d / "assets", fs::copy_options::recursive);
        return d;
    }();
    return dir;
}

const AssetLibrary& catalog() {
    static const AssetLibrary* made = [] {
        static AssetLibrary a;
        a.loadCatalog(contentDir() / "assets", "assets", &registry());
        return &a;
    }();
    return *made;
}

void quietLog() {
    log::setConsoleLevel(LogLevel::Error);
}

SceneBuild sceneBuildOf(const std::uint8_t* data, std::size_t size) {
    SceneBuild b;
    b.name = "Fuzz";
    // Only names a place in the content folder; the input itself is not written there.
    b.path = contentDir() / "scenes" / "Fuzz.json";
    b.file = std::make_unique<SourceFile>("scenes/Fuzz.json",
                                          std::string(reinterpret_cast<const char*>(data), size));
    return b;
}

}  // namespace ls::fuzz
