/*
 * Runs the game in a window, or offscreen for a screenshot. runPlay() opens settings, data folder,
 * window, runtime and first scene in that order, giving up with a message and an exit code at the
 * first failure, then hands over to PlaySession. Each turn of its loop feeds input to the runtime,
 * steps the world, copies what is to be seen into a Frame and draws from that copy. Input handlers
 * and painting share pointer_, and the two Frames take turns so that an offscreen run can draw one
 * behind. The parsers for the command line's window size and taps are here too.
 */
#include "desktop/play.h"

#include <SDL.h>
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <tuple>

#include "desktop/ad_overlay.h"
#include "desktop/audio.h"
#include "desktop/controls.h"
#include "desktop/frame_limiter.h"
#include "desktop/frame_stats.h"
#include "desktop/inspector.h"
#include "desktop/live_reload.h"
#include "desktop/painter.h"
#include "desktop/recorder.h"
#include "desktop/scene_renderer.h"
#include "desktop/screenshot.h"
#include "desktop/sound.h"
#include "desktop/ui_layer.h"
#include "desktop/window.h"
#include "desktop/world_layer.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/joystick.h"
#include "platform/sdk/sdk_state.h"
#include "platform/services/data_dir.h"
#include "platform/services/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/gui.h"
#include "runtime/pointer_input.h"

namespace ls {

namespace {

constexpr double kFramesPerSecond = 60.0;

// A scene that could not be loaded leaves the game where it was (a splash that never ends, a
// loading screen): a plain panel of the window's own says why, over whatever is on screen.
void drawLoadFailure(const std::string& why, glm::vec2 windowSize) {
    // Leaves 20 points at each side in a narrow window: 600 wide gives a panel of 560. The height
    // of 0 further down lets ImGui fit it to the text.
    const float width = std::min(windowSize.x - 40.0f, 720.0f);
    ImGui::SetNextWindowPos(ImVec2(windowSize.x * 0.5f, windowSize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(width, 0.0f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.92f);
    ImGui::Begin("This part of the game cannot be shown", nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextWrapped("%s", why.c_str());
    ImGui::Spacing();
    ImGui::TextWrapped("The game stays where it was: mend the file and start it again.");
    ImGui::End();
}

// One run of the window: input in, a frame of the game, the picture out.
class PlaySession {
public:
    // Options, window and runtime are kept by reference and must outlive the session. The window
    // has to be open already, as the renderer and the painter need its GL context.
    PlaySession(const PlayOptions& options, Window& window, Runtime& runtime)
        : options_(options),
          window_(window),
          runtime_(runtime),
          painter_(runtime.config().contentRoot, window.fonts(), window.shadowCorners()),
          pointers_(runtime.pointers()) {}

    void startSound();
    // --record: every input goes to `recorder` too, and frames run at the fixed frame time.
    void record(Recorder& recorder);
    // The inspector, open at launch with --dev; live reload only with --dev.
    void startDevTools(bool dev, std::string_view inspect);
    int run();

private:
    bool screenshotRun() const { return !options_.screenshotFile.empty(); }
    glm::vec2 screen() const { return glm::vec2(window_.drawableSize()); }
    // SDL window points to screen pixels (origin bottom-left, +y up).
    glm::vec2 toScreen(int x, int y) const;
    // Null when the world has no SdkSystem.
    sdk::Sdks* sdks() const;

    void syncScreenSize();
    // --tap: the mouse events of the taps pressed or released at this frame, queued as the
    // window's own.
    void pushScriptedTaps(int frame) const;
    bool pollEvents();  // false once the window is closed
    void onMouseButton(const SDL_MouseButtonEvent& e);
    void onMouseMotion(const SDL_MouseMotionEvent& e);
    void onFinger(const SDL_TouchFingerEvent& e);
    void onKey(const SDL_KeyboardEvent& e);
    void pressEscape();
    void feedStick();
    // What a frame shows, taken from the game once it has run.
    struct Frame {
        SceneView scene;
        PaintList paint;
    };
    // Takes the frame from the game; `shadowsAhead`: draws its shadows now, to be shown later.
    void takeFrame(Frame& frame, bool shadowsAhead);
    void draw(const Frame& frame);
    bool writeScreenshot(const std::filesystem::path& file);

    const PlayOptions& options_;
    Window& window_;
    Runtime& runtime_;
    SceneRenderer renderer_;
    Painter painter_;
    std::unique_ptr<AudioOut> audio_;
    // Set whenever audio_ is: startSound() makes both or neither, and run() checks only audio_
    // before using it.
    std::unique_ptr<SoundBank> sounds_;
    std::vector<VoiceState> voices_;
    // Offscreen, a frame's shadows are drawn before the frame before it is shown, so that the
    // rasteriser draws them while the CPU finishes that one (frames take turns here).
    std::array<Frame, 2> frames_;
    const Frame* shown_ = &frames_[0];  // the frame drawn last (the inspector picks in it)
    PointerView pointer_;
    // A full-screen ad, an immediate-mode button, a joystick or the canvases take each press.
    PointerInput& pointers_;
    std::map<SDL_FingerID, int> fingers_;  // the pointer of each finger down
    StickKeys keys_;
    KeySteering keySteering_;
    // Starts at zero, which no usable window matches, so the first sync always reports the size.
    glm::ivec2 lastScreen_{0, 0};
    int drawCalls_ = 0;  // by the last draw(), 3D and 2D
    FrameStats stats_;
    std::unique_ptr<Inspector> inspector_;  // --dev
    std::unique_ptr<LiveReload> reload_;    // --dev
    // Not owned; the recorder has to outlive the session.
    Recorder* recorder_ = nullptr;          // --record
};

glm::vec2 PlaySession::toScreen(int x, int y) const {
    const glm::vec2 points = glm::vec2(window_.windowSize());
    const glm::vec2 pixels = screen();
    // In a window of 800 by 450 points with 1600 by 900 pixels, the point (100, 50) becomes (200,
    // 900 - 100) = (200, 800). A window without size falls back to a scale of 1 instead of
    // dividing by zero.
    const glm::vec2 scale = {points.x > 0 ? pixels.x / points.x : 1.0f,
                             points.y > 0 ? pixels.y / points.y : 1.0f};
    return {static_cast<float>(x) * scale.x, pixels.y - static_cast<float>(y) * scale.y};
}

sdk::Sdks* PlaySession::sdks() const {
    auto* system = runtime_.world().system<sdk::SdkSystem>();
    return system != nullptr ? &system->sdks() : nullptr;
}

void PlaySession::startSound() {
    std::string why;
    audio_ = AudioOut::open(why);
    if (audio_ == nullptr) {
        // A missing device is no error: audio_ stays null and the loop skips its sound step.
        log::info("no audio device ({}): playing silent", why);
        return;
    }
    log::info("sound: {}", audio_->description());
    sounds_ = std::make_unique<SoundBank>(runtime_.config().contentRoot, audio_->sampleRate());
}

void PlaySession::record(Recorder& recorder) {
    recorder_ = &recorder;
    // The callbacks set here hold the recorder by reference, so it must live for as long as any of
    // them can be called.
    runtime_.events().watchQueue([&recorder](EventSystem::Phase phase, glm::vec2 at, int id) {
        if (phase == EventSystem::Phase::Down) recorder.pointerDown(at, id);
        if (phase == EventSystem::Phase::Move) recorder.pointerMove(at, id);
        if (phase == EventSystem::Phase::Up) recorder.pointerUp(at, id);
    });
    pointers_.onAdAction = [&recorder](sdk::AdAction taken) {
        // Indexed by the value of the action, so the words have to stay in the order in which
        // AdAction declares its values.
        static constexpr const char* kWords[] = {"close", "finish", "skip", "fail"};
        recorder.ad(kWords[static_cast<int>(taken)]);
    };
    pointers_.onGuiPress = [&recorder](const std::string& label) { recorder.gui(label); };
}

void PlaySession::startDevTools(bool dev, std::string_view inspect) {
    inspector_ = std::make_unique<Inspector>(runtime_.world(), runtime_.registry(),
                                             runtime_.scenes(), runtime_.services());
    // Without --dev the inspector still exists but starts hidden, and F1 brings it up.
    inspector_->setVisible(dev);
    if (!inspect.empty()) inspector_->selectWhenThere(std::string(inspect));
    if (!dev) return;
    reload_ = std::make_unique<LiveReload>(runtime_.scenes());
    inspector_->setLiveReload(reload_.get());
}

void PlaySession::syncScreenSize() {
    const glm::ivec2 size = window_.drawableSize();
    // A size of zero, as a minimised window may report, is not passed on: the game keeps its last
    // real size.
    if (size == lastScreen_ || size.x <= 0 || size.y <= 0) return;
    lastScreen_ = size;
    runtime_.services().device.setScreenSize(size.x, size.y);
}

void PlaySession::pushScriptedTaps(int frame) const {
    for (const ScriptedTap& tap : options_.taps) {
        // A tap at frame 5 is pressed in frame 5 and released in frame 6, so the world steps once
        // with the pointer down. The release needs a following frame: a run that ends at frame 5
        // never sends it.
        if (frame != tap.frame && frame - 1 != tap.frame) continue;  // no overflow at INT_MAX
        SDL_Event e{};
        if (frame == tap.frame) {  // the pointer comes to the point, then presses
            e.type = SDL_MOUSEMOTION;
            e.motion.x = tap.x;
            e.motion.y = tap.y;
            SDL_PushEvent(&e);
            // SDL_Event is a union, so the motion's fields would otherwise show through in the
            // button event.
            e = {};
        }
        e.type = frame == tap.frame ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = frame == tap.frame ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        // Window points from the top-left corner, which onMouseButton() converts like those of a
        // real click.
        e.button.x = tap.x;
        e.button.y = tap.y;
        SDL_PushEvent(&e);
    }
}

bool PlaySession::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        // The window sees each event before the game does, so the inspector's answers about
        // capturing input can take it into account.
        window_.processEvent(e);
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                onMouseButton(e.button);
                break;
            case SDL_MOUSEMOTION:
                onMouseMotion(e.motion);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                onFinger(e.tfinger);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                onKey(e.key);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.inside = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    keys_ = {};  // keys released elsewhere never come back to us
                    // Presses under way are cancelled, not released, so losing the focus does not
                    // click anything. With fingers_ emptied, a late motion or lift of such a
                    // finger finds no entry and is ignored.
                    pointers_.cancelAll();
                    fingers_.clear();
                    pointer_.down = false;
                }
                break;
            default:
                break;
        }
    }
    return true;
}

void PlaySession::onMouseButton(const SDL_MouseButtonEvent& e) {
    // SDL also reports touches as mouse events. onFinger() handles the touches themselves, so
    // these would press everything twice.
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const glm::vec2 p = toScreen(e.x, e.y);
    if (inspector_ != nullptr && inspector_->visible() && e.type == SDL_MOUSEBUTTONDOWN) {
        // Only presses are kept from the game here. A release goes through even over the
        // inspector, so that a press begun in the game always ends.
        if (inspector_->capturesPointer() || inspector_->covers(p, screen())) return;
        // A right click picks anything; a left click picks in the 3D view and plays on.
        if (e.button == SDL_BUTTON_RIGHT || EventSystem::raycast(runtime_.world(), p) == nullptr)
            inspector_->pickAt(p, screen(), shown_->scene.camera);
    }
    // Other buttons serve the inspector alone and never reach the game.
    if (e.button != SDL_BUTTON_LEFT) return;
    pointer_.position = p;
    pointer_.inside = true;
    pointer_.down = e.type == SDL_MOUSEBUTTONDOWN;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        // The mouse is always pointer 0; fingers count from 1.
        pointers_.down(0, p);
    } else {
        pointers_.up(0, p);
    }
}

void PlaySession::onMouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const glm::vec2 p = toScreen(e.x, e.y);
    pointer_.position = p;
    pointer_.inside = true;
    pointers_.move(0, p);
}

void PlaySession::onFinger(const SDL_TouchFingerEvent& e) {
    // Finger positions are fractions of the window, from its top-left corner.
    const glm::vec2 size = screen();
    // SDL measures down from the top and the game up from the bottom: e.y = 0.25 in a screen 720
    // high gives 540.
    const glm::vec2 p{e.x * size.x, (1.0f - e.y) * size.y};
    if (e.type == SDL_FINGERDOWN) {
        int id = 1;
        // One above the highest id in use, so a new finger never takes the id of one still down:
        // with 1 and 2 down and 1 lifted, the next gets 3. Once all are up, counting starts at 1
        // again.
        for (const auto& [finger, used] : fingers_) id = std::max(id, used + 1);
        fingers_[e.fingerId] = id;
        pointers_.down(id, p);
        return;
    }
    const auto it = fingers_.find(e.fingerId);
    if (it == fingers_.end()) return;
    if (e.type == SDL_FINGERMOTION) {
        pointers_.move(it->second, p);
        return;
    }
    pointers_.up(it->second, p);
    fingers_.erase(it);
}

void PlaySession::onKey(const SDL_KeyboardEvent& e) {
    const bool down = e.type == SDL_KEYDOWN;
    if (inspector_ != nullptr) {
        // Tested before the capture check, so F1 can close the inspector even while one of its
        // fields has the keyboard.
        if (down && e.repeat == 0 && e.keysym.scancode == SDL_SCANCODE_F1) inspector_->toggle();
        if (inspector_->capturesKeyboard()) return;
    }
    // Scancodes name places on the keyboard, so the W, A, S, D cluster keeps its shape on other
    // layouts.
    switch (e.keysym.scancode) {
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_UP:
            keys_.up = down;
            break;
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_DOWN:
            keys_.down = down;
            break;
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_LEFT:
            keys_.left = down;
            break;
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_RIGHT:
            keys_.right = down;
            break;
        case SDL_SCANCODE_ESCAPE:
            if (down && e.repeat == 0) pressEscape();
            break;
        case SDL_SCANCODE_F12:
            // Key repeats are ignored, so holding F12 down saves one picture.
            if (down && e.repeat == 0) {
                const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
                const auto file =
                    runtime_.services().dataDir / fmt::format("screenshot-{}.png", stamp);
                if (writeScreenshot(file)) log::info("screenshot saved: {}", file.string());
            }
            break;
        default:
            break;
    }
}

void PlaySession::pressEscape() {
    // An ad on screen gets the key first, and the game's own target is looked for only if no ad
    // used it.
    if (pointers_.escapeAd()) return;
    if (GameObject* target = findEscapeTarget(runtime_.world())) {
        // The button is up, uncovered: a tap at its centre is the same press, as recorded.
        if (recorder_ != nullptr) {
            const glm::vec2 at = EventSystem::screenPositionOf(*target);
            recorder_->pointerDown(at);
            recorder_->pointerUp(at);
        }
        // The click goes straight to the target and not through pointers_, which is why the tap
        // was given to the recorder by hand.
        runtime_.events().click(*target);
    }
}

void PlaySession::feedStick() {
    // Keys steer only while held, so the on-screen stick works by pointer the rest of the time.
    const std::optional<glm::vec2> input =
        keySteering_.feed(keys_, pointers_.adCovers(), pointers_.holdsStick());
    // No value means the keys have nothing to say, and the stick is left alone. Setting it to zero
    // here would fight a pointer that is dragging it.
    if (!input) return;
    if (Joystick* stick = Joystick::findActive(runtime_.world())) stick->setInput(*input);
}

void PlaySession::takeFrame(Frame& frame, bool shadowsAhead) {
    const glm::vec2 size = screen();
    SceneView& scene = frame.scene;
    gatherScene(runtime_.world(), scene);
    PaintList& paint = frame.paint;
    // The Frame is reused every other turn, so last time's commands have to go first.
    paint.clear();
    // The order of these calls is the order of painting: the world overlay lowest, then the
    // canvases, then the immediate-mode buttons, with an ad over them all.
    paintWorldOverlay(scene, size, paint);
    paintCanvases(runtime_.world(), size, pointer_, paint);
    paintGuiButtons(runtime_.gui().buttons(), pointer_, size, paint);
    if (sdk::Sdks* s = sdks()) {
        const sdk::SdkState state(*s);
        const float interstitial = runtime_.services().settings.getFloat("ads.fullscreenSeconds");
        AdOverlay::paint(state, Screen::current(), interstitial, s->video().fullscreenLength(),
                         pointer_, paint);
    }
    if (shadowsAhead)
        renderer_.drawShadowsAhead(scene.camera ? &*scene.camera : nullptr, scene.sky,
                                   scene.meshes);
}

void PlaySession::draw(const Frame& frame) {
    const glm::vec2 size = screen();
    const SceneView& scene = frame.scene;
    // The 3D view goes first. ImGui's background list then puts the 2D layer over it, and the
    // inspector and the failure panel, being ImGui windows, lie above both.
    renderer_.draw(window_.drawableSize(), scene.camera ? &*scene.camera : nullptr, scene.sky,
                   scene.meshes, scene.extras());
    shown_ = &frame;

    window_.beginFrame();
    // 1600 pixels across a window of 800 points gives 2. A window without width counts as 1 to 1.
    const float pixelsPerPoint =
        window_.windowSize().x > 0 ? size.x / static_cast<float>(window_.windowSize().x) : 1.0f;
    painter_.paint(frame.paint, *ImGui::GetBackgroundDrawList(), pixelsPerPoint);
    if (inspector_ != nullptr) inspector_->draw(glm::vec2(window_.windowSize()));
    if (const std::string& failed = runtime_.scenes().loadFailure(); !failed.empty())
        drawLoadFailure(failed, glm::vec2(window_.windowSize()));
    window_.renderFrame();
    drawCalls_ = renderer_.drawCalls();
    // Counts the commands that really draw: callbacks, such as the painter's clears, and commands
    // without elements are left out.
    if (const ImDrawData* d = ImGui::GetDrawData()) {
        for (int i = 0; i < d->CmdListsCount; ++i) {
            for (const ImDrawCmd& cmd : d->CmdLists[i]->CmdBuffer)
                drawCalls_ += cmd.UserCallback == nullptr && cmd.ElemCount > 0 ? 1 : 0;
        }
    }
}

bool PlaySession::writeScreenshot(const std::filesystem::path& file) {
    const glm::ivec2 size = window_.drawableSize();
    std::string why;
    if (!writePng(file, readFramebuffer(size.x, size.y), why)) {
        std::cerr << "lifesim: " << why << "\n";
        return false;
    }
    return true;
}

int PlaySession::run() {
    FrameLimiter limiter(kFramesPerSecond);
    // A given frame count wins, a screenshot run without one uses the default, and 0 means to run
    // until the window is closed.
    const int frames =
        options_.frames > 0 ? options_.frames : (screenshotRun() ? kDefaultScreenshotFrames : 0);
    // Offscreen, nobody looks at a frame as it is made: each frame's shadows go to the rasteriser
    // before the frame before is lit, so neither waits for the other. A window would show every
    // frame one frame late.
    const bool ahead = window_.offscreen();
    for (int frame = 1; frames == 0 || frame <= frames; ++frame) {
        // Screenshot runs keep this fixed step and never wait, so they finish as fast as they can
        // and the game sees even time. The first frame uses it too, since nothing has been
        // measured yet.
        double dt = 1.0 / kFramesPerSecond;
        if (!screenshotRun()) {
            const double real = limiter.waitForNextFrame();
            if (frame > 1 && recorder_ == nullptr) dt = real;  // recorded runs replay exactly
        }
        // Taken after the limiter's wait, so the time spent waiting does not count towards the
        // frame.
        const FrameStart started = FrameStart::now();
        // Queued before polling, so a tap reaches the game in the very frame it names.
        pushScriptedTaps(frame);
        if (!pollEvents()) break;
        // Done before the step, so the game lays itself out for the size it is about to be drawn
        // at.
        syncScreenSize();
        if (reload_ != nullptr) reload_->poll();
        feedStick();
        // The inspector can hold the world still. The frame is then drawn again without a step,
        // and the recorder is not told of it, so a recording holds stepped frames only.
        if (inspector_ == nullptr || inspector_->takeFrame()) {
            if (recorder_ != nullptr) recorder_->beforeFrame(runtime_.world());
            runtime_.world().step(dt);
            if (recorder_ != nullptr) recorder_->afterFrame(runtime_.world());
        }
        if (audio_ != nullptr) {
            gatherVoices(runtime_.world(), *sounds_, voices_);
            audio_->setVoices(voices_);
        }
        // Frame 1 goes to slot 1, frame 2 to slot 0, and so on. Slot (frame - 1) % 2 thus still
        // holds the frame before, untouched until the next turn.
        Frame& taken = frames_[static_cast<std::size_t>(frame % 2)];
        takeFrame(taken, ahead);
        if (!ahead) {
            draw(taken);
        } else if (frame > 1) {
            draw(frames_[static_cast<std::size_t>((frame - 1) % 2)]);
        }
        const bool last = frames != 0 && frame == frames;
        // An offscreen run of 3 frames takes 1; takes 2 and draws 1; takes 3 and draws 2, swaps,
        // then draws 3. Without this extra draw the screenshot would show frame 2.
        if (ahead && last) {  // the frame before went to the rasteriser: this one follows
            window_.swap();
            draw(taken);
        }
        // The picture is read back after the last draw and before its swap.
        if (screenshotRun() && last) {
            if (!writeScreenshot(options_.screenshotFile)) return 1;
            std::cout << "screenshot: " << options_.screenshotFile << " (" << frames
                      << " frames)\n";
        }
        window_.swap();
        stats_.add(started, drawCalls_, renderer_.geometry());
    }
    if (options_.stats) stats_.report(std::cout, renderer_.drawCalls());
    // An offscreen run has nobody to read the panel: it fails with the reason.
    if (const std::string& failed = runtime_.scenes().loadFailure();
        screenshotRun() && !failed.empty()) {
        std::cerr << "lifesim: " << failed << "\n";
        return 1;
    }
    return 0;
}

std::uint64_t seedOf(const CommonOptions& common) {
    if (common.seed) return *common.seed;
    std::random_device device;
    // Each draw gives 32 bits, so two are joined to fill the seed.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// What a recorded scenario sets up: the run's seed, screen, settings and stored preferences.
RecordingStart recordingStart(const PlayOptions& options, const Runtime& runtime,
                              const std::string& first) {
    RecordingStart start;
    start.seed = runtime.config().seed;
    start.screen = {runtime.services().device.screenWidth(),
                    runtime.services().device.screenHeight()};
    start.prefs = runtime.services().prefs.entries();
    std::error_code ec;
    // A scene given as a file is stored with its absolute path, so that the recording does not
    // depend on the current folder; a scene's name is kept as it is. The error code makes a failed
    // lookup count as no file instead of throwing.
    start.scene = std::filesystem::is_regular_file(first, ec)
                      ? std::filesystem::absolute(first, ec).string()
                      : first;
    Settings deployed;
    // Loaded with no settings file of the user's, as the base to compare with: only values that
    // differ in this run are written to the recording.
    loadRunSettings(deployed, options.contentRoot, {});
    const Settings& used = runtime.services().settings;
    for (const SettingSpec& setting : Settings::schema()) {
        // The size is left out because start.screen already carries the real one.
        if (setting.key == "screen.width" || setting.key == "screen.height") continue;
        if (used.get(setting.key) != deployed.get(setting.key))
            start.settings.emplace_back(setting.key, used.get(setting.key));
    }
    // Headless runs close full-screen ads by themselves; here the player closed them.
    if (!runtime.config().headless) start.settings.emplace_back("ads.fullscreenSeconds", 1e9);
    return start;
}

bool writeRecording(const Recorder& recorder, const Runtime& runtime,
                    const std::filesystem::path& file) {
    const RecordedEnd end =
        endStateOf(runtime.world(), runtime.scenes(), runtime.registry(), runtime.services().prefs);
    std::ofstream out(file, std::ios::binary);
    out << recorder.scenario(end);
    // Flushing here brings out a failed open as well as a failed write, such as a full disk,
    // before success is reported.
    if (!out.flush()) {
        std::cerr << "lifesim: cannot write the recording " << file.string() << "\n";
        return false;
    }
    std::cout << "recorded " << recorder.frames() << " frames: " << file.string() << "\n";
    return true;
}

}  // namespace

bool parseWindowSize(std::string_view text, int& width, int& height) {
    // Named shapes: a phone held sideways (19.5:9) and a tablet (4:3).
    static constexpr std::tuple<std::string_view, int, int> kPresets[] = {{"phone", 1560, 720},
                                                                          {"tablet", 1024, 768}};
    for (const auto& [name, w, h] : kPresets) {
        if (text == name) {
            width = w;
            height = h;
            return true;
        }
    }
    // For "1280x720" the x is at 4, which leaves "1280" and "720". A second x fails, because
    // number() has to use up its whole part.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view s, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // Spaces, trailing letters and values outside 64 to 16384 are all refused.
        return ec == std::errc() && end == s.data() + s.size() && out >= 64 && out <= 16384;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    // Written only once both parts are good, so a refused text leaves the caller's size alone.
    width = w;
    height = h;
    return true;
}

bool parseTap(std::string_view text, ScriptedTap& tap) {
    const std::size_t comma = text.find(',');
    const std::size_t at = text.find('@');
    // In "120,45@30" the comma is at 3 and the @ at 6, giving x 120, y 45 and frame 30. An @
    // before the comma is refused here, since the length at - comma - 1 below would wrap round.
    if (comma == std::string_view::npos || at == std::string_view::npos || at < comma) return false;
    auto number = [](std::string_view s, int least, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && out >= least;
    };
    // Filled apart from the caller's tap, which stays unchanged when a part is refused. The frame
    // must be at least 1, where run() starts counting.
    ScriptedTap t;
    if (!number(text.substr(0, comma), 0, t.x) ||
        !number(text.substr(comma + 1, at - comma - 1), 0, t.y) ||
        !number(text.substr(at + 1), 1, t.frame))
        return false;
    tap = t;
    return true;
}

int runPlay(const PlayOptions& options) {
    const bool screenshot = !options.screenshotFile.empty();
    if (options.common.logLevel) log::setConsoleLevel(*options.common.logLevel);
    if (!screenshot && !hasDisplay()) {
        std::cerr << "lifesim: there is no display to open a window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set).\n"
                     "Try `lifesim autoplay` to watch the game played headless, or "
                     "`lifesim play --screenshot FILE` to render it offscreen.\n";
        return 1;
    }

    Settings settings;
    const auto settingErrors =
        loadRunSettings(settings, options.contentRoot, options.common.settingsFile);
    if (!settingErrors.empty()) {
        for (const std::string& e : settingErrors) std::cerr << e << "\n";
        // Bad settings exit with 2; the other failures in this function exit with 1.
        return 2;
    }
    const DataDir dataDir = openDataDir(options.common.dataDir);
    if (!dataDir.ok()) {
        std::cerr << "lifesim: " << dataDir.error << "\n";
        return 1;
    }

    WindowConfig wc;
    wc.width = options.width;
    wc.height = options.height;
    wc.fullscreen = options.fullscreen;
    // A screenshot run with a display still opens an ordinary window, and so draws each frame at
    // once instead of one behind.
    wc.offscreen = screenshot && !hasDisplay();
    std::string why;
    std::unique_ptr<Window> window = Window::open(wc, why);
    if (window == nullptr) {
        std::cerr << "lifesim: " << why << "\n";
        if (!screenshot) std::cerr << "Try `lifesim autoplay` to play headless.\n";
        return 1;
    }
    log::info("window: {}x{} on {} ({})", window->drawableSize().x, window->drawableSize().y,
              window->videoDriver(), window->glDescription());

    RuntimeConfig config;
    config.contentRoot = options.contentRoot;
    config.dataDir = dataDir.path;
    // The local settings are empty from here on; later reads go through runtime.services().
    config.settings = std::move(settings);
    config.seed = seedOf(options.common);
    config.frameTime = 1.0 / kFramesPerSecond;
    config.headless = screenshot;  // screenshot runs open no links and let ads close themselves
    Result<std::unique_ptr<Runtime>> opened = Runtime::open(std::move(config));
    if (!opened) {
        std::cerr << "lifesim: cannot run: " << opened.error() << "\n";
        return 1;
    }
    Runtime& runtime = **opened;
    const glm::ivec2 size = window->drawableSize();
    // Set before the first scene loads, so that whatever it lays out on loading sees the real
    // size.
    runtime.services().device.setScreenSize(size.x, size.y);

    const std::string first =
        options.scene.empty() ? runtime.services().settings.getText("firstScene") : options.scene;
    std::optional<Recorder> recorder;
    // Captured before the scene is loaded, because the scene's own code may already change the
    // stored preferences a replay has to start from.
    if (!options.recordFile.empty()) recorder.emplace(recordingStart(options, runtime, first));
    if (Status loaded = runtime.scenes().loadSceneNow(first); !loaded) {
        std::cerr << "lifesim: cannot open the scene \"" << first << "\": " << loaded.error << "\n";
        return 1;
    }

    try {
        // The session lives inside the try block, so its textures and other GL objects go before
        // the window and its context do.
        PlaySession session(options, *window, runtime);
        if (!screenshot) session.startSound();
        // Development builds keep the inspector a key away (F1).
        if (options.dev || runtime.services().settings.getBool("app.developmentBuild"))
            session.startDevTools(options.dev, options.inspect);
        if (recorder) session.record(*recorder);
        const int code = session.run();
        // The recording is written even when the run itself failed, and its own failure then
        // decides the exit code.
        if (recorder && !writeRecording(*recorder, runtime, options.recordFile)) return 1;
        return code;
    } catch (const std::exception& e) {
        // Only the renderer's own set-up throws here (a shader the driver refuses).
        std::cerr << "lifesim: cannot draw: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace ls
