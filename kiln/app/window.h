// Window: the SDL window and its OpenGL 3.3 core or OpenGL ES 3.0 context, on screen or offscreen.
// Offscreen windows use SDL's "offscreen" video driver, which draws through Mesa's EGL with no
// display; the renderer runs there exactly as on screen. One window at a time; create, use and
// destroy it on the main thread.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "kiln/render/gpu_context.h"

union SDL_Event;

namespace kiln {

enum class WindowMode { Windowed, Offscreen };

struct WindowSettings {
    std::string title = "Orbel";
    glm::ivec2 size{1280, 720};  // window points (pixels offscreen)
    WindowMode mode = WindowMode::Windowed;
    bool vsync = true;        // windowed only
    bool resizable = true;    // windowed only
    bool fullscreen = false;  // desktop fullscreen, windowed only
    int msaaSamples = 4;      // windowed only; offscreen frames are never multisampled
    // The kind of context; ES 3.0 opens offscreen too, through Mesa's EGL.
    GlApi api = defaultGlApi();
};

class Window {
public:
    // Opens the window and makes its context current. On failure (no display, no context of
    // the asked kind): nullptr and one error line saying why.
    static std::unique_ptr<Window> open(const WindowSettings& settings);
    // An offscreen context with a drawable of `size` pixels (for tests and tools).
    static std::unique_ptr<Window> openOffscreen(glm::ivec2 size, GlApi api = defaultGlApi()) {
        WindowSettings settings;
        settings.mode = WindowMode::Offscreen;
        settings.size = size;
        settings.api = api;
        return open(settings);
    }
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowMode mode() const { return mode_; }
    // Size in window points, and of the drawable in pixels (larger on HiDPI screens).
    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;
    // Pixels per inch of the display the window is on, as SDL reports it; kDefaultDpi (one dp per
    // pixel) where SDL gives none (offscreen, some desktops) or a figure no screen has.
    float dpi() const;
    static constexpr float kDefaultDpi = 160.0f;
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    void setTitle(std::string_view title);

    // Shows the frame drawn since the last swap.
    void swap();
    // Hands every pending SDL event to `handler` (F11 toggles fullscreen before it does).
    void pollEvents(const std::function<void(const SDL_Event&)>& handler);

    // The GL implementation in use, for the log ("4.5 (Core Profile) Mesa ..., llvmpipe").
    std::string glDescription() const;

private:
    Window() = default;

    struct Handles;
    std::unique_ptr<Handles> handles_;
    WindowMode mode_ = WindowMode::Windowed;
    bool fullscreen_ = false;
};

}  // namespace kiln
