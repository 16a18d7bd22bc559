// N small balls bouncing inside a closed glass shell that rolls down a slope: the game's glass
// ball full of coloured balls. The same scene runs three ways with the same library settings:
//   ShellSpheres_kiln/N        through scene objects and components (Rigidbody, SphereCollider,
//                              MeshCollider), one engine frame of one fixed step per iteration;
//   ShellSpheres_kiln_world/N  through kiln's physics world alone, one step per iteration;
//   ShellSpheres_bullet/N      written straight against Bullet, one step per iteration;
//   GlassBall_game/N           the game's own glass ball from its template, its inner shell a
//                              hollow sphere, filled with N coloured balls from theirs, rolling
//                              down a slope, one engine frame of one fixed step per iteration.
// "ms_per_step" is the wall time of one step. At the end a table gives each N's kiln/Bullet
// ratios, from the quickest of the repetitions when --benchmark_repetitions is given.
#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/ball/inside_ball_handler.h"
#include "game/game_types.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/core/object_template.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/mesh_collider.h"
#include "kiln/physics/physics_system.h"
#include "kiln/physics/physics_world.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/physics/sphere_collider.h"
#include "kiln/render/render_system.h"

namespace {

// Builds a rolling shell scene afresh in each benchmark function, runs it untimed until the balls
// have settled, then hands a one-step lambda to timeSteps, which stores the mean as the
// ms_per_step counter. The three ShellSpheres ways take their geometry from the same helpers, so
// that they differ in the code that steps the scene and not in the scene. RatioReporter reads
// ms_per_step back out of each finished run, files it under function name and N, and prints the
// ratios when all runs are over. Those names are repeated as strings in Finalize, so renaming a
// ShellSpheres function means changing them there too.
constexpr float kStep = 0.02f;
constexpr float kShellRadius = 2.5f;
constexpr float kInnerRadius = 2.45f;
// Layers: the outer sphere meets the slope, the inner mesh meets the balls, and neither meets
// what the other is for.
constexpr int kOuterLayer = 0;
constexpr int kInnerLayer = 1;
constexpr int kBallLayer = 2;
constexpr float kShellMass = 20.0f;
constexpr float kBallRadius = 0.1f;
// The balls weigh as much as the shell at N = 1000 (1000 * 0.02 = 20) and twice as much at 2000,
// so the motion depends on N. Compare shell_x only between runs of equal N.
constexpr float kBallMass = 0.02f;
constexpr float kSlopeDegrees = 15.0f;
// Well above tan 15° = 0.27, the most a round body needs to roll down this slope without sliding.
constexpr float kFriction = 0.6f;
constexpr int kSettleSteps = 25;  // before timing: the balls drop onto the shell's floor
constexpr int kTimedSteps = 250;  // five seconds of rolling

// The shell's inside: a closed sphere of triangles, an icosahedron split three times (1280
// triangles), just within the outer sphere that rolls on the slope.
kiln::TriangleMesh innerShell() {
    // The golden ratio: the twelve corners below are the permutations of (0, ±1, ±t), all equally
    // far from the centre. That distance does not matter, as every point is rescaled at the end.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::uint32_t> f = {0, 11, 5, 0, 5,  1,  0,  1,  7,  0,  7, 10, 0, 10, 11,
                                    1, 5,  9, 5, 11, 4,  11, 10, 2,  10, 7, 6,  7, 1,  8,
                                    3, 9,  4, 3, 4,  2,  3,  2,  6,  3,  6, 8,  3, 8,  9,
                                    4, 9,  5, 2, 4,  11, 6,  2,  10, 8,  6, 7,  9, 8,  1};
    // Each level turns a triangle into four: 20, 80, 320, 1280. The new points stay on the flat
    // faces until the loop is over, and only then are all points pushed out to the sphere.
    for (int level = 0; level < 3; ++level) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        auto middle = [&](std::uint32_t a, std::uint32_t b) {
            // Two neighbouring triangles walk their shared edge in opposite directions. Ordering
            // the pair gives both the same key, so they get the same midpoint and the mesh stays
            // closed, without doubled vertices.
            auto key = std::minmax(a, b);
            auto found = middles.find(key);
            if (found != middles.end()) return found->second;
            v.push_back((v[a] + v[b]) * 0.5f);
            auto index = static_cast<std::uint32_t>(v.size() - 1);
            middles[key] = index;
            return index;
        };
        std::vector<std::uint32_t> next;
        for (std::size_t i = 0; i < f.size(); i += 3) {
            std::uint32_t a = f[i], b = f[i + 1], c = f[i + 2];
            std::uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Three corner triangles and the middle one, each listed in the same turning direction
            // as a, b, c, so that all faces keep the winding of the original icosahedron.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        f = std::move(next);
    }
    kiln::TriangleMesh mesh;
    // The vertices lie exactly at kInnerRadius, while the flat faces between them dip slightly
    // inside it.
    for (glm::vec3 p : v) mesh.vertices.push_back(glm::normalize(p) * kInnerRadius);
    mesh.indices = std::move(f);
    return mesh;
}

// Where the balls start: a grid inside the shell, lowest first, none touching another.
std::vector<glm::vec3> ballStarts(int count) {
    std::vector<glm::vec3> points;
    // The centres are 0.23 apart for balls 0.2 wide, which leaves a gap of 0.03 between
    // neighbours.
    const float spacing = 2.3f * kBallRadius;
    // A centre stays within 2.25 of the middle, so a ball's surface reaches 2.35 at most and
    // starts clear of the mesh at 2.45.
    const float reach = kInnerRadius - 2.0f * kBallRadius;
    // Height is the outermost loop, so the points come out layer by layer from the bottom, and
    // cutting the list short leaves the lowest balls.
    for (float y = -reach; y <= reach; y += spacing) {
        for (float x = -reach; x <= reach; x += spacing) {
            for (float z = -reach; z <= reach; z += spacing) {
                if (x * x + y * y + z * z < reach * reach) points.push_back({x, y, z});
            }
        }
    }
    // The grid caps the number of balls: a sphere of radius 2.25 holds roughly 3900 cells of 0.23
    // cubed. The largest N here, 2000, fits, but a count beyond the grid would silently give fewer
    // balls than asked for.
    points.resize(std::min(points.size(), static_cast<std::size_t>(count)));
    return points;
}

// A positive turn about z lifts the +x end, so the shell rolls towards -x and shell_x falls as the
// run goes on.
const glm::quat kSlopeTilt =
    glm::angleAxis(kSlopeDegrees * std::numbers::pi_v<float> / 180.0f, glm::vec3(0, 0, 1));
const glm::vec3 kSlopeHalf(150.0f, 0.5f, 10.0f);
// The shell starts near the top end of the slope, resting on it.
glm::vec3 shellStart() {
    // The point is given in the slope's own axes and then tilted with it: 120 along, and 0.5 + 2.5
    // = 3 up from the slab's centre, which puts the shell at about (115.1, 34.0, 0). It has 270
    // units of slope ahead, while even free sliding for the 5.5 seconds of settling and timing
    // would cover less than 40.
    return kSlopeTilt * glm::vec3(120.0f, kSlopeHalf.y + kShellRadius, 0.0f);
}

// Times one step per benchmark iteration and reports the mean as ms_per_step.
template <class Step>
void timeSteps(benchmark::State& state, Step step) {
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        step();
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
    }
    // kAvgIterations makes the library divide the total by the number of iterations, so the
    // counter is already a mean when a reporter sees it.
    state.counters["ms_per_step"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
}

// --- Through kiln's physics world
// ------------------------------------------------------------------------------

void ShellSpheres_kiln_world(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    kiln::WorldSettings settings;
    // The same two exclusions as in layersMeet and in the project.json of ShellSpheres_kiln. The
    // three must agree, or the ways would simulate different scenes.
    settings.collisionMatrix.set(kBallLayer, kOuterLayer, false);
    settings.collisionMatrix.set(kInnerLayer, kOuterLayer, false);
    kiln::PhysicsWorld world(settings);
    kiln::ColliderDef slope;
    slope.shape = kiln::ColliderShape::box(kSlopeHalf);
    slope.pose.rotation = kSlopeTilt;
    world.createCollider(slope);

    kiln::BodyDef shellDef;
    shellDef.pose.position = shellStart();
    shellDef.mass = kShellMass;
    // Bullet's bodies have no damping by default, so the drag is set to zero here and on the balls
    // to match ShellSpheres_bullet.
    shellDef.angularDrag = 0.0f;
    kiln::BodyId shell = world.createBody(shellDef);
    kiln::ColliderDef outer;
    outer.shape = kiln::ColliderShape::sphere(kShellRadius);
    outer.layer = kOuterLayer;
    world.createCollider(outer, shell);
    kiln::ColliderDef inner;
    inner.shape =
        kiln::ColliderShape::triangleMesh(std::make_shared<kiln::TriangleMesh>(innerShell()));
    inner.layer = kInnerLayer;
    world.createCollider(inner, shell);

    kiln::ColliderDef ball;
    ball.shape = kiln::ColliderShape::sphere(kBallRadius);
    ball.layer = kBallLayer;
    for (glm::vec3 at : ballStarts(count)) {
        kiln::BodyDef def;
        // The shell starts unrotated, so adding its position gives the same places as the local
        // positions used in ShellSpheres_kiln.
        def.pose.position = shellStart() + at;
        def.mass = kBallMass;
        def.angularDrag = 0.0f;
        world.createCollider(ball, world.createBody(def));
    }
    for (int i = 0; i < kSettleSteps; ++i) world.step();

    timeSteps(state, [&] { world.step(); });
    // Where the shell ended up. Similar values across the ways at the same N show that they
    // simulated about the same roll, without which their times would not compare.
    state.counters["shell_x"] = world.bodyPose(shell).position.x;
}

// --- Through scene objects and components ----------------------------------------------------

void ShellSpheres_kiln(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The layers: the outer sphere meets the slope, the inner mesh meets the balls.
    const std::filesystem::path assets =
        std::filesystem::temp_directory_path() / "orbel-bench-physics";
    std::filesystem::create_directories(assets);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before loadProjectSettings reads it. The order of the names gives the layer numbers: Outer
    // 0, Inner 1, Balls 2, as in the constants.
    std::ofstream(assets / "project.json") << R"({"layers": ["Outer", "Inner", "Balls"],
        "ignoreCollisions": [["Outer", "Balls"], ["Outer", "Inner"]]})";
    kiln::EngineConfig config;
    config.assetsRoot = assets;
    config.frameDuration = kStep;
    kiln::Engine engine(config);
    engine.loadProjectSettings();

    kiln::SceneObject& slope = engine.createObject("Slope");
    slope.node().setRotation(kSlopeTilt);
    slope.addComponent<kiln::BoxCollider>().setSize(kSlopeHalf * 2.0f);

    kiln::SceneObject& shell = engine.createObject("Shell");
    shell.node().setPosition(shellStart());
    kiln::Rigidbody& shellBody = shell.addComponent<kiln::Rigidbody>();
    shellBody.setMass(kShellMass);
    shellBody.setAngularDrag(0.0f);
    shell.addComponent<kiln::SphereCollider>().setRadius(kShellRadius);
    kiln::SceneObject& inner = engine.createObject("Inner", &shell.node());
    inner.setLayer(kInnerLayer);
    inner.addComponent<kiln::MeshCollider>().setMesh(
        std::make_shared<kiln::TriangleMesh>(innerShell()));

    // As in the game, the balls are children of the shell until they are let out.
    for (glm::vec3 at : ballStarts(count)) {
        kiln::SceneObject& ball = engine.createObject("Ball", &shell.node());
        ball.setLayer(kBallLayer);
        ball.node().setLocalPosition(at);
        kiln::Rigidbody& body = ball.addComponent<kiln::Rigidbody>();
        body.setMass(kBallMass);
        body.setAngularDrag(0.0f);
        ball.addComponent<kiln::SphereCollider>().setRadius(kBallRadius);
    }
    for (int i = 0; i < kSettleSteps; ++i) engine.frame();

    timeSteps(state, [&] { engine.frame(); });
    state.counters["shell_x"] = shell.node().position().x;
}

// --- Straight against Bullet -------------------------------------------------------------------

bool layersMeet(int a, int b) {
    // Sorting the two layers makes the answer the same whichever shape comes first. Outer still
    // meets Outer, which is what lets the shell rest on the slope.
    int low = std::min(a, b);
    int high = std::max(a, b);
    return !(low == kOuterLayer && (high == kBallLayer || high == kInnerLayer));
}
int layerMask(int layer) {
    // Bit i stands for layer i. Outer gets binary 001, and Inner and Balls both get 110.
    int mask = 0;
    for (int other : {kOuterLayer, kInnerLayer, kBallLayer}) {
        if (layersMeet(layer, other)) mask |= 1 << other;
    }
    return mask;
}

// The glass ball's two colliders share one body; each meets only the layers its own layer
// meets, shape against shape, as a game engine over Bullet must do.
struct RawLayerFilter : btCollisionAlgorithmCreateFunc {
    explicit RawLayerFilter(btCollisionAlgorithmCreateFunc* inner) : inner(inner) {
        m_swapped = inner->m_swapped;
    }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        // The user index holds the layer plus one, because a plain 0 for the outer layer would
        // fail the test below. Bullet leaves it at -1 on shapes nobody tagged, such as the
        // compound, and those go straight to the wrapped function. The compound algorithm then
        // asks the dispatcher again for each child, and that second call arrives here with tagged
        // shapes.
        int la = a->getCollisionShape()->getUserIndex();
        int lb = b->getCollisionShape()->getUserIndex();
        if (la > 0 && lb > 0 && !layersMeet(la - 1, lb - 1)) {
            // An algorithm that does nothing and yields no contacts. Bullet keeps it with the
            // pair, so the layers are not checked again at each step.
            return empty.CreateCollisionAlgorithm(info, a, b);
        }
        return inner->CreateCollisionAlgorithm(info, a, b);
    }
    // Not owned: it belongs to the collision configuration, which has to outlive the filter.
    btCollisionAlgorithmCreateFunc* inner;
    btEmptyAlgorithm::CreateFunc empty;
};

void ShellSpheres_bullet(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The same library settings kiln's world uses.
    btDefaultCollisionConstructionInfo info;
    // Bullet's default for both pools is 4096. Once a pool is full, further manifolds and
    // algorithms come from the heap, which would add allocation cost to the crowded runs.
    info.m_defaultMaxPersistentManifoldPoolSize = 32768;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 32768;
    btDefaultCollisionConfiguration configuration(info);
    btCollisionDispatcher dispatcher(&configuration);
    // The last argument turns off the extra tree that speeds up ray casts, which this scene never
    // makes and would otherwise pay to keep up to date.
    bt32BitAxisSweep3 broadphase(btVector3(-5000, -5000, -5000), btVector3(5000, 5000, 5000), 65536,
                                 nullptr, true);
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only active objects get their bounding boxes recomputed at each step, so the slope, put to
    // sleep below, costs nothing there.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = kiln::WorldSettings{}.solverIterations;
    // The dispatcher keeps bare pointers to these filters, so they must live as long as the world
    // is stepped.
    std::vector<std::unique_ptr<RawLayerFilter>> filters;
    for (int a : {SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE,
                  COMPOUND_SHAPE_PROXYTYPE}) {
        for (int b : {SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE,
                      COMPOUND_SHAPE_PROXYTYPE}) {
            filters.push_back(std::make_unique<RawLayerFilter>(
                configuration.getCollisionAlgorithmCreateFunc(a, b)));
            dispatcher.registerCollisionCreateFunc(a, b, filters.back().get());
        }
    }
    // Bullet multiplies the two frictions; kiln averages them. √0.6 each gives the same 0.6.
    const float friction = std::sqrt(kFriction);

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    auto slopeShape =
        std::make_unique<btBoxShape>(btVector3(kSlopeHalf.x, kSlopeHalf.y, kSlopeHalf.z));
    auto slope = std::make_unique<btCollisionObject>();
    slope->setCollisionShape(slopeShape.get());
    // Set before the object joins the world, because its bounding box is computed on joining and
    // is not refreshed while it sleeps.
    slope->setWorldTransform(btTransform(
        btQuaternion(kSlopeTilt.x, kSlopeTilt.y, kSlopeTilt.z, kSlopeTilt.w), btVector3(0, 0, 0)));
    slope->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    slope->setFriction(friction);
    slopeShape->setUserIndex(kOuterLayer + 1);
    world.addCollisionObject(slope.get(), 1 << kOuterLayer, layerMask(kOuterLayer));
    // addRigidBody does this for static bodies by itself. The slope is a plain collision object,
    // so it has to be done by hand.
    slope->setActivationState(ISLAND_SLEEPING);
    shapes.push_back(std::move(slopeShape));
    objects.push_back(std::move(slope));

    auto outerShape = std::make_unique<btSphereShape>(kShellRadius);
    outerShape->setUserIndex(kOuterLayer + 1);
    kiln::TriangleMesh mesh = innerShell();
    std::vector<btVector3> vertices;
    for (glm::vec3 p : mesh.vertices) vertices.emplace_back(p.x, p.y, p.z);
    std::vector<int> indices(mesh.indices.begin(), mesh.indices.end());
    // Bullet reads the triangles from these two vectors in place, without a copy, so neither may
    // be resized or destroyed while the shape is in use. The last argument steps over the fourth,
    // unused float of each btVector3.
    btTriangleIndexVertexArray triangles(static_cast<int>(indices.size() / 3), indices.data(),
                                         3 * sizeof(int), static_cast<int>(vertices.size()),
                                         vertices[0].m_floats, sizeof(btVector3));
    auto innerShape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
    innerShape->setUserIndex(kInnerLayer + 1);
    // Without a tree over the children: there are only two, so both are simply tried.
    auto shellShape = std::make_unique<btCompoundShape>(false);
    shellShape->addChildShape(btTransform::getIdentity(), outerShape.get());
    shellShape->addChildShape(btTransform::getIdentity(), innerShape.get());
    // The inertia kiln gives the shell: the mass shared by volume between the outer sphere and
    // the box around the inner mesh, so that both scenes roll alike.
    btVector3 meshMin, meshMax;
    // Bullet cannot compute an inertia for a triangle mesh of this kind, hence the sums by hand.
    // Leaving aside the margin Bullet adds to the box, the volumes are 65.4 for the sphere and
    // 117.6 for the box. The sphere then gets about 7.1 of the mass and the box 12.9, and the
    // inertia comes to about 17.9 + 51.4 = 69.3 on each axis.
    innerShape->getAabb(btTransform::getIdentity(), meshMin, meshMax);
    btVector3 meshHalf = (meshMax - meshMin) * 0.5f;
    float sphereVolume =
        4.0f / 3.0f * std::numbers::pi_v<float> * kShellRadius * kShellRadius * kShellRadius;
    float boxVolume = 8.0f * meshHalf.x() * meshHalf.y() * meshHalf.z();
    float sphereMass = kShellMass * sphereVolume / (sphereVolume + boxVolume);
    float boxMass = kShellMass - sphereMass;
    btVector3 side = meshHalf * 2.0f;
    btVector3 shellInertia =
        btVector3(0.4f, 0.4f, 0.4f) * sphereMass * kShellRadius * kShellRadius +
        btVector3(side.y() * side.y() + side.z() * side.z(),
                  side.x() * side.x() + side.z() * side.z(),
                  side.x() * side.x() + side.y() * side.y()) *
            (boxMass / 12.0f);
    shapes.push_back(std::move(outerShape));
    shapes.push_back(std::move(innerShape));
    glm::vec3 start = shellStart();
    btRigidBody::btRigidBodyConstructionInfo shellInfo(kShellMass, nullptr, shellShape.get(),
                                                       shellInertia);
    shellInfo.m_friction = friction;
    auto shell = std::make_unique<btRigidBody>(shellInfo);
    shell->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(start.x, start.y, start.z)));
    // Far below Bullet's defaults of 0.8 and 1.0. Slowly moving bodies would otherwise fall asleep
    // and drop out of the work being timed.
    shell->setSleepingThresholds(0.1f, 0.1f);
    // The broadphase sees the shell as one body, so it joins both layers and accepts whatever
    // either of them meets. A ball therefore passes here because of the inner mesh, and
    // RawLayerFilter must then keep it from the outer sphere that encloses it.
    world.addRigidBody(shell.get(), (1 << kOuterLayer) | (1 << kInnerLayer),
                       layerMask(kOuterLayer) | layerMask(kInnerLayer));
    // Kept because the owning pointer moves into the list below, while the shell's position is
    // still needed after the timing.
    btRigidBody* shellBody = shell.get();
    shapes.push_back(std::move(shellShape));
    objects.push_back(std::move(shell));

    auto ballShape = std::make_unique<btSphereShape>(kBallRadius);
    ballShape->setUserIndex(kBallLayer + 1);
    btVector3 ballInertia;
    ballShape->calculateLocalInertia(kBallMass, ballInertia);
    for (glm::vec3 at : ballStarts(count)) {
        btRigidBody::btRigidBodyConstructionInfo ballInfo(kBallMass, nullptr, ballShape.get(),
                                                          ballInertia);
        ballInfo.m_friction = friction;
        auto ball = std::make_unique<btRigidBody>(ballInfo);
        ball->setWorldTransform(
            btTransform(btQuaternion::getIdentity(),
                        btVector3(start.x + at.x, start.y + at.y, start.z + at.z)));
        ball->setSleepingThresholds(0.1f, 0.1f);
        world.addRigidBody(ball.get(), 1 << kBallLayer, layerMask(kBallLayer));
        objects.push_back(std::move(ball));
    }
    shapes.push_back(std::move(ballShape));
    // With zero substeps allowed, Bullet takes exactly one step of the given length. Otherwise it
    // would gather time in an accumulator, and rounding could give a call no step or two.
    for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kStep, 0, kStep);

    timeSteps(state, [&] { world.stepSimulation(kStep, 0, kStep); });
    state.counters["shell_x"] = shellBody->getCenterOfMassPosition().x();
    state.counters["pairs"] = broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
    int touching = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        // A manifold can outlive its contacts while the bounding boxes still overlap, so only
        // those with at least one point are counted.
        touching += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    }
    state.counters["touching"] = touching;

    // Locals are destroyed in reverse order, so the objects would go before the world that still
    // points at them. Taking them out first also releases their pairs and algorithms while the
    // filters and the dispatcher exist. upcast gives null for the slope, which is no rigid body.
    for (auto& object : objects) {
        if (auto* body = btRigidBody::upcast(object.get())) {
            world.removeRigidBody(body);
        } else {
            world.removeCollisionObject(object.get());
        }
    }
}

// --- The game's own glass ball -----------------------------------------------------------------

void GlassBall_game(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The component types are registered before the template that names them is loaded.
    kiln::registerRenderTypes();
    registerGameTypes();
    kiln::EngineConfig config;
    config.assetsRoot = ORBEL_ASSETS_DIR;
    config.frameDuration = kStep;
    kiln::Engine engine(config);
    engine.loadProjectSettings();

    kiln::SceneObject& slope = engine.createObject("Slope");
    // Looked up by name in the game's own project settings, so loadProjectSettings has to come
    // first.
    slope.setLayer(engine.project().layerIndex("Ground"));
    slope.node().setRotation(kSlopeTilt);
    slope.addComponent<kiln::BoxCollider>().setSize(kSlopeHalf * 2.0f);
    const kiln::ObjectTemplate* glass = engine.loadTemplate("templates/ball/glass_ball.json");
    if (!glass) return state.SkipWithError("the glass ball's template does not load");
    kiln::SceneObject& ball = engine.instantiate(glass->root());
    ball.node().setPosition(kSlopeTilt * glm::vec3(120.0f, kSlopeHalf.y + 0.5f, 0.0f));
    auto* inside = ball.getComponentInChildren<InsideBallHandler>();
    if (!inside) return state.SkipWithError("the glass ball has no InsideBallHandler");
    // One new ball a frame, as in play; then they settle.
    inside->startTask(inside->AddBallInside(count));
    for (int i = 0; i < count + kSettleSteps; ++i) engine.frame();

    const glm::vec3 before = ball.node().position();
    timeSteps(state, [&] { engine.frame(); });
    // The number actually inside after the timing, to be checked against N: lost or missing balls
    // would make the step look cheaper than it is.
    state.counters["balls"] = inside->BallCount();
    state.counters["rolled_m"] = glm::distance(before, inside->node().position());
}

// The iteration count is fixed so that each way times the same stretch, steps 26 to 275. If the
// library chose it, a quicker way would run longer and time a different part of the roll.
BENCHMARK(ShellSpheres_kiln)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(kTimedSteps)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ShellSpheres_kiln_world)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(kTimedSteps)
    ->Unit(benchmark::kMillisecond);
// 200 and 400 are here to set beside GlassBall_game, which has no column in the final table. The
// two kiln ways do not run at these sizes, so their columns read 0.000 in those rows.
BENCHMARK(ShellSpheres_bullet)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(kTimedSteps)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(GlassBall_game)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(kTimedSteps)
    ->Unit(benchmark::kMillisecond);

// Prints the usual table, then for each N the milliseconds per step of each way and the ratios
// of the two kiln ways to Bullet.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only the tabular option is passed, which gives each counter a column of its own and leaves
    // colour off.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Repetitions also bring aggregate rows such as mean and stddev. A standard deviation
            // taken for a time would easily win as the smallest value.
            if (run.run_type != Run::RT_Iteration) continue;
            auto counter = run.counters.find("ms_per_step");
            // A run skipped with an error never reaches the end of timeSteps, so it has no such
            // counter.
            if (counter == run.counters.end()) continue;
            std::string name = run.benchmark_name();
            auto slash = name.find('/');
            if (slash == std::string::npos) continue;
            // The name carries more than N: in "ShellSpheres_kiln/500/iterations:250" the part
            // after the first slash is "500/iterations:250", and stoi stops at the next slash and
            // gives 500.
            int n = std::stoi(name.substr(slash + 1));
            // With --benchmark_repetitions, the quickest repetition: the one least disturbed.
            auto [slot, fresh] = best_[name.substr(0, slash)].try_emplace(n, counter->second.value);
            if (!fresh) slot->second = std::min(slot->second, double(counter->second.value));
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        // Indexing adds an empty map for a way that was filtered out on the command line, so
        // nothing fails here. References into a std::map stay valid when the following lines
        // insert more keys.
        const auto& components = best_["ShellSpheres_kiln"];
        const auto& world = best_["ShellSpheres_kiln_world"];
        const auto& bullet = best_["ShellSpheres_bullet"];
        std::printf("\n%6s %12s %12s %12s %12s %12s\n", "N", "kiln ms", "world ms", "bullet ms",
                    "kiln/bullet", "world/bullet");
        // The rows follow Bullet's sizes in rising order, so without a Bullet run only the heading
        // is printed. A kiln way that did not run at some N shows 0.000 for both its time and its
        // ratio.
        for (const auto& [n, rawMs] : bullet) {
            auto kiln = components.find(n);
            auto direct = world.find(n);
            double kilnMs = kiln == components.end() ? 0.0 : kiln->second;
            double worldMs = direct == world.end() ? 0.0 : direct->second;
            std::printf("%6d %12.3f %12.3f %12.3f %12.3f %12.3f\n", n, kilnMs, worldMs, rawMs,
                        kilnMs / rawMs, worldMs / rawMs);
        }
    }

private:
    std::map<std::string, std::map<int, double>> best_;
};

}  // namespace

int main(int argc, char** argv) {
    // Initialize removes the flags it knows from argv. Whatever is left is unknown and ends the
    // program before anything is run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // BENCHMARK_MAIN would use the library's own reporter, so main is written out to pass this
    // one, which must live until the runs are finished.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
