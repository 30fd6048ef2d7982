#include "desktop/window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "desktop/gl.h"

namespace ls {

namespace {

// Far longer than any frame takes, so a driver that never signals cannot hang the run.
constexpr GLuint64 kFrameWaitNanoseconds = 5'000'000'000;

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

// Body and heading fonts tried in order; the first pair that exists is used.
constexpr std::pair<const char*, const char*> kFontFiles[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
     "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"},
};

// The body and heading fonts, each at a small and a large size. Large glyphs are only ever drawn
// at their size or smaller, so they need no horizontal oversampling (which would triple their
// room in the atlas).
void loadFonts(ImFontAtlas& atlas, FontSet& fonts) {
    ImFontConfig small;
    small.OversampleH = 2;
    ImFontConfig large;
    large.OversampleH = 1;
    for (const auto& [body, heading] : kFontFiles) {
        if (!std::filesystem::exists(body)) continue;
        ImFont* bodySmall = atlas.AddFontFromFileTTF(body, 26.0f, &small);
        ImFont* bodyLarge = atlas.AddFontFromFileTTF(body, 72.0f, &large);
        if (bodySmall == nullptr || bodyLarge == nullptr) continue;
        fonts = {bodySmall, 26.0f, bodyLarge, 72.0f};
        if (std::filesystem::exists(heading)) {
            fonts.headingSmall = atlas.AddFontFromFileTTF(heading, 26.0f, &small);
            fonts.headingLarge = atlas.AddFontFromFileTTF(heading, 72.0f, &large);
            if (fonts.headingLarge == nullptr) fonts.headingSmall = nullptr;
        }
        return;
    }
    ImFont* builtIn = atlas.AddFontDefault();
    fonts = {builtIn, 13.0f, builtIn, 13.0f};
}

// The backend uploads the atlas as white RGBA texels with coverage in alpha: keep only the
// coverage (a quarter of the memory), read back as the same white-with-alpha, and free the
// atlas's pixels on the CPU side.
void keepAtlasAsCoverage(ImFontAtlas& atlas) {
    unsigned char* coverage = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&coverage, &width, &height);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D,
                  static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(atlas.TexID)));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    atlas.ClearTexData();
}

// The font files' bytes are only read to build the atlas; nothing rebuilds it.
void freeFontFiles(ImFontAtlas& atlas) {
    for (ImFontConfig& config : atlas.ConfigData) {
        if (config.FontData != nullptr && config.FontDataOwnedByAtlas)
            ImGui::MemFree(config.FontData);
        config.FontData = nullptr;
        config.FontDataSize = 0;
    }
}

}  // namespace

bool hasDisplay() {
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Let the desktop keep its compositor; this is a game window, not a fullscreen exclusive app.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Fingers arrive as finger events, each its own pointer, not also as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    w->sdlStarted_ = true;
    w->offscreen_ = config.offscreen;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (w->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ == nullptr) {
        error = std::string("cannot make an OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(1);  // where vsync works it saves power; the frame limiter paces anyway

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    w->imguiStarted_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working directory
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    loadFonts(*io.Fonts, w->fonts_);
    w->shadowCorners_.reserve(*io.Fonts);
    io.Fonts->Build();
    w->shadowCorners_.rasterise(*io.Fonts);
    w->sdlBackend_ = ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
    w->glBackend_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!w->sdlBackend_ || !w->glBackend_ || !ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        error = "cannot start the interface layer (ImGui backends)";
        return nullptr;
    }
    keepAtlasAsCoverage(*io.Fonts);
    freeFontFiles(*io.Fonts);
    return w;
}

Window::~Window() {
    if (frameInFlight_ != nullptr) glDeleteSync(frameInFlight_);
    if (glBackend_) ImGui_ImplOpenGL3_Shutdown();
    if (sdlBackend_) ImGui_ImplSDL2_Shutdown();
    if (imguiStarted_) ImGui::DestroyContext();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

const char* Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d != nullptr ? d : "none";
}

std::string Window::glDescription() const {
    auto text = [](GLenum what) {
        const auto* s = reinterpret_cast<const char*>(glGetString(what));
        return std::string(s != nullptr ? s : "?");
    };
    return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

void Window::processEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void Window::beginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Window::renderFrame() {
    ImGui::Render();
    glm::ivec2 size = drawableSize();
    glViewport(0, 0, size.x, size.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
    if (!offscreen_) return;
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (frameInFlight_ != nullptr) {
        glClientWaitSync(frameInFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
        glDeleteSync(frameInFlight_);
    }
    frameInFlight_ = drawn;
}

}  // namespace ls
