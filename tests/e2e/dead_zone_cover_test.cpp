// Every listed level's dead zones against its road: a ball that leaves the road anywhere (over
// either side, off the top or past the gumball machine) drops into a dead zone soon after, so no
// run can go on for ever; and the glass ball's fall limit lies below every point of the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/level/dead_zone.h"
#include "game/level/free_fall_checker.h"
#include "game/level/level.h"
#include "game_test_env.h"
#include "headless_game.h"
#include "kiln/anim/anim_types.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/physics/box_collider.h"
#include "kiln/render/render_system.h"

namespace {

// How far below the edge a falling ball may drop before a dead zone must hold it: about a
// second of falling.
constexpr float kCatchDepth = 8.0f;

using orbel_test::listedLevels;

class DeadZoneCoverTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        engine = orbel_test::makeHeadlessGame(env);
        ASSERT_TRUE(engine->loadProjectSettings());
        ASSERT_TRUE(engine->loadScene(GetParam()));
        engine->runFor(0.1f);
        for (kiln::BoxCollider* box : engine->findObjectsOfType<kiln::BoxCollider>()) {
            if (box->gameObject().getComponent<DeadZone>()) {
                EXPECT_TRUE(box->isTrigger()) << box->gameObject().path();
                zones.push_back(box);
            }
        }
        ASSERT_FALSE(zones.empty());
    }

    // Whether some dead zone holds a point on the vertical line under `at`, no deeper than
    // kCatchDepth.
    bool caughtBelow(glm::vec3 at) const {
        for (float drop = 0.5f; drop <= kCatchDepth; drop += 0.5f) {
            if (inDeadZone(at - glm::vec3(0.0f, drop, 0.0f))) return true;
        }
        return false;
    }
    bool inDeadZone(glm::vec3 point) const {
        for (const kiln::BoxCollider* zone : zones) {
            const glm::vec3 local = zone->node().inverseTransformPoint(point) - zone->center();
            if (glm::all(glm::lessThanEqual(glm::abs(local), zone->size() * 0.5f))) return true;
        }
        return false;
    }

    // The road's pieces: the solid boxes on the "Ground" layer named for a stretch of road.
    std::vector<const kiln::SceneNode*> roadPieces() const {
        std::vector<const kiln::SceneNode*> pieces;
        const kiln::SceneNode* track = engine->findObjectOfType<Level>()->node().find("Track");
        EXPECT_NE(track, nullptr);
        for (std::size_t i = 0; track && i < track->childCount(); ++i) {
            const kiln::SceneNode& child = track->child(static_cast<long long>(i));
            const std::string& name = child.object().name();
            const bool wall = name.find("Wall") != std::string::npos;
            const bool joint = name.find("Joint") != std::string::npos;
            // Ramps and slides lie on the road; the pieces are under them.
            const bool onTheRoad = name.rfind("Ramp", 0) == 0 || name.rfind("Slide", 0) == 0;
            if (!wall && !joint && !onTheRoad) pieces.push_back(&child);
        }
        return pieces;
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    std::vector<const kiln::BoxCollider*> zones;
};

TEST_P(DeadZoneCoverTest, EveryEdgeOfTheRoadHasADeadZoneUnderIt) {
    const std::vector<const kiln::SceneNode*> pieces = roadPieces();
    ASSERT_GE(pieces.size(), 5u) << "the road has its pieces";
    int checked = 0;
    for (const kiln::SceneNode* piece : pieces) {
        // The road pieces are unit boxes scaled to the road: x across, z along, top at y 0.5.
        const glm::vec3 size = piece->localScale();
        const float beyond = 1.0f / size.x;  // a metre past the wall's line, in box units
        for (float along = -0.5f; along <= 0.5f; along += 1.0f / size.z) {
            for (float side : {-0.5f - beyond, 0.5f + beyond}) {
                const glm::vec3 edge = piece->transformPoint({side, 0.5f, along});
                EXPECT_TRUE(caughtBelow(edge)) << "off " << piece->object().name() << " at "
                                               << edge.x << ", " << edge.y << ", " << edge.z;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 600);

    // Off the top behind the back wall, and past the gumball machine at the end.
    const glm::vec3 top = pieces.front()->transformPoint({0.0f, 0.5f, -0.5f});
    EXPECT_TRUE(caughtBelow(top - glm::vec3(0.0f, 0.0f, 2.0f)));
    const glm::vec3 end = pieces.back()->transformPoint({0.0f, 0.5f, 0.5f});
    EXPECT_TRUE(caughtBelow(end + glm::vec3(0.0f, 0.0f, 12.0f)));
}

TEST_P(DeadZoneCoverTest, TheFallLimitLiesBelowTheWholeRoadInsideTheSlabUnderTheLevel) {
    const FreeFallChecker* checker = engine->findObjectOfType<FreeFallChecker>();
    ASSERT_NE(checker, nullptr) << "the glass ball carries a fall checker";
    float lowest = 1e9f;
    for (const kiln::SceneNode* piece : roadPieces()) {
        for (float along : {-0.5f, 0.5f}) {
            for (float side : {-0.5f, 0.5f}) {
                const glm::vec3 corner = piece->transformPoint({side, -0.5f, along});
                lowest = std::min(lowest, corner.y);
                // A ball that falls this far, wherever it fell, is in a dead zone by then.
                EXPECT_TRUE(inDeadZone({corner.x, checker->yLimit, corner.z}))
                    << "under " << piece->object().name();
            }
        }
    }
    EXPECT_LT(checker->yLimit, lowest - 5.0f) << "the road reaches down to " << lowest;
}

INSTANTIATE_TEST_SUITE_P(EveryListedLevel, DeadZoneCoverTest, ::testing::ValuesIn(listedLevels()));

}  // namespace
