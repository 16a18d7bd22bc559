/*
 * Checks copying object trees, both from live objects and from template files. `instantiate` takes
 * an original, makes a new tree with its components and field values, and brings it to life as if
 * newly created. The main rule is about references: those that point inside the original tree must
 * point to the matching object in the copy, while those that point elsewhere stay as they are.
 * `Probe` supplies the fields to compare and the journal of callbacks.
 */
#include <gtest/gtest.h>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/object_template.h"
#include "probe.h"
#include "support/temp_assets.h"

namespace kiln::testing {
namespace {

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::registerType();
        Probe::journal().clear();
    }
    // Declared before `engine`, whose configuration takes this folder's root.
    test::TempAssets assets;
    Engine engine{EngineConfig{assets.root()}};
};

TEST_F(Templates, InstantiatingRemapsReferencesInsideTheTreeAndKeepsOthers) {
    SceneObject& outside = engine.createObject("outside");
    SceneObject& original = engine.createObject("ball");
    SceneObject& shell = engine.createObject("shell", &original.node());
    shell.node().setLocalPosition({0, 2, 0});
    Probe& p = original.addComponent<Probe>();
    p.tag = "orig";
    p.speed = 3.5f;
    p.target = Ref<SceneObject>(shell);
    // One list mixes both cases: `shell` lies inside the tree being copied and `outside` does not,
    // so each entry has to be judged on its own.
    p.targets = {Ref<SceneNode>(shell.node()), Ref<SceneNode>(outside.node())};

    SceneObject& copy = engine.instantiate(original);
    Probe* copied = copy.getComponent<Probe>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copy.node().childCount(), 1u);
    SceneObject& copiedShell = copy.node().child(0).object();
    EXPECT_EQ(copied->tag, "orig");
    EXPECT_EQ(copied->speed, 3.5f);
    // Comparing addresses is what proves the remapping; a reference still pointing to the original
    // `shell` would have the same name and pose.
    EXPECT_EQ(copied->target.get(), &copiedShell);
    EXPECT_EQ(copied->targets[0].get(), &copiedShell.node());
    EXPECT_EQ(copied->targets[1].get(), &outside.node());
    EXPECT_EQ(copiedShell.node().localPosition(), glm::vec3(0, 2, 0));
    EXPECT_NE(copy.instanceId(), original.instanceId());
}

TEST_F(Templates, TheCopyIsCreatedAsANewObject) {
    SceneObject& original = engine.createObject("thing");
    original.addComponent<Probe>().tag = "t";
    // Drops the original's own Awake and OnEnable, so the two lines expected below can come from
    // the copy alone.
    Probe::journal().clear();
    // The quaternion is given with w first, so this is no rotation.
    SceneObject& copy = engine.instantiate(original, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    EXPECT_EQ(copy.node().position(), glm::vec3(1, 2, 3));
}

TEST_F(Templates, ATemplateFileIsReadOnceAndItsObjectsNeverComeToLife) {
    // In the file a reference is written as a path of names from the root, here to the child
    // `Inside`.
    assets.write("templates/ball.json", R"({"object": {
        "name": "Ball",
        "components": [{"type": "Probe", "fields": {"tag": "ball", "target": "Ball/Inside"}}],
        "children": [{"name": "Inside", "position": [0, 1, 0]}]
    }})");
    const ObjectTemplate* stored = engine.loadTemplate("templates/ball.json");
    ASSERT_NE(stored, nullptr);
    // The same address on the second load shows that the stored template is handed out again, not
    // built anew.
    EXPECT_EQ(engine.loadTemplate("templates/ball.json"), stored);
    EXPECT_TRUE(Probe::journal().empty());
    EXPECT_EQ(engine.findObjectOfType<Probe>(true), nullptr) << "templates are in no scene";

    SceneObject& a = engine.instantiate(stored->root());
    SceneObject& b = engine.instantiate(stored->root());
    // Each copy refers to its own child, not to the template's or the other copy's. The stored
    // tree must thus stay unchanged by instantiation, as it serves both.
    EXPECT_EQ(a.getComponent<Probe>()->target.get(), &a.node().child(0).object());
    EXPECT_EQ(b.getComponent<Probe>()->target.get(), &b.node().child(0).object());
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"ball.Awake", "ball.OnEnable",
                                                          "ball.Awake", "ball.OnEnable"}));
}

TEST_F(Templates, AMissingTemplateIsAnErrorAndNull) {
    LogCapture capture;
    // The caller gets null as well as the log line, so the result has to be checked before its
    // `root()` is used.
    EXPECT_EQ(engine.loadTemplate("templates/none.json"), nullptr);
    EXPECT_EQ(capture.count("assets/templates/none.json: no such file"), 1u);
}

}  // namespace
}  // namespace kiln::testing
