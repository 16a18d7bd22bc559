/*
 * Checks how controller JSON becomes states, transitions and clips, and what is reported when it
 * is wrong. The tests take three routes to the parser: directly on a JSON text, through the asset
 * store that an engine shares, and through a scene whose Animator names a file or holds the
 * controller inline. Errors are compared as text, because the file name and JSON path in them are
 * what leads an author to the fault. A rejected controller gives null, and a scene that uses one
 * does not load. The last test reads the game's own controllers from its assets folder.
 */
#include "kiln/anim/animator_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "anim_test_kit.h"
#include "kiln/anim/anim_types.h"
#include "kiln/anim/animation_assets.h"
#include "kiln/base/log.h"
#include "support/temp_assets.h"

namespace kiln::testing {
namespace {

// Covers the less obvious forms in one text: a state without a clip, a transition from "*", a
// track without a path, events out of time order, and colours written both as a hex string and as
// four numbers.
constexpr const char* kPickup = R"({
    "triggers": ["trigPickUp"],
    "states": [{"name": "Idle", "clip": "spin"}, {"name": "PickUp", "clip": "rise"},
               {"name": "Gone"}],
    "transitions": [{"from": "Idle", "to": "PickUp", "trigger": "trigPickUp"},
                    {"from": "PickUp", "to": "Gone", "atEnd": true},
                    {"from": "*", "to": "Idle", "trigger": "trigPickUp", "atEnd": false}],
    "clips": [
        {"name": "spin", "length": 2, "loop": true,
         "tracks": [{"path": "Mesh", "rotation": [[0, [0, 0, 0]], [2, [0, 360, 0]]]}]},
        {"name": "rise", "length": 1,
         "tracks": [{"path": "Mesh", "position": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]],
                                     "scale": [[0.5, [1, 1, 1]], [1, [0, 0, 0]]]},
                    {"path": "Label", "color": [[0, "#ffffff"], [1, [1, 1, 1, 0]]],
                                      "alpha": [[0, 1]]},
                    {"active": [[0, true], [0.8, false]]}],
         "events": [[1, "OnEnd"], [0.5, "OnTop"]]}
    ]})";

// The folder is declared before the engine because the engine's configuration takes its root;
// members are built in declaration order and destroyed in reverse, so the engine also goes first.
class Controllers : public ::testing::Test {
protected:
    TempAssets assets;
    Engine engine{EngineConfig{assets.root()}};
};

TEST_F(Controllers, AFileReadsIntoStatesTransitionsAndClips) {
    const auto controller = controllerFrom(engine, kPickup);
    // Stops here on null, as the lines below dereference the controller.
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->triggers(), std::vector<std::string>{"trigPickUp"});
    ASSERT_EQ(controller->states().size(), 3u);
    // States are numbered in file order, and transitions refer to them by that number: Idle is 0,
    // PickUp 1 and Gone 2.
    EXPECT_EQ(controller->findState("PickUp"), 1);
    EXPECT_EQ(controller->clipOf(1)->name, "rise");
    // A state may go without a clip; that gives null and is no error.
    EXPECT_EQ(controller->clipOf(2), nullptr);

    ASSERT_EQ(controller->transitions().size(), 3u);
    const auto& end = controller->transitions()[1];
    EXPECT_EQ(end.from, 1);
    EXPECT_EQ(end.to, 2);
    // -1 stands for "needs no trigger"; this transition waits for the end of the clip only.
    EXPECT_EQ(end.trigger, -1);
    EXPECT_TRUE(end.atEnd);
    EXPECT_EQ(controller->transitions()[2].from, AnimatorController::kAnyState);

    const AnimationClip& rise = *controller->clipOf(1);
    // "rise" says nothing about looping, so it plays once.
    EXPECT_FALSE(rise.loop);
    EXPECT_FLOAT_EQ(rise.length, 1.0f);
    ASSERT_EQ(rise.tracks.size(), 3u);
    // A track without a "path" gets an empty one, which means the object that carries the
    // animator.
    EXPECT_EQ(rise.tracks[2].path, "");
    // Colour and alpha of one target stay two separate curves.
    ASSERT_EQ(rise.tracks[1].curves.size(), 2u);
    // Events are kept in time order whatever the file's order.
    ASSERT_EQ(rise.events.size(), 2u);
    EXPECT_EQ(rise.events[0].method, "OnTop");
    EXPECT_EQ(rise.events[1].method, "OnEnd");
    EXPECT_TRUE(controller->clipOf(0)->loop);
}

// A file with several faults lists a line for each, so a case can check that reading goes on after
// the first.
struct BadController {
    const char* what;
    const char* text;
    std::vector<std::string> errors;  // every line expected, in order
};

// Controllers is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ControllerErrors : public Controllers, public ::testing::WithParamInterface<BadController> {};

TEST_P(ControllerErrors, NameTheJsonPathAndGiveNoController) {
    // The path serves only as the name in the messages; the JSON comes from the case and no such
    // file is written.
    LoadContext context(engine, "assets/animations/x.json");
    const auto controller =
        AnimatorController::parse(nlohmann::json::parse(GetParam().text), context);
    EXPECT_EQ(controller, nullptr);
    // Compares the whole list, so an additional message fails the test as much as a missing one.
    EXPECT_EQ(context.errors(), GetParam().errors);
}

// What follows this prefix is a path into the JSON, with list positions counted from 0.
constexpr const char* kFile = "assets/animations/x.json: ";

// In "/clips/0/tracks/0/scale/1/0" the last two numbers are the second key and its first element,
// the time. A misspelt property gives two lines, because the track is then left without any keys.
// In the case with two wrong shapes, "active" is reported before "position" although the text has
// them the other way round: nlohmann::json keeps object keys sorted. An "atEnd" transition needs a
// clip on its "from" state, since a state without one has no end to reach.
INSTANTIATE_TEST_SUITE_P(
    Files, ControllerErrors,
    ::testing::Values(
        BadController{"not an object", "[]", {std::string(kFile) + "/: expected an object"}},
        BadController{
            "no states", R"({"triggers": []})", {std::string(kFile) + "/: missing \"states\""}},
        BadController{"an empty state list",
                      R"({"states": []})",
                      {std::string(kFile) + "/states: expected at least one state"}},
        BadController{"a misspelt key",
                      R"({"states": [{"name": "A"}], "transitons": []})",
                      {std::string(kFile) +
                       "/transitons: unknown key 'transitons' (expected triggers, states, "
                       "transitions or clips)"}},
        BadController{"a state twice",
                      R"({"states": [{"name": "A"}, {"name": "A"}]})",
                      {std::string(kFile) + "/states/1/name: state name 'A' is used twice"}},
        BadController{"an unknown clip",
                      R"({"states": [{"name": "A", "clip": "spn"}]})",
                      {std::string(kFile) + "/states/0/clip: no clip named 'spn'"}},
        BadController{
            "an undeclared trigger",
            R"({"states": [{"name": "A"}, {"name": "B"}],
                          "transitions": [{"from": "A", "to": "B", "trigger": "go"}]})",
            {std::string(kFile) + "/transitions/0/trigger: no trigger named 'go' (declare it under "
                                  "\"triggers\")"}},
        BadController{"an unknown state in a transition",
                      R"({"states": [{"name": "A"}], "triggers": ["go"],
                          "transitions": [{"from": "A", "to": "C", "trigger": "go"}]})",
                      {std::string(kFile) + "/transitions/0/to: no state named 'C'"}},
        BadController{"a transition with no condition",
                      R"({"states": [{"name": "A"}, {"name": "B"}],
                          "transitions": [{"from": "A", "to": "B"}]})",
                      {std::string(kFile) +
                       "/transitions/0: a transition needs a \"trigger\" or \"atEnd\": true"}},
        BadController{
            "an end transition from a state without a clip",
            R"({"states": [{"name": "A"}, {"name": "B"}],
                          "transitions": [{"from": "A", "to": "B", "atEnd": true}]})",
            {std::string(kFile) + "/transitions/0: \"atEnd\" needs a \"from\" state with a clip"}},
        BadController{"a clip without a length",
                      R"({"states": [{"name": "A"}], "clips": [{"name": "c"}]})",
                      {std::string(kFile) + "/clips/0: missing \"length\""}},
        BadController{
            "a clip of no length",
            R"({"states": [{"name": "A"}], "clips": [{"name": "c", "length": 0}]})",
            {std::string(kFile) + "/clips/0/length: expected a number of seconds above 0"}},
        BadController{"a misspelt property",
                      R"({"states": [{"name": "A"}], "clips": [{"name": "c", "length": 1,
                          "tracks": [{"path": "M", "positon": [[0, [0, 0, 0]]]}]}]})",
                      {std::string(kFile) +
                           "/clips/0/tracks/0/positon: unknown key 'positon' (expected path, "
                           "position, rotation, scale, active, color or alpha)",
                       std::string(kFile) +
                           "/clips/0/tracks/0: a track needs keys for at least one property"}},
        BadController{"a key outside the clip",
                      R"({"states": [{"name": "A"}], "clips": [{"name": "c", "length": 1,
                          "tracks": [{"scale": [[0, [1, 1, 1]], [1.5, [2, 2, 2]]]}]}]})",
                      {std::string(kFile) +
                       "/clips/0/tracks/0/scale/1/0: time 1.5 is outside the clip (0 to 1 s)"}},
        BadController{"keys out of order",
                      R"({"states": [{"name": "A"}], "clips": [{"name": "c", "length": 1,
                          "tracks": [{"alpha": [[0.5, 1], [0.2, 0]]}]}]})",
                      {std::string(kFile) +
                       "/clips/0/tracks/0/alpha/1/0: keys must be in time order: 0.2 comes after "
                       "0.5"}},
        BadController{"a value of the wrong shape",
                      R"({"states": [{"name": "A"}], "clips": [{"name": "c", "length": 1,
                          "tracks": [{"position": [[0, [1, 2]]], "active": [[0, 1]]}]}]})",
                      {std::string(kFile) + "/clips/0/tracks/0/active/0/1: expected true or false",
                       std::string(kFile) +
                           "/clips/0/tracks/0/position/0/1: expected an array of 3 numbers"}},
        BadController{
            "an event without a method",
            R"({"states": [{"name": "A"}], "clips": [{"name": "c", "length": 1,
                          "events": [[0.5, ""], [0.2]]}]})",
            {std::string(kFile) + "/clips/0/events/0/1: expected the name of a method",
             std::string(kFile) +
                 "/clips/0/events/1: expected [seconds, \"Method\"] or [seconds, \"Method\", "
                 "argument]"}}),
    CaseNamer());

TEST_F(Controllers, AFileIsReadOnceAndSharedThroughTheEngine) {
    assets.write("animations/pickup.json", kPickup);
    std::vector<std::string> errors;
    auto first = AnimationAssets::of(engine).controller("animations/pickup.json", errors);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(errors.empty());
    // With the file gone, the second request can only succeed from what the engine already holds,
    // and it must give the same controller, not an equal one.
    std::filesystem::remove(assets.root() / "animations/pickup.json");
    EXPECT_EQ(AnimationAssets::of(engine).controller("animations/pickup.json", errors), first);
}

TEST_F(Controllers, ABadFileGivesItsNameAndPathsAndNoController) {
    assets.write("animations/bad.json",
                 R"({"states": [{"name": "A", "clip": "nope"}, {"name": "A"}]})");
    std::vector<std::string> errors;
    EXPECT_EQ(AnimationAssets::of(engine).controller("animations/bad.json", errors), nullptr);
    // Both faults come from one read, in the order of the states.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "assets/animations/bad.json: /states/0/clip: no clip named 'nope'",
                          "assets/animations/bad.json: /states/1/name: state name 'A' is used "
                          "twice"}));
    // Asked again, it reports the same without reading the file anew.
    std::vector<std::string> again;
    // A fresh list shows that the errors are handed out again to each caller, not just to the
    // first one; a later user of the same bad file would otherwise get null without a reason.
    EXPECT_EQ(AnimationAssets::of(engine).controller("animations/bad.json", again), nullptr);
    EXPECT_EQ(again, errors);
}

TEST_F(Controllers, MalformedJsonGivesLineAndColumn) {
    assets.write("animations/broken.json", "{\n  \"states\": [\n}");
    std::vector<std::string> errors;
    EXPECT_EQ(AnimationAssets::of(engine).controller("animations/broken.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // Finding the prefix at index 0 means "starts with". The rest of the message is left open, so
    // that the JSON library's wording may change.
    EXPECT_EQ(errors[0].rfind("assets/animations/broken.json:3:1: ", 0), 0u) << errors[0];
}

TEST_F(Controllers, APathOutsideTheAssetsIsRefused) {
    std::vector<std::string> errors;
    EXPECT_EQ(AnimationAssets::of(engine).controller("../secret.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The message repeats the path as it was asked for, with "assets/" in front and the ".." left
    // in place.
    EXPECT_EQ(errors[0].rfind("assets/../secret.json: ", 0), 0u) << errors[0];
}

class ControllerFields : public Controllers {
protected:
    // Scenes name component types as text, so the types have to be registered before a scene is
    // loaded. This runs before each test and so repeats the registration within one process.
    void SetUp() override {
        registerAnimTypes();
        Listener::registerType();
    }
};

// The same field takes a string, read as a path below the assets folder, or an object, read as the
// controller itself.
TEST_F(ControllerFields, ASceneNamesAControllerByPathOrInline) {
    assets.write("animations/pickup.json", kPickup);
    assets.write("scenes/level.json", R"({"objects": [
        {"name": "Coin", "components": [{"type": "Animator",
                                         "fields": {"controller": "animations/pickup.json"}}]},
        {"name": "Star", "components": [{"type": "Animator", "fields": {"controller": {
            "states": [{"name": "Shown"}]}}}]}
    ]})");
    // The scene name "level" leads to scenes/level.json in the assets folder.
    ASSERT_TRUE(engine.loadScene("level"));
    const Animator* coin = engine.findObject("Coin")->getComponent<Animator>();
    const Animator* star = engine.findObject("Star")->getComponent<Animator>();
    ASSERT_NE(coin->controller, nullptr);
    EXPECT_EQ(coin->controller->findTrigger("trigPickUp"), 0);
    ASSERT_NE(star->controller, nullptr);
    EXPECT_EQ(star->controller->states()[0].name, "Shown");
}

// Each of the two objects has its own fault, one in a separate file and one inline, and a single
// load must report both.
TEST_F(ControllerFields, ASceneWithABadControllerLoadsNothingAndNamesBothFiles) {
    assets.write("animations/bad.json", R"({"states": [{"name": "A", "clip": "nope"}]})");
    assets.write("scenes/level.json", R"({"objects": [
        {"name": "Coin", "components": [{"type": "Animator",
                                         "fields": {"controller": "animations/bad.json"}}]},
        {"name": "Star", "components": [{"type": "Animator", "fields": {"controller": {
            "states": [{"name": "S", "colour": 1}]}}}]}
    ]})");
    // Has to exist before the load, since the scene's errors are read from the log and not
    // returned.
    LogCapture capture;
    EXPECT_FALSE(engine.loadScene("level"));
    // Coin must not be left behind: a fault in any object keeps the whole scene out.
    EXPECT_EQ(engine.findObject("Coin"), nullptr);
    // Two locations in a row: first the field in the scene file, then the fault inside the
    // controller file it names.
    EXPECT_TRUE(
        capture.contains("assets/scenes/level.json: /objects/0/components/0/fields/controller: "
                         "assets/animations/bad.json: /states/0/clip: no clip named 'nope'"))
        << ::testing::PrintToString(capture.texts());
    // An inline controller has no file of its own, so its path simply continues that of the field.
    EXPECT_TRUE(capture.contains(
        "assets/scenes/level.json: /objects/1/components/0/fields/controller/states/0/colour: "
        "unknown key 'colour' (expected name or clip)"))
        << ::testing::PrintToString(capture.texts());
}

// Every controller the game ships must read cleanly.
TEST(ShippedControllers, AllRead) {
    const std::filesystem::path folder = std::filesystem::path(ORBEL_ASSETS_DIR) / "animations";
    Engine engine{EngineConfig{ORBEL_ASSETS_DIR}};
    int read = 0;
    // Throws if the folder does not exist, which fails the test. Subfolders are searched too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        // The store expects names relative to the assets folder; generic_string gives forward
        // slashes on every platform.
        const std::string name =
            std::filesystem::relative(entry.path(), ORBEL_ASSETS_DIR).generic_string();
        // New for each file, so a failure prints only that file's errors.
        std::vector<std::string> errors;
        EXPECT_NE(AnimationAssets::of(engine).controller(name, errors), nullptr) << name;
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        ++read;
    }
    // Without this, an empty folder would let the test pass with nothing read.
    EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace kiln::testing
