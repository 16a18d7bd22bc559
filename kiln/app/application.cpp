#include "kiln/app/application.h"

#include <SDL.h>
#include <time.h>

#include "kiln/app/window.h"
#include "kiln/base/log.h"
#include "kiln/base/user_data.h"
#include "kiln/core/engine.h"
#include "kiln/input/sdl_input.h"
#include "kiln/render/render_system.h"
#include "kiln/render/renderer.h"
#include "kiln/ui/dp.h"

namespace kiln {
namespace {

// The processor time this thread has used: what a frame costs, not how long the machine took to
// get round to it. The GL driver's own threads (llvmpipe draws on several) are not counted.
double mainThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

// mode_ is kept apart from settings_.mode because attach() may lower it to NoGraphics. It is read
// from settings_, not from the parameter, which has been moved from by then.
Application::Application(AppSettings settings)
    : settings_(std::move(settings)), mode_(settings_.mode) {}

Application::~Application() {
    // The renderer's GL objects go before the context that holds them.
    renderer_.reset();
    window_.reset();
}

bool Application::attach(Engine& engine) {
    engine_ = &engine;
    // A phone's back key reaches the game as a key (the pause screen answers it) instead of
    // closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (mode_ != AppMode::NoGraphics) {
        WindowSettings w;
        w.title = settings_.title;
        w.size = settings_.size;
        w.mode = mode_ == AppMode::Offscreen ? WindowMode::Offscreen : WindowMode::Windowed;
        w.vsync = settings_.vsync;
        w.fullscreen = settings_.fullscreen;
        w.api = settings_.gl;
        window_ = Window::open(w);
        if (!window_ && mode_ == AppMode::Windowed) return false;
        if (!window_) {
            log::error("app: running without graphics, since no offscreen frame could be opened");
            mode_ = AppMode::NoGraphics;
        } else {
            log::info("app: drawing through " + std::string(glApiName(settings_.gl)) + ": " +
                      window_->glDescription());
            const float dpi = window_->dpi();
            log::info("app: display at " + std::to_string(static_cast<int>(dpi)) +
                      " dpi; a finger-sized button (48 dp) is " +
                      std::to_string(static_cast<int>(ui::dpToPixels(ui::kMinTouchTargetDp, dpi))) +
                      " px");
            renderer_ = std::make_unique<Renderer>();
        }
    }
    const glm::ivec2 pixels = window_ ? window_->drawableSize() : settings_.size;
    renderSystem_ =
        &engine.addSystem(std::make_unique<RenderSystem>(engine, renderer_.get(), pixels));
    // Nothing is ever drawn, so nothing comes into view: the scene is not walked for a picture
    // that is never made.
    if (!renderer_) renderSystem_->setWalkWithoutRenderer(false);
    engine.input().setScreenSize(pixels);
    AudioSettings audio;
    audio.output = settings_.audio;
    audio_ = &engine.addSystem(std::make_unique<AudioSystem>(engine.assets(), audio));
    engine.addSystem(std::make_unique<Haptics>(settings_.haptics));
    if (window_) {
        input_ = std::make_unique<SdlInput>();
        input_->setSizes(engine.input(), window_->size(), pixels);
    }
    engine.setInputPump([this](Input& input, std::uint64_t frame) {
        handleEvents();
        if (inputSource_) inputSource_(input, frame);
    });
    return true;
}

void Application::handleEvents() {
    if (!window_) return;
    window_->pollEvents([this](const SDL_Event& event) {
        // A replacement source silences only the window's input; the same event still goes through
        // the lifecycle and close checks below.
        if (!inputSource_) input_->handle(event, engine_->input());
        // Ends the handling of this one event, not the polling. A size change gets past here
        // because handleLifecycle() returns false for window events other than focus changes.
        if (handleLifecycle(event)) return;
        switch (event.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    const glm::ivec2 pixels = window_->drawableSize();
                    input_->setSizes(engine_->input(), window_->size(), pixels);
                    renderSystem_->setScreenSize(pixels);
                }
                break;
            default:
                break;
        }
    });
}

bool Application::handleLifecycle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            setPaused(PauseHold::Background, true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(PauseHold::Background, false);
            return true;
        case SDL_APP_TERMINATING:
            terminate();
            return true;
        case SDL_APP_LOWMEMORY:
            releaseMemory();
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                setPaused(PauseHold::Focus, true);
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                setPaused(PauseHold::Focus, false);
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Holds add up. If Focus and then Background are set, only the first pauses; clearing Focus alone
// changes nothing more, and clearing Background as well resumes. A repeated call for a hold
// already in that state returns at once.
void Application::setPaused(PauseHold reason, bool paused) {
    if (!engine_ || engine_->pauseHeld(reason) == paused) return;
    const bool wasPaused = this->paused();
    engine_->setPauseHold(reason, paused);
    if (this->paused() == wasPaused) return;
    // Reached only when the overall state flipped, so `paused` now equals this->paused() and can
    // be passed on as it is.
    if (audio_) audio_->setPaused(paused);
    if (paused) {
        // On a phone the program may be ended in the background without another word.
        engine_->preferences().save();
        log::info("app: paused");
    } else {
        log::info("app: resumed");
    }
}

void Application::terminate() {
    if (!engine_) return;
    // A save that fails has said why in its own line.
    const bool saved = engine_->preferences().save();
    closeRequested_ = true;
    log::info(saved ? "app: ended by the system; preferences saved"
                    : "app: ended by the system; the preferences could not be saved");
}

void Application::releaseMemory() {
    if (!engine_) return;
    const int dropped = engine_->releaseMemory();
    log::warning("app: low on memory; dropped " + std::to_string(dropped) +
                 " idle objects and cached assets");
}

void Application::requestScreenshot(std::filesystem::path file) {
    // There is one slot: a second request before the next frame is drawn replaces the first, and
    // an empty path cancels it.
    pendingScreenshot_ = std::move(file);
}

bool Application::step() {
    if (!engine_) return false;
    const double started = mainThreadCpuSeconds();
    engine_->frame();
    ++framesRun_;
    if (renderer_) renderer_->endFrame();
    // Measured before the screenshot and the swap, which wait on the GPU and the screen.
    lastFrameCpuSeconds_ = mainThreadCpuSeconds() - started;
    if (!pendingScreenshot_.empty()) {
        if (!renderer_) {
            log::error("app: no screenshot of " + pendingScreenshot_.string() +
                       ": running without graphics");
            screenshotFailed_ = true;
        } else if (renderer_->saveScreenshot(pendingScreenshot_)) {
            log::info("app: screenshot written to " + pendingScreenshot_.string());
        } else {
            screenshotFailed_ = true;
        }
        pendingScreenshot_.clear();
    }
    if (window_) window_->swap();
    if (closeRequested_ || engine_->quitRequested()) return false;
    return settings_.frames < 0 || framesRun_ < settings_.frames;
}

int Application::run() {
    if (!engine_) {
        log::error("app: run() before attach()");
        return 1;
    }
    // step() draws before it tests the count, so without this line a run of 0 frames would still
    // draw one.
    if (settings_.frames == 0) return 0;
    while (true) {
        // framesRun_ goes up inside step(), hence the + 1: with frames = 3 the request is made
        // when framesRun_ is 2, just before the third frame.
        const bool last = settings_.frames > 0 && framesRun_ + 1 >= settings_.frames;
        if (last && !settings_.screenshot.empty()) requestScreenshot(settings_.screenshot);
        if (!step()) break;
    }
    // Closed by the player in an open-ended run: the picture of one more frame.
    if (settings_.frames < 0 && !settings_.screenshot.empty()) {
        requestScreenshot(settings_.screenshot);
        // closeRequested_ is never reset, but step() tests it only at its end, so this call still
        // draws a whole frame and writes the file. Its result no longer matters.
        step();
    }
    return screenshotFailed_ ? 1 : 0;
}

}  // namespace kiln
