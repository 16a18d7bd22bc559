// The game's own main scene and first level, run headless frame by frame with no rendering: the
// level loads beside the main scene behind the fade, the glass ball waits at the start, and with
// scripted input standing in for the player it is started and swiped down the track, over the
// ramp with the ramp framing, to the finish; the level is won in the gumball machine, and the
// next run, steered off the edge, is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/ball/colorful_ball.h"
#include "game/ball/hp_visual_handler.h"
#include "game/ball/inside_ball_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/camera/camera_manager.h"
#include "game/camera/hard_follow.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/core/screen_fader.h"
#include "game/level/coin.h"
#include "game/level/dead_zone.h"
#include "game/level/finish_line.h"
#include "game/level/gumball_machine.h"
#include "game/level/level.h"
#include "game/level/obstacle.h"
#include "game/level/pool.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "game/ui/post_game/post_game_ui_model.h"
#include "game_test_env.h"
#include "headless_game.h"
#include "kiln/anim/anim_types.h"
#include "kiln/assets/project_settings.h"
#include "kiln/base/log.h"
#include "kiln/base/preferences.h"
#include "kiln/core/engine.h"
#include "kiln/input/scripted_input.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/button.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/text.h"
#include "kiln/ui/ui_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Seconds of sideways drift the steering player allows for (see playSteering).
constexpr float kDriftDamping = 0.5f;

struct Recorder {
    int gameStarted = 0;
    float bestProgress = -1.0f;
    int finished = 0;
    int finishedEmpty = 0;
    int brokenOpen = 0;
    int machineDone = 0;
    int coins = 0;
    int coinMoney = 0;
    int splashes = 0;
    std::vector<std::string> coinNames;
    void OnGameStarted() { ++gameStarted; }
    void OnDistance(float share) { bestProgress = std::max(bestProgress, share); }
    void OnFinished() { ++finished; }
    void OnFinishedEmpty() { ++finishedEmpty; }
    void OnBrokenOpen(glm::vec3) { ++brokenOpen; }
    void OnMachineDone() { ++machineDone; }
    void OnPickUp(Collectible* pickUp, int amount) {
        if (!dynamic_cast<Coin*>(pickUp)) return;
        ++coins;
        coinMoney += amount;
        coinNames.push_back(pickUp->gameObject().name());
    }
    void OnSplash() { ++splashes; }
};

class LevelRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = orbel_test::makeHeadlessGame(env);
        script = orbel_test::scriptedPlayer(*engine);
        ASSERT_TRUE(engine->loadProjectSettings());
        Vantorel::MainMenuUIController::onGameStarted.add(&recorder, &Recorder::OnGameStarted);
        Level::distanceUpdate.add(&recorder, &Recorder::OnDistance);
        FinishLine::onReachedFinishLine.add(&recorder, &Recorder::OnFinished);
        FinishLine::onReachedFinishLineEmpty.add(&recorder, &Recorder::OnFinishedEmpty);
        HPVisualHandler::onDoneBreaking.add(&recorder, &Recorder::OnBrokenOpen);
        GumballMachine::onDone.add(&recorder, &Recorder::OnMachineDone);
        Collectible::onCollideWithPlayer.add(&recorder, &Recorder::OnPickUp);
        Pool::onSplash.add(&recorder, &Recorder::OnSplash);
    }
    void TearDown() override {
        Vantorel::MainMenuUIController::onGameStarted.remove(&recorder, &Recorder::OnGameStarted);
        Level::distanceUpdate.remove(&recorder, &Recorder::OnDistance);
        FinishLine::onReachedFinishLine.remove(&recorder, &Recorder::OnFinished);
        FinishLine::onReachedFinishLineEmpty.remove(&recorder, &Recorder::OnFinishedEmpty);
        HPVisualHandler::onDoneBreaking.remove(&recorder, &Recorder::OnBrokenOpen);
        GumballMachine::onDone.remove(&recorder, &Recorder::OnMachineDone);
        Collectible::onCollideWithPlayer.remove(&recorder, &Recorder::OnPickUp);
        Pool::onSplash.remove(&recorder, &Recorder::OnSplash);
    }

    // Loads the main scene and runs until the first level has loaded and faded in.
    void startGame() {
        ASSERT_TRUE(engine->loadScene("main"));
        engine->runFor(1.5f);
        ball = engine->findObjectOfType<OrbelController>();
        ASSERT_NE(ball, nullptr);
    }
    kiln::SceneNode& levelNode(const std::string& path) {
        Level* level = engine->findObjectOfType<Level>();
        EXPECT_NE(level, nullptr);
        kiln::SceneNode* found = level ? level->node().find(path) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    kiln::VirtualCamera* stateCamera(CameraState state) {
        return CameraManager::Instance->GetCamStateVCam(state);
    }

    // The player's run: a tap on open ground starts the level, then a quick swipe up the screen
    // every 40 frames pushes the ball on, drifting `side` pixels to the right.
    void playRun(float side) {
        const std::uint64_t now = engine->time().frameCount;
        script->tap(now + 2, orbel_test::kPlayTap);
        for (int k = 0; k < 60; ++k) {
            script->drag(now + 20 + 40 * static_cast<std::uint64_t>(k), {540, 400},
                         {540 + side, 1500}, 10);
        }
        engine->runFor(0.2f);
    }
    // The player who steers: a tap on open ground starts the level; then, until `done` holds or
    // `seconds` have passed, a quick swipe up the screen every 40 frames pushes the ball on,
    // leaning towards the line it follows (`line`: metres right of the middle of the road under
    // the ball, by where the ball is; the middle itself when empty) as far as the ball is from it.
    bool playSteering(const std::function<bool()>& done, float seconds,
                      const std::function<float(glm::vec3)>& line = {}) {
        script->tap(engine->time().frameCount + 2, orbel_test::kPlayTap);
        engine->runFor(0.2f);
        const double until = engine->time().time + seconds;
        while (!done() && engine->time().time < until) {
            if (engine->time().frameCount % 40 == 0) {
                const glm::vec3 at = ball->node().position();
                // Less lean while the ball already drifts that way, so it settles on the line.
                const float drift = ball->RigidBody().velocity().x * kDriftDamping;
                const float off = roadMiddleUnder(at) + (line ? line(at) : 0.0f) - at.x - drift;
                const float side = std::clamp(off * 150.0f, -300.0f, 300.0f);
                script->drag(engine->time().frameCount + 1, {540, 400}, {540 + side, 1500}, 10);
            }
            engine->frame();
        }
        return done();
    }
    // The x of the middle line of the road piece under `at` (the road's pieces are unit boxes
    // scaled to the road, under "Track"); `at`'s own x off the road.
    float roadMiddleUnder(glm::vec3 at) {
        const kiln::SceneNode& track = levelNode("Track");
        for (std::size_t i = 0; i < track.childCount(); ++i) {
            const kiln::SceneNode& piece = track.child(static_cast<long long>(i));
            const glm::vec3 local = piece.inverseTransformPoint(at);
            if (std::abs(local.x) <= 0.5f && std::abs(local.z) <= 0.5f && local.y > 0.0f &&
                piece.object().name().find("Wall") == std::string::npos) {
                return piece.transformPoint({0.0f, 0.5f, local.z}).x;
            }
        }
        return at.x;
    }
    // Runs frame by frame until `done` holds, for at most `seconds`; whether it held.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        const double until = engine->time().time + seconds;
        while (!done() && engine->time().time < until) engine->frame();
        return done();
    }
    Vantorel::PostGameUIController& postGame() {
        auto* controller = engine->findObjectOfType<Vantorel::PostGameUIController>();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    PostGameUIModel& postGameScreen() {
        auto* model = engine->findObjectOfType<PostGameUIModel>();
        EXPECT_NE(model, nullptr);
        return *model;
    }
    // A click on a laid-out button, through the input.
    void click(const kiln::ui::Button& button) {
        kiln::ui::UiSystem::of(*engine).layout();
        const glm::vec4 rect = button.gameObject().getComponent<kiln::ui::RectNode>()->screenRect();
        script->tap(engine->time().frameCount + 1, {rect.x + rect.z / 2, rect.y + rect.w / 2});
        engine->runFor(0.1f);
    }
    // After the post-game screen's play button: the level scene goes, comes back and fades in,
    // with the ball waiting at the start.
    void continueToTheNextRun() {
        engine->runFor(1.0f);  // the result panel has come in
        click(*postGameScreen().btnPlay);
        const std::string played = levelScene();
        ASSERT_TRUE(runUntil([&] { return !engine->getSceneByName(played); }, 3.0f))
            << "the level scene was unloaded";
        ASSERT_TRUE(runUntil([this] { return levelReady(); }, 5.0f)) << "and loaded again";
        engine->runFor(0.5f);  // the level start places the ball
        ball = engine->findObjectOfType<OrbelController>();
        ASSERT_NE(ball, nullptr);
    }
    // The name of the level scene loaded beside the main scene; empty while there is none.
    std::string levelScene() const {
        for (const kiln::Scene* scene : engine->loadedScenes()) {
            if (scene->name().rfind("level", 0) == 0) return scene->name();
        }
        return {};
    }
    // A level scene is in and the black screen has faded away (gone from the active objects).
    bool levelReady() {
        const kiln::SceneObject* black = engine->findObject("Black");
        return !levelScene().empty() && engine->findObjectOfType<OrbelController>() &&
               (!black || !black->activeInHierarchy());
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<kiln::ScriptedInput> script;
    Recorder recorder;
    OrbelController* ball = nullptr;
};

TEST_F(LevelRunTest, TheLevelLoadsBesideTheMainSceneBehindTheFadeAndTheBallWaitsAtTheStart) {
    kiln::LogCapture capture;
    ASSERT_TRUE(engine->loadScene("main"));
    kiln::SceneObject* black = engine->findObject("Black");
    ASSERT_NE(black, nullptr);
    const auto* image = black->getComponent<kiln::ui::Image>();
    ASSERT_NE(image, nullptr);

    // Solid until the level has loaded; then clear over 0.6 s.
    double loadedAt = -1.0;
    double fadeStartedAt = -1.0;
    double clearAt = -1.0;
    float lastAlpha = 1.0f;
    while (engine->time().time < 2.0 && clearAt < 0.0) {
        engine->frame();
        const double now = engine->time().time;
        if (loadedAt < 0.0 && engine->getSceneByName("level01")) loadedAt = now;
        const float alpha = image->color().a;
        if (fadeStartedAt < 0.0 && alpha < 1.0f) {
            fadeStartedAt = now;
            EXPECT_GE(loadedAt, 0.0) << "no fade before the level has loaded";
        }
        EXPECT_LE(alpha, lastAlpha) << "at " << now;
        lastAlpha = alpha;
        if (!black->activeInHierarchy()) clearAt = now;
    }
    ASSERT_GE(fadeStartedAt, 0.0);
    ASSERT_GE(clearAt, 0.0) << "the black screen went away";
    EXPECT_NEAR(clearAt - fadeStartedAt, 0.6, 2.0 * kFrame);
    EXPECT_EQ(image->color().a, 0.0f);

    // Beside the main scene, which stays the active one.
    EXPECT_EQ(engine->activeScene().name(), "main");
    std::vector<std::string> loaded;
    for (const kiln::Scene* scene : engine->loadedScenes()) loaded.push_back(scene->name());
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "main"), loaded.end());
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "level01"), loaded.end());

    const int levels = engine->findObjectOfType<GameManager>()->levelCount();
    EXPECT_EQ(
        capture.count("Current Level: 0 all levels count: " + std::to_string(levels) + " Index: 0"),
        1u);
    ASSERT_EQ(capture.count("LOADED"), 1u);
    for (const auto& line : capture.lines()) {
        if (line.text == "LOADED") {
            EXPECT_EQ(line.level, kiln::LogLevel::Error);
        }
    }

    // The ball waits at the start, paused, under the main-menu framing.
    ball = engine->findObjectOfType<OrbelController>();
    ASSERT_NE(ball, nullptr);
    const glm::vec3 start = levelNode("Start").position();
    engine->runFor(1.0f);
    EXPECT_LT(glm::distance(ball->node().position(), start), 1e-3f);
    EXPECT_LT(glm::distance(ball->node().parent()->position(), start), 1e-3f);
    EXPECT_EQ(CameraManager::Instance->currentCamState(), CameraState::MainMenuCam);
    EXPECT_EQ(recorder.gameStarted, 0);
}

// How the designer wired the scenes for the flow and the ball.
TEST_F(LevelRunTest, TheScenesAreWiredAsTheFlowAndTheBallExpect) {
    startGame();
    // The fader sits on its own object, the black screen's canvas, which the fade to clear
    // moved after its siblings; the other managers stay where they are.
    ScreenFader* fader = ScreenFader::instance(*engine).get();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->gameObject().name(), "Fader");
    EXPECT_NE(fader->node().find("Black"), nullptr);
    kiln::SceneObject* managers = engine->findObject("Managers");
    ASSERT_NE(managers, nullptr);
    EXPECT_GT(fader->node().siblingIndex(), managers->node().siblingIndex());

    // The cameras follow a hard-follow rig locked onto the ball, which the water operations
    // switch between copying the ball's turn and not.
    const kiln::SceneNode* followed = stateCamera(CameraState::Main)->follow.get();
    ASSERT_NE(followed, nullptr);
    const auto* rig = followed->object().getComponent<HardFollow>();
    ASSERT_NE(rig, nullptr) << followed->object().name();
    EXPECT_EQ(rig->target.get(), &ball->node());
    engine->runFor(0.1f);
    EXPECT_LT(glm::distance(followed->position(), ball->node().position()), 1e-3f);

    // Every colour can be drawn: the rule never picks the list's last entry.
    auto* inside = engine->findObjectOfType<InsideBallHandler>();
    ASSERT_NE(inside, nullptr);
    std::set<std::string> colours;
    for (std::size_t i = 0; i + 1 < inside->ballsToInstantiate.size(); ++i) {
        colours.insert((*inside->ballsToInstantiate[i]).gameObject().name());
    }
    EXPECT_EQ(colours.size(), 6u);
}

TEST_F(LevelRunTest, AScriptedPlayerStartsTheLevelAndSwipesTheBallOverTheRampToTheFinish) {
    startGame();
    const std::uint64_t now = engine->time().frameCount;
    // A tap on open ground starts the level; then quick swipes up the screen push the ball on,
    // alternately a little to either side.
    script->tap(now + 2, orbel_test::kPlayTap);
    for (int k = 0; k < 60; ++k) {
        const float side = k % 2 ? 60.0f : -60.0f;
        script->drag(now + 20 + 40 * static_cast<std::uint64_t>(k), {540, 400}, {540 + side, 1500},
                     10);
    }
    engine->runFor(0.2f);
    EXPECT_EQ(recorder.gameStarted, 1) << "the tap started the level";

    const glm::vec3 finish = levelNode("Finish").position();
    const kiln::SceneNode& rampNode = levelNode("Track/Ramp");
    kiln::CameraBrain* brain = engine->findObjectOfType<kiln::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    int framesOverRamp = 0;
    int rampFramed = 0;
    int otherFramedBeforeRamp = 0;
    bool reachedFinish = false;
    bool mainFramedAtFinish = false;
    float closestToFinish = 1e9f;
    for (int frame = 0; frame < 60 * 60 && !reachedFinish; ++frame) {
        engine->frame();
        const glm::vec3 at = ball->node().position();
        closestToFinish = std::min(closestToFinish, glm::distance(at, finish));
        const glm::vec3 onRamp = rampNode.inverseTransformPoint(at);  // the ramp is a unit box
        const bool overRamp = std::abs(onRamp.x) < 0.5f && std::abs(onRamp.z) < 0.45f;
        if (overRamp) {
            ++framesOverRamp;
            if (CameraManager::Instance->ActiveCam() == stateCamera(CameraState::RampCam) &&
                brain->liveCamera() == stateCamera(CameraState::RampCam)) {
                ++rampFramed;
            }
        } else if (at.z < rampNode.position().z - 10.0f && engine->time().time > 3.0 &&
                   brain->liveCamera() != stateCamera(CameraState::Main)) {
            ++otherFramedBeforeRamp;
        }
        // A ball that carries coloured balls breaks open on the finish line and stays there.
        if (at.z >= finish.z || recorder.finished + recorder.finishedEmpty > 0) {
            reachedFinish = true;
            mainFramedAtFinish = brain->liveCamera() == stateCamera(CameraState::Main);
            EXPECT_LT(std::abs(at.x), 3.75f) << "between the walls";
            EXPECT_GT(at.y, finish.y - 1.5f) << "on the road, not under it";
        }
    }
    EXPECT_TRUE(reachedFinish) << "the ball got to z " << ball->node().position().z;
    EXPECT_LT(closestToFinish, 4.0f) << "across the finish, between the walls";
    EXPECT_GT(recorder.bestProgress, 0.97f) << "the level's progress reached the finish";
    ASSERT_GT(framesOverRamp, 10) << "the ball rolled over the ramp";
    EXPECT_GT(rampFramed, framesOverRamp / 2) << "the ramp framing showed over the ramp";
    EXPECT_EQ(otherFramedBeforeRamp, 0) << "the main framing while rolling before the ramp";
    EXPECT_TRUE(mainFramedAtFinish) << "main framing after it, up to the finish";
    EXPECT_EQ(CameraManager::Instance->currentCamState(), CameraState::Main);
}

// The end of a level as the finish line plays it, a stretch of open road before the ramp
// standing in for the road after the finish: the glass ball breaks open, and a second later its
// coloured balls are let out one a frame and roll on.
TEST_F(LevelRunTest, ColouredBallsLetOutAtTheFinishRollOnBrisklyAndLandOnTheTrackAhead) {
    startGame();
    auto* inside = engine->findObjectOfType<InsideBallHandler>();
    ASSERT_NE(inside, nullptr);
    inside->startTask(inside->AddBallInside(20));
    const std::uint64_t now = engine->time().frameCount;
    script->tap(now + 2, orbel_test::kPlayTap);
    for (int k = 0; k < 10; ++k) {
        script->drag(now + 20 + 40 * static_cast<std::uint64_t>(k), {540, 400}, {540, 1500}, 10);
    }
    const kiln::SceneNode& road = levelNode("Track/Road");
    // After the obstacles, on the last straight stretch of the first road.
    const float breakAtZ = 98.0f;
    for (int frame = 0; frame < 30 * 60 && ball->node().position().z < breakAtZ; ++frame) {
        engine->frame();
    }
    ASSERT_GE(ball->node().position().z, breakAtZ);
    ASSERT_GE(ball->BallCount(), 20) << "the 20 added, and any the track gave";
    const glm::vec3 brokenAt = ball->node().position();
    ball->BreakOuterBallForWin(brokenAt);
    ball->StopRigidbody();
    FinishLine::onReachedFinishLine.raise();

    struct Watch {
        double releasedAt = -1.0;
        bool measured = false;
    };
    std::vector<Watch> watches(inside->instantiatedBalls().size());
    int measured = 0;
    const int count = static_cast<int>(watches.size());
    for (int frame = 0; frame < 4 * 60 && measured < count; ++frame) {
        engine->frame();
        const double time = engine->time().time;
        for (std::size_t i = 0; i < watches.size(); ++i) {
            ColorfulBall& coloured = *inside->instantiatedBalls()[i];
            Watch& watch = watches[i];
            if (watch.releasedAt < 0.0 && coloured.node().parent() == nullptr) {
                watch.releasedAt = time;
            }
            if (watch.releasedAt < 0.0 || watch.measured || time < watch.releasedAt + 1.0) continue;
            watch.measured = true;
            ++measured;
            const glm::vec3 at = coloured.node().position();
            const float speed =
                glm::length(coloured.gameObject().getComponent<kiln::Rigidbody>()->velocity());
            EXPECT_GE(speed, 3.0f) << "ball " << i;
            EXPECT_LE(speed, 15.0f) << "ball " << i;
            // On the road (a unit box scaled to the track): between the walls, on its top,
            // and ahead of where the glass broke.
            const glm::vec3 onRoad = road.inverseTransformPoint(at);
            EXPECT_LT(std::abs(onRoad.x), 0.5f) << "ball " << i;
            EXPECT_NEAR(onRoad.y, 0.5f, 0.2f) << "ball " << i << " at height " << at.y;
            EXPECT_GT(at.z, brokenAt.z) << "ball " << i;
        }
    }
    EXPECT_EQ(measured, count) << "every ball was let out";
}

struct HitRecorder {
    OrbelController* ball = nullptr;
    std::vector<float> speedDamage;  // of each announced hit
    void OnHit(float) { speedDamage.push_back(ball->GetVelocityDamage()); }
};

// Played as a player would at full speed: a gentle drift into the right-hand side wall at the
// start, which stops the ball, turns it straight and sends it on; then hard swipes on to the top
// speed and through the spike strip after the ramp, which costs speed damage.
TEST_F(LevelRunTest, AFullSpeedRunMeetsASlowSideWallTouchAndSpeedDamage) {
    startGame();
    HitRecorder hits;
    hits.ball = ball;
    Obstacle::onHitPlayer.add(&hits, &HitRecorder::OnHit);
    kiln::LogCapture capture;
    const std::uint64_t now = engine->time().frameCount;
    script->tap(now + 2, orbel_test::kPlayTap);
    script->drag(now + 20, {750, 1200}, {400, 1200}, 10);  // a drift to the left
    for (int k = 0; k < 40; ++k) {
        script->drag(now + 200 + 30 * static_cast<std::uint64_t>(k), {540, 400}, {540, 1500}, 10);
    }

    // Past the first stretch: the spike strip lies 10 m before its end.
    const float pastTheSpikes = levelNode("Obstacles/Spike Strip").position().z + 5.0f;
    const kiln::Rigidbody& body = ball->RigidBody();
    double slowTouchAt = -1.0;
    bool stoppedAtTheWall = false;
    bool resumed = false;
    bool straightened = false;
    float turnedZ = 0.0f;
    float touchZ = 0.0f;
    float slowMean = 0.0f;
    std::size_t linesSeen = 0;
    for (int frame = 0; frame < 40 * 60 && ball->node().position().z < pastTheSpikes; ++frame) {
        engine->frame();
        const double time = engine->time().time;
        for (; linesSeen < capture.lines().size(); ++linesSeen) {
            const std::string& text = capture.lines()[linesSeen].text;
            const std::string prefix = "Ave velocity: ";
            if (slowTouchAt >= 0.0 || text.rfind(prefix, 0) != 0) continue;
            const float mean = std::stof(text.substr(prefix.size()));
            if (mean <= ball->slowWallMean) {
                slowTouchAt = time;
                slowMean = mean;
                touchZ = ball->node().position().z;
                stoppedAtTheWall = glm::length(body.velocity()) < 1e-3f;
            }
        }
        // Straightened 0.2 s after the touch, then rolling on down the track.
        if (slowTouchAt >= 0.0 && !straightened && time > slowTouchAt + 0.3) {
            straightened = true;
            turnedZ = ball->node().eulerAngles().z;
        }
        if (slowTouchAt >= 0.0 && !resumed && time < slowTouchAt + 3.0) {
            resumed =
                ball->node().position().z > touchZ + 1.0f && glm::length(body.velocity()) > 1.0f;
        }
    }
    Obstacle::onHitPlayer.remove(&hits, &HitRecorder::OnHit);

    ASSERT_GE(slowTouchAt, 0.0) << "the ball met a side wall slowly";
    EXPECT_TRUE(stoppedAtTheWall) << "a slow touch at " << slowMean << " stops the ball";
    EXPECT_NEAR(turnedZ, 1.0f, 0.5f) << "turned straight";
    EXPECT_TRUE(resumed) << "rolling on down the track after the touch";
    EXPECT_GE(ball->node().position().z, pastTheSpikes) << "and it went on down the track";
    ASSERT_FALSE(hits.speedDamage.empty()) << "the ball met an obstacle";
    EXPECT_GE(*std::max_element(hits.speedDamage.begin(), hits.speedDamage.end()), 1.0f)
        << "a fast hit costs speed damage";
    EXPECT_LT(PlayerData::currentHP, PlayerData::MAX_HP);
}

}  // namespace

namespace {

TEST_F(LevelRunTest, TheLevelIsWonInTheGumballMachineAndTheNextRunLostOffTheEdgeKeepsItsNumber) {
    startGame();
    ASSERT_EQ(PlayerData::currentLevel, 0);
    // A winning path: x2 in the middle (the best path takes +10 on the left, too far from the
    // next group's x3 on the right for a swipe every 40 frames), x3 on the right, +15 on the
    // left and the second pick-up on the left: 50 balls where the panel needs 48. Then down the
    // middle past the coin spawner, over to the two coins on the left line of the fourth road
    // and on into the pool beyond them, and back to the middle after it.
    const auto at = [this](const char* thing, float side) {
        return std::pair{levelNode(std::string("Gates and Pickups/") + thing).position().z, side};
    };
    const std::pair<float, float> gates[] = {at("Gate Group 1", 0.0f), at("Gate Group 2", 2.6f),
                                             at("Gate Group 3", -2.6f), at("Ball Pickup 2", -2.4f)};
    const float poolZ = levelNode("Glass, Water and Fans/Pool").position().z;
    const auto line = [poolZ, gates](glm::vec3 at) {
        for (const auto& [z, side] : gates) {
            if (at.z > z - 16.0f && at.z < z + 1.0f) return side;
        }
        return at.z > poolZ - 18.0f && at.z < poolZ + 1.0f ? -2.3f : 0.0f;
    };
    ASSERT_TRUE(playSteering([this] { return recorder.finished + recorder.finishedEmpty > 0; },
                             60.0f, line))
        << "the ball got to z " << ball->node().position().z;
    EXPECT_GE(recorder.splashes, 1) << "the ball rode the pool";
    // The coins on its way, one that the spawner made among them, each counted once.
    EXPECT_GT(recorder.coins, 0);
    EXPECT_EQ(PlayerData::moneyCollectedPerLevel, recorder.coinMoney);
    EXPECT_NE(std::find(recorder.coinNames.begin(), recorder.coinNames.end(), "Spawned Coin"),
              recorder.coinNames.end())
        << "a coin the spawner made was collected";
    // The spawner's copies belong to the level, and go with it.
    const kiln::Scene* levelScene = engine->getSceneByName("level01");
    for (const Coin* coin : engine->findObjectsOfType<Coin>(true)) {
        EXPECT_EQ(coin->gameObject().scene(), levelScene) << coin->gameObject().path();
    }
    EXPECT_GE(ball->BallCount(), 48) << "the path gave what the panel needs";
    // The balls still in the glass when it reaches the finish are the ones set free there.
    std::set<const ColorfulBall*> released;
    for (const ColorfulBall* coloured : engine->findObjectsOfType<ColorfulBall>()) {
        if (glm::distance(coloured->node().position(), ball->node().position()) < 0.6f) {
            released.insert(coloured);
        }
    }
    ASSERT_TRUE(runUntil([this] { return postGame().IsShowing(); }, 15.0f)) << "no result";
    EXPECT_EQ(recorder.finished, 1) << "the ball reached the finish with its coloured balls";
    EXPECT_EQ(recorder.finishedEmpty, 0);
    EXPECT_EQ(recorder.brokenOpen, 1) << "the glass broke open";
    auto* machine = engine->findObjectOfType<GumballMachine>();
    ASSERT_NE(machine, nullptr);
    EXPECT_FALSE(released.empty());
    // Every ball set free rolls through the broken panel into the machine, none held up on the
    // way past the second the machine waits, and nothing else is taken in.
    std::set<const ColorfulBall*> taken;
    for (const kiln::Ref<ColorfulBall>& in : machine->allBallsToSuck) taken.insert(in.get());
    EXPECT_EQ(taken, released) << released.size() << " balls set free, " << taken.size()
                               << " taken into the gumball machine";
    EXPECT_GE(recorder.machineDone, 1);
    PostGameUIModel& screen = postGameScreen();
    EXPECT_TRUE(screen.goWin->activeSelf());
    EXPECT_FALSE(screen.goLose->activeSelf());
    EXPECT_EQ(screen.txtLevel->text(), "Level 1");
    ASSERT_GT(recorder.coinMoney, 0);
    EXPECT_EQ(screen.txtMoneyCollectedOnCurrentLevel->text(), std::to_string(recorder.coinMoney))
        << "the money of the coins collected";
    EXPECT_EQ(screen.txtCurrentMoney->text(), std::to_string(PlayerData::currentMoney));

    // The win moves on to the next level number, saved, and the next level of the list comes.
    continueToTheNextRun();
    EXPECT_EQ(PlayerData::currentLevel, 1);
    EXPECT_EQ(engine->preferences().getInt("currentLevel"), 1);

    // The second run drifts right until the ball drops through the opening in the wall.
    recorder = {};
    playRun(500.0f);
    ASSERT_TRUE(runUntil([this] { return postGame().IsShowing(); }, 40.0f))
        << "no result; the ball got to " << ball->node().position().x << ", "
        << ball->node().position().z;
    EXPECT_TRUE(DeadZone::IsDead) << "a dead zone caught the ball";
    EXPECT_EQ(recorder.finished + recorder.finishedEmpty, 0) << "it never reached the finish";
    EXPECT_GT(ball->node().position().x, 4.5f) << "off the road, past the right wall's line";
    EXPECT_TRUE(screen.goLose->activeSelf());
    EXPECT_FALSE(screen.goWin->activeSelf());
    EXPECT_EQ(screen.txtLevel->text(), "Level 2");

    continueToTheNextRun();
    EXPECT_EQ(PlayerData::currentLevel, 1) << "a loss keeps the level number";
    EXPECT_EQ(engine->preferences().getInt("currentLevel"), 1);
}

}  // namespace
