// assets/project.json: the settings it gives, and every value out of range refused with the file
// and the JSON path of the key.
#include "kiln/assets/project_settings.h"

#include <gtest/gtest.h>

#include "kiln/base/log.h"
#include "support/temp_dir.h"

namespace kiln {
namespace {

// Writes the text as the folder's project.json and loads it. A refusal comes back as an empty
// optional, and its reason is found in the log.
std::optional<ProjectSettings> loadSettings(const test::TempDir& folder, const std::string& text) {
    folder.write("project.json", text);
    return ProjectSettings::load(AssetReader(folder.path()));
}

TEST(ProjectSettings, SettingsInRangeAreTaken) {
    test::TempDir folder;
    LogCapture capture;
    const auto settings =
        loadSettings(folder, R"({"mainScene": "menu", "fixedStep": 0.001, "gravity": [0, -1.62, 0],
                    "layers": ["Default", "Ground"], "ignoreCollisions": [["Default", "Ground"]]})");
    ASSERT_TRUE(settings) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(settings->mainScene, "menu");
    EXPECT_FLOAT_EQ(settings->fixedStep, 0.001f);
    EXPECT_EQ(settings->gravity, glm::vec3(0, -1.62f, 0));
    // Layers are numbered by their place in "layers": Default is 0 and Ground is 1. The pair given
    // by name in "ignoreCollisions" is looked up by those numbers.
    EXPECT_FALSE(settings->layersCollide(0, 1));
    EXPECT_TRUE(capture.lines().empty());
    // With 0.001 above, this tries the other end of the range: both limits are themselves allowed.
    // Zero gravity is valid too.
    ASSERT_TRUE(loadSettings(folder, R"({"fixedStep": 0.1, "gravity": [0, 0, 0]})"));
}

TEST(ProjectSettings, ValuesOutOfRangeAreRefusedWithTheFileAndTheKey) {
    struct Case {
        const char* settings;
        const char* line;  // the one error line
    };
    // The huge numbers try overflow: 1e39 does not fit a float, and 1e308 squared does not fit a
    // double. The two opposite values of 1e308 would cancel in a plain sum, but the limit is on
    // the size of the whole vector. A wrong type or a wrong count of numbers gets the same message
    // as a wrong value.
    const Case cases[] = {
        {R"({"fixedStep": 1e-12})",
         "assets/project.json: /fixedStep: expected seconds from 0.001 to 0.1"},
        {R"({"fixedStep": 0})",
         "assets/project.json: /fixedStep: expected seconds from 0.001 to 0.1"},
        {R"({"fixedStep": 0.5})",
         "assets/project.json: /fixedStep: expected seconds from 0.001 to 0.1"},
        {R"({"fixedStep": 1e300})",
         "assets/project.json: /fixedStep: expected seconds from 0.001 to 0.1"},
        {R"({"fixedStep": "fast"})",
         "assets/project.json: /fixedStep: expected seconds from 0.001 to 0.1"},
        {R"({"gravity": [0, -1e39, 0]})",
         "assets/project.json: /gravity: expected an array of 3 numbers, at most 981 m/s² in all"},
        {R"({"gravity": [0, -1e308, 1e308]})",
         "assets/project.json: /gravity: expected an array of 3 numbers, at most 981 m/s² in all"},
        {R"({"gravity": [0, -9.81]})",
         "assets/project.json: /gravity: expected an array of 3 numbers, at most 981 m/s² in all"},
        {R"({"mainScene": ""})", "assets/project.json: /mainScene: expected the name of a scene"},
    };
    for (const Case& c : cases) {
        test::TempDir folder;
        // A new capture for each case, so the single line counted below is its own.
        LogCapture capture;
        EXPECT_FALSE(loadSettings(folder, c.settings)) << c.settings;
        ASSERT_EQ(capture.lines().size(), 1u) << c.settings;
        EXPECT_EQ(capture.lines()[0].text, c.line);
    }
}

}  // namespace
}  // namespace kiln
