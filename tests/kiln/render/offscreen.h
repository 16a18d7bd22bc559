// A small offscreen window with a renderer, for tests that draw and read pixels back. The
// context is of the test's parameter's kind: instantiate suites with support/gl_apis.h so each
// case draws on both GL 3.3 core and ES 3.0.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "kiln/app/window.h"
#include "kiln/base/log.h"
#include "kiln/render/renderer.h"
#include "support/gl_apis.h"

namespace kiln::test {

class OffscreenTest : public ::testing::TestWithParam<GlApi> {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    void SetUp() override {
        window = Window::openOffscreen({kWidth, kHeight}, GetParam());
        ASSERT_NE(window, nullptr) << "no offscreen " << glApiName(GetParam()) << " context";
        renderer = std::make_unique<Renderer>();
        renderer->setShadowResolution(512);
    }

    void TearDown() override {
        // Every draw of the test must have been valid GL.
        if (renderer) renderer->endFrame();
        EXPECT_EQ(glErrors.countContaining("OpenGL reported"), 0u)
            << ::testing::PrintToString(glErrors.texts());
        renderer.reset();
        window.reset();
    }

    LogCapture glErrors;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace kiln::test
