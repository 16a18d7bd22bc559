/*
 * Checks the step from a scene to what is drawn: which renderers are submitted, which become
 * visible, which camera and light are used, and how scene files fill in the components. Most tests
 * give the render system a null renderer, so they can inspect its draw list and visibility without
 * GL. The usual pattern is to arrange objects, run engine.frame(), then look at the result,
 * because the draw list and visibility are brought up to date by a frame and not by the setters.
 * The scene file tests write JSON to a temporary assets folder and load it through an engine. The
 * last two tests use a real offscreen context to count draw calls and read a pixel back.
 */
#include "kiln/render/render_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "kiln/render/light.h"
#include "kiln/render/material.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/particle_system.h"
#include "kiln/render/primitives.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/shader.h"
#include "kiln/render/texture.h"
#include "offscreen.h"
#include "support/temp_assets.h"

namespace kiln {
namespace {

// Counts OnBecameVisible calls; optionally hides its object's renderer the first time, as a
// designer's hide-on-visible component does.
class VisibilityProbe : public Component {
public:
    int calls = 0;
    bool hideOnVisible = false;
    // Counts before hiding, so the call that hides the object is itself counted. Hiding happens
    // inside the notification, while the frame is still running; it needs a MeshRenderer on the
    // same object, as the result of the lookup is used unchecked.
    void OnBecameVisible() override {
        ++calls;
        if (hideOnVisible) gameObject().getComponent<MeshRenderer>()->setEnabled(false);
    }
};

// An engine with no GL: the render system walks the scene and tracks visibility only.
class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine owns the system and the camera; the fixture keeps plain pointers to them that
        // are good for as long as the engine lives.
        system =
            &engine.addSystem(std::make_unique<RenderSystem>(engine, nullptr, glm::ivec2(160, 90)));
        SceneObject& cam = engine.createObject("Camera");
        // The camera looks along +z, so an object at the origin is 10 units in front of it and one
        // at z = -30 is 20 units behind it.
        cam.node().setPosition({0, 0, -10});
        camera = &cam.addComponent<Camera>();
        material = std::make_shared<Material>(Shader::builtin("Unlit"));
    }

    // Every ball shares one mesh and one material, so tests that need a difference between two
    // balls have to make it themselves.
    MeshRenderer& ball(glm::vec3 position, const char* name = "Ball") {
        SceneObject& object = engine.createObject(name);
        object.node().setPosition(position);
        auto& r = object.addComponent<MeshRenderer>();
        r.setMesh(sphere);
        r.setSharedMaterial(material);
        return r;
    }

    Engine engine;
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> sphere = primitives::sphere(0.5f, 12, 6);
    std::shared_ptr<Material> material;
};

TEST_F(RenderSystemTest, SubmitsEnabledRenderersOnActiveObjects) {
    ball({0, 0, 0}, "A");
    MeshRenderer& b = ball({1, 0, 0}, "B");
    MeshRenderer& c = ball({2, 0, 0}, "C");
    b.setEnabled(false);
    c.gameObject().setActive(false);
    engine.frame();
    ASSERT_EQ(system->drawList().items().size(), 1u);
    // Column 3 of a glm matrix is the translation; (0, 0, 0) shows that the item left is A, since
    // B and C stand at x = 1 and x = 2.
    EXPECT_EQ(system->drawList().items()[0].world[3], glm::vec4(0, 0, 0, 1));
    b.setEnabled(true);
    engine.frame();
    // B returns with the next frame while C stays out, as its object is still inactive.
    EXPECT_EQ(system->drawList().items().size(), 2u);
}

TEST_F(RenderSystemTest, DrawsAtTheWorldPoseUnderParents) {
    SceneObject& parent = engine.createObject("Parent");
    parent.node().setPosition({5, 0, 0});
    parent.node().setLocalScale(glm::vec3(2.0f));
    MeshRenderer& r = ball({0, 0, 0});
    // With false the ball keeps its local values, so its local scale stays 1 under the parent's 2.
    // If its world pose were kept instead, the local scale would turn into 0.5 and the world scale
    // checked below would be 1.
    r.gameObject().node().setParent(&parent.node(), false);
    r.gameObject().node().setLocalPosition({1, 0, 0});
    engine.frame();
    ASSERT_EQ(system->drawList().items().size(), 1u);
    // The parent's scale applies to the child's offset too: 5 + 2 * 1 = 7.
    EXPECT_EQ(glm::vec3(system->drawList().items()[0].world[3]), glm::vec3(7, 0, 0));
    EXPECT_FLOAT_EQ(system->drawList().items()[0].world[0][0], 2.0f);
}

TEST_F(RenderSystemTest, OwnMaterialIsDrawnAndTheSharedOneStaysAlone) {
    MeshRenderer& a = ball({0, 0, 0});
    MeshRenderer& b = ball({1, 0, 0});
    EXPECT_FALSE(a.hasOwnMaterial());
    // The first call to material() gives the renderer its own copy, and later calls return that
    // same copy. Use sharedMaterial() to read without making one.
    a.material()->setColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(a.material(), a.material());  // made once
    EXPECT_EQ(a.sharedMaterial(), material);
    EXPECT_EQ(material->getColor("_Color"), glm::vec4(1.0f));
    engine.frame();
    const auto& items = system->drawList().items();
    ASSERT_EQ(items.size(), 2u);
    // The order of the draw list is not relied on: of the two items, A's is the one not drawn with
    // the shared material.
    const DrawItem& ofA = items[0].material == material.get() ? items[1] : items[0];
    EXPECT_EQ(ofA.material, a.material().get());
    EXPECT_EQ(b.drawnMaterial(), material.get());
}

TEST_F(RenderSystemTest, BecameVisibleOnceWhenItEntersTheView) {
    MeshRenderer& r = ball({0, 0, 0});
    auto& probe = r.gameObject().addComponent<VisibilityProbe>();
    engine.frame();
    // A new renderer counts as not visible, so being in view in the very first frame already is a
    // change and is notified.
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(r.isVisible());
    engine.frame();
    EXPECT_EQ(probe.calls, 1);  // still in view: no new call
}

TEST_F(RenderSystemTest, OutOfViewIsNotVisibleUntilItComesIn) {
    MeshRenderer& r = ball({0, 0, -30});  // behind the camera
    auto& probe = r.gameObject().addComponent<VisibilityProbe>();
    engine.frame();
    EXPECT_EQ(probe.calls, 0);
    EXPECT_FALSE(r.isVisible());
    r.gameObject().node().setPosition({0, 0, 5});
    engine.frame();
    EXPECT_EQ(probe.calls, 1);
    // Out and in again counts again.
    r.gameObject().node().setPosition({0, 0, -30});
    // This frame is needed for the system to notice that the ball has left. Without it the ball
    // would be in view at two successive frames and there would be no second call.
    engine.frame();
    r.gameObject().node().setPosition({0, 0, 5});
    engine.frame();
    EXPECT_EQ(probe.calls, 2);
}

TEST_F(RenderSystemTest, HidingOnFirstVisibleKeepsItHidden) {
    MeshRenderer& r = ball({0, 0, 0});
    auto& probe = r.gameObject().addComponent<VisibilityProbe>();
    probe.hideOnVisible = true;
    engine.frame();
    EXPECT_FALSE(r.enabled());
    // Three more frames with the ball still in front of the camera: being disabled, it must
    // neither be notified again nor return to the draw list.
    engine.runFrames(3);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(system->drawList().items().empty());
}

TEST_F(RenderSystemTest, DisabledComponentsAreNotNotified) {
    MeshRenderer& r = ball({0, 0, 0});
    auto& probe = r.gameObject().addComponent<VisibilityProbe>();
    // Only the probe is switched off. The renderer is still enabled and in view, so the missing
    // call comes from the state of the listening component.
    probe.setEnabled(false);
    engine.frame();
    EXPECT_EQ(probe.calls, 0);
}

TEST_F(RenderSystemTest, LayersOutsideTheCullingMaskAreNeverVisible) {
    MeshRenderer& r = ball({0, 0, 0});
    r.gameObject().setLayer(4);
    // Clears bit 4 and leaves the others set, giving 0xFFFFFFEF. The ball is straight ahead, so
    // the mask is the one thing that can keep it from being seen.
    camera->cullingMask = ~(1 << 4) & 0xFFFFFFFF;
    engine.frame();
    EXPECT_FALSE(r.isVisible());
}

TEST_F(RenderSystemTest, AnOverlayInTheStackAlsoSees) {
    MeshRenderer& r = ball({0, 0, 0});
    r.gameObject().setLayer(4);
    // A mask of 1 takes layer 0 alone, so this camera cannot see the ball on layer 4 and any
    // visibility below comes from the other camera.
    camera->cullingMask = 1;
    SceneObject& o = engine.createObject("Overlay");
    o.node().setPosition({0, 0, -10});
    auto& overlay = o.addComponent<Camera>();
    overlay.cullingMask = 1 << 4;
    engine.frame();
    EXPECT_TRUE(overlay.overlay == false);
    EXPECT_TRUE(r.isVisible());  // a second base camera sees it
    // Joining a stack also marks the camera as an overlay, so it stops being a base camera in its
    // own right.
    camera->addToStack(overlay);
    EXPECT_TRUE(overlay.overlay);
    // One frame out of view first, so that the visibility checked at the end has to be gained
    // again through the stack and is not left over from before.
    r.gameObject().node().setPosition({0, 0, -30});
    engine.frame();
    r.gameObject().node().setPosition({0, 0, 0});
    engine.frame();
    EXPECT_TRUE(r.isVisible());
    // Counts base cameras: the overlay is drawn as part of its base's stack and adds nothing.
    EXPECT_EQ(system->camerasDrawn(), 1);
}

TEST_F(RenderSystemTest, MainCameraIsTheBaseCameraOfLowestDepth) {
    SceneObject& other = engine.createObject("Other");
    auto& second = other.addComponent<Camera>();
    second.depth = -1.0f;
    // No frame has run; the main camera is worked out from the current state of the engine's
    // cameras when asked.
    EXPECT_EQ(Camera::main(engine), &second);
    second.overlay = true;
    // An overlay is passed over even though its depth of -1 is still the lowest.
    EXPECT_EQ(Camera::main(engine), camera);
    camera->setEnabled(false);
    // With the base camera disabled, just an overlay is left, and it is not used as a substitute.
    EXPECT_EQ(Camera::main(engine), nullptr);
}

TEST_F(RenderSystemTest, ScreenPointsRoundTrip) {
    const glm::ivec2 screen(160, 90);
    // The origin lies on the view axis and so lands on the middle of the screen, 160/2 = 80 and
    // 90/2 = 45. z is the distance in front of the camera in world units, here 10, not a depth
    // between 0 and 1.
    const glm::vec3 p = camera->worldToScreenPoint({0, 0, 0}, screen);
    EXPECT_NEAR(p.x, 80.0f, 1e-3f);
    EXPECT_NEAR(p.y, 45.0f, 1e-3f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
    const glm::vec3 right = camera->worldToScreenPoint({1, 1, 0}, screen);
    EXPECT_GT(right.x, 80.0f);
    // Screen y grows upwards: a point above the axis has the larger y.
    EXPECT_GT(right.y, 45.0f);
    const glm::vec3 dir = camera->screenPointToDirection({right.x, right.y}, screen);
    // From the camera at (0, 0, -10) to the point (1, 1, 0) is (1, 1, 10). The dot product of two
    // unit vectors is 1 when they point the same way, so the pixel leads back to the point it came
    // from.
    EXPECT_NEAR(glm::dot(dir, glm::normalize(glm::vec3(1, 1, 10))), 1.0f, 1e-4f);
}

TEST_F(RenderSystemTest, WithoutACameraNothingIsSeenAndOneWarningIsLogged) {
    MeshRenderer& r = ball({0, 0, 0});
    camera->setEnabled(false);
    LogCapture capture;
    // Several frames, to show that the warning is not repeated each time the camera is missing.
    engine.runFrames(3);
    EXPECT_FALSE(r.isVisible());
    EXPECT_EQ(capture.countContaining("no enabled camera"), 1u);
}

TEST_F(RenderSystemTest, ParticleSystemPlaysOnEnableAndClearsOnDisable) {
    SceneObject& fx = engine.createObject("Fx");
    fx.node().setPosition({0, 1, 0});
    auto& ps = fx.addComponent<ParticleSystem>();
    // These are set after the component has already started playing, yet the first frame uses
    // them: the burst is emitted during the frame, not at the moment play begins.
    ps.burstCount = 12;
    // With no steady emission the 12 of the burst are the full count, and a lifetime of 5 keeps
    // them alive over the frames that follow.
    ps.rate = 0.0f;
    ps.lifetime = 5.0f;
    EXPECT_TRUE(ps.isPlaying());
    engine.frame();
    EXPECT_EQ(ps.emitter().aliveCount(), 12u);
    // Born at the node this frame, moved by the frame's time in the next.
    EXPECT_EQ(ps.emitter().particles()[0].position, glm::vec3(0, 1, 0));
    engine.frame();
    const Particle& p = ps.emitter().particles()[0];
    EXPECT_NEAR(
        glm::length(p.position - (glm::vec3(0, 1, 0) + p.velocity * engine.time().deltaTime)), 0.0f,
        1e-5f);
    // One entry for the whole system, not one for each of its 12 particles.
    ASSERT_EQ(system->drawList().particles().size(), 1u);
    ps.setStartColor({0, 1, 0, 1});
    EXPECT_EQ(ps.startColor, glm::vec4(0, 1, 0, 1));
    // Deactivating both stops the system and drops its particles at once, without waiting for a
    // frame.
    fx.setActive(false);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.emitter().aliveCount(), 0u);
    engine.frame();
    EXPECT_TRUE(system->drawList().particles().empty());
    fx.setActive(true);  // a pooled effect shown again plays afresh
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(RenderSystemTest, ParticleSystemStopsWhenAskedAndPlaysByName) {
    SceneObject& fx = engine.createObject("Fx");
    auto& ps = fx.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    // The component began playing when it was added, before playOnAwake could be cleared, so it
    // has to be stopped by hand. After that, playing again can only come from the call by name.
    ps.stop(true);
    EXPECT_FALSE(ps.isPlaying());
    fx.getComponent<ParticleSystem>()->invoke("Play", 0.0f);
    // A call made by name is checked after frames have run and not straight away, even with a
    // delay of 0.
    engine.runFrames(2);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(RenderSystemTest, LightShinesAlongItsNode) {
    SceneObject& sun = engine.createObject("Sun");
    // A turn of 90 degrees about x takes the node's forward axis from +z to -y. The light's
    // direction is the way the light travels, not the way towards the sun.
    sun.node().setEulerAngles({90, 0, 0});  // pitched straight down
    auto& light = sun.addComponent<Light>();
    const DirectionalLight d = light.directionalLight();
    EXPECT_NEAR(d.direction.y, -1.0f, 1e-5f);
}

// A level's own sun outshines the main scene's while it is enabled; the main scene's shines again
// once the level's is gone.
TEST_F(RenderSystemTest, TheLightEnabledLastShines) {
    EXPECT_EQ(Light::current(engine), nullptr);
    auto& main = engine.createObject("Main Sun").addComponent<Light>();
    EXPECT_EQ(Light::current(engine), &main);
    SceneObject& levelSun = engine.createObject("Level Sun");
    auto& level = levelSun.addComponent<Light>();
    // Both lights are enabled here, so the later one wins by order and not because the first went
    // away.
    EXPECT_EQ(Light::current(engine), &level);
    levelSun.setActive(false);
    // The earlier light was never touched; it takes over again by still being enabled.
    EXPECT_EQ(Light::current(engine), &main);
    Engine other;
    EXPECT_EQ(Light::current(other), nullptr) << "another engine's lights are not this one's";
}

// A throw-away assets folder with a scene file, for the scene-field tests.
class RenderSceneFiles : public ::testing::Test {
protected:
    // Has to run before a scene is loaded, so that type names such as "MeshRenderer" can be
    // resolved. It runs for every test of this fixture and so may be called many times in one
    // process.
    RenderSceneFiles() { registerRenderTypes(); }
    void write(const std::string& relative, const std::string& text) {
        assets.write(relative, text);
    }
    test::TempAssets assets;
    // Refers to the folder held by assets, so it must stay declared after it: members are
    // initialised in the order of their declaration.
    const std::filesystem::path& root = assets.root();
};

TEST_F(RenderSceneFiles, ComponentsReadTheirFields) {
    write("materials/glass.json", R"({"shader": "Glass", "properties": {
        "_Color": [0.5, 0.6, 0.7, 0.2], "_Use_Crack": 1, "_FresnelPower": 2.5,
        "_Crack_Color": "#ff000080"}})");
    // Cam names Overlay in its stack although Overlay comes later in the file, so object
    // references can be resolved only once the objects they name exist.
    write("scenes/level.json", R"({"objects": [
        {"name": "Ball", "components": [{"type": "MeshRenderer", "fields": {
            "mesh": "Sphere", "material": "materials/glass.json", "castShadows": false}}]},
        {"name": "Box", "components": [{"type": "MeshRenderer", "fields": {
            "mesh": "Box", "material": {"shader": "Unlit", "properties": {"_Color": [1, 0, 0]}},
            "color": [0, 1, 0, 1]}}]},
        {"name": "Cam", "components": [{"type": "Camera", "fields": {
            "fieldOfView": 40, "farClipPlane": 200, "clearFlags": 1, "cullingMask": -1,
            "cameraStack": ["Overlay"]}}]},
        {"name": "Overlay", "components": [{"type": "Camera", "fields": {"overlay": true}}]},
        {"name": "Sun", "components": [{"type": "Light", "fields": {"intensity": 1.5, "shadows": false}}]},
        {"name": "Fx", "components": [{"type": "ParticleSystem", "fields": {
            "burstCount": 30, "startColor": [1, 0.5, 0, 1], "looping": true}}]}
    ]})");
    Engine engine(EngineConfig{root});
    ASSERT_TRUE(engine.loadScene("level"));
    auto* ball = engine.findObject("Ball")->getComponent<MeshRenderer>();
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->mesh(), nullptr);
    EXPECT_EQ(ball->mesh()->name(), "Sphere");
    ASSERT_NE(ball->sharedMaterial(), nullptr);
    EXPECT_EQ(ball->sharedMaterial()->shader()->name(), "Glass");
    EXPECT_EQ(ball->sharedMaterial()->getInt("_Use_Crack"), 1);
    EXPECT_FLOAT_EQ(ball->sharedMaterial()->getFloat("_FresnelPower"), 2.5f);
    // An eight digit hex colour carries its alpha last: 0x80 is 128, so 128/255.
    EXPECT_NEAR(ball->sharedMaterial()->getColor("_Crack_Color").a, 128.0f / 255.0f, 1e-5f);
    EXPECT_FALSE(ball->castShadows);
    auto* box = engine.findObject("Box")->getComponent<MeshRenderer>();
    EXPECT_EQ(box->sharedMaterial()->getColor("_Color"), glm::vec4(1, 0, 0, 1));
    // The renderer's own colour is a separate value: setting it to green leaves the material's red
    // as it was.
    EXPECT_EQ(box->color, glm::vec4(0, 1, 0, 1));
    auto* cam = engine.findObject("Cam")->getComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 200.0f);
    EXPECT_EQ(cam->renderCamera().clear, ClearMode::DepthOnly);
    // A mask of -1 in the file has every bit set, so the camera draws all 32 layers.
    EXPECT_EQ(cam->renderCamera().layerMask, 0xFFFFFFFFu);
    ASSERT_EQ(cam->cameraStack.size(), 1u);
    EXPECT_EQ(cam->cameraStack[0].get(), engine.findObject("Overlay")->getComponent<Camera>());
    EXPECT_FLOAT_EQ(engine.findObject("Sun")->getComponent<Light>()->intensity, 1.5f);
    auto* fx = engine.findObject("Fx")->getComponent<ParticleSystem>();
    EXPECT_EQ(fx->burstCount, 30);
    EXPECT_TRUE(fx->looping);
    EXPECT_EQ(fx->startColor, glm::vec4(1, 0.5f, 0, 1));
    // Two renderers of one material file share it.
    std::string error;
    // The same pointer as from the engine's own cache, so a change made to this shared material
    // would show on every renderer that uses the file.
    EXPECT_EQ(ball->sharedMaterial(),
              RenderAssets::of(engine).material("materials/glass.json", error));
}

// A set of MeshRenderer fields with one bad value. The error is a part of the log line, which must
// turn up in exactly one entry.
struct BadField {
    const char* name;
    const char* fields;
    const char* error;
};

void PrintTo(const BadField& c, std::ostream* out) {
    *out << c.name;
}

class BadRenderField : public RenderSceneFiles, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadRenderField, NamesTheFileAndTheField) {
    // Written for every case, though just BrokenMaterial refers to it. The second channel of its
    // colour is text, hence the index 1, counted from 0, in that case's message.
    write("materials/broken.json", R"({"shader": "Glass", "properties": {"_Color": [1, "x", 0]}})");
    // The parameter is a whole JSON object and is pasted in as the value of "fields"; the closing
    // brackets after it match those opened here.
    write("scenes/level.json", std::string(R"({"objects": [{"name": "A", "components": [
        {"type": "MeshRenderer", "fields": )") +
                                   GetParam().fields + "}]}]}");
    Engine engine(EngineConfig{root});
    LogCapture capture;
    // The result is not looked at: what is under test is the message, not whether the scene counts
    // as loaded.
    engine.loadScene("level");
    EXPECT_EQ(capture.countContaining(GetParam().error), 1u)
        << ::testing::PrintToString(capture.texts());
}

// A value bad in itself is traced to the field in the scene, while a fault inside a material names
// the material, with the path counted from its own root. LeavingAssets fixes just the field and
// leaves the wording open.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRenderField,
    ::testing::Values(
        BadField{"UnknownMesh", R"({"mesh": "Teapot"})",
                 "/objects/0/components/0/fields/mesh: assets/Teapot: meshes are OBJ files"},
        BadField{"MissingMaterial", R"({"material": "materials/none.json"})",
                 "/objects/0/components/0/fields/material: assets/materials/none.json"},
        BadField{"BrokenMaterial", R"({"material": "materials/broken.json"})",
                 "assets/materials/broken.json: /properties/_Color/1: expected a number"},
        BadField{"UnknownShader", R"({"material": {"shader": "Chrome"}})",
                 "inline material: /shader: no shader named 'Chrome'"},
        BadField{"LeavingAssets", R"({"mesh": "../../etc/model.obj"})",
                 "/objects/0/components/0/fields/mesh"},
        BadField{"NotAPath", R"({"mesh": 3})",
                 "/objects/0/components/0/fields/mesh: expected an asset path or null"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same system with GL: the frame's draw calls do not grow with the number of balls.
class RenderSystemGl : public test::OffscreenTest {};
// The empty first argument leaves out the suite prefix. Each test then runs once for each GL kind
// in the list.
INSTANTIATE_TEST_SUITE_P(, RenderSystemGl, test::kBothGlApis, test::glApiTestName);

TEST_P(RenderSystemGl, DrawCallsStayFlatAsBallsAreAdded) {
    // Local to the test and so destroyed before TearDown frees the renderer and window; the render
    // system inside it holds a plain pointer to that renderer.
    Engine engine;
    auto& system = engine.addSystem(
        std::make_unique<RenderSystem>(engine, renderer.get(), glm::ivec2(kWidth, kHeight)));
    SceneObject& cam = engine.createObject("Camera");
    cam.node().setPosition({0, 0, -12});
    cam.addComponent<Camera>();
    engine.createObject("Sun").addComponent<Light>();
    auto mesh = primitives::sphere(0.5f, 12, 6);
    std::vector<std::shared_ptr<Material>> colours;
    for (int i = 0; i < 4; ++i) {
        colours.push_back(std::make_shared<Material>(Shader::builtin("Lit")));
        colours.back()->setColor("_Color", {i * 0.25f, 1 - i * 0.25f, 0.5f, 1});
    }
    auto addBalls = [&](int count) {
        for (int i = 0; i < count; ++i) {
            SceneObject& b = engine.createObject("Ball");
            // Twenty balls to a row, 0.4 apart, starting at -4: ball 0 is at (-4, -4) and ball 39
            // at (3.6, -3.6). The grid keeps them in the camera's view, which the counts below
            // need. A second call starts again at ball 0, so its balls overlap the first ones.
            b.node().setPosition({(i % 20) * 0.4f - 4.0f, (i / 20 % 20) * 0.4f - 4.0f, 0});
            b.node().setLocalScale(glm::vec3(0.3f));
            auto& r = b.addComponent<MeshRenderer>();
            r.setMesh(mesh);
            // The materials are dealt out in turn, so 40 balls give 10 for each of the four. Balls
            // with the same mesh and material can be drawn in one instanced call.
            r.setSharedMaterial(colours[static_cast<std::size_t>(i) % colours.size()]);
        }
    };
    addBalls(40);
    engine.frame();
    // Copied now, because the next frame replaces the statistics.
    const int calls = system.stats().drawCalls;
    EXPECT_EQ(system.stats().instances, 80);  // shadow pass and main pass
    EXPECT_EQ(calls, 5);                      // 4 colours, plus one shadow draw of the sphere
    addBalls(360);
    engine.frame();
    EXPECT_EQ(system.stats().drawCalls, calls);
    // 400 balls in two passes. The count is for this frame alone; added to the first frame's 80 it
    // would be 880.
    EXPECT_EQ(system.stats().instances, 800);
}

TEST_P(RenderSystemGl, OverlayStackDrawsOnTop) {
    Engine engine;
    engine.addSystem(
        std::make_unique<RenderSystem>(engine, renderer.get(), glm::ivec2(kWidth, kHeight)));
    auto red = std::make_shared<Material>(Shader::builtin("Unlit"));
    red->setColor("_Color", {1, 0, 0, 1});
    auto green = std::make_shared<Material>(Shader::builtin("Unlit"));
    green->setColor("_Color", {0, 1, 0, 1});
    auto box = primitives::box();
    // Places one box on a given layer; the layer decides which of the two cameras draws it.
    auto place = [&](const char* name, glm::vec3 p, std::shared_ptr<Material> m, int layer) {
        SceneObject& o = engine.createObject(name);
        o.node().setPosition(p);
        o.setLayer(layer);
        auto& r = o.addComponent<MeshRenderer>();
        r.setMesh(box);
        r.setSharedMaterial(std::move(m));
    };
    place("Near", {0, 0, 0}, red, 0);
    place("Far", {0, 0, 4}, green, 5);  // behind the red box, but drawn by the overlay
    SceneObject& baseObject = engine.createObject("Base");
    baseObject.node().setPosition({0, 0, -5});
    auto& base = baseObject.addComponent<Camera>();
    // The base camera draws layer 0 and the overlay layer 5, so each box is drawn by one camera.
    base.cullingMask = 1;
    base.backgroundColor = {0, 0, 0, 1};
    SceneObject& overObject = engine.createObject("Over");
    overObject.node().setPosition({0, 0, -5});
    auto& over = overObject.addComponent<Camera>();
    over.cullingMask = 1 << 5;
    base.addToStack(over);
    engine.frame();
    const Image image = renderer->readPixels();
    // Both boxes lie on the view axis, and by depth the red one, at z = 0, would cover the green
    // one at z = 4. Green in the middle shows that the overlay is not held back by the depth of
    // the base camera. The unlit shader adds no shading, so the bytes can be compared exactly.
    EXPECT_EQ(image.at(kWidth / 2, kHeight / 2), glm::u8vec4(0, 255, 0, 255));
}

}  // namespace
}  // namespace kiln
