/*
 * Fills an engine with a fixed scene that shows lit shapes, a loaded mesh, a glass ball with
 * smaller balls inside and a looping burst of sparks. Most objects come from one helper that
 * places a mesh with its material, while the camera, sun and sparks are set up directly. A mesh or
 * texture that fails to load costs one error line and its own part of the picture; the rest is
 * still built. Afterwards only the spinning component and the particles keep the scene moving.
 */
#include "kiln/app/demo_scene.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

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

namespace kiln {

namespace {

// Turns its node about the world y axis, so the window shows the light moving over the shapes.
class DemoSpin final : public Component {
public:
    float degreesPerSecond = 30.0f;
    void Update() override {
        // Scaled by the frame's time, so the speed does not depend on the frame rate: 30 degrees
        // per second over 0.02 s turns 0.6 degrees.
        const glm::quat turn = glm::angleAxis(
            glm::radians(degreesPerSecond * engine().time().deltaTime), glm::vec3(0, 1, 0));
        // The turn is multiplied on the left to act about the world's axis. On the right it would
        // act about the node's own axis, which for the tilted torus is not vertical.
        node().setRotation(turn * node().rotation());
    }
};

// Makes a new material on every call; objects share one only where the caller hands over the same
// pointer, as the coloured balls do.
std::shared_ptr<Material> lit(RenderAssets& assets, glm::vec4 colour, float gloss = 0.4f) {
    auto m = std::make_shared<Material>(assets.shader("Lit"));
    m->setColor("_Color", colour);
    m->setFloat("_Glossiness", gloss);
    return m;
}

// The position is local to `parent`, so the parts of the glass ball are placed relative to its
// centre.
SceneObject& shape(Engine& engine, const char* name, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material, glm::vec3 position,
                   SceneNode* parent = nullptr) {
    SceneObject& object = engine.createObject(name, parent);
    object.node().setLocalPosition(position);
    auto& renderer = object.addComponent<MeshRenderer>();
    renderer.setMesh(std::move(mesh));
    renderer.setSharedMaterial(std::move(material));
    return object;
}

}  // namespace

void buildDemoScene(Engine& engine) {
    RenderAssets& assets = RenderAssets::of(engine);

    SceneObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.node().setPosition({0.0f, 4.2f, -8.5f});
    cameraObject.node().lookAt({0.0f, 0.9f, 0.0f});
    auto& camera = cameraObject.addComponent<Camera>();
    camera.fieldOfView = 50.0f;
    camera.backgroundColor = {0.55f, 0.72f, 0.9f, 1.0f};

    SceneObject& sun = engine.createObject("Sun");
    // The sun is not moved, so the point it looks at also gives its direction: downwards, towards
    // positive x and z.
    sun.node().lookAt(glm::normalize(glm::vec3(0.45f, -1.0f, 0.6f)));
    auto& light = sun.addComponent<Light>();
    light.shadowDistance = 25.0f;

    shape(engine, "Floor", primitives::plane({80.0f, 80.0f}),
          lit(assets, {0.82f, 0.80f, 0.74f, 1}, 0.05f), {0, 0, 0});
    // The box, cylinder and capsule sit at half their height (1.2 at 0.6, 1.6 at 0.8, 1.5 at 0.75)
    // to stand on the floor at y = 0.
    shape(engine, "Red Box", primitives::box({1.2f, 1.2f, 1.2f}),
          lit(assets, {0.85f, 0.12f, 0.1f, 1}), {-3.0f, 0.6f, 0.8f})
        .node()
        .setLocalEulerAngles({0.0f, 25.0f, 0.0f});
    shape(engine, "Cylinder", primitives::cylinder(0.45f, 1.6f),
          lit(assets, {0.2f, 0.45f, 0.85f, 1}), {3.1f, 0.8f, 1.2f});
    shape(engine, "Capsule", primitives::capsule(0.35f, 1.5f), lit(assets, {0.95f, 0.7f, 0.15f, 1}),
          {1.9f, 0.75f, -1.2f});
    SceneObject& torus = shape(engine, "Torus", primitives::torus(0.55f, 0.18f),
                               lit(assets, {0.6f, 0.25f, 0.8f, 1}, 0.8f), {-1.7f, 0.6f, -2.5f});
    torus.node().setLocalEulerAngles({60.0f, 0.0f, 0.0f});
    torus.addComponent<DemoSpin>();

    std::string error;
    if (auto gem = assets.mesh("demo/gem.obj", error)) {
        SceneObject& g = shape(engine, "Gem", gem, lit(assets, {0.2f, 0.85f, 0.5f, 1}, 0.9f),
                               {1.3f, 0.78f, 3.6f});
        g.node().setLocalScale(glm::vec3(1.3f));
        // Negative turns it the opposite way to the torus, at one and a half times the speed.
        g.addComponent<DemoSpin>().degreesPerSecond = -45.0f;
    } else {
        log::error("demo: " + error);
    }

    // The glass ball with coloured balls inside, its crack layer on.
    SceneObject& ball = engine.createObject("Glass Ball");
    ball.node().setPosition({0.0f, 1.25f, 0.0f});
    const auto small = primitives::sphere(0.5f, 16, 10);
    const glm::vec4 colours[] = {{0.95f, 0.2f, 0.25f, 1},
                                 {0.2f, 0.8f, 0.3f, 1},
                                 {0.2f, 0.45f, 0.95f, 1},
                                 {1.0f, 0.85f, 0.2f, 1},
                                 {0.9f, 0.4f, 0.9f, 1}};
    std::shared_ptr<Material> ballMaterials[5];
    for (int i = 0; i < 5; ++i) ballMaterials[i] = lit(assets, colours[i], 0.7f);
    for (int i = 0; i < 14; ++i) {
        // Each ball is 2.4 radians, about 137.5 degrees, round from the one before, so neighbours
        // in the sequence do not line up. Ball 13 gets y = -0.75 + 0.33 + 0.28 = -0.14 and r =
        // 0.55 - 0.15 = 0.40.
        const float a = static_cast<float>(i) * 2.4f;
        const float y = -0.75f + 0.11f * static_cast<float>(i % 5) + (i > 8 ? 0.28f : 0.0f);
        const float r = 0.55f - 0.15f * static_cast<float>(i % 3);
        SceneObject& b = shape(engine, "Coloured Ball", small, ballMaterials[i % 5],
                               {r * std::cos(a), y, r * std::sin(a)}, &ball.node());
        // Radius 0.5 × 0.36 = 0.18. No centre is further out than about 0.93, so the balls stay
        // within the shell's radius of 1.25.
        b.node().setLocalScale(glm::vec3(0.36f));
    }
    auto glass = std::make_shared<Material>(assets.shader("Glass"), "Glass");
    SceneObject& shell =
        shape(engine, "Glass", primitives::sphere(0.5f, 48, 24), glass, {0, 0, 0}, &ball.node());
    // Scaled on the shell rather than on the parent, which would enlarge the coloured balls too.
    // The radius of 1.25 equals the parent's height, so the glass just reaches the floor.
    shell.node().setLocalScale(glm::vec3(2.5f));
    auto& shellRenderer = *shell.getComponent<MeshRenderer>();
    shellRenderer.castShadows = false;
    if (auto crack = assets.texture("demo/crack_bw.png", error)) {
        // Through the renderer's own copy, as the game's hit points do.
        shellRenderer.material()->setTexture("_Crack_Map_bw", crack);
        // Switched on only once the texture is there.
        shellRenderer.material()->setInt("_Use_Crack", 1);
    } else {
        log::error("demo: " + error);
    }

    SceneObject& burst = engine.createObject("Sparks");
    burst.node().setPosition({3.4f, 0.1f, -2.2f});
    auto& sparks = burst.addComponent<ParticleSystem>();
    sparks.looping = true;
    sparks.duration = 0.9f;
    sparks.burstCount = 80;
    // With no steady rate, the sparks come from the bursts alone.
    sparks.rate = 0.0f;
    sparks.lifetime = 1.2f;
    sparks.speed = 3.2f;
    sparks.speedVariation = 0.4f;
    sparks.coneAngle = 30.0f;
    sparks.gravity = 0.6f;
    sparks.size = 0.2f;
    sparks.endSizeFactor = 0.4f;
    sparks.startColor = {1.0f, 0.62f, 0.15f, 1.0f};
    sparks.play();
}

}  // namespace kiln
