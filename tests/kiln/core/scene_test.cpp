/*
 * Checks scene loading, unloading and the choice of the active scene, over scene files written to
 * a temporary assets folder. The fixture loads `main` and runs a frame, then the tests add
 * `level1` on top through an asynchronous operation that advances as frames run. A `Probe`
 * component in each scene writes its callbacks to one shared journal, prefixed with its tag, so a
 * test can tell which scene's objects ran, and in what order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "probe.h"
#include "support/temp_assets.h"

namespace kiln::testing {
namespace {

using ::testing::ElementsAre;

// `assets` must stay declared before `engine`: the engine is constructed from the folder's root,
// and members are built in order of declaration.
class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::registerType();
        Probe::journal().clear();
        assets.write("scenes/main.json", R"({"objects": [
            {"name": "Managers", "components": [{"type": "Probe", "fields": {"tag": "main"}}]}
        ]})");
        assets.write("scenes/level1.json", R"({"objects": [
            {"name": "Level", "components": [{"type": "Probe", "fields": {"tag": "level"}}],
             "children": [{"name": "Start", "position": [0, 5, 0]}]}
        ]})");
        ASSERT_TRUE(engine.loadScene("main"));
        // Running one frame and clearing the journal gets the startup callbacks of `main` out of
        // the way, so the tests see just what happens after their own calls.
        engine.frame();
        Probe::journal().clear();
    }
    test::TempAssets assets;
    Engine engine{EngineConfig{assets.root()}};
};

TEST_F(Scenes, TheFirstSceneLoadedBecomesActive) {
    EXPECT_EQ(engine.activeScene().name(), "main");
    ASSERT_NE(engine.getSceneByName("main"), nullptr);
    EXPECT_TRUE(engine.getSceneByName("main")->isLoaded());
    EXPECT_EQ(engine.getSceneByName("level1"), nullptr);
}

TEST_F(Scenes, AnAdditiveLoadFinishesOnALaterFrameWithProgress) {
    auto operation = engine.loadSceneAsync("level1");
    EXPECT_FALSE(operation->isDone);
    EXPECT_EQ(operation->progress, 0.0f);

    std::vector<float> progress;
    int frames = 0;
    // The limit of ten frames turns a load that never finishes into a failed check instead of a
    // hang.
    while (!operation->isDone && frames < 10) {
        engine.frame();
        progress.push_back(operation->progress);
        ++frames;
    }
    ASSERT_TRUE(operation->isDone);
    EXPECT_FALSE(operation->failed);
    EXPECT_GE(frames, 2) << "done on a later frame than the first step";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);

    Scene* level = engine.getSceneByName("level1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(engine.activeScene().name(), "main") << "an additive load does not take over";
    ASSERT_EQ(level->roots().size(), 1u);
    EXPECT_EQ(level->roots()[0]->find("Start")->position(), glm::vec3(0, 5, 0));
    // The exact list fixes two things: the load takes two frames, during which `main` keeps
    // updating, and the new objects wake after LateUpdate of the second. Their Start therefore
    // waits for the next frame, which is run below.
    EXPECT_THAT(Probe::journal(), ElementsAre("main.FixedUpdate", "main.Update", "main.LateUpdate",
                                              "main.FixedUpdate", "main.Update", "main.LateUpdate",
                                              "level.Awake", "level.OnEnable"));
    engine.frame();
    EXPECT_NE(std::find(Probe::journal().begin(), Probe::journal().end(), "level.Start"),
              Probe::journal().end());
}

TEST_F(Scenes, UnloadingDestroysTheScenesObjectsAndEndsOnALaterFrame) {
    auto load = engine.loadSceneAsync("level1");
    engine.runFrames(2);
    ASSERT_TRUE(load->isDone);
    // A `Ref` turns false once its object is destroyed, so it can be tested after the unload,
    // where a plain pointer would dangle.
    Ref<SceneObject> level(engine.findObject("Level"));
    ASSERT_TRUE(level);
    Probe::journal().clear();

    auto unload = engine.unloadSceneAsync("level1");
    ASSERT_NE(unload, nullptr);
    EXPECT_TRUE(engine.getSceneByName("level1")->isLoaded()) << "loaded until the unload is done";
    // Unloading takes two steps: the first frame destroys the objects, the second finishes the
    // operation and drops the scene from lookup by name.
    engine.frame();
    EXPECT_FALSE(unload->isDone);
    EXPECT_FALSE(level);
    engine.frame();
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(engine.getSceneByName("level1"), nullptr);
    EXPECT_THAT(Probe::journal(), ::testing::Contains("level.OnDisable"));
    EXPECT_THAT(Probe::journal(), ::testing::Contains("level.OnDestroy"));
    EXPECT_NE(engine.findObject("Managers"), nullptr);
}

TEST_F(Scenes, ObjectsKeptAcrossLoadsSurviveTheUnloadOfTheirScene) {
    auto load = engine.loadSceneAsync("level1");
    engine.runFrames(2);
    SceneObject* level = engine.findObject("Level");
    ASSERT_NE(level, nullptr);
    // This moves the object out of `level1` into the persistent scene, so the unload no longer
    // finds it among the scene's objects. The same address afterwards shows it was moved, not
    // copied.
    level->keepAcrossSceneLoads();
    engine.unloadSceneAsync("level1");
    engine.runFrames(2);
    EXPECT_EQ(engine.findObject("Level"), level);
    EXPECT_EQ(level->scene(), &engine.persistentScene());
}

TEST_F(Scenes, LoadingAMissingSceneFailsAndLoadsNothing) {
    LogCapture capture;
    auto operation = engine.loadSceneAsync("nowhere");
    // A missing file still ends the operation: `isDone` and `failed` are both set, so code that
    // waits on `isDone` alone does not learn that the load failed.
    engine.runFrames(2);
    EXPECT_TRUE(operation->isDone);
    EXPECT_TRUE(operation->failed);
    EXPECT_EQ(engine.getSceneByName("nowhere"), nullptr);
    EXPECT_EQ(capture.count("assets/scenes/nowhere.json: no such file"), 1u);
}

TEST_F(Scenes, SceneNamesCannotReachOutsideTheAssetsFolder) {
    LogCapture capture;
    // Scene names become paths under `scenes/`, so two steps up would climb above the assets root.
    // The load is refused with a log line.
    EXPECT_FALSE(engine.loadScene("../../etc/passwd"));
    EXPECT_EQ(capture.countContaining("leaves assets/"), 1u);
}

TEST_F(Scenes, NewObjectsGoToTheActiveScene) {
    auto load = engine.loadSceneAsync("level1");
    engine.runFrames(2);
    // The additive load left `main` active, so without this call the new object would land there.
    // An unknown name returns false.
    ASSERT_TRUE(engine.setActiveScene("level1"));
    SceneObject& made = engine.createObject("made");
    EXPECT_EQ(made.scene(), engine.getSceneByName("level1"));
    EXPECT_FALSE(engine.setActiveScene("nowhere"));
}

}  // namespace
}  // namespace kiln::testing
