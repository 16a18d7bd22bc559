// Application: the frame loop around an Engine, in one of three modes:
//   Windowed   an SDL window with a GL context; input from SDL; F11 toggles fullscreen;
//   Offscreen  the same renderer with no display (SDL's offscreen driver through Mesa's EGL);
//   NoGraphics no window and no GL at all; the render system neither draws nor walks the scene.
// The application adds the audio and haptics systems to the engine as well. Losing focus or going
// to the background pauses game time, holds the sound and saves the preferences; getting focus
// back resumes. A phone ending the game saves first; a phone short of memory has the engine drop
// what it can build again. A screenshot can be asked for at any time (F12 in a window writes one to
// the user's data folder); it is written after the next frame is drawn, before it is shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "kiln/audio/audio_system.h"
#include "kiln/core/engine.h"
#include "kiln/haptics/haptics.h"
#include "kiln/render/gpu_context.h"

union SDL_Event;

namespace kiln {

class Input;
class Renderer;
class RenderSystem;
class SdlInput;
class Window;

enum class AppMode { Windowed, Offscreen, NoGraphics };

struct AppSettings {
    AppMode mode = AppMode::Windowed;
    std::string title = "Orbel";
    glm::ivec2 size{1280, 720};
    bool vsync = true;
    bool fullscreen = false;
    int frames = -1;                   // stop after this many frames; -1 runs until closed
    std::filesystem::path screenshot;  // written after the last frame, when set
    AudioOutput audio = AudioOutput::Device;
    HapticsOutput haptics = HapticsOutput::Device;
    GlApi gl = defaultGlApi();  // the kind of GL context drawn through (--gles: ES 3.0)
};

class Application {
public:
    explicit Application(AppSettings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the window (unless NoGraphics) and adds the render, audio and haptics systems to
    // `engine`. A failed offscreen frame falls back to NoGraphics with one error line, so the
    // game still runs. A window that cannot be opened (no display) returns false after one error
    // line: the game would run unseen, so the caller stops. The engine must outlive every run()
    // and step().
    bool attach(Engine& engine);
    // Runs frames until the window closes, the engine quits or the frame count is reached;
    // writes the requested screenshot. Returns 0, or 1 when a screenshot could not be written.
    int run();
    // Runs one frame (events, engine frame, present). False once the app should stop.
    bool step();

    // Written after the next frame is drawn; with no GL it logs an error instead.
    void requestScreenshot(std::filesystem::path file);

    // Where the game's input comes from in place of the window's mouse, keys and touches (a
    // replayed recording, the autopilot), called at the start of every frame as the engine's
    // input pump. The window's own events still close, pause and resize it.
    void setInputSource(std::function<void(Input&, std::uint64_t frame)> source) {
        inputSource_ = std::move(source);
    }
    // The processor time of the last step() on the main thread: the engine's frame and the
    // drawing, without the wait for the screen to show it.
    double lastFrameCpuSeconds() const { return lastFrameCpuSeconds_; }

    AppMode mode() const { return mode_; }
    // Some screenshot of the run could not be written (its error line was logged).
    bool screenshotFailed() const { return screenshotFailed_; }
    // The platform holds the game (focus lost or in the background); the game's own pause screen
    // does not count here.
    bool paused() const {
        return engine_ &&
               (engine_->pauseHeld(PauseHold::Focus) || engine_->pauseHeld(PauseHold::Background));
    }
    Window* window() const { return window_.get(); }
    Renderer* renderer() const { return renderer_.get(); }
    RenderSystem* renderSystem() const { return renderSystem_; }

    // The one place where the platform's comings and goings land, from SDL's events or a caller.
    // `reason` is PauseHold::Focus or PauseHold::Background; each is set and cleared on its own.
    // The first one set pauses: game time stops, the sound holds and the preferences (the
    // player's saved progress and settings) are written. Clearing the last one resumes.
    void setPaused(PauseHold reason, bool paused);
    // The platform is about to end the program: the preferences are written now and the run
    // stops after this frame.
    void terminate();
    // The platform is short of memory: the engine drops what it can build again; one log line.
    void releaseMemory();

private:
    void handleEvents();
    // Focus, background, foreground, terminating and low-memory events; false for the others.
    bool handleLifecycle(const SDL_Event& event);

    AppSettings settings_;
    AppMode mode_;
    Engine* engine_ = nullptr;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    std::function<void(Input&, std::uint64_t)> inputSource_;
    RenderSystem* renderSystem_ = nullptr;
    AudioSystem* audio_ = nullptr;
    std::filesystem::path pendingScreenshot_;
    bool screenshotFailed_ = false;
    bool closeRequested_ = false;
    int framesRun_ = 0;
    double lastFrameCpuSeconds_ = 0.0;
    int screenshotsTaken_ = 0;
};

}  // namespace kiln
