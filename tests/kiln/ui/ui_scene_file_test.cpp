// UI components written in scene files: every field by name, enumerations by name, sprites,
// fonts and designer-bound button calls, and the errors bad values give.
#include <gtest/gtest.h>

#include <filesystem>

#include "kiln/base/log.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/image.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/font.h"
#include "support/temp_assets.h"
#include "ui_fixture.h"

namespace kiln::test {
namespace {

// Takes designer-bound calls.
class Counter : public Component {
public:
    // The strings registered here are the names that onClick entries in the scenes below use under
    // "method". A name with no entry here, such as Jump, cannot be bound and makes the load fail.
    static void describe(TypeBuilder<Counter>& type) {
        type.method("Count", &Counter::Count)
            .method("Hide", &Counter::Hide)
            .method("Add", &Counter::Add)
            .method("Scale", &Counter::Scale)
            .method("Rename", &Counter::Rename);
    }
    void Count() { ++calls; }
    // Acts on the object that holds this Counter, so it hides Menu/Play when bound to the Counter
    // there and leaves the separate Counter object alone.
    void Hide() { gameObject().setActive(false); }
    void Add(int amount) { calls += amount; }
    void Scale(float factor) { scale *= factor; }
    // Once this has run, the object must be looked up under its new name.
    void Rename(const std::string& name) { gameObject().setName(name); }
    int calls = 0;
    // Starts at 1 because Scale multiplies into it: factors 2 and 1.5 leave 3.
    float scale = 1.0f;
};

// Holds the temporary folder in a base class of its own, since a plain member of the fixture would
// be constructed after UiTest, whose constructor already needs the folder's path.
struct Scratch {
    TempAssets assets;
};

// The order of the bases matters: Scratch comes first, so the folder exists before the engine is
// built on it and is removed after the engine is destroyed.
class UiSceneFileTest : public Scratch, public UiTest {
protected:
    // Counter has to be registered before a scene that names it is loaded. The screen has the same
    // size as the reference resolution in the menu scenes, so one canvas unit is one pixel and the
    // screen centre is (540, 960).
    UiSceneFileTest() : UiTest(assets.root()) {
        TypeRegistry::global().add<Counter>("Counter");
        engine.input().setScreenSize({1080, 1920});
    }
    // Each call overwrites the same file, which is why the expected errors all start with
    // assets/scenes/menu.json. The result is that of loadScene, so tests of bad input expect
    // false.
    bool load(const std::string& json) {
        assets.write("scenes/menu.json", json);
        return engine.loadScene("menu");
    }
    // Splits the path at the first slash: "Hud/Bar" looks up the object Hud in the engine, then
    // Bar below its node. A path without a slash is a lookup by object name alone.
    SceneObject& find(const std::string& path) {
        const auto slash = path.find('/');
        SceneObject* root = engine.findObject(path.substr(0, slash));
        // Without the npos check, npos + 1 would wrap to 0 and the whole path would be searched
        // for again below the root.
        if (root && slash != std::string::npos) {
            SceneNode* node = root->node().find(path.substr(slash + 1));
            root = node ? &node->object() : nullptr;
        }
        // Throwing lets callers use the reference without a null check; GoogleTest reports the
        // exception as a failure of the running test.
        if (!root) throw std::runtime_error("no object " + path);
        return *root;
    }
};

// Loads one scene that sets fields on each kind of UI component, then reads them back through the
// getters. Colours are given as a hex string, as three numbers and as four, and fillAmount is out
// of range on purpose.
TEST_F(UiSceneFileTest, EveryUiComponentTakesItsFieldsByName) {
    // The engine reads from the temporary folder, so the font the Label names has to be copied
    // there before the scene loads.
    std::filesystem::create_directories(assets.root() / "fonts");
    std::filesystem::copy_file(
        std::filesystem::path(ORBEL_ASSETS_DIR) / "fonts/DejaVuSans-Bold.ttf",
        assets.root() / "fonts/DejaVuSans-Bold.ttf");
    // Two RGBA pixels side by side, red and blue. The uneven 2 by 1 size lets the sprite check
    // below tell width from height.
    kiln::Image png{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    // Written under resources as bar.png; the scene refers to it as the sprite "bar", without
    // folder or extension.
    ASSERT_TRUE(writePng(png, assets.root() / "resources/bar.png"));
    ASSERT_TRUE(load(R"({ "objects": [
      { "name": "Hud", "components": [
          { "type": "RectNode", "fields": { "pivot": [0, 0] } },
          { "type": "Canvas", "fields": { "renderMode": "ScreenOverlay", "sortingOrder": 3 } },
          { "type": "CanvasScaler", "fields": { "scaleMode": "ScaleWithScreenSize",
              "referenceResolution": [540, 960], "screenMatchMode": "Expand",
              "matchWidthOrHeight": 0.5 } },
          { "type": "CanvasGroup", "fields": { "alpha": 0.5, "interactable": false,
              "blocksRaycasts": false, "ignoreParentGroups": true } } ],
        "children": [
          { "name": "Bar", "components": [
              { "type": "RectNode", "fields": { "anchorMin": [0, 1], "anchorMax": [1, 1],
                  "pivot": [0.5, 1], "anchoredPosition": [0, -10], "sizeDelta": [-20, 30] } },
              { "type": "Image", "fields": { "color": "#ff000080", "raycastTarget": false,
                  "sprite": "bar", "type": "Filled", "fillMethod": "Vertical",
                  "fillOrigin": "End", "fillAmount": 1.5 } } ] },
          { "name": "Label", "components": [
              { "type": "RectNode" },
              { "type": "Text", "fields": { "text": "Lv. 3", "font": "fonts/DejaVuSans-Bold.ttf",
                  "fontSize": 40, "alignment": "MiddleCenter", "wrap": false,
                  "lineSpacing": 1.5, "color": [0, 1, 0] } } ] },
          { "name": "Play", "components": [
              { "type": "RectNode" }, { "type": "Image" },
              { "type": "Button", "fields": { "interactable": false, "targetGraphic": "Hud/Bar",
                  "normalColor": [1, 1, 1, 1], "pressedColor": [0.5, 0.5, 0.5, 1],
                  "disabledColor": [0.2, 0.2, 0.2, 0.2] } } ] } ] } ] })"));

    SceneObject& hud = find("Hud");
    auto* canvas = hud.getComponent<ui::Canvas>();
    // Stops the test here if the component is missing, since the next lines dereference the
    // pointer.
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode(), ui::CanvasMode::ScreenOverlay);
    EXPECT_EQ(canvas->sortingOrder(), 3);
    auto* scaler = hud.getComponent<ui::CanvasScaler>();
    EXPECT_EQ(scaler->scaleMode(), ui::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution(), glm::vec2(540, 960));
    EXPECT_EQ(scaler->screenMatchMode(), ui::ScreenMatchMode::Expand);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.5f);
    auto* group = hud.getComponent<ui::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_TRUE(group->ignoreParentGroups());
    EXPECT_EQ(hud.getComponent<ui::RectNode>()->pivot(), glm::vec2(0, 0));

    SceneObject& bar = find("Hud/Bar");
    auto* node = bar.getComponent<ui::RectNode>();
    EXPECT_EQ(node->anchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(node->anchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(node->pivot(), glm::vec2(0.5f, 1));
    EXPECT_EQ(node->anchoredPosition(), glm::vec2(0, -10));
    EXPECT_EQ(node->sizeDelta(), glm::vec2(-20, 30));
    auto* image = bar.getComponent<ui::Image>();
    EXPECT_NEAR(image->color().r, 1.0f, 1e-6f);
    // The last two hex digits of "#ff000080" are the alpha: 80 in hex is 128, giving 128 / 255,
    // about 0.502.
    EXPECT_NEAR(image->color().a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(image->raycastTarget());
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->size(), glm::vec2(2, 1));
    EXPECT_EQ(image->type(), ui::ImageType::Filled);
    EXPECT_EQ(image->fillMethod(), ui::FillMethod::Vertical);
    EXPECT_EQ(image->fillOrigin(), ui::FillOrigin::End);
    // The file says 1.5; the component limits it to 1.
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);

    auto* text = find("Hud/Label").getComponent<ui::Text>();
    EXPECT_EQ(text->text(), "Lv. 3");
    ASSERT_TRUE(text->font());
    // The font's name carries the assets/ prefix although the field gives the path without it.
    EXPECT_EQ(text->font()->name(), "assets/fonts/DejaVuSans-Bold.ttf");
    EXPECT_FLOAT_EQ(text->fontSize(), 40.0f);
    EXPECT_EQ(text->alignment(), ui::TextAlignment::MiddleCenter);
    EXPECT_FALSE(text->wrap());
    EXPECT_FLOAT_EQ(text->lineSpacing(), 1.5f);
    // The file gives three numbers, so the alpha is filled in as 1.
    EXPECT_EQ(text->color(), glm::vec4(0, 1, 0, 1));

    auto* button = find("Hud/Play").getComponent<ui::Button>();
    EXPECT_FALSE(button->interactable());
    // The path in targetGraphic resolves to the Image on Hud/Bar, not to the one beside the button
    // on Hud/Play.
    EXPECT_EQ(button->targetGraphic(), image);
    EXPECT_EQ(button->pressedColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(button->disabledColor(), glm::vec4(0.2f));
}

// One faulty Image field and the log text it must produce. The fields text is a whole JSON object,
// because the test pastes it into the scene as it stands.
struct BadValue {
    const char* name;
    const char* fields;  // the Image's fields
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const BadValue kBadValues[] = {
    {"UnknownEnumName", R"({"type": "Sliced"})",
     "assets/scenes/menu.json: /objects/0/components/1/fields/type: unknown value \"Sliced\" "
     "(expected one of \"Simple\", \"Filled\")"},
    {"EnumNumberOutOfRange", R"({"fillMethod": 7})",
     "assets/scenes/menu.json: /objects/0/components/1/fields/fillMethod: expected one of "
     "\"Horizontal\", \"Vertical\""},
    {"MissingSpriteSheet", R"({"sprite": "nothing-here"})",
     "assets/scenes/menu.json: /objects/0/components/1/fields/sprite: no sprite sheet named "
     "\"nothing-here\""},
    {"SpriteNotANameString", R"({"sprite": 3})",
     "assets/scenes/menu.json: /objects/0/components/1/fields/sprite: expected a sprite name or "
     "null"},
};
// clang-format on

class UiSceneFileBadValueTest : public UiSceneFileTest,
                                public ::testing::WithParamInterface<BadValue> {};

// Image is the second component of the first object, hence /objects/0/components/1 in each
// expected error. A new component placed before it would shift that index.
TEST_P(UiSceneFileBadValueTest, BadValueIsReportedWithFileAndPlaceAndNothingLoads) {
    // Created before the load so that the messages logged during it are captured.
    LogCapture capture;
    EXPECT_FALSE(load(std::string(R"({ "objects": [ { "name": "Bar", "components": [
        { "type": "RectNode" }, { "type": "Image", "fields": )") +
                      GetParam().fields + "} ] } ] }"));
    EXPECT_TRUE(capture.contains(GetParam().error)) << ::testing::PrintToString(capture.texts());
    // One bad field rejects the whole scene: the object is absent even though its RectNode is
    // valid.
    EXPECT_EQ(engine.findObject("Bar"), nullptr);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, UiSceneFileBadValueTest, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) { return std::string(info.param.name); });

// Two objects carry a Counter: the button's own object and the root object named Counter. The
// first two calls target the root one, once without and once with the "component" key, and the
// third hides the button through its own Counter.
const char* const kMenuScene = R"({ "objects": [
  { "name": "Menu", "components": [
      { "type": "RectNode" }, { "type": "Canvas" },
      { "type": "CanvasScaler", "fields": { "referenceResolution": [1080, 1920] } } ],
    "children": [
      { "name": "Play", "components": [
          { "type": "RectNode", "fields": { "sizeDelta": [200, 100] } },
          { "type": "Image" },
          { "type": "Counter" },
          { "type": "Button", "fields": { "onClick": [
              { "target": "Counter", "method": "Count" },
              { "target": "Counter", "component": "Counter", "method": "Count" },
              { "target": "Menu/Play", "method": "Hide" } ] } } ] } ] },
  { "name": "Counter", "components": [ { "type": "Counter" } ] } ] })";

// The click lands on the screen centre, where the 200 by 100 button lies. The root Counter reaches
// 2 from the two Count calls, and Hide leaves Play inactive.
TEST_F(UiSceneFileTest, ClickCallsTheBoundMethodsByNameInOrder) {
    ASSERT_TRUE(load(kMenuScene));
    clickAt({540, 960});
    EXPECT_EQ(find("Counter").getComponent<Counter>()->calls, 2);
    EXPECT_FALSE(find("Menu/Play").activeSelf());
    // Stays 0 because the target "Counter" means the object of that name, not the Counter
    // component next to the button.
    EXPECT_EQ(find("Menu/Play").getComponent<Counter>()->calls, 0);
}

// The target object comes after the button in the file and is still found, as the message names
// it; what fails is the search for the method. The reported place ends in the index of the call
// and its target key.
TEST_F(UiSceneFileTest, BoundMethodTheTargetLacksIsRejectedWithItsPlace) {
    LogCapture capture;
    EXPECT_FALSE(load(R"({ "objects": [
      { "name": "Play", "components": [
          { "type": "Button", "fields": { "onClick": [ { "target": "Counter", "method": "Jump" } ] } } ] },
      { "name": "Counter", "components": [ { "type": "Counter" } ] } ] })"));
    EXPECT_TRUE(capture.contains(
        "assets/scenes/menu.json: /objects/0/components/0/fields/onClick/0/target: object "
        "'Counter' has no component with the method Jump"))
        << ::testing::PrintToString(capture.texts());
}

// Covers an int, a float and a string argument in a single click. Scale is bound twice, with a
// whole number and with a fraction.
TEST_F(UiSceneFileTest, BoundCallsPassTheirArgumentToMethodsThatTakeOne) {
    ASSERT_TRUE(load(R"({ "objects": [
      { "name": "Menu", "components": [ { "type": "RectNode" }, { "type": "Canvas" },
          { "type": "CanvasScaler", "fields": { "referenceResolution": [1080, 1920] } } ],
        "children": [
          { "name": "Play", "components": [
              { "type": "RectNode", "fields": { "sizeDelta": [200, 100] } },
              { "type": "Image" },
              { "type": "Button", "fields": { "onClick": [
                  { "target": "Counter", "method": "Add", "argument": 5 },
                  { "target": "Counter", "method": "Scale", "argument": 2 },
                  { "target": "Counter", "method": "Scale", "argument": 1.5 },
                  { "target": "Counter", "method": "Rename", "argument": "Renamed" } ] } } ] } ] },
      { "name": "Counter", "components": [ { "type": "Counter" } ] } ] })"));
    clickAt({540, 960});
    // The lookup uses the new name, so it throws if Rename was not called with its argument.
    const Counter& counter = *find("Renamed").getComponent<Counter>();
    EXPECT_EQ(counter.calls, 5);
    EXPECT_FLOAT_EQ(counter.scale, 3.0f) << "a whole number goes to a float method too";
}

// A method whose parameter does not fit the argument is treated like a missing one: "five" is no
// int, so the error says no component has the method Add.
TEST_F(UiSceneFileTest, AnArgumentTheMethodCannotTakeIsRejectedWithItsPlace) {
    LogCapture capture;
    EXPECT_FALSE(load(R"({ "objects": [
      { "name": "Play", "components": [
          { "type": "Button", "fields": { "onClick": [
              { "target": "Counter", "method": "Add", "argument": "five" } ] } } ] },
      { "name": "Counter", "components": [ { "type": "Counter" } ] } ] })"));
    EXPECT_TRUE(capture.contains(
        "assets/scenes/menu.json: /objects/0/components/0/fields/onClick/0/target: object "
        "'Counter' has no component with the method Add"))
        << ::testing::PrintToString(capture.texts());
}

// Copies the Menu tree, which holds the button and the third call's target but not the Counter
// object that the first two calls name.
TEST_F(UiSceneFileTest, CopiedButtonCallsTheCopyOfATargetInsideTheCopiedTree) {
    ASSERT_TRUE(load(kMenuScene));
    SceneObject& menu = find("Menu");
    SceneObject& copy = engine.instantiate(menu);
    // Play is searched for below the copy's own node, so the original button cannot be picked up
    // by mistake.
    auto* copiedButton = copy.node().find("Play")->object().getComponent<ui::Button>();
    // Asserted before the calls are indexed below.
    ASSERT_EQ(copiedButton->boundCalls().size(), 3u);
    // Outside the copied tree: the same object; inside it: the copy.
    EXPECT_EQ(copiedButton->boundCalls()[0].target.get(), &find("Counter"));
    // If this still pointed at the original, a click on the copy would hide the original button.
    EXPECT_EQ(copiedButton->boundCalls()[2].target.get(), &copy.node().find("Play")->object());
}

}  // namespace
}  // namespace kiln::test
