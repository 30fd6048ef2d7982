// `lifesim play --screenshot` end to end: the real command renders a scene offscreen (SDL's EGL
// surface, with DISPLAY and WAYLAND_DISPLAY removed) and the PNG is checked for what a player
// should see. The game's main menu and gameplay scene are checked against the colours of the
// assets and scene objects they are made of; a fixture scene of known layout is checked place by
// place. One case goes through an X server (xvfb-run) when there is one to start.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/play.h"
#include "desktop/screenshot.h"
#include "tests/desktop/pixels.h"

extern char** environ;

namespace ls {
namespace {

namespace fs = std::filesystem;
const fs::path kSource = LIFESIM_SOURCE_DIR;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "lifesim-screens-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Runs a program (no shell) with this process's environment minus the display variables, and
// with leak checks off in the child: the GL driver's own allocations at exit are not ours.
int run(const std::vector<std::string>& args, bool keepDisplay = false) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string var = *e;
        if (!keepDisplay &&
            (var.rfind("DISPLAY=", 0) == 0 || var.rfind("WAYLAND_DISPLAY=", 0) == 0))
            continue;
        if (var.rfind("ASAN_OPTIONS=", 0) == 0) continue;
        env.push_back(var);
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                  "detect_leaks=0");
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Takes a screenshot of a scene with the real command and reads it back.
Image8 shoot(const std::string& scene, int frames, const std::vector<std::string>& prefix = {},
             const std::vector<std::string>& playOptions = {}) {
    TempDir dir;
    const fs::path png = dir.path() / "shot.png";
    std::vector<std::string> args = prefix;
    for (const std::string& a :
         {std::string(LIFESIM_EXE), std::string("--content"), kSource.string(),
          std::string("--data-dir"), (dir.path() / "data").string(), std::string("--seed"),
          std::string("1"), std::string("play"), std::string("--screenshot"), png.string(),
          std::string("--frames"), std::to_string(frames), std::string("--scene"), scene}) {
        args.push_back(a);
    }
    args.insert(args.end(), playOptions.begin(), playOptions.end());
    const int code = run(args, !prefix.empty());
    EXPECT_EQ(code, 0) << "lifesim play --screenshot for " << scene;
    Image8 image;
    std::string why;
    EXPECT_TRUE(readImage(png, image, why)) << why;
    keepForLooking(image);
    return image;
}

nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, true, true);
}

glm::vec3 rgb(const nlohmann::json& c) {
    return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
}

glm::vec3 spriteColor(const std::string& name) {
    for (const auto& entry : fs::directory_iterator(kSource / "assets")) {
        const nlohmann::json doc = readJson(entry.path());
        if (doc.contains("sprites") && doc["sprites"].contains(name))
            return rgb(doc["sprites"][name]["color"]);
    }
    ADD_FAILURE() << "no sprite " << name << " in assets/";
    return glm::vec3(0);
}

// The colour of the first MeshRenderer on the scene object of that name.
glm::vec3 meshColor(const nlohmann::json& objects, const std::string& name) {
    for (const auto& o : objects) {
        if (o.value("name", "") == name) {
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "MeshRenderer") return rgb(c["color"]);
        }
        if (o.contains("children")) {
            glm::vec3 found = meshColor(o["children"], name);
            if (found != glm::vec3(-1)) return found;
        }
    }
    return glm::vec3(-1);
}

double share(const Image8& img, int count) {
    return static_cast<double>(count) / (static_cast<double>(img.width) * img.height);
}

// A picture with something in it: many colours, none of which covers nearly everything.
void expectNotBlank(const Image8& img) {
    std::map<std::uint32_t, int> colours;
    for (std::size_t i = 0; i + 2 < img.rgb.size(); i += 3)
        ++colours[(img.rgb[i] << 16) | (img.rgb[i + 1] << 8) | img.rgb[i + 2]];
    int most = 0;
    for (const auto& [c, n] : colours) most = std::max(most, n);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_LT(share(img, most), 0.95);
}

// Pixels of about the hue and saturation of `color`, at any brightness: how a lit mesh looks
// (the sky's ambient light tints it a little).
int countLitLike(const Image8& img, glm::vec3 color, const Rect& r) {
    int n = 0;
    const glm::vec3 want = glm::normalize(color);
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            glm::vec3 c = pixel(img, x, y);
            if (glm::length(c) > 0.1f && glm::dot(glm::normalize(c), want) > 0.99f) ++n;
        }
    return n;
}

TEST(Screens, TheMainMenuShowsItsBackdropButtonsAndLabels) {
    const Image8 img = shoot("MainMenu", 30);
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    expectNotBlank(img);
    EXPECT_GT(share(img, countNear(img, spriteColor("ui/backdrop"), 0.03f)), 0.3) << "ui/backdrop";
    EXPECT_GT(share(img, countNear(img, spriteColor("ui/button"), 0.03f)), 0.02) << "ui/button";
    EXPECT_GT(share(img, countNear(img, spriteColor("ui/button-small"), 0.03f)), 0.01)
        << "ui/button-small";
    EXPECT_GT(countNear(img, {1, 1, 1}, 0.05f), 2000) << "white label text";
}

TEST(Screens, TheGameplaySceneShowsThePlayerAndItsControls) {
    const Image8 img = shoot("GamePlayScene 1", 30);
    expectNotBlank(img);
    // The player wears its first look (the first level's, the mother) until a level shows
    // another: her top's colour, from her character prefab's outfit.
    const nlohmann::json looks = readJson(kSource / "scenes" / "prefabs" / "player-looks.json");
    const fs::path first = looks["children"][0]["prefab"].get<std::string>();
    const nlohmann::json role = readJson(kSource / "scenes" / "prefabs" / first);
    glm::vec3 player(-1);
    for (const auto& c : role["components"])
        if (c.value("type", "") == "CharacterLook") player = rgb(c["top"]);
    ASSERT_NE(player, glm::vec3(-1)) << "the player's first look has an outfit";
    EXPECT_GT(countLitLike(img, player, {440, 160, 400, 400}), 800)
        << "the player, in her top's colour, in the middle of the view";
    EXPECT_GT(countNear(img, spriteColor("ui/button-small"), 0.03f), 2000) << "the HUD buttons";
}

// Pixels of a colour inside a box (top-down pixels).
int countNearIn(const Image8& img, glm::vec3 want, const Rect& r, float tolerance = 0.03f) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (near(pixel(img, x, y), want, tolerance)) ++n;
    return n;
}

// On a 21:9 and a phone-shaped (19.5:9) screen the corner buttons sit whole in their corners
// (a button cut by the edge shows about half its face):
// the sound button top-right, the shop (menu) or pause (gameplay) button top-left, below the
// banner slots.
TEST(Screens, CornerButtonsSitWholeInTheCornersOfWideAndPhoneScreens) {
    const glm::vec3 sound = spriteColor("ui/sound-on");
    const glm::vec3 blue = spriteColor("ui/button-small");
    for (const char* window : {"1680x720", "phone"}) {
        for (const char* scene : {"MainMenu", "GamePlayScene 1"}) {
            // The gameplay HUD is up on the scene's first frame, before the level's opening
            // cutscene fades it out.
            const bool menu = std::string(scene) == "MainMenu";
            const Image8 img = shoot(scene, menu ? 30 : 1, {}, {"--window", window});
            const float w = static_cast<float>(img.width);
            ASSERT_GT(w, 1500.0f) << window;
            const Rect topRight{w - 140, 50, 140, 130}, topLeft{0, 50, 200, 130};
            EXPECT_GT(countNearIn(img, sound, topRight), 2000) << scene << " at " << window;
            const glm::vec3 left = menu ? blue : spriteColor("ui/pause");
            EXPECT_GT(countNearIn(img, left, topLeft), 2000) << scene << " at " << window;
            EXPECT_EQ(countNearIn(img, sound, {0, 0, w, 50}), 0) << "nothing under the banners";
        }
    }
}

// The menu's sound button, pressed by a mouse tap on it (real input, through the window's own
// events): its face turns from green to red and its icon changes (waves to a cross).
TEST(Screens, TappingTheMenusSoundButtonChangesItsIcon) {
    const Image8 before = shoot("MainMenu", 30);
    const glm::vec3 on = spriteColor("ui/sound-on");
    // Where the button is: its face colour in the top-right corner.
    Rect box{static_cast<float>(before.width) - 300, 50, 300, 200};
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
        for (int x = static_cast<int>(box.x); x < before.width; ++x)
            if (near(pixel(before, x, y), on, 0.03f)) {
                lo = glm::min(lo, glm::vec2(x, y));
                hi = glm::max(hi, glm::vec2(x, y));
            }
    ASSERT_GT(hi.x - lo.x, 40.0f) << "the sound button is in the top-right corner";
    const glm::ivec2 centre = glm::ivec2((lo + hi) * 0.5f);
    const Image8 after =
        shoot("MainMenu", 30, {}, {"--tap", fmt::format("{},{}@10", centre.x, centre.y)});
    const Rect button{lo.x, lo.y, hi.x - lo.x + 1, hi.y - lo.y + 1};
    auto count = [&](const Image8& img, auto&& is) {
        int n = 0;
        for (int y = static_cast<int>(button.y); y < static_cast<int>(button.y + button.height);
             ++y)
            for (int x = static_cast<int>(button.x); x < static_cast<int>(button.x + button.width);
                 ++x)
                n += is(pixel(img, x, y), x, y) ? 1 : 0;
        return n;
    };
    auto green = [](glm::vec3 c, int, int) { return c.g > c.r + 0.25f && c.g > c.b + 0.25f; };
    auto red = [](glm::vec3 c, int, int) { return c.r > c.g + 0.25f && c.r > c.b + 0.25f; };
    EXPECT_GT(count(before, green), 2000);
    EXPECT_LT(count(after, green), 50) << "no longer green";
    EXPECT_GT(count(after, red), 2000) << "red once the sound is off";
    // The icon: white strokes on the face, in other places once pressed.
    auto white = [](const Image8& img, int x, int y) {
        const glm::vec3 c = pixel(img, x, y);
        return std::min({c.r, c.g, c.b}) > 0.9f;
    };
    const int either = count(
        before, [&](glm::vec3, int x, int y) { return white(before, x, y) || white(after, x, y); });
    const int changed = count(
        before, [&](glm::vec3, int x, int y) { return white(before, x, y) != white(after, x, y); });
    ASSERT_GT(either, 300) << "a white icon on the button";
    EXPECT_GT(changed, either / 4) << "the icon changed: " << changed << " of " << either;
}

// The story panel, opened by a tap on the menu's Story mode button, at 16:9 and 21:9: its frame
// hides the menu behind it (no title showing through) and both story buttons are on it.
TEST(Screens, TheStoryPanelCoversTheMenuWithItsTwoStoriesOnWideScreens) {
    const glm::vec3 panel = spriteColor("ui/panel");
    for (const char* window : {"1280x720", "1680x720"}) {
        int w = 0, h = 0;
        ASSERT_TRUE(parseWindowSize(window, w, h));
        const Image8 img = shoot("MainMenu", 40, {},
                                 {"--window", window, "--tap", fmt::format("{},470@10", w / 2)});
        ASSERT_EQ(img.width, w);
        // Just inside the frame's top edge, where the menu's title lies behind it.
        const Rect behindTitle{w / 2.0f - 180, 126, 360, 30};
        EXPECT_EQ(countNearIn(img, panel, behindTitle, 0.006f),
                  static_cast<int>(behindTitle.width * behindTitle.height))
            << "the frame is opaque at " << window;
        for (const char* button : {"ui/button", "ui/button-red"}) {
            EXPECT_GT(countNearIn(img, spriteColor(button), {0, 0, static_cast<float>(w), 720}),
                      15000)
                << button << " at " << window;
        }
    }
}

TEST(Screens, TheFixtureSceneShowsEveryKindOfThingWhereItIs) {
    const Image8 img = shoot((kSource / "tests/fixtures/desktop/showcase.json").string(), 60);
    ASSERT_EQ(img.width, 1280);
    // The sky of the scene's own material: its blue top above, lighter towards the horizon.
    const glm::vec3 top = pixel(img, 400, 4);
    EXPECT_TRUE(bluish(top)) << describe(top);
    EXPECT_GT(pixel(img, 400, 300).r, top.r + 0.2f) << "lighter near the horizon";
    // Lit primitives in their colours: the box left, the character in the middle, the tower right.
    EXPECT_GT(countLitLike(img, {0.9f, 0.1f, 0.1f}, {300, 360, 160, 130}), 3000) << "box";
    EXPECT_GT(countLitLike(img, {0.9f, 0.5f, 0.6f}, {580, 260, 120, 220}), 3000) << "character";
    EXPECT_GT(countLitLike(img, {0.2f, 0.4f, 0.9f}, {840, 250, 130, 240}), 3000) << "tower";
    EXPECT_GT(countLitLike(img, {0.5f, 0.6f, 0.45f}, {0, 560, 1280, 80}), 20000) << "ground";
    // The animator's true boolean as a label above the character: light letters on a dark pill.
    EXPECT_GT(countNear(img, {0.26f, 0.28f, 0.36f}, 0.1f), 0);
    EXPECT_GT(countBright(img, {590, 205, 100, 35}), 20) << "the label's letters";
    // Particles rising above the character while the effect plays.
    EXPECT_GT(countLitLike(img, {1.0f, 0.55f, 0.30f}, {560, 30, 160, 190}) +
                  countLitLike(img, {0.55f, 0.85f, 1.0f}, {560, 30, 160, 190}),
              10);
    // The canvas: a sprite-coloured image, a button and the same button not interactable (dimmed
    // and half transparent), a group at half alpha, a slider filled to three quarters.
    EXPECT_TRUE(near(pixel(img, 100, 60), {1, 0, 1}, 0.02f)) << describe(pixel(img, 100, 60));
    EXPECT_TRUE(near(pixel(img, 40, 180), {0.95f, 0.6f, 0.2f}, 0.02f));
    EXPECT_GT(countBright(img, {20, 150, 160, 60}), 300);
    const glm::vec3 locked = pixel(img, 40, 260);
    EXPECT_LT(locked.r, 0.95f * 0.78f) << describe(locked);
    const glm::vec3 faded = pixel(img, 1180, 210);
    EXPECT_GT(faded.r, 0.6f);
    EXPECT_LT(faded.r, 0.95f) << "half of the yellow over the sky: " << describe(faded);
    const glm::vec3 fill{0.30f, 0.72f, 0.45f};
    EXPECT_TRUE(near(pixel(img, 500, 660), fill, 0.03f)) << describe(pixel(img, 500, 660));
    EXPECT_FALSE(near(pixel(img, 800, 660), fill, 0.1f)) << "past three quarters it is empty";
    EXPECT_TRUE(near(pixel(img, 740, 660), {0.98f, 0.98f, 0.98f}, 0.05f)) << "the knob";
    // The immediate-mode buttons of the GUI pass, over everything.
    EXPECT_TRUE(near(pixel(img, 710, 90), {0.24f, 0.26f, 0.33f}, 0.08f))
        << describe(pixel(img, 710, 90));
    EXPECT_GT(countBright(img, {700, 30, 200, 40}), 100) << "the label Show_Game_Ads";
}

// Dark pixels in a rectangle (top-down): the inspector's window backgrounds.
int countDark(const Image8& img, const Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const glm::vec3 c = pixel(img, x, y);
            n += std::max({c.r, c.g, c.b}) < 0.25f ? 1 : 0;
        }
    return n;
}

TEST(Screens, WithDevTheInspectorShowsTheTreeAndTheSelectedObjectBesideTheGame) {
    const Image8 img = shoot("MainMenu", 30, {}, {"--dev", "--inspect", "/Canvas/PlayButton"});
    ASSERT_EQ(img.width, 1280);
    // The scene tree on the left, the inspector on the right: dark panels with light text.
    const Rect tree{0, 0, 300, 720}, fields{900, 0, 380, 720};
    EXPECT_GT(countDark(img, tree), 300 * 720 / 2);
    EXPECT_GT(countDark(img, fields), 380 * 720 / 2);
    EXPECT_GT(countBright(img, tree), 1500) << "the tree's names";
    EXPECT_GT(countBright(img, fields), 3000) << "the fields of /Canvas/PlayButton";
    // The selected node's highlight (ImGui's header blue) in the tree.
    int highlight = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 300; ++x) {
            const glm::vec3 c = pixel(img, x, y);
            highlight += c.b > 0.35f && c.b > 1.4f * c.r && c.b > 1.1f * c.g ? 1 : 0;
        }
    EXPECT_GT(highlight, 2000) << "the selected PlayButton";
    // The game goes on between the panels: the menu's play button in its colour.
    EXPECT_GT(countNear(img, spriteColor("ui/button"), 0.03f), 10000);
}

TEST(Screens, AnXServerWindowLooksTheSameAsTheOffscreenOne) {
    if (run({"sh", "-c", "command -v xvfb-run >/dev/null"}) != 0) GTEST_SKIP() << "no xvfb-run";
    const Image8 img = shoot("MainMenu", 30, {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24"});
    ASSERT_EQ(img.width, 1280);
    EXPECT_GT(share(img, countNear(img, spriteColor("ui/backdrop"), 0.03f)), 0.3);
    // Not the play button: the X server's pointer rests in the middle of the screen, over it.
    EXPECT_GT(share(img, countNear(img, spriteColor("ui/button-small"), 0.03f)), 0.01);
}

TEST(Screens, TheSunCastsAShadowDarkerThanTheLitGroundBesideACharacter) {
    const Image8 img = shoot((kSource / "tests/fixtures/desktop/shadow.json").string(), 5);
    // The character stands in the middle; the sun, behind the camera and to its left, throws its
    // shadow forwards and to the right. Ground as far to its left is in the sun.
    auto brightness = [&](int x, int y) {
        const glm::vec3 c = pixel(img, x, y);
        return c.r + c.g + c.b;
    };
    const float lit = brightness(400, 400);
    EXPECT_GT(lit, 2.2f) << "the sunny ground is bright: " << describe(pixel(img, 400, 400));
    int shaded = 0;
    for (int y = 375; y < 430; ++y)
        for (int x = 690; x < 800; ++x) shaded += brightness(x, y) < lit * 0.75f ? 1 : 0;
    EXPECT_GT(shaded, 600) << "ground in the character's shadow, well darker than " << lit;
    int elsewhere = 0;  // and no shadow where nothing stands between the ground and the sun
    for (int y = 375; y < 430; ++y)
        for (int x = 250; x < 560; ++x) elsewhere += brightness(x, y) < lit * 0.75f ? 1 : 0;
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace
}  // namespace ls
