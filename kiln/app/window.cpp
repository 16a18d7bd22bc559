/*
 * Opens an SDL window with its GL context, and closes both again. Window::open works in a fixed
 * order: driver hint, video subsystem, attributes, window, context, then the calls that need a
 * current context. A step that fails after the subsystem has started undoes the earlier ones
 * before returning nullptr. The destructor takes the same steps backwards. The other methods pass
 * the stored SDL window to SDL or read the current context, and only fullscreen is tracked here as
 * state of its own.
 */
#include "kiln/app/window.h"

#include <SDL.h>

#include <cstdlib>
#include <glm/common.hpp>
#include <string>

#include "kiln/base/log.h"
#include "kiln/render/gl.h"
#include "kiln/render/gpu_context.h"

namespace kiln {

// Defined here so that the header needs no SDL include. The unique_ptr to it can be destroyed
// because the Window destructor is also in this file, where the type is complete.
struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {

// SDL reads these attributes when a window is created, so they must be set before
// SDL_CreateWindow, and set again before a second try with other values. Core33 asks for 3.3 core,
// Es30 for 3.0 ES.
void setContextAttributes(GlApi api, int samples) {
    const bool es = api == GlApi::Es30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // Zero or negative samples turn both multisample attributes off; 4 gives one buffer with 4
    // samples.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// SDL falls back to drivers that draw nowhere when no display answers; a window asked for
// there would run unseen. Those drivers count only when the environment names them itself.
bool showsOnScreen() {
    // SDL names no driver while video is not running, and a std::string must not be built from
    // null.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "offscreen" && driver != "dummy" && driver != "evdev") return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // With the driver "dummy", SDL_VIDEODRIVER=dummy gives true and an unset variable gives false.
    return asked != nullptr && driver == asked;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowSettings& settings) {
    const bool offscreen = settings.mode == WindowMode::Offscreen;
    // Must be chosen before the video subsystem starts; offscreen overrides SDL_VIDEODRIVER,
    // a window goes back to whatever the environment asks for.
    if (offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        // Hints outlast the video subsystem, so an earlier offscreen window's override would
        // otherwise still apply.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // SDL counts these starts, so each success needs one SDL_QuitSubSystem, on the later failure
    // paths or in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("window: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // The driver is known only once the subsystem runs, so this check cannot come earlier.
    if (!offscreen && !showsOnScreen()) {
        const char* display = std::getenv("DISPLAY");
        log::error(std::string("window: no display can be opened (DISPLAY=") +
                   (display ? display : "unset") + ", and SDL found only its '" +
                   SDL_GetCurrentVideoDriver() + "' driver)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Zero samples offscreen also rules out the second try below and the GL_MULTISAMPLE switch.
    const int samples = offscreen ? 0 : settings.msaaSamples;
    setContextAttributes(settings.api, samples);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (offscreen) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Raises each side to at least 1 on its own: {0, 720} becomes {1, 720}.
    const glm::ivec2 size = glm::max(settings.size, glm::ivec2(1));
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!window && samples > 0) {
        // Some drivers refuse multisampling; a plain window is better than none.
        setContextAttributes(settings.api, 0);
        window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    }
    if (!window) {
        log::error(std::string("window: cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log::error("window: no " + std::string(glApiName(settings.api)) +
                   " context: " + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The swap interval and GL calls below act on the current context, so this comes before them.
    SDL_GL_MakeCurrent(window, context);
    if (!offscreen) {
        // Adaptive vsync where the driver has it, plain vsync otherwise.
        if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    }
    gpu::contextCreated(settings.api);

    // The constructor is private, out of make_unique's reach.
    std::unique_ptr<Window> result(new Window());
    result->handles_ = std::make_unique<Handles>();
    result->handles_->window = window;
    result->handles_->context = context;
    result->mode_ = settings.mode;
    result->fullscreen_ = !offscreen && settings.fullscreen;
#ifdef GL_MULTISAMPLE
    // ES has no switch: a multisampled surface always resolves.
    if (samples > 0 && settings.api == GlApi::Core33) glEnable(GL_MULTISAMPLE);
#endif
    return result;
}

// contextDestroyed is called while the context still exists, and the context goes before the
// window it was made for.
Window::~Window() {
    gpu::contextDestroyed();
    SDL_GL_DeleteContext(handles_->context);
    SDL_DestroyWindow(handles_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(handles_->window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(handles_->window, &w, &h);
    return {w, h};
}

// A display that cannot be found or gives no figure yields kDefaultDpi. So does a figure outside
// 50 to 1000: 96 is returned as it is, 5 becomes 160.
float Window::dpi() const {
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(handles_->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) {
        return kDefaultDpi;
    }
    // Misconfigured monitors report single digits or thousands.
    return diagonal >= 50.0f && diagonal <= 1000.0f ? diagonal : kDefaultDpi;
}

// Does nothing offscreen or when the state already matches. The flag changes only after SDL
// agrees, so after a refused switch toggleFullscreen asks for the same change again.
void Window::setFullscreen(bool on) {
    if (mode_ == WindowMode::Offscreen || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(handles_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

void Window::setTitle(std::string_view title) {
    // A string_view need not end in a zero byte, which SDL's C string does.
    SDL_SetWindowTitle(handles_->window, std::string(title).c_str());
}

void Window::swap() {
    SDL_GL_SwapWindow(handles_->window);
}

// Empties the queue, so it returns once nothing is pending. F11 is also passed on, and the handler
// then already sees the new fullscreen() value. An empty handler is allowed; the events are then
// dropped.
void Window::pollEvents(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Key repeats are skipped, or holding F11 would flip the mode over and over.
        if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 &&
            event.key.repeat == 0) {
            toggleFullscreen();
        }
        if (handler) handler(event);
    }
}

// glGetString gives null when it fails, for instance with no current context; "?" then stands in.
std::string Window::glDescription() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
}

}  // namespace kiln
