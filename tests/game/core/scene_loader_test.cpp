/*
 * Drives SceneLoader on an engine whose scene files are written by the test, and checks which
 * callbacks run, in what order and in which frame. The callbacks and the JournalProbe inside
 * level1 append to one journal, so a test reads a single sequence of progress, the scene's own
 * awake or destroyed entries, and completion. SetUp runs one frame, so a call made straight after
 * it is journalled @1, and one made three frames later @4. Loads and unloads that have work to do
 * spread over frames, so the engine must be stepped before their outcome is read.
 */
#include "game/core/scene_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_test_env.h"
#include "journal_probe.h"
#include "kiln/base/log.h"

namespace {

using orbel_test::JournalProbe;
using ::testing::ElementsAre;

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        JournalProbe::registerType();
        // The journal is reached through the type, not the fixture, so entries of an earlier test
        // would otherwise still be in it.
        JournalProbe::journal().clear();
        env.assets().write("scenes/main.json", R"({"objects": [
            {"name": "Managers", "components": [{"type": "SceneLoader"}]}]})");
        env.assets().write("scenes/level1.json", R"({"objects": [
            {"name": "Level", "components": [{"type": "JournalProbe", "fields": {"tag": "level1"}}]}]})");
        ASSERT_TRUE(engine->loadScene("main"));
        engine->frame();
    }

    // Journals a callback with the frame it ran in.
    void note(const std::string& what) {
        // Entries from the callbacks end in a frame number, while the probe's own, such as "level1
        // awake", do not.
        JournalProbe::journal().push_back(what + " @" + std::to_string(engine->time().frameCount));
    }
    SceneLoader::ProgressCallback progressNote() {
        // The text is cut, not rounded: 0.97 becomes "0.970000" and is noted as "0.9".
        return
            [this](float progress) { note("progress " + std::to_string(progress).substr(0, 3)); };
    }
    SceneLoader::DoneCallback doneNote() {
        return [this] {
            // Looked up when the callback runs, so the entry tells whether the scene was there at
            // the moment of completion.
            const kiln::Scene* level = engine->getSceneByName("level1");
            note(std::string("complete, level1 ") + (level ? "loaded" : "absent"));
        };
    }
    bool levelLoaded() const { return engine->getSceneByName("level1") != nullptr; }

    // Declared before the engine, which is made from it and, as members are destroyed in reverse
    // order, is gone before it.
    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine = env.makeEngine();
};

TEST_F(SceneLoaderTest, LoadingReportsProgressEachFrameAndCompletesOnceWhenLoaded) {
    // Started after frame 1: the engine reads the file at the end of frame 2 and brings the
    // scene to life at the end of frame 3.
    SceneLoader::instance(*engine)->LoadScene("level1", progressNote(), doneNote(), false, false);
    EXPECT_THAT(JournalProbe::journal(), ElementsAre("progress 0.0 @1", "progress 0.0 @1"));
    engine->runFrames(5);
    EXPECT_THAT(JournalProbe::journal(),
                ElementsAre("progress 0.0 @1", "progress 0.0 @1", "progress 0.0 @2",
                            "progress 0.9 @3", "level1 awake", "complete, level1 loaded @4"));
    EXPECT_EQ(engine->activeScene().name(), "main") << "not made active";
    EXPECT_EQ(SceneLoader::instance(*engine)->currentSceneName(), "main");
}

TEST_F(SceneLoaderTest, LoadingCanMakeTheSceneActive) {
    // The fourth argument asks for the scene to be made active, the fifth for a loaded copy to be
    // unloaded first; empty braces leave out a callback.
    SceneLoader::instance(*engine)->LoadScene("level1", {}, {}, true, false);
    engine->runFrames(3);
    EXPECT_EQ(engine->activeScene().name(), "level1");
    EXPECT_EQ(SceneLoader::instance(*engine)->currentSceneName(), "level1");
}

TEST_F(SceneLoaderTest, ASceneAlreadyLoadedCompletesAtOnceWithoutLoadingAgain) {
    SceneLoader::instance(*engine)->LoadScene("level1", {}, {}, false, false);
    engine->runFrames(3);
    JournalProbe::journal().clear();

    // The journal is checked before another frame runs, so the single entry proves that completion
    // came inside the call and that no progress was reported.
    SceneLoader::instance(*engine)->LoadScene("level1", progressNote(), doneNote(), true, false);

    EXPECT_THAT(JournalProbe::journal(), ElementsAre("complete, level1 loaded @4"));
    EXPECT_EQ(engine->activeScene().name(), "level1") << "activated before completing";
    // Four frames are more than a load takes, so a second load started by mistake would show up
    // here as another "level1 awake".
    engine->runFrames(4);
    EXPECT_THAT(JournalProbe::journal(), ElementsAre("complete, level1 loaded @4"));
}

TEST_F(SceneLoaderTest, UnloadIfLoadedReplacesTheSceneWithAFreshCopy) {
    SceneLoader::instance(*engine)->LoadScene("level1", {}, {}, false, false);
    engine->runFrames(3);
    JournalProbe::journal().clear();

    SceneLoader::instance(*engine)->LoadScene("level1", {}, doneNote(), false, true);
    // The call is made in frame 4 and completes in frame 9. The order of the entries matters: the
    // old copy is destroyed before the new one wakes, so the two do not overlap.
    engine->runFrames(8);

    EXPECT_THAT(JournalProbe::journal(),
                ElementsAre("level1 destroyed", "level1 awake", "complete, level1 loaded @9"));
    EXPECT_TRUE(levelLoaded());
}

TEST_F(SceneLoaderTest, AFailedLoadIsLoggedAndDoesNotComplete) {
    // Must exist before the load is asked for, so that the message logged during the frames below
    // is counted.
    kiln::LogCapture capture;
    SceneLoader::instance(*engine)->LoadScene("missing", {}, doneNote(), true, false);
    engine->runFrames(4);
    EXPECT_TRUE(JournalProbe::journal().empty());
    EXPECT_EQ(capture.count("Scene 'missing' could not be loaded"), 1u);
    // The call asked for the scene to be made active, yet a failed load leaves the active scene as
    // it was.
    EXPECT_EQ(engine->activeScene().name(), "main");
}

TEST_F(SceneLoaderTest, UnloadingASceneThatIsNotLoadedCompletesInsideTheCall) {
    bool completed = false;
    // UnloadSceneWait takes the done callback before the progress one, the reverse of LoadScene.
    SceneLoader::instance(*engine)->UnloadSceneWait(
        "level1", [&] { completed = true; }, progressNote());
    EXPECT_TRUE(completed);
    EXPECT_TRUE(JournalProbe::journal().empty()) << "no progress for nothing to unload";
}

TEST_F(SceneLoaderTest, UnloadingReportsProgressAndCompletesOnceTheSceneIsGone) {
    SceneLoader::instance(*engine)->LoadScene("level1", {}, {}, false, false);
    engine->runFrames(3);
    JournalProbe::journal().clear();

    SceneLoader::instance(*engine)->UnloadSceneWait("level1", doneNote(), progressNote());
    engine->runFrames(4);

    // Same rhythm as a load: two reports inside the call in frame 4, one in each of the next two
    // frames, then completion in frame 7, when the lookup by name no longer finds the scene.
    EXPECT_THAT(JournalProbe::journal(),
                ElementsAre("progress 0.0 @4", "progress 0.0 @4", "progress 0.0 @5",
                            "level1 destroyed", "progress 0.9 @6", "complete, level1 absent @7"));
}

TEST_F(SceneLoaderTest, TasksRunOnTheSingletonWhicheverLoaderIsAsked) {
    // Taken before the second loader exists, so it is the one from the main scene.
    SceneLoader* singleton = SceneLoader::instance(*engine).get();
    kiln::SceneObject& other = engine->createObject("Other");
    other.setActive(false);
    // A loader on an inactive object could run no task of its own.
    auto& idle = other.addComponent<SceneLoader>();
    bool completed = false;
    idle.LoadScene(
        "level1", {}, [&] { completed = true; }, false, false);
    EXPECT_TRUE(singleton->isTaskRunning("LoadScene"));
    engine->runFrames(3);
    EXPECT_TRUE(completed);
}

}  // namespace
