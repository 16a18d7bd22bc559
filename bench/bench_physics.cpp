// N small balls bouncing inside a closed glass shell that rolls down a slope: the game's glass
// ball full of coloured balls. The same scene runs three ways with the same library settings:
//   ShellSpheres_kiln/N        through scene objects and components (Rigidbody, SphereCollider,
//                              MeshCollider), one engine frame of one fixed step per iteration;
//   ShellSpheres_kiln_world/N  through kiln's physics world alone, one step per iteration;
//   ShellSpheres_bullet/N      written straight against Bullet, one step per iteration;
//   GlassBall_game/N           the game's own glass ball from its template, its inner shell a
//                              hollow sphere, filled with N coloured balls from theirs, rolling
//                              down a slope, one engine frame of one fixed step per iteration;
//   GlassContents_*/N/speed    the glass ball's contents at the game's sizes, four ways (below).
// "ms_per_step" is the wall time of one step. At the end a table gives each N's kiln/Bullet
// ratios, from the quickest of the repetitions when --benchmark_repetitions is given.
#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#ifdef ORBEL_BENCH_ODE
#include <ode/ode.h>
#endif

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

#include "bench/scratch_data_folder.h"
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
kiln::TriangleMesh innerShell(float radius = kInnerRadius) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::uint32_t> f = {0, 11, 5, 0, 5,  1,  0,  1,  7,  0,  7, 10, 0, 10, 11,
                                    1, 5,  9, 5, 11, 4,  11, 10, 2,  10, 7, 6,  7, 1,  8,
                                    3, 9,  4, 3, 4,  2,  3,  2,  6,  3,  6, 8,  3, 8,  9,
                                    4, 9,  5, 2, 4,  11, 6,  2,  10, 8,  6, 7,  9, 8,  1};
    for (int level = 0; level < 3; ++level) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        auto middle = [&](std::uint32_t a, std::uint32_t b) {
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
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        f = std::move(next);
    }
    kiln::TriangleMesh mesh;
    for (glm::vec3 p : v) mesh.vertices.push_back(glm::normalize(p) * radius);
    mesh.indices = std::move(f);
    return mesh;
}

// Where `count` balls start: the first points, lowest first, of a grid of `spacing` that lie
// within `reach` of the shell's centre.
std::vector<glm::vec3> gridStarts(int count, float reach, float spacing) {
    std::vector<glm::vec3> points;
    for (float y = -reach; y <= reach && static_cast<int>(points.size()) < count; y += spacing) {
        for (float x = -reach; x <= reach; x += spacing) {
            for (float z = -reach; z <= reach; z += spacing) {
                if (x * x + y * y + z * z < reach * reach) points.push_back({x, y, z});
            }
        }
    }
    points.resize(std::min(points.size(), static_cast<std::size_t>(count)));
    return points;
}

// The balls in the large shell, none touching another.
std::vector<glm::vec3> ballStarts(int count) {
    return gridStarts(count, kInnerRadius - 2.0f * kBallRadius, 2.3f * kBallRadius);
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
    // A folder of this run's own holds the project settings (and, unused, the user data).
    const ScratchDataFolder scratch{"bench-physics"};
    const std::filesystem::path& assets = scratch.path();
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

// Bullet with the library settings kiln's world uses.
struct RawBulletWorld {
    static btDefaultCollisionConstructionInfo pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 32768;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 32768;
        return info;
    }
    RawBulletWorld() : configuration(pools()), dispatcher(&configuration) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = kiln::WorldSettings{}.solverIterations;
    }
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    bt32BitAxisSweep3 broadphase{btVector3(-5000, -5000, -5000), btVector3(5000, 5000, 5000), 65536,
                                 nullptr, true};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

// The inner shell's triangles as Bullet reads them, kept for as long as a shape uses them.
struct RawShellMesh {
    explicit RawShellMesh(float radius) {
        const kiln::TriangleMesh mesh = innerShell(radius);
        for (glm::vec3 p : mesh.vertices) vertices.emplace_back(p.x, p.y, p.z);
        indices.assign(mesh.indices.begin(), mesh.indices.end());
        array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
            static_cast<int>(vertices.size()), vertices[0].m_floats, sizeof(btVector3));
    }
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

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
    RawBulletWorld raw;
    btCollisionDispatcher& dispatcher = raw.dispatcher;
    btDefaultCollisionConfiguration& configuration = raw.configuration;
    bt32BitAxisSweep3& broadphase = raw.broadphase;
    btDiscreteDynamicsWorld& world = raw.world;
    world.setForceUpdateAllAabbs(false);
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
    slope->setWorldTransform(btTransform(
        btQuaternion(kSlopeTilt.x, kSlopeTilt.y, kSlopeTilt.z, kSlopeTilt.w), btVector3(0, 0, 0)));
    slope->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    slope->setFriction(friction);
    slopeShape->setUserIndex(kOuterLayer + 1);
    world.addCollisionObject(slope.get(), 1 << kOuterLayer, layerMask(kOuterLayer));
    slope->setActivationState(ISLAND_SLEEPING);
    shapes.push_back(std::move(slopeShape));
    objects.push_back(std::move(slope));

    auto outerShape = std::make_unique<btSphereShape>(kShellRadius);
    outerShape->setUserIndex(kOuterLayer + 1);
    RawShellMesh triangles(kInnerRadius);
    auto innerShape = std::make_unique<btBvhTriangleMeshShape>(triangles.array.get(), true);
    innerShape->setUserIndex(kInnerLayer + 1);
    auto shellShape = std::make_unique<btCompoundShape>(false);
    shellShape->addChildShape(btTransform::getIdentity(), outerShape.get());
    shellShape->addChildShape(btTransform::getIdentity(), innerShape.get());
    // The inertia kiln gives the shell: the mass shared by volume between the outer sphere and
    // the box around the inner mesh, so that both scenes roll alike.
    btVector3 meshMin, meshMax;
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
    shell->setSleepingThresholds(0.1f, 0.1f);
    world.addRigidBody(shell.get(), (1 << kOuterLayer) | (1 << kInnerLayer),
                       layerMask(kOuterLayer) | layerMask(kInnerLayer));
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
    for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kStep, 0, kStep);

    timeSteps(state, [&] { world.stepSimulation(kStep, 0, kStep); });
    state.counters["shell_x"] = shellBody->getCenterOfMassPosition().x();
    state.counters["pairs"] = broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
    int touching = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        touching += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    }
    state.counters["touching"] = touching;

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

// --- The glass ball's contents -------------------------------------------------------------------
// N coloured balls in the glass ball's inner shell, the game's numbers: balls of 0.042 m and
// 0.02 kg, friction and bounciness 0.3 on balls and shell, no drag, in a shell of 0.46 m (grown
// for more than 400 balls, so that they fill it as 400 fill the game's). The shell runs along z
// at `speed` m/s, weaving 1 m to either side every 2 s and rolling as the glass ball rolls. The
// same work four ways, one step per iteration after a second of settling:
//   GlassContents_kiln/N/speed    held by the hollow sphere, in its own solver (the game's way);
//   GlassContents_bodies/N/speed  as ordinary bodies in kiln's world, held by the hollow sphere's
//                                 contact with Bullet's solver (the game's way before);
//   GlassContents_bullet/N/speed  straight against Bullet: a triangle-mesh shell (1280 triangles)
//   on
//                                 a kinematic body (continuous collision sticks balls that touch
//                                 the mesh, so it is off);
//   GlassContents_ode/N/speed     straight against ODE (libode-dev, when it is installed): the
//                                 same mesh on a kinematic body, QuickStep with as many iterations.
// Neither library has a hollow sphere, and their meshes let balls through at these speeds: after
// each step both put back inside what left the shell, as kiln's hollow sphere does, and count it
// ("put_back", over the timed steps). "escaped" counts the balls outside the shell at the end.

constexpr float kMarbleRadius = 0.042f;
constexpr float kMarbleMass = 0.02f;
constexpr float kMarbleFriction = 0.3f;
constexpr float kMarbleBounciness = 0.3f;
constexpr float kGlassOuterRadius = 0.5f;
constexpr float kWeaveMetres = 1.0f;
constexpr float kWeavePerSecond = std::numbers::pi_v<float>;  // a full weave every 2 s
constexpr int kContentsSettleSteps = 50;

float containerRadius(int count) {
    return 0.46f * std::max(1.0f, std::cbrt(static_cast<float>(count) / 400.0f));
}

struct ShellPath {
    float speed;
    glm::vec3 position(int step) const {
        const float t = static_cast<float>(step) * kStep;
        return {kWeaveMetres * std::sin(kWeavePerSecond * t), 2.0f, speed * t};
    }
    glm::vec3 velocity(int step) const {
        const float t = static_cast<float>(step) * kStep;
        return {kWeaveMetres * kWeavePerSecond * std::cos(kWeavePerSecond * t), 0.0f, speed};
    }
    // Rolling on the ground below it.
    glm::vec3 spin(int step) const {
        return glm::cross(glm::vec3(0, 1, 0), velocity(step)) / kGlassOuterRadius;
    }
    glm::quat rotation(int step) const {
        const float angle = speed * static_cast<float>(step) * kStep / kGlassOuterRadius;
        return glm::angleAxis(angle, glm::vec3(1, 0, 0));
    }
};

// The coloured balls in a shell of `shellRadius`, none touching another.
std::vector<glm::vec3> marbleStarts(int count, float shellRadius) {
    return gridStarts(count, shellRadius - 1.05f * kMarbleRadius, 2.05f * kMarbleRadius);
}

template <class Centre>
int escapedFrom(glm::vec3 shellCentre, float shellRadius, int count, Centre centreOf) {
    int escaped = 0;
    for (int i = 0; i < count; ++i) {
        if (glm::distance(centreOf(i), shellCentre) > shellRadius) ++escaped;
    }
    return escaped;
}

// What kiln's hollow sphere does after every step, for the engines that have none: a ball the
// step left outside the shell is put back on the inside, without its outward speed. Returns how
// many it put back; kiln's own ways never need it.
int keepInsideShell(glm::vec3 centre, glm::vec3 shellVelocity, float shellRadius,
                    std::vector<glm::vec3>& positions, std::vector<glm::vec3>& velocities) {
    const float reach = shellRadius - kMarbleRadius;
    int putBack = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3 offset = positions[i] - centre;
        const float distance = glm::length(offset);
        if (distance <= reach) continue;
        const glm::vec3 outward = offset / distance;
        positions[i] = centre + outward * reach;
        const float away = glm::dot(velocities[i] - shellVelocity, outward);
        if (away > 0.0f) velocities[i] -= outward * away;
        ++putBack;
    }
    return putBack;
}

// kiln's world, the balls either held by the hollow sphere or left to Bullet as ordinary bodies.
void glassContentsInKiln(benchmark::State& state, bool held) {
    const int count = static_cast<int>(state.range(0));
    const ShellPath path{static_cast<float>(state.range(1))};
    const float radius = containerRadius(count);
    kiln::PhysicsWorld world;
    kiln::BodyDef glassDef;
    glassDef.pose.position = path.position(0);
    glassDef.useGravity = false;
    const kiln::BodyId glass = world.createBody(glassDef);
    kiln::ColliderDef shellDef;
    shellDef.shape = kiln::ColliderShape::hollowSphere(radius);
    shellDef.material = {kMarbleFriction, kMarbleFriction, kMarbleBounciness};
    const kiln::ColliderId shell = world.createCollider(shellDef, glass);
    kiln::ColliderDef ballDef;
    ballDef.shape = kiln::ColliderShape::sphere(kMarbleRadius);
    ballDef.material = shellDef.material;
    std::vector<kiln::BodyId> balls;
    for (glm::vec3 at : marbleStarts(count, radius)) {
        kiln::BodyDef def;
        def.pose.position = path.position(0) + at;
        def.mass = kMarbleMass;
        def.linearVelocity = path.velocity(0);
        balls.push_back(world.createBody(def));
        world.createCollider(ballDef, balls.back());
        if (held) world.holdInShell(balls.back(), shell);
    }
    int step = 0;
    auto advance = [&] {
        world.setLinearVelocity(glass, path.velocity(step));
        world.setAngularVelocity(glass, path.spin(step));
        world.step();
        ++step;
    };
    for (int i = 0; i < kContentsSettleSteps; ++i) advance();
    timeSteps(state, advance);
    state.counters["escaped"] =
        escapedFrom(world.bodyPose(glass).position, radius, static_cast<int>(balls.size()),
                    [&](int i) { return world.bodyPose(balls[i]).position; });
    state.counters["balls"] = static_cast<double>(balls.size());
}

void GlassContents_kiln(benchmark::State& state) {
    glassContentsInKiln(state, true);
}

void GlassContents_bodies(benchmark::State& state) {
    glassContentsInKiln(state, false);
}

// Settles and times a way that keeps its balls in with keepInsideShell (counting its put-backs in
// `putBack`), then counts the balls that `ballAt` finds outside the shell.
template <class Advance, class Ball>
void settleAndTime(benchmark::State& state, Advance advance, int& putBack, const ShellPath& path,
                   const int& step, float radius, int count, Ball ballAt) {
    for (int i = 0; i < kContentsSettleSteps; ++i) advance();
    putBack = 0;
    timeSteps(state, advance);
    state.counters["put_back"] = putBack;
    state.counters["escaped"] = escapedFrom(path.position(step), radius, count, ballAt);
}

btTransform pathTransform(const ShellPath& path, int step) {
    const glm::vec3 p = path.position(step);
    const glm::quat q = path.rotation(step);
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

void GlassContents_bullet(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const ShellPath path{static_cast<float>(state.range(1))};
    const float radius = containerRadius(count);
    RawBulletWorld raw;
    btDiscreteDynamicsWorld& world = raw.world;
    // Bullet multiplies the two sides' values; kiln averages them. √ each gives the same.
    const float friction = std::sqrt(kMarbleFriction);
    const float bounciness = std::sqrt(kMarbleBounciness);

    RawShellMesh triangles(radius);
    btBvhTriangleMeshShape shellShape(triangles.array.get(), true);
    btRigidBody::btRigidBodyConstructionInfo shellInfo(0.0f, nullptr, &shellShape);
    shellInfo.m_friction = friction;
    shellInfo.m_restitution = bounciness;
    btRigidBody shell(shellInfo);
    shell.setCollisionFlags(shell.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    shell.setActivationState(DISABLE_DEACTIVATION);
    // Bullet gives a kinematic body the velocity from its last pose to the one it is given
    // before the step, and meets the balls where it is given: the pose where the step starts.
    shell.setWorldTransform(pathTransform(path, 0));
    shell.setInterpolationWorldTransform(pathTransform(path, -1));
    world.addRigidBody(&shell);

    btSphereShape ballShape(kMarbleRadius);
    btVector3 ballInertia;
    ballShape.calculateLocalInertia(kMarbleMass, ballInertia);
    std::vector<std::unique_ptr<btRigidBody>> balls;
    for (glm::vec3 at : marbleStarts(count, radius)) {
        btRigidBody::btRigidBodyConstructionInfo ballInfo(kMarbleMass, nullptr, &ballShape,
                                                          ballInertia);
        ballInfo.m_friction = friction;
        ballInfo.m_restitution = bounciness;
        auto ball = std::make_unique<btRigidBody>(ballInfo);
        const glm::vec3 p = path.position(0) + at;
        ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        const glm::vec3 v = path.velocity(0);
        ball->setLinearVelocity(btVector3(v.x, v.y, v.z));
        ball->setSleepingThresholds(0.1f, 0.1f);
        world.addRigidBody(ball.get());
        balls.push_back(std::move(ball));
    }
    int step = 0;
    int putBack = 0;
    std::vector<glm::vec3> positions(balls.size());
    std::vector<glm::vec3> velocities(balls.size());
    auto advance = [&] {
        shell.setWorldTransform(pathTransform(path, step));
        world.stepSimulation(kStep, 0, kStep);
        ++step;
        for (std::size_t i = 0; i < balls.size(); ++i) {
            const btVector3& p = balls[i]->getCenterOfMassPosition();
            const btVector3& v = balls[i]->getLinearVelocity();
            positions[i] = {p.x(), p.y(), p.z()};
            velocities[i] = {v.x(), v.y(), v.z()};
        }
        putBack += keepInsideShell(path.position(step), path.velocity(step), radius, positions,
                                   velocities);
        for (std::size_t i = 0; i < balls.size(); ++i) {
            const glm::vec3 p = positions[i];
            const glm::vec3 v = velocities[i];
            btTransform placed = balls[i]->getWorldTransform();
            placed.setOrigin(btVector3(p.x, p.y, p.z));
            balls[i]->setWorldTransform(placed);
            balls[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
        }
    };
    settleAndTime(state, advance, putBack, path, step, radius, static_cast<int>(balls.size()),
                  [&](int i) {
                      const btVector3& p = balls[i]->getCenterOfMassPosition();
                      return glm::vec3(p.x(), p.y(), p.z());
                  });
    for (auto& ball : balls) world.removeRigidBody(ball.get());
    world.removeRigidBody(&shell);
}

#ifdef ORBEL_BENCH_ODE
struct OdeScene {
    dWorldID world = nullptr;
    dSpaceID space = nullptr;
    dJointGroupID contacts = nullptr;
    dBodyID shell = nullptr;
};

void odeNear(void* data, dGeomID a, dGeomID b) {
    auto& scene = *static_cast<OdeScene*>(data);
    dBodyID first = dGeomGetBody(a);
    dBodyID second = dGeomGetBody(b);
    constexpr int kMost = 4;
    dContact contact[kMost];
    const int found = dCollide(a, b, kMost, &contact[0].geom, sizeof(dContact));
    for (int i = 0; i < found; ++i) {
        contact[i].surface.mode = dContactBounce;
        contact[i].surface.mu = kMarbleFriction;
        contact[i].surface.bounce = kMarbleBounciness;
        contact[i].surface.bounce_vel = 0.2;
        dJointID joint = dJointCreateContact(scene.world, scene.contacts, &contact[i]);
        dJointAttach(joint, first, second);
    }
}

void GlassContents_ode(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const ShellPath path{static_cast<float>(state.range(1))};
    const float radius = containerRadius(count);
    dInitODE2(0);
    OdeScene scene;
    scene.world = dWorldCreate();
    dWorldSetGravity(scene.world, 0, -9.81, 0);
    dWorldSetQuickStepNumIterations(scene.world, kiln::WorldSettings{}.solverIterations);
    scene.space = dHashSpaceCreate(nullptr);
    scene.contacts = dJointGroupCreate(0);

    kiln::TriangleMesh mesh = innerShell(radius);
    std::vector<float> vertices;
    for (glm::vec3 p : mesh.vertices) vertices.insert(vertices.end(), {p.x, p.y, p.z});
    // ODE's triangles push out of their front: wound to face the inside.
    std::vector<dTriIndex> indices(mesh.indices.begin(), mesh.indices.end());
    for (std::size_t i = 0; i < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    dTriMeshDataID data = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(data, vertices.data(), 3 * sizeof(float),
                                static_cast<int>(mesh.vertices.size()), indices.data(),
                                static_cast<int>(indices.size()), 3 * sizeof(dTriIndex));
    dGeomID shellGeom = dCreateTriMesh(scene.space, data, nullptr, nullptr, nullptr);
    scene.shell = dBodyCreate(scene.world);
    dBodySetKinematic(scene.shell);
    dGeomSetBody(shellGeom, scene.shell);
    auto placeShell = [&](int step) {
        const glm::vec3 p = path.position(step);
        const glm::vec3 v = path.velocity(step);
        const glm::vec3 w = path.spin(step);
        const glm::quat q = path.rotation(step);
        const dQuaternion rotation = {q.w, q.x, q.y, q.z};
        dBodySetPosition(scene.shell, p.x, p.y, p.z);
        dBodySetQuaternion(scene.shell, rotation);
        dBodySetLinearVel(scene.shell, v.x, v.y, v.z);
        dBodySetAngularVel(scene.shell, w.x, w.y, w.z);
    };
    placeShell(0);

    std::vector<dBodyID> balls;
    for (glm::vec3 at : marbleStarts(count, radius)) {
        dBodyID ball = dBodyCreate(scene.world);
        dMass mass;
        dMassSetSphereTotal(&mass, kMarbleMass, kMarbleRadius);
        dBodySetMass(ball, &mass);
        const glm::vec3 p = path.position(0) + at;
        const glm::vec3 v = path.velocity(0);
        dBodySetPosition(ball, p.x, p.y, p.z);
        dBodySetLinearVel(ball, v.x, v.y, v.z);
        dGeomSetBody(dCreateSphere(scene.space, kMarbleRadius), ball);
        balls.push_back(ball);
    }
    int step = 0;
    int putBack = 0;
    std::vector<glm::vec3> positions(balls.size());
    std::vector<glm::vec3> velocities(balls.size());
    auto advance = [&] {
        ++step;
        dSpaceCollide(scene.space, &scene, &odeNear);
        dWorldQuickStep(scene.world, kStep);
        dJointGroupEmpty(scene.contacts);
        placeShell(step);
        for (std::size_t i = 0; i < balls.size(); ++i) {
            const dReal* p = dBodyGetPosition(balls[i]);
            const dReal* v = dBodyGetLinearVel(balls[i]);
            positions[i] = glm::vec3(glm::dvec3(p[0], p[1], p[2]));
            velocities[i] = glm::vec3(glm::dvec3(v[0], v[1], v[2]));
        }
        putBack += keepInsideShell(path.position(step), path.velocity(step), radius, positions,
                                   velocities);
        for (std::size_t i = 0; i < balls.size(); ++i) {
            dBodySetPosition(balls[i], positions[i].x, positions[i].y, positions[i].z);
            dBodySetLinearVel(balls[i], velocities[i].x, velocities[i].y, velocities[i].z);
        }
    };
    settleAndTime(state, advance, putBack, path, step, radius, static_cast<int>(balls.size()),
                  [&](int i) {
                      const dReal* p = dBodyGetPosition(balls[i]);
                      return glm::vec3(static_cast<float>(p[0]), static_cast<float>(p[1]),
                                       static_cast<float>(p[2]));
                  });
    dJointGroupDestroy(scene.contacts);
    dSpaceDestroy(scene.space);
    dGeomTriMeshDataDestroy(data);
    dWorldDestroy(scene.world);
    dCloseODE();
}
#endif

void glassContentsCases(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"balls", "speed"});
    for (int balls : {100, 400, 1000}) {
        for (int speed : {4, 15}) bench->Args({balls, speed});
    }
    bench->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);
}
BENCHMARK(GlassContents_kiln)->Apply(glassContentsCases);
BENCHMARK(GlassContents_bodies)->Apply(glassContentsCases);
BENCHMARK(GlassContents_bullet)->Apply(glassContentsCases);
#ifdef ORBEL_BENCH_ODE
BENCHMARK(GlassContents_ode)->Apply(glassContentsCases);
#endif

// Prints the usual table, then two of its own from the quickest of the repetitions when
// --benchmark_repetitions is given (the one least disturbed): for the shell of triangles, each N's
// milliseconds per step of each way and the ratios of the two kiln ways to Bullet; for the glass
// ball's contents, each case's milliseconds per step of each way and their ratios to Bullet's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only the tabular option is passed, which gives each counter a column of its own and leaves
    // colour off.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            auto counter = run.counters.find("ms_per_step");
            if (counter == run.counters.end()) continue;
            std::string name = run.benchmark_name();
            auto slash = name.find('/');
            if (slash == std::string::npos) continue;
            // The arguments, without the iteration count Google Benchmark appends.
            std::string args = name.substr(slash + 1);
            args = args.substr(0, args.find("/iterations"));
            Family& family = best_[name.substr(0, slash)];
            auto [slot, fresh] = family.ms.try_emplace(args, counter->second.value);
            if (fresh) family.order.push_back(args);
            if (!fresh) slot->second = std::min(slot->second, double(counter->second.value));
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        Family& bullet = best_["ShellSpheres_bullet"];
        std::printf("\n%6s %12s %12s %12s %12s %12s\n", "N", "kiln ms", "world ms", "bullet ms",
                    "kiln/bullet", "world/bullet");
        for (const std::string& n : bullet.order) {
            const double rawMs = bullet.ms[n];
            const double kilnMs = msOf("ShellSpheres_kiln", n);
            const double worldMs = msOf("ShellSpheres_kiln_world", n);
            std::printf("%6s %12.3f %12.3f %12.3f %12.3f %12.3f\n", n.c_str(), kilnMs, worldMs,
                        rawMs, kilnMs / rawMs, worldMs / rawMs);
        }
        std::printf("\n%-20s %10s %10s %10s %10s %12s %12s %12s\n", "contents", "kiln ms",
                    "bodies ms", "bullet ms", "ode ms", "kiln/bullet", "kiln/ode", "ode/bullet");
        for (const std::string& args : best_["GlassContents_kiln"].order) {
            const double kilnMs = msOf("GlassContents_kiln", args);
            const double bodiesMs = msOf("GlassContents_bodies", args);
            const double bulletMs = msOf("GlassContents_bullet", args);
            const double odeMs = msOf("GlassContents_ode", args);
            std::printf("%-20s %10.3f %10.3f %10.3f %10.3f %12.3f %12.3f %12.3f\n", args.c_str(),
                        kilnMs, bodiesMs, bulletMs, odeMs, kilnMs / bulletMs, kilnMs / odeMs,
                        odeMs / bulletMs);
        }
    }

private:
    struct Family {
        std::map<std::string, double> ms;
        std::vector<std::string> order;  // as first run
    };
    double msOf(const std::string& family, const std::string& args) {
        auto found = best_[family].ms.find(args);
        return found == best_[family].ms.end() ? 0.0 : found->second;
    }
    std::map<std::string, Family> best_;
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
