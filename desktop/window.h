#pragma once
// The desktop window: SDL video, an OpenGL 3.3 core context and Dear ImGui with its SDL2 and
// OpenGL3 backends, made and torn down together.

#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "desktop/gl.h"
#include "desktop/shadow_corners.h"

struct SDL_Window;
struct ImFont;
union SDL_Event;

namespace ls {

// The interface's two typefaces, each rasterised at two sizes: text is drawn from the one
// nearest above its size, so it stays sharp.
struct FontSet {
    ImFont* small = nullptr;  // body text up to smallSize pixels
    float smallSize = 13.0f;
    ImFont* large = nullptr;
    float largeSize = 13.0f;
    ImFont* headingSmall = nullptr;  // headings and button labels (bold); the body font if none
    ImFont* headingLarge = nullptr;

    ImFont* forSize(float pixels, bool heading = false) const {
        const bool useSmall = pixels <= smallSize * 1.1f;
        if (heading && headingSmall != nullptr) return useSmall ? headingSmall : headingLarge;
        return useSmall ? small : large;
    }
};

struct WindowConfig {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // No display server: render into SDL's offscreen (EGL) surface (screenshot runs).
    bool offscreen = false;
    std::string title = "lifesim";
};

// Whether a display server is there to open windows on (X11 or Wayland).
bool hasDisplay();

class Window {
public:
    // Null, with `error` saying why, when the window or the GL context cannot be made.
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pixels of the GL surface (can differ from window points on high-density screens).
    glm::ivec2 drawableSize() const;
    // Window points, the space of SDL's mouse events.
    glm::ivec2 windowSize() const;
    const char* videoDriver() const;
    std::string glDescription() const;

    // ImGui: feed an event, begin a frame, and draw everything it recorded.
    void processEvent(const SDL_Event& event);
    void beginFrame();
    void renderFrame();
    // Shows the frame. An offscreen surface never really swaps, so nothing would wait for its
    // drawing and the driver would queue every frame's buffers: there the CPU goes on with the
    // next frame while this one is drawn, but first waits for the one before, so it is never more
    // than a frame ahead.
    void swap();
    bool offscreen() const { return offscreen_; }
    // The UI fonts: DejaVu Sans for the body and DejaVu Sans Bold for headings when installed,
    // else ImGui's built-in font for both.
    const FontSet& fonts() const { return fonts_; }
    // The interface's pre-blurred shadow corners, in the same atlas as the fonts.
    const ShadowCorners& shadowCorners() const { return shadowCorners_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool sdlStarted_ = false;
    bool imguiStarted_ = false;
    bool sdlBackend_ = false;
    bool glBackend_ = false;
    bool offscreen_ = false;
    GLsync frameInFlight_ = nullptr;  // offscreen: the end of the last frame's drawing
    FontSet fonts_;
    ShadowCorners shadowCorners_;
};

}  // namespace ls
