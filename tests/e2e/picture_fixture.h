// The game's main scene drawn offscreen, for the picture tests: an engine on the game's assets,
// an offscreen application of the test's GL kind (instantiate with support/gl_apis.h so every
// picture is drawn on GL 3.3 core and on ES 3.0), scripted input, and pixel counting over shares
// of a picture. The README's pictures go to $ORBEL_SCREENSHOT_DIR (docs/screenshots), the ES
// ones to its gles/ folder; without it, to a throw-away folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game_test_env.h"
#include "kiln/anim/anim_types.h"
#include "kiln/app/application.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/fx/fx_types.h"
#include "kiln/input/scripted_input.h"
#include "kiln/render/render_system.h"
#include "kiln/render/texture.h"
#include "support/gl_apis.h"

namespace orbel_test {

// The main scene in an offscreen application of one GL kind; open() again after close() for the
// other kind.
class GamePictures : public ::testing::Test {
protected:
    void open(kiln::GlApi api) {
        kiln::registerRenderTypes();
        kiln::registerAnimTypes();
        kiln::registerFxTypes();
        const char* folder = std::getenv("ORBEL_SCREENSHOT_DIR");
        output = folder ? std::filesystem::path(folder) : scratch.path();
        if (api == kiln::GlApi::Es30) output /= "gles";
        std::filesystem::create_directories(output);
        kiln::EngineConfig config;
        config.assetsRoot = ORBEL_ASSETS_DIR;
        // Each run starts from no saved progress, whatever a run before it saved.
        config.preferencesFile =
            env.data().path() / (std::string(kiln::glApiName(api)) + " preferences.json");
        engine = std::make_unique<kiln::Engine>(config);
        kiln::AppSettings settings;
        // Pictures only: the music of the main scene stays off the developer's speakers.
        settings.audio = kiln::AudioOutput::Silent;
        settings.haptics = kiln::HapticsOutput::Silent;
        settings.mode = kiln::AppMode::Offscreen;
        settings.size = size;
        settings.vsync = false;
        settings.gl = api;
        app = std::make_unique<kiln::Application>(settings);
        app->attach(*engine);
        ASSERT_NE(app->renderer(), nullptr)
            << "no offscreen " << kiln::glApiName(api) << " context";
        script = std::make_unique<kiln::ScriptedInput>(engine->input());
        ASSERT_TRUE(engine->loadProjectSettings());
        ASSERT_TRUE(engine->loadScene(engine->project().mainScene));
    }
    void close() {
        script.reset();
        app.reset();
        engine.reset();
    }
    void TearDown() override { close(); }

    void run(int frames) {
        for (; frames > 0; --frames) {
            script->feed(engine->time().frameCount + 1);
            app->step();
        }
    }
    // Draws one more frame into `file` and reads it back.
    std::shared_ptr<kiln::Texture> picture(const std::filesystem::path& file) {
        app->requestScreenshot(file);
        run(1);
        return kiln::Texture::loadPng(file);
    }
    // Where a picture of the README goes; other pictures go to `scratch`.
    std::filesystem::path kept(const std::string& name) const { return output / name; }
    glm::vec2 screen(glm::vec2 share) const {
        return share * glm::vec2(engine->input().screenSize());
    }

    // Set by a test's constructor, before the scene opens.
    glm::ivec2 size{540, 960};

    GameTestEnv env;
    kiln::test::TempDir scratch;
    std::filesystem::path output;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<kiln::Application> app;
    std::unique_ptr<kiln::ScriptedInput> script;
};

// A picture test drawn once per GL kind (instantiate with kiln::test::kBothGlApis).
class PictureTest : public GamePictures, public ::testing::WithParamInterface<kiln::GlApi> {
protected:
    void SetUp() override { open(GetParam()); }
};

// Counts the pixels of a picture that pass `test` in a box given as shares of its width and of
// its height from the bottom.
inline int countPixels(const kiln::Texture& picture, glm::vec4 box,
                       const std::function<bool(glm::u8vec4)>& test) {
    int count = 0;
    for (int y = int(box.y * picture.height()); y < int(box.w * picture.height()); ++y) {
        for (int x = int(box.x * picture.width()); x < int(box.z * picture.width()); ++x) {
            count += test(picture.texel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Strongly coloured, unlike the grey road and the clear glass: the coloured balls among others.
inline bool colourful(glm::u8vec4 p) {
    return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 90;
}

}  // namespace orbel_test
