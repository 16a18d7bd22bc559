/*
 * Writes scene and template files into a temporary assets folder, loads them through the engine,
 * and checks the objects built or the errors logged. The valid files cover poses, fields,
 * references, overrides and enums. The broken ones come from a table in which each entry pairs a
 * file with the exact message it must give, including the path to the faulty value, and they also
 * check that nothing of such a scene remains. Probe must be registered and the project settings
 * loaded before a scene is, which the fixture sees to.
 */
#include <gtest/gtest.h>

#include "kiln/assets/project_settings.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "probe.h"
#include "support/temp_assets.h"

namespace kiln::testing {
namespace {

class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::registerType();
        Probe::journal().clear();
        engine.loadProjectSettings();
    }
    // Declared before the engine because the engine's initialiser reads its root; members are
    // destroyed in reverse, so the folder also outlives the engine.
    test::TempAssets assets;
    Engine engine{EngineConfig{assets.root()}};
};

TEST_F(SceneFiles, AValidSceneSetsPoseLayerFieldsAndReferences) {
    // Track refers to Ball and its child before they appear in the file, so references can be
    // resolved only once all objects are known. The null in the list must give an empty element,
    // not a shorter list.
    assets.write("scenes/level.json", R"({"objects": [
        {"name": "Track", "layer": "Ramp", "position": [1, 2, 3], "rotation": [30, 0, 0],
         "scale": [2, 2, 2],
         "components": [{"type": "Probe", "fields": {
             "tag": "track", "speed": 4.5, "target": "Ball/Shell", "targets": ["Ball", null]}}]},
        {"name": "Ball", "active": false, "children": [{"name": "Shell"}]}
    ]})");
    ASSERT_TRUE(engine.loadScene("level"));
    SceneObject* track = engine.findObject("Track");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->layer(), engine.project().layerIndex("Ramp"));
    EXPECT_EQ(track->node().localPosition(), glm::vec3(1, 2, 3));
    // The angle is compared with a tolerance because it may not come back bit for bit; position
    // and scale are expected to be exact.
    EXPECT_NEAR(track->node().localEulerAngles().x, 30.0f, 1e-3f);
    EXPECT_EQ(track->node().localScale(), glm::vec3(2));
    Probe* probe = track->getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->tag, "track");
    EXPECT_EQ(probe->speed, 4.5f);
    ASSERT_TRUE(probe->target);
    EXPECT_EQ(probe->target->path(), "Ball/Shell");
    ASSERT_EQ(probe->targets.size(), 2u);
    EXPECT_EQ(probe->targets[0]->object().name(), "Ball");
    EXPECT_FALSE(probe->targets[1]);
    // Shell has no switch of its own in the file; it is inactive through Ball. References to
    // inactive objects are still filled in.
    EXPECT_FALSE(probe->target->activeInHierarchy());
}

TEST_F(SceneFiles, ATemplateInstanceTakesOverrides) {
    assets.write("templates/gate.json", R"({"object": {"name": "Gate",
        "components": [{"type": "Probe", "fields": {"tag": "gate", "speed": 1}}],
        "children": [{"name": "Label", "components": [{"type": "Probe",
                                                      "fields": {"tag": "label"}}]}]}})");
    // An override without a path applies to the root of the instance, one with a path to the child
    // found there. Name and position stand beside the template and belong to this instance.
    assets.write("scenes/level.json", R"({"objects": [
        {"template": "templates/gate.json", "name": "Gate2", "position": [0, 0, 9],
         "overrides": [{"type": "Probe", "fields": {"speed": 3}},
                       {"path": "Label", "type": "Probe", "fields": {"tag": "x3"}}]}
    ]})");
    ASSERT_TRUE(engine.loadScene("level"));
    SceneObject* gate = engine.findObject("Gate2");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->getComponent<Probe>()->speed, 3.0f);
    // Only the speed was overridden, so the tag still comes from the template: overrides replace
    // single fields, not the whole component.
    EXPECT_EQ(gate->getComponent<Probe>()->tag, "gate");
    EXPECT_EQ(gate->node().find("Label")->object().getComponent<Probe>()->tag, "x3");
    EXPECT_EQ(gate->node().position(), glm::vec3(0, 0, 9));
}

TEST_F(SceneFiles, AnEnumFieldIsReadByItsNameOrItsNumber) {
    // The same field is given as a name, as the number 1, which stands for Eager, and not at all,
    // which leaves the default Calm.
    assets.write("scenes/moods.json", R"({"objects": [
        {"name": "Named", "components": [{"type": "Probe", "fields": {"mood": "Sleepy"}}]},
        {"name": "Numbered", "components": [{"type": "Probe", "fields": {"mood": 1}}]},
        {"name": "Unset", "components": [{"type": "Probe"}]}
    ]})");
    ASSERT_TRUE(engine.loadScene("moods"));
    auto mood = [&](const char* object) {
        return engine.findObject(object)->getComponent<Probe>()->mood;
    };
    EXPECT_EQ(mood("Named"), ProbeMood::Sleepy);
    EXPECT_EQ(mood("Numbered"), ProbeMood::Eager);
    EXPECT_EQ(mood("Unset"), ProbeMood::Calm);
}

// The first text becomes part of the test's name, so it must be unique in the table. The last is
// compared as a whole, not searched for.
struct BadFile {
    const char* what;
    const char* text;
    const char* message;  // the one error line expected
};

// GoogleTest finds this overload through the parameter's namespace and prints the short label;
// otherwise it would fall back to a dump of the struct.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.what;
}

// SceneFiles is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SceneFileErrors : public SceneFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneFileErrors, NameTheFileAndThePathAndLoadNothing) {
    assets.write("scenes/bad.json", GetParam().text);
    LogCapture capture;
    EXPECT_FALSE(engine.loadScene("bad"));
    // One line for the problem; a template that cannot be read also gets a line of its own.
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_LE(capture.lines().size(), 2u);
    // The last line is the one compared, because the additional line about an unreadable template
    // comes before it.
    EXPECT_EQ(capture.lines().back().text, GetParam().message);
    EXPECT_EQ(engine.getSceneByName("bad"), nullptr);
    EXPECT_TRUE(Probe::journal().empty()) << "no component came to life";
    // Every file in the table names an object "Fine", so a scene that was built in part and left
    // behind would be found here.
    EXPECT_EQ(engine.findObject("Fine"), nullptr);
}

// Paths in the messages count from zero: /objects/1/components/0 is the first component of the
// second object. The syntax error gives line and column instead, and 2:19 is the closing brace
// after the comma. The numbers "at infinity" are ordinary doubles, but 1e39, 4e38 and -3.5e38 lie
// beyond the largest float, about 3.4e38, and would turn infinite when stored. The enum number 3
// is out of range because there are three names and 1 is the second.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfProblem, SceneFileErrors,
    ::testing::Values(
        BadFile{"syntax", "{\"objects\": [\n  {\"name\": \"Fine\",}\n]}",
                "assets/scenes/bad.json:2:19: syntax error while parsing object key - unexpected "
                "'}'; expected string literal"},
        BadFile{"field type",
                R"({"objects": [{"name": "Fine"}, {"name": "B", "components": [
                    {"type": "Probe", "fields": {"speed": "fast"}}]}]})",
                "assets/scenes/bad.json: /objects/1/components/0/fields/speed: expected a number"},
        BadFile{"unknown enum name",
                R"({"objects": [{"name": "Fine", "components": [
                    {"type": "Probe", "fields": {"mood": "Angry"}}]}]})",
                "assets/scenes/bad.json: /objects/0/components/0/fields/mood: unknown value "
                "\"Angry\" (expected one of \"Calm\", \"Eager\", \"Sleepy\")"},
        BadFile{"enum number out of range",
                R"({"objects": [{"name": "Fine", "components": [
                    {"type": "Probe", "fields": {"mood": 3}}]}]})",
                "assets/scenes/bad.json: /objects/0/components/0/fields/mood: expected one of "
                "\"Calm\", \"Eager\", \"Sleepy\""},
        BadFile{"unknown field",
                R"({"objects": [{"name": "Fine", "components": [
                    {"type": "Probe", "fields": {"sped": 1}}]}]})",
                "assets/scenes/bad.json: /objects/0/components/0/fields/sped: Probe has no field "
                "'sped'"},
        BadFile{"unknown type",
                R"({"objects": [{"name": "Fine", "components": [{"type": "Nope"}]}]})",
                "assets/scenes/bad.json: /objects/0/components/0/type: unknown component type "
                "'Nope'"},
        BadFile{"dangling reference",
                R"({"objects": [{"name": "Fine", "components": [
                    {"type": "Probe", "fields": {"target": "Fine/Missing"}}]}]})",
                "assets/scenes/bad.json: /objects/0/components/0/fields/target: no object at "
                "path 'Fine/Missing'"},
        BadFile{"unknown layer", R"({"objects": [{"name": "Fine", "layer": "Lava"}]})",
                "assets/scenes/bad.json: /objects/0/layer: expected the name of a layer of the "
                "project"},
        BadFile{"bad vector", R"({"objects": [{"name": "Fine", "position": [1, 2]}]})",
                "assets/scenes/bad.json: /objects/0/position: expected an array of 3 numbers"},
        BadFile{"position at infinity",
                R"({"objects": [{"name": "Fine", "position": [0, 1e39, 0]}]})",
                "assets/scenes/bad.json: /objects/0/position/1: expected a finite number"},
        BadFile{"rotation at infinity",
                R"({"objects": [{"name": "Fine", "rotation": [-1e300, 0, 0]}]})",
                "assets/scenes/bad.json: /objects/0/rotation/0: expected a finite number"},
        BadFile{"scale at infinity", R"({"objects": [{"name": "Fine", "scale": [1, 1, 4e38]}]})",
                "assets/scenes/bad.json: /objects/0/scale/2: expected a finite number"},
        BadFile{"field at infinity",
                R"({"objects": [{"name": "Fine", "components": [
                    {"type": "Probe", "fields": {"speed": -3.5e38}}]}]})",
                "assets/scenes/bad.json: /objects/0/components/0/fields/speed: expected a finite "
                "number"},
        BadFile{"unknown key", R"({"objects": [{"name": "Fine", "colour": 3}]})",
                "assets/scenes/bad.json: /objects/0/colour: unknown key 'colour'"},
        BadFile{"nameless child",
                R"({"objects": [{"name": "Fine", "children": [{"position": [0, 0, 0]}]}]})",
                "assets/scenes/bad.json: /objects/0/children/0/name: expected the object's name"},
        BadFile{"template outside assets",
                R"({"objects": [{"name": "Fine"}, {"template": "../secret.json"}]})",
                "assets/scenes/bad.json: /objects/1/template: the template cannot be loaded"}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Names of parameterised tests may not contain spaces, so "unknown enum name" becomes
        // "unknown_enum_name". A new label should otherwise keep to letters and digits.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(SceneFiles, EveryProblemInAFileIsReported) {
    // Two independent mistakes in two objects: a layer the project does not have, and a boolean
    // where a number belongs. The second is reported only if reading goes on after the first.
    assets.write("scenes/bad.json", R"({"objects": [
        {"name": "A", "layer": "Lava"},
        {"name": "B", "components": [{"type": "Probe", "fields": {"speed": true}}]}
    ]})");
    LogCapture capture;
    EXPECT_FALSE(engine.loadScene("bad"));
    EXPECT_EQ(capture.lines().size(), 2u);
}

}  // namespace
}  // namespace kiln::testing
