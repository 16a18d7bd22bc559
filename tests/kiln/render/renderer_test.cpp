/*
 * Renders small scenes into an offscreen window and checks the result in two ways: the colour of
 * chosen pixels and the renderer's counters for draw calls, instances and culled items. A typical
 * test fills a DrawList with meshes, materials and transforms, passes it to the fixture's draw(),
 * which runs one complete frame, and then probes the returned image. Tests that need two cameras
 * or sprites in one frame drive the renderer themselves, with beginFrame() first and readPixels()
 * last. A second fixture adds a glass material and counts bright pixels in place of probing single
 * ones. Image rows run from the bottom up throughout, and probe positions are tied to the default
 * camera.
 */
#include "kiln/render/renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "kiln/render/directional_light.h"
#include "kiln/render/draw_list.h"
#include "kiln/render/material.h"
#include "kiln/render/particle_emitter.h"
#include "kiln/render/primitives.h"
#include "kiln/render/render_camera.h"
#include "kiln/render/shader.h"
#include "kiln/render/shader_sources.h"
#include "kiln/render/sprite_batch.h"
#include "kiln/render/texture.h"
#include "offscreen.h"
#include "support/temp_dir.h"

namespace kiln {
namespace {

using test::OffscreenTest;

const glm::vec4 kClear(0.0f, 0.0f, 0.0f, 1.0f);

// Scales first, then translates, so p stays in world units whatever the scale: with p.x = 1.5 and
// scale 2, a vertex at x = 0.5 ends up at 0.5 * 2 + 1.5 = 2.5.
glm::mat4 at(glm::vec3 p, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}

// The default camera: 5 m behind the origin, looking along +z.
RenderCamera camera() {
    // Rotation, projection and layer mask keep RenderCamera's defaults. The pixel coordinates
    // written into the tests depend on them, so changing a default can move the objects off the
    // probed pixels.
    RenderCamera c;
    c.position = {0, 0, -5};
    c.clearColor = kClear;
    return c;
}

// Each call makes a new Material, so two calls with the same colour still give two separate
// objects.
std::shared_ptr<Material> unlit(glm::vec4 colour) {
    auto m = std::make_shared<Material>(Shader::builtin("Unlit"));
    m->setColor("_Color", colour);
    return m;
}

::testing::AssertionResult pixelIs(const Image& image, int x, int y, glm::u8vec4 want,
                                   int tolerance = 3) {
    const glm::u8vec4 got = image.at(x, y);
    // Compares red, green and blue and leaves alpha out, so the fourth component of the wanted
    // colour has no effect. The tolerance applies per channel and absorbs rounding: with 3, a
    // wanted 128 accepts 125 to 131.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(int(got[i]) - int(want[i])) > tolerance) {
            // Channels are cast to int because a stream would print an 8-bit value as a character.
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g)
                   << "," << int(got.b) << ", wanted " << int(want.r) << "," << int(want.g) << ","
                   << int(want.b);
        }
    }
    return ::testing::AssertionSuccess();
}

class RendererTest : public OffscreenTest {
protected:
    // Runs one whole frame and returns its pixels. The counters that tests read afterwards cover
    // the latest frame alone, so a test that draws twice sees the numbers of its second call.
    Image draw(const DrawList& list, const RenderCamera& cam = camera(),
               const DirectionalLight* light = nullptr) {
        renderer->beginFrame({kWidth, kHeight});
        // Shadows come before the colour pass, which is handed the same camera, list and light and
        // needs the finished shadow map. With no light the shadow pass is left out.
        if (light) renderer->renderShadows(cam, list, *light);
        renderer->render(cam, list, light);
        renderer->endFrame();
        return renderer->readPixels();
    }

    // Built anew for each test, as gtest constructs a fresh fixture object per test. Within a
    // test, items that use the same pointer share one mesh, which the draw call counts rely on.
    std::shared_ptr<Mesh> box = primitives::box();
    std::shared_ptr<Mesh> sphere = primitives::sphere(0.5f, 16, 8);
};
// Runs each TEST_P of this fixture once per entry in kBothGlApis, so an expectation has to hold on
// both APIs. The running one is available from GetParam().
INSTANTIATE_TEST_SUITE_P(, RendererTest, test::kBothGlApis, test::glApiTestName);

TEST_P(RendererTest, RedBoxWhereItShouldBeAndClearColourElsewhere) {
    auto red = unlit({1, 0, 0, 1});
    DrawList list;
    list.add(*box, *red, at({1.5f, 0, 0}));
    const Image image = draw(list);
    ASSERT_EQ(image.width, kWidth);
    // x is to the right of a camera looking along +z.
    EXPECT_TRUE(pixelIs(image, 92, kHeight / 2, {255, 0, 0, 255}));
    // Columns 92 and 36 lie 28 pixels either side of x = 64, so a mirrored picture would put the
    // box here and fail both checks.
    EXPECT_TRUE(pixelIs(image, 36, kHeight / 2, {0, 0, 0, 255}));
    EXPECT_TRUE(pixelIs(image, 2, 2, {0, 0, 0, 255}));
    // The last valid column is kWidth - 1 and the last row kHeight - 1, so this probe sits just
    // inside the corner.
    EXPECT_TRUE(pixelIs(image, kWidth - 2, kHeight - 2, {0, 0, 0, 255}));
}

TEST_P(RendererTest, UpIsUpOnScreen) {
    auto red = unlit({1, 0, 0, 1});
    DrawList list;
    list.add(*box, *red, at({0, 1.2f, 0}));
    const Image image = draw(list);
    // Rows are read bottom-up: the upper half of the picture has the larger y.
    EXPECT_TRUE(pixelIs(image, kWidth / 2, 70, {255, 0, 0, 255}));
    // Rows 70 and 26 lie 22 either side of y = 48, so a picture turned upside down would swap the
    // two results.
    EXPECT_TRUE(pixelIs(image, kWidth / 2, 26, {0, 0, 0, 255}));
}

TEST_P(RendererTest, ClearColourFillsAnEmptyFrame) {
    RenderCamera cam = camera();
    // The components reach the image linearly: 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153.
    // An sRGB encoding on the way out would lift the 51 to about 124.
    cam.clearColor = {0.2f, 0.4f, 0.6f, 1.0f};
    const Image image = draw(DrawList{}, cam);
    EXPECT_TRUE(pixelIs(image, 10, 10, {51, 102, 153, 255}, 2));
}

TEST_P(RendererTest, BackFacesAreCulled) {
    auto red = unlit({1, 0, 0, 1});
    auto floor = primitives::plane({4, 4});
    DrawList list;
    list.add(*floor, *red, glm::mat4(1.0f));
    // Both cameras stand 5 m from the plane and point straight at its centre, so the side they
    // look at decides the result. Turning +90 degrees about x takes the view direction from +z to
    // -y, and -90 takes it to +y.
    RenderCamera above = camera();
    above.position = {0, 5, 0};
    above.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));  // pitched down
    EXPECT_TRUE(pixelIs(draw(list, above), kWidth / 2, kHeight / 2, {255, 0, 0, 255}));
    RenderCamera below = above;
    below.position = {0, -5, 0};
    below.rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));  // looking up
    EXPECT_TRUE(pixelIs(draw(list, below), kWidth / 2, kHeight / 2, {0, 0, 0, 255}));
}

TEST_P(RendererTest, LitFacesTowardsTheLightAreBrighter) {
    auto red = std::make_shared<Material>(Shader::builtin("Lit"));
    red->setColor("_Color", {1, 0, 0, 1});
    red->setFloat("_Glossiness", 0.0f);
    DrawList list;
    list.add(*box, *red, at({0, 0, 0}, glm::vec3(2.0f)));
    DirectionalLight light;
    light.direction = {1, 0, 0};  // travelling right: lights the box's left face (-x)
    light.color = glm::vec3(1.0f);
    // With a red surface the ambient part alone gives 0.2 * 255 = 51. The light runs parallel to
    // the front face and adds nothing there, while it hits the left face head on, where 0.2 + 1.0
    // saturates the channel.
    light.ambient = glm::vec3(0.2f);
    light.shadows = false;
    // Camera turned 45 degrees to see the front (-z) and left (-x) faces side by side.
    RenderCamera cam = camera();
    // From here the view direction passes through the origin, and the vertical edge shared by the
    // two faces falls on the middle column. Eight pixels to either side therefore land on
    // different faces.
    cam.position = {-5, 0, -5};
    cam.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    const Image image = draw(list, cam, &light);
    const glm::u8vec4 left = image.at(kWidth / 2 - 8, kHeight / 2);
    const glm::u8vec4 front = image.at(kWidth / 2 + 8, kHeight / 2);
    EXPECT_GT(left.r, 240);       // ambient + full light
    EXPECT_NEAR(front.r, 51, 3);  // ambient only
    // Green would rise here if a white highlight were added on top of the red surface.
    EXPECT_LT(left.g, 5);
}

TEST_P(RendererTest, FiveHundredSpheresAreOneDrawCall) {
    auto material = unlit({0, 0, 1, 1});
    DrawList list;
    // A grid of 25 columns and 20 rows, 8 m from the camera: i = 499 gives x = 24 * 0.2 - 2.4 =
    // 2.4 and y = 19 * 0.2 - 2.0 = 1.8. The whole grid must stay in view, since a culled sphere
    // would lower the instance count below 500.
    for (int i = 0; i < 500; ++i) {
        list.add(*sphere, *material,
                 at({(i % 25) * 0.2f - 2.4f, (i / 25) * 0.2f - 2.0f, 3.0f}, glm::vec3(0.15f)));
    }
    draw(list);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().instances, 500);
    EXPECT_EQ(renderer->stats().triangles, 500 * static_cast<long long>(sphere->triangleCount()));
}

TEST_P(RendererTest, DrawCallsFollowMeshAndMaterialPairsNotObjects) {
    auto a = unlit({1, 0, 0, 1});
    auto b = unlit({0, 1, 0, 1});
    DrawList list;
    // Interleaved on purpose: sorting must regroup them.
    for (int i = 0; i < 60; ++i) {
        // The two remainders together produce all four pairs: i = 0 is box with b, 1 is sphere
        // with a, 2 is box with a, 3 is sphere with b. Neighbouring items differ, so drawing in
        // list order would take far more than four calls.
        list.add(i % 2 ? *sphere : *box, i % 3 ? *a : *b,
                 at({(i % 10) * 0.4f - 2.0f, (i / 10) * 0.4f - 1.0f, 2.0f}, glm::vec3(0.2f)));
    }
    draw(list);
    EXPECT_EQ(renderer->stats().drawCalls, 4);
    EXPECT_EQ(renderer->stats().instances, 60);
}

// Materials of one shader that differ only in colour are one run, each instance carrying its own
// material's colour times its renderer's tint; anything else that differs splits the run.
TEST_P(RendererTest, MaterialsThatDifferOnlyInColourDrawTogether) {
    auto shader = Shader::builtin("Unlit");
    auto red = std::make_shared<Material>(shader);
    red->setColor("_Color", {1, 0, 0, 1});
    // The instance starts as a copy of red with the same shader, and its colour can then change
    // without touching red.
    auto green = red->instantiate();
    green->setColor("_Color", {0, 1, 0, 1});
    DrawList list;
    list.add(*box, *red, at({-1.9f, 0, 0}, glm::vec3(1.5f)));
    // The last argument is the tint. Green 1.0 times 0.5 is 127.5 in bytes, hence the 128 expected
    // below.
    list.add(*box, *green, at({1.9f, 0, 0}, glm::vec3(1.5f)), 1u, true, {0.5f, 0.5f, 0.5f, 1});
    Image image = draw(list);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_TRUE(pixelIs(image, kWidth / 4, kHeight / 2, {255, 0, 0, 255}, 2));
    EXPECT_TRUE(pixelIs(image, 3 * kWidth / 4, kHeight / 2, {0, 128, 0, 255}, 2));

    // White as well, but another texture.
    auto textured = red->instantiate();
    // The single white texel leaves the colour unchanged, so what splits the run is the different
    // texture object and not a visible difference.
    textured->setTexture(
        "_MainTex",
        std::make_shared<Texture>("white", 1, 1, std::vector<std::uint8_t>{255, 255, 255, 255}));
    list.add(*box, *textured, at({0, 0, 0}, glm::vec3(0.5f)));
    image = draw(list);
    // One call for the red and green boxes together and one for the textured box.
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_TRUE(pixelIs(image, kWidth / 4, kHeight / 2, {255, 0, 0, 255}, 2));
}

TEST_P(RendererTest, ShadowPassDrawsCastersByMesh) {
    auto lit = std::make_shared<Material>(Shader::builtin("Lit"));
    auto other = lit->instantiate();
    // A different float value, unlike a different colour, keeps the two materials in separate runs
    // of the colour pass.
    other->setFloat("_Glossiness", 0.9f);
    DrawList list;
    for (int i = 0; i < 20; ++i)
        list.add(*sphere, i % 2 ? *lit : *other, at({i * 0.2f - 2.0f, 0, 0}));
    DirectionalLight light;
    draw(list, camera(), &light);
    EXPECT_EQ(renderer->stats().shadowDrawCalls, 1);
    // drawCalls includes the shadow pass: one shadow call for the shared mesh plus one colour call
    // for each of the two materials.
    EXPECT_EQ(renderer->stats().drawCalls, 3);
}

TEST_P(RendererTest, OffScreenAndMaskedItemsAreNotDrawn) {
    auto red = unlit({1, 0, 0, 1});
    DrawList list;
    list.add(*box, *red, at({0, 0, -20}));         // behind the camera
    list.add(*box, *red, at({0, 0, 0}), 1u << 3);  // on a layer the camera does not see
    RenderCamera cam = camera();
    // Clears bit 3 and keeps the rest. The second box has the mask 1 << 3, so ANDing the two gives
    // 0 and the box is skipped although it stands in full view.
    cam.layerMask = ~(1u << 3);
    const Image image = draw(list, cam);
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    // Items rejected by the layer mask and items outside the view go into the same counter.
    EXPECT_EQ(renderer->stats().culled, 2);
    EXPECT_TRUE(pixelIs(image, kWidth / 2, kHeight / 2, {0, 0, 0, 255}));
}

TEST_P(RendererTest, NearerOpaqueWins) {
    auto red = unlit({1, 0, 0, 1});
    auto green = unlit({0, 1, 0, 1});
    DrawList list;
    list.add(*box, *red, at({0, 0, 2}));
    list.add(*box, *green, at({0, 0, 0}));
    EXPECT_TRUE(pixelIs(draw(list), kWidth / 2, kHeight / 2, {0, 255, 0, 255}));
}

TEST_P(RendererTest, TransparentItemsDrawBackToFront) {
    ShaderState state;
    state.queue = 3000;
    state.blend = BlendMode::Alpha;
    // Without depth writes a transparent surface cannot hide another one, so the outcome depends
    // on the drawing order alone.
    state.depthWrite = false;
    state.castsShadows = false;
    auto shader = std::make_shared<Shader>(
        "SeeThrough", std::string(embeddedShaderSource("mesh.vert")),
        std::string(embeddedShaderSource("unlit.frag")), state,
        std::vector<MaterialProperty>{{"_Color", glm::vec4(1.0f)}, {"_MainTex", Texture::white()}});
    Material red(shader);
    red.setColor("_Color", {1, 0, 0, 0.5f});
    Material blue(shader);
    blue.setColor("_Color", {0, 0, 1, 0.5f});
    DrawList list;
    // Added in the wrong order for blending, so the renderer has to sort. Blue over black gives
    // 128 blue, then red over it gives 128 red and halves the blue to 64. In list order the two
    // values would be swapped.
    list.add(*box, red, at({0, 0, 0}));  // nearer, added first
    list.add(*box, blue, at({0, 0, 3}));
    // Blue first, then red over it: red half, blue a quarter.
    EXPECT_TRUE(pixelIs(draw(list), kWidth / 2, kHeight / 2, {128, 0, 64, 255}, 4));
}

// A shader its context refuses (here a desktop-only uniform initialiser, which ES refuses, beside
// an undeclared name both refuse) draws nothing, says so once naming itself and the kind of
// context, and leaves the GL state sound for the rest of the frame.
TEST_P(RendererTest, AShaderThatDoesNotCompileDrawsNothingAndSaysSoOnce) {
    auto broken = std::make_shared<Shader>(
        "Broken", std::string(embeddedShaderSource("mesh.vert")),
        "uniform float k = 0.5;\nout vec4 c;\nvoid main() { c = vec4(k) * missing; }\n",
        ShaderState{}, std::vector<MaterialProperty>{});
    Material material(broken);
    auto green = unlit({0, 1, 0, 1});
    DrawList list;
    list.add(*box, material, at({-1.5f, 0, 0}));
    list.add(*box, *green, at({1.5f, 0, 0}));
    // Three frames, because a message repeated on each frame would show up as a count of 3 below.
    for (int frame = 0; frame < 3; ++frame) {
        const Image image = draw(list);
        EXPECT_TRUE(pixelIs(image, kWidth / 2 - 30, kHeight / 2, {0, 0, 0, 255}));
        // The good box has to appear in the same frames, which shows that the failed shader does
        // not stop the items around it.
        EXPECT_TRUE(pixelIs(image, kWidth / 2 + 30, kHeight / 2, {0, 255, 0, 255}));
    }
    EXPECT_EQ(glErrors.countContaining("shader 'Broken': the fragment stage does not compile for " +
                                       std::string(glApiName(GetParam()))),
              1u)
        << ::testing::PrintToString(glErrors.texts());
    // Compiler logs often span several lines, so they have to be joined before they are reported.
    EXPECT_EQ(glErrors.countContaining("\n"), 0u) << "the messages on one line";
}

TEST_P(RendererTest, OverlayCameraDrawsOnTopOfTheBaseCamera) {
    auto red = unlit({1, 0, 0, 1});
    auto green = unlit({0, 1, 0, 1});
    DrawList list;
    list.add(*box, *red, at({0, 0, 0}), 1u << 0);
    list.add(*box, *green, at({0, 0, 4}), 1u << 5);  // farther, but in the overlay
    RenderCamera base = camera();
    base.layerMask = 1u << 0;
    RenderCamera overlay = camera();
    // Clearing depth is what lets the green box show: it stands 9 m away and would otherwise fail
    // the depth test against the red box at 5 m. The colour is kept, so the base picture remains
    // around it.
    overlay.clear = ClearMode::DepthOnly;
    overlay.layerMask = 1u << 5;
    // Both cameras must render between one beginFrame() and the read, so draw(), which handles a
    // single camera, does not fit here.
    renderer->beginFrame({kWidth, kHeight});
    renderer->render(base, list, nullptr);
    renderer->render(overlay, list, nullptr);
    const Image image = renderer->readPixels();
    EXPECT_TRUE(pixelIs(image, kWidth / 2, kHeight / 2, {0, 255, 0, 255}));
    // Where the overlay draws nothing the base picture stays.
    EXPECT_TRUE(pixelIs(image, kWidth / 2 + 8, kHeight / 2, {255, 0, 0, 255}));
}

TEST_P(RendererTest, ShadowDarkensTheFloorBehindABox) {
    auto white = std::make_shared<Material>(Shader::builtin("Lit"));
    white->setFloat("_Glossiness", 0.0f);
    auto floor = primitives::plane({20, 20});
    DrawList floorOnly;
    floorOnly.add(*floor, *white, glm::mat4(1.0f));
    // A copy, so adding the box leaves floorOnly as it was and the two pictures differ by the box
    // and its shadow alone.
    DrawList withBox = floorOnly;
    withBox.add(*box, *white, at({0, 1.5f, 0}));
    DirectionalLight light;
    // The shadow falls to the right of the box and behind it; every face the camera sees is
    // lit as brightly as the floor.
    light.direction = {1, -1, 1};
    light.color = glm::vec3(1.0f);
    light.ambient = glm::vec3(0.2f);
    // At full strength a shadowed floor pixel keeps just the ambient part, about 0.2 * 255 = 51.
    light.shadowStrength = 1.0f;
    RenderCamera cam = camera();
    // Six up and six back with a 45 degree pitch aims the view at the origin. The box hangs 1.5
    // above the floor and the light moves one unit right and one back per unit down, so the shadow
    // is centred near (1.5, 0, 1.5).
    cam.position = {0, 6, -6};
    cam.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
    const Image without = draw(floorOnly, cam, &light);
    const Image with = draw(withBox, cam, &light);
    // The lit faces of the box stay bright; only its shadow turns floor pixels dark.
    int darker = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The first condition skips the black background and looks at lit floor only. The
            // second asks for less than half the former brightness, which the ambient remainder of
            // about 51 meets and the lit box faces do not.
            if (without.at(x, y).r > 100 && with.at(x, y).r < without.at(x, y).r / 2) ++darker;
        }
    }
    EXPECT_GT(darker, 30);
    // The floor and the box are different meshes and each takes a shadow call. The count belongs
    // to the second frame.
    EXPECT_EQ(renderer->stats().shadowDrawCalls, 2);
}

// Emitters of one material draw in one call, their particles back to front together: the nearest
// shows on top.
TEST_P(RendererTest, ParticlesDrawAsOneCallPerMaterial) {
    ParticleSettings s;
    // With a rate of 0 the burst is the sole source, so an emitter holds exactly 50 particles.
    // Zero speed keeps them at its position, and without fading their colour stays constant, which
    // makes the centre pixel predictable.
    s.burstCount = 50;
    s.rate = 0.0f;
    s.speed = 0.0f;
    s.size = 1.0f;
    s.fadeOut = false;
    auto emitterAt = [&](float z, glm::vec4 colour) {
        // The settings are captured by reference and shared, so each call overwrites the colour
        // set by the one before.
        s.startColor = colour;
        auto emitter = std::make_unique<ParticleEmitter>(s);
        emitter->play();
        // A step of zero seconds is enough to release the burst and places it at the given
        // transform without ageing it.
        emitter->update(0.0f, glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, z)));
        return emitter;
    };
    const auto nearYellow = emitterAt(0.0f, {1, 1, 0, 1});
    const auto farRed = emitterAt(1.0f, {1, 0, 0, 1});
    const auto farthestBlue = emitterAt(2.0f, {0, 0, 1, 1});
    auto sparks = std::make_shared<Material>(Shader::builtin("Particle"));
    auto smoke = std::make_shared<Material>(Shader::builtin("Particle"));
    DrawList list;
    // Nearest, farthest, middle: list order would paint red over yellow. Blue has its own material
    // and lies behind both others, so two calls can still go back to front: smoke first, then
    // sparks with red before yellow.
    list.addParticles(*nearYellow, *sparks);
    list.addParticles(*farthestBlue, *smoke);
    list.addParticles(*farRed, *sparks);
    const Image image = draw(list);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_EQ(renderer->stats().instances, 150);
    EXPECT_TRUE(pixelIs(image, kWidth / 2, kHeight / 2, {255, 255, 0, 255}, 6));
    // Passing true also removes the particles already alive, so the next frame shows the red ones
    // that were hidden behind them.
    nearYellow->stop(true);
    EXPECT_TRUE(pixelIs(draw(list), kWidth / 2, kHeight / 2, {255, 0, 0, 255}, 6));
}

TEST_P(RendererTest, SpritesUseBottomLeftPixels) {
    SpriteBatch batch;
    // The rectangle is x, y, width, height, so it covers 10 to 30 on both axes: (15, 15) is inside
    // and (5, 5) outside. With a null texture the sprite is filled with its plain colour.
    batch.add(static_cast<const Texture*>(nullptr), {10, 10, 20, 20}, {0, 0, 1, 1}, {1, 0, 0, 1});
    auto tex = Texture::solid("green", {0, 1, 0, 1});
    batch.add(tex.get(), {100, 70, 10, 10}, {0, 0, 1, 1}, {1, 1, 1, 1});
    renderer->beginFrame({kWidth, kHeight});
    // Sprites do not clear the picture, so an empty render supplies the black background first.
    renderer->render(camera(), DrawList{}, nullptr);
    renderer->drawSprites(batch);
    const Image image = renderer->readPixels();
    EXPECT_TRUE(pixelIs(image, 15, 15, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelIs(image, 105, 75, {0, 255, 0, 255}));
    EXPECT_TRUE(pixelIs(image, 5, 5, {0, 0, 0, 255}));
    // The two sprites use different textures and cannot share a call.
    EXPECT_EQ(renderer->stats().drawCalls, 2);
}

TEST_P(RendererTest, WorldSpaceSpritesUseTheGivenMatrix) {
    SpriteBatch batch;
    batch.add(static_cast<const Texture*>(nullptr), {-0.5f, -0.5f, 1, 1}, {0, 0, 1, 1},
              {0, 0, 1, 1});
    const RenderCamera cam = camera();
    renderer->beginFrame({kWidth, kHeight});
    renderer->render(cam, DrawList{}, nullptr);
    // The matrix takes world positions to clip space, so the view is applied first and the
    // projection second. The cast to float matters because an integer division would cut a ratio
    // such as 4 / 3 down to 1.
    renderer->drawSprites(batch, cam.projection(float(kWidth) / kHeight) * cam.view());
    const Image image = renderer->readPixels();
    // A 1 m square 5 m away covers the middle of the picture, not its corners.
    EXPECT_TRUE(pixelIs(image, kWidth / 2, kHeight / 2, {0, 0, 255, 255}));
    EXPECT_TRUE(pixelIs(image, kWidth / 2 + 20, kHeight / 2, {0, 0, 0, 255}));
}

TEST_P(RendererTest, ClearNothingKeepsThePictureBelow) {
    auto red = unlit({1, 0, 0, 1});
    DrawList list;
    list.add(*box, *red, at({-1.5f, 0, 0}));
    renderer->beginFrame({kWidth, kHeight});
    RenderCamera first = camera();
    first.clearColor = {0, 1, 0, 1};
    renderer->render(first, list, nullptr);
    RenderCamera second = camera();
    second.clear = ClearMode::Nothing;
    // The list is empty and nothing is cleared, so any change to the picture would come from the
    // camera pass itself.
    renderer->render(second, DrawList{}, nullptr);
    const Image image = renderer->readPixels();
    EXPECT_TRUE(pixelIs(image, 2, 2, {0, 255, 0, 255}));
    EXPECT_TRUE(pixelIs(image, 36, kHeight / 2, {255, 0, 0, 255}));
}

TEST_P(RendererTest, ScreenshotMatchesTheFrame) {
    auto red = unlit({1, 0, 0, 1});
    DrawList list;
    list.add(*box, *red, at({1.5f, 0, 0}));
    draw(list);
    const kiln::test::TempDir folder;
    const auto file = folder / "shot.png";
    ASSERT_TRUE(renderer->saveScreenshot(file));
    const auto back = Texture::loadPng(file);
    // Has to stop the test here, as the lines below dereference the pointer.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), kWidth);
    // An exact comparison that includes alpha, unlike pixelIs(): PNG is lossless, and the saved
    // picture must be fully opaque.
    EXPECT_EQ(back->texel(92, kHeight / 2), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(back->texel(36, kHeight / 2), glm::u8vec4(0, 0, 0, 255));
}

// The glass over a black background, lit by ambient light alone: clear glass stays dark, the
// crack map's white stripes show only while _Use_Crack is 1.
class GlassTest : public RendererTest {
protected:
    void SetUp() override {
        // This override replaces the inherited setup, so the base version has to be called
        // explicitly, before anything is added to it.
        RendererTest::SetUp();
        // Vertical stripes: every other column of 8 white.
        std::vector<std::uint8_t> pixels(64 * 64 * 4);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Integer division groups the columns by eight: x = 0 to 7 gives 0 and black, x =
                // 8 to 15 gives 1 and white.
                const std::uint8_t v = (x / 8) % 2 ? 255 : 0;
                // Four bytes per texel, row after row: x = 2, y = 1 starts at (64 + 2) * 4 = 264.
                const std::size_t i = static_cast<std::size_t>(y * 64 + x) * 4;
                pixels[i] = pixels[i + 1] = pixels[i + 2] = v;
                pixels[i + 3] = 255;
            }
        }
        crack = std::make_shared<Texture>("crack", 64, 64, std::move(pixels));
        glass = std::make_shared<Material>(Shader::builtin("Glass"));
        // Zero alpha makes the glass itself fully clear, so brightness in the middle of the sphere
        // has to come from the cracks.
        glass->setColor("_Color", {0.5f, 0.5f, 0.5f, 0.0f});
        glass->setFloat("_FresnelPower", 8.0f);
        glass->setTexture("_Crack_Map_bw", crack);
        glass->setColor("_Crack_Color", {1, 1, 1, 1});
    }

    // Bright pixels within the sphere's middle, where fresnel leaves the glass clear.
    int brightPixels(const Material& material) {
        // Draws the material on a large sphere with no light and counts pixels with red above 160
        // in a 24 by 24 window around the centre. The result lies between 0 and 576.
        DrawList list;
        list.add(*big, material, at({0, 0, 0}, glm::vec3(3.0f)));
        const Image image = draw(list);
        int bright = 0;
        for (int y = kHeight / 2 - 12; y < kHeight / 2 + 12; ++y) {
            for (int x = kWidth / 2 - 12; x < kWidth / 2 + 12; ++x) {
                if (image.at(x, y).r > 160) ++bright;
            }
        }
        return bright;
    }

    std::shared_ptr<Mesh> big = primitives::sphere(0.5f, 48, 24);
    std::shared_ptr<Texture> crack;
    std::shared_ptr<Material> glass;
};
// GlassTest is a fixture of its own, so the instantiation of RendererTest does not cover it.
// Without this line its tests would not run.
INSTANTIATE_TEST_SUITE_P(, GlassTest, test::kBothGlApis, test::glApiTestName);

TEST_P(GlassTest, CracksShowOnlyWhileUseCrackIsOne) {
    EXPECT_EQ(brightPixels(*glass), 0);
    glass->setInt("_Use_Crack", 1);
    EXPECT_GT(brightPixels(*glass), 100);
    // Going back to 0 checks that a material already drawn picks up later changes in both
    // directions.
    glass->setInt("_Use_Crack", 0);
    EXPECT_EQ(brightPixels(*glass), 0);
}

TEST_P(GlassTest, ACrackedInstanceLeavesTheSharedGlassClear) {
    auto instance = glass->instantiate();
    instance->setInt("_Use_Crack", 1);
    EXPECT_GT(brightPixels(*instance), 100);
    // Checked after the instance has been drawn, so a value leaking from it into the shared
    // material would show here.
    EXPECT_EQ(brightPixels(*glass), 0);
}

TEST_P(GlassTest, GlassIsSeeThroughAndDrawsBothSides) {
    auto red = unlit({1, 0, 0, 1});
    DrawList list;
    // The glass sphere has a radius of 0.5 * 3 = 1.5 and ends at z = 1.5, so the box around z = 3
    // is entirely behind it.
    list.add(*box, *red, at({0, 0, 3}));  // behind the glass
    list.add(*big, *glass, at({0, 0, 0}, glm::vec3(3.0f)));
    const Image image = draw(list);
    EXPECT_GT(image.at(kWidth / 2, kHeight / 2).r, 200);
    EXPECT_EQ(renderer->stats().drawCalls, 3);  // the box, then the glass's back and front
}

TEST_P(RendererTest, GpuObjectsSurviveANewContext) {
    auto red = unlit({1, 0, 0, 1});
    DrawList list;
    list.add(*box, *red, at({0, 0, 0}));
    // This first draw uploads the mesh and shader to the first context. Without it the second draw
    // would be their first upload and prove nothing about surviving.
    EXPECT_TRUE(pixelIs(draw(list), kWidth / 2, kHeight / 2, {255, 0, 0, 255}));
    // A second window replaces the context; the mesh and shader upload again in it.
    renderer.reset();
    window.reset();
    window = Window::openOffscreen({kWidth, kHeight}, GetParam());
    ASSERT_NE(window, nullptr);
    renderer = std::make_unique<Renderer>();
    EXPECT_TRUE(pixelIs(draw(list), kWidth / 2, kHeight / 2, {255, 0, 0, 255}));
}

}  // namespace
}  // namespace kiln
