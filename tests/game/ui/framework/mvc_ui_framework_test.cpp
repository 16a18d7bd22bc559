// The screen framework on a small probe screen: creating and binding, showing and hiding with
// the sibling rule, the hide-UI mode, the tutorial hint, the 1024-pixel rule and the template
// reference.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/framework/mvc_ui_model.h"
#include "game/ui/framework/mvc_ui_view.h"
#include "game/ui/framework/ui_config.h"
#include "game_test_env.h"
#include "kiln/base/log.h"
#include "kiln/core/template_ref.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/camera.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/button.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/ui_system.h"

namespace {

using Vantorel::MVCUIController;
using Vantorel::UIConfig;

// A screen of one button, built as every game screen is.
class ProbeUIModel : public Vantorel::MVCUIModel {
public:
    // Registering the field lets the template's JSON set btnProbe by name. The inherited
    // registration does the same for parentDisplay, hideableUIs and goTutorial.
    static void describe(kiln::TypeBuilder<ProbeUIModel>& type) {
        type.inherits<Vantorel::MVCUIModel>().field("btnProbe", &ProbeUIModel::btnProbe);
    }
    // What listeners subscribe to instead of the button, so they need not know how the screen is
    // built.
    kiln::Event<> onClickProbe;
    kiln::Ref<kiln::ui::Button> btnProbe;

    // Adding and removing are paired, so the button is followed only while the model is enabled
    // and a second enable does not double the clicks. The button must already be assigned when the
    // model is enabled.
    void OnEnable() override { btnProbe->onClick.add(this, &ProbeUIModel::OnClickProbe); }
    void OnDisable() override { btnProbe->onClick.remove(this, &ProbeUIModel::OnClickProbe); }
    // Lets the tests call the protected operation.
    void setInteractable(bool interactable) { SetInteractable(interactable); }

private:
    void OnClickProbe() { onClickProbe.raise(); }
};

// The view adds nothing of its own to the base class except the typed way in and out: Create()
// builds it and UIModel() gives back its model.
class ProbeUIView : public Vantorel::MVCUIView {
public:
    // The name passed on becomes the name of the view's scene object, by which a test finds it.
    // The finished view reaches the caller through the callback, not as a return value.
    static void Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas, const ProbeUIModel& p_assets,
                       const std::function<void(ProbeUIView&)>& p_onCreate) {
        CreateView<ProbeUIView>("ProbeUIView", p_canvas, p_assets, p_onCreate);
    }
    // The base class holds the model under its base type, so it is cast back here. The result is
    // empty once the view has been destroyed.
    kiln::Ref<ProbeUIModel> UIModel() const { return kiln::refCast<ProbeUIModel>(_baseAssetModel); }
};

class ProbeUIController : public MVCUIController {
public:
    // Only the template field is added here; the canvas and the sibling index that the scene sets
    // come with the inherited registration.
    static void describe(kiln::TypeBuilder<ProbeUIController>& type) {
        type.inherits<MVCUIController>().field("m_probeUIModel",
                                               &ProbeUIController::m_probeUIModel);
    }
    // Refers to the template, not to the screen in use. The copy that is shown is reached through
    // the view.
    kiln::TemplateRef<ProbeUIModel> m_probeUIModel;
    kiln::Ref<ProbeUIView> m_probeUIView;

    // Building the screen from Start() puts it in the first frame after loading, so a test can
    // still add listeners between the two.
    void Start() override { InstantiateUI(); }
    void InstantiateUI() override {
        // Dereferencing an empty template reference fails here, before any view object has been
        // made. In the callback the order matters: the view is stored, InitUI() binds model and
        // view to the controller, and only then can HideUI() reach the display node it has to
        // switch off.
        ProbeUIView::Create(_canvas, *m_probeUIModel, [this](ProbeUIView& p_view) {
            m_probeUIView = kiln::Ref<ProbeUIView>(&p_view);
            InitUI(p_view.UIModel(), p_view);
            HideUI();
        });
    }
    // Usable only once the screen is bound, as there is no model before that.
    kiln::SceneNode& modelNode() const { return m_mvcUIModel->node(); }
    void setSiblingIndex(int index) { siblingIndex = index; }
};

// Counts the probe button's clicks and the controller's bound notice.
struct Listener {
    int clicks = 0;
    int instantiated = 0;
    void OnClick() { ++clicks; }
    void OnInstantiated() { ++instantiated; }
};

// The shape serves the tests. The scale of 0.5 shows whether a copy keeps its local pose, Holder
// gives the display node a parent that SetParent() can move, and Hint starts inactive. The
// hideable list names one object with a button and one without, because the hide-UI mode treats
// them differently.
constexpr const char* kProbeTemplate = R"({"object": {
  "name": "Probe", "scale": [0.5, 0.5, 1],
  "components": [{"type": "RectNode", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                   "sizeDelta": [0, 0]}},
                 {"type": "CanvasGroup"},
                 {"type": "ProbeUIModel", "fields": {
                     "parentDisplay": "Probe/Holder/Display",
                     "hideableUIs": ["Probe/Holder/Display/Button", "Probe/Holder/Display/Label"],
                     "goTutorial": "Probe/Holder/Display/Hint",
                     "btnProbe": "Probe/Holder/Display/Button"}}],
  "children": [{"name": "Holder", "components": [{"type": "RectNode"}], "children": [
    {"name": "Display", "components": [{"type": "RectNode", "fields": {"sizeDelta": [1080, 1920]}}],
     "children": [
      {"name": "Button", "components": [
         {"type": "RectNode", "fields": {"sizeDelta": [400, 200]}},
         {"type": "Image", "fields": {"color": [0.2, 0.6, 0.3, 1]}}, {"type": "Button"}]},
      {"name": "Label", "components": [
         {"type": "RectNode", "fields": {"anchoredPosition": [0, 400]}}, {"type": "Text"}]},
      {"name": "Hint", "active": false, "components": [{"type": "RectNode"}]}]}]}]}})";

// Writes the scene as JSON text. probeFields is pasted in straight after another field, so unless
// empty it must begin with a comma, as in ', "siblingIndex": 1'. hideUI has an effect only
// together with withConfig. The canvas already has two children, so the screen's copy joins them
// as the third, at index 2.
std::string mainScene(const std::string& probeFields, bool withConfig, bool hideUI = false) {
    std::string config;
    if (withConfig) {
        // Begins with a comma because it follows the last object of the list.
        config = R"(, {"name": "UIConfig", "components": [{"type": "Vantorel.UIConfig",
                     "fields": {"hideUI": )" +
                 std::string(hideUI ? "true" : "false") + R"(, "canvas": "Canvas"}}]})";
    }
    return R"({"objects": [
      {"name": "Main Camera", "position": [0, 6, -10], "components": [{"type": "Camera"}]},
      {"name": "Canvas", "components": [{"type": "RectNode"}, {"type": "Canvas"},
          {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}}],
       "children": [{"name": "Backdrop", "components": [{"type": "RectNode"}]},
                    {"name": "Hud", "components": [{"type": "RectNode"}]}]},
      {"name": "Probe", "components": [{"type": "ProbeUIController", "fields": {
          "_canvas": "Canvas", "m_probeUIModel": "templates/probe.json")" +
           probeFields + "}}]}" + config + "]}";
}

// Holds one engine with the probe types registered. Tests call start() to load and bind the
// screen, or write a scene of their own and load it themselves.
class MVCUIFrameworkTest : public ::testing::Test {
protected:
    // The types and the template must be known before a scene refers to them, so both are set up
    // ahead of any load. The screen size equals the reference resolution of the scene's canvas
    // scaler.
    MVCUIFrameworkTest() {
        kiln::registerRenderTypes();
        kiln::TypeRegistry::global().add<ProbeUIModel>("ProbeUIModel");
        kiln::TypeRegistry::global().add<ProbeUIController>("ProbeUIController");
        env.assets().write("templates/probe.json", kProbeTemplate);
        engine->input().setScreenSize({1080, 1920});
    }

    // Loads the main scene and runs the first frame, in which the screen is created and bound.
    void start(const std::string& probeFields = "", bool withConfig = false, bool hideUI = false) {
        env.assets().write("scenes/main.json", mainScene(probeFields, withConfig, hideUI));
        ASSERT_TRUE(engine->loadScene("main"));
        controller = engine->findObjectOfType<ProbeUIController>();
        ASSERT_NE(controller, nullptr);
        // Added before the frame, since the notice is raised while that frame binds the screen.
        // The click listener has to wait until afterwards, because the model does not exist
        // earlier.
        controller->onUIINstantiated.add(&listener, &Listener::OnInstantiated);
        engine->frame();
        ASSERT_TRUE(controller->isInitialized);
        model = controller->m_probeUIView->UIModel().get();
        ASSERT_NE(model, nullptr);
        model->onClickProbe.add(&listener, &Listener::OnClick);
    }

    kiln::SceneObject& display() const { return model->parentDisplay->object(); }
    // Looks among the display node's descendants; the name must exist, as the result is used
    // unchecked.
    kiln::SceneObject& child(const std::string& name) const {
        return model->parentDisplay->find(name)->object();
    }
    kiln::SceneNode& canvasNode() const { return engine->findObject("Canvas")->node(); }
    // The centre of a laid-out UI object, in screen pixels.
    glm::vec2 centreOf(const kiln::SceneObject& object) const {
        // Lays the UI out at once, so the rectangle reflects changes made since the last frame. It
        // holds x, y, width and height: (100, 50, 40, 20) has its centre at (120, 60).
        kiln::ui::UiSystem::of(*engine).layout();
        const glm::vec4 rect = object.getComponent<kiln::ui::RectNode>()->screenRect();
        return {rect.x + rect.z / 2, rect.y + rect.w / 2};
    }
    // Press and release are given a frame each, so the UI sees the button go down and then up at
    // the same point.
    void clickAt(glm::vec2 point) {
        engine->input().pushMouseButton(0, true, point);
        engine->frame();
        engine->input().pushMouseButton(0, false, point);
        engine->frame();
    }

    orbel_test::GameTestEnv env;
    // Declared after env, because the engine is made from it and must be destroyed before it.
    std::unique_ptr<kiln::Engine> engine = env.makeEngine();
    ProbeUIController* controller = nullptr;
    ProbeUIModel* model = nullptr;
    Listener listener;
};

TEST_F(MVCUIFrameworkTest, TheScreenIsCreatedAndBoundBeforeTheFirstFrameAndStartsHidden) {
    start();
    kiln::SceneObject* viewObject = engine->findObject("ProbeUIView");
    ASSERT_NE(viewObject, nullptr) << "an object named after the view class";
    ProbeUIView* view = viewObject->getComponent<ProbeUIView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->hasBeenInitialized);
    const kiln::SceneNode& camera = engine->findObject("Main Camera")->node();
    EXPECT_EQ(view->node().parent(), &camera) << "the view lives under the main camera";
    // The camera stands at (0, 6, -10), so a view that had kept its local pose under it would not
    // be at the origin.
    EXPECT_NEAR(glm::length(view->node().position()), 0.0f, 1e-4f) << "keeping its world pose";

    EXPECT_EQ(model->node().parent(), &canvasNode()) << "the model copy lives under the canvas";
    EXPECT_EQ(model->node().localScale(), glm::vec3(0.5f, 0.5f, 1)) << "keeping its local pose";
    EXPECT_NE(&model->gameObject(), &(*controller->m_probeUIModel).gameObject()) << "a copy";
    EXPECT_EQ(listener.instantiated, 1);
    EXPECT_FALSE(display().activeSelf()) << "hidden by the binding step";
    EXPECT_FALSE(controller->IsShowing());
    // More frames must not build the screen a second time.
    engine->runFrames(3);
    EXPECT_EQ(engine->findObjectsOfType<ProbeUIView>().size(), 1u) << "created once";
}

struct SiblingCase {
    int siblingIndex;
    int expected;  // among Backdrop, Hud and the screen
};

class SiblingIndexTest : public MVCUIFrameworkTest,
                         public ::testing::WithParamInterface<SiblingCase> {};

// Covers the first showing and a repeated one. The second matters because placing the screen must
// not depend on the display having been hidden before.
TEST_P(SiblingIndexTest, ShowingPlacesTheScreenAmongTheCanvasChildrenEveryTime) {
    start(R"(, "siblingIndex": )" + std::to_string(GetParam().siblingIndex));
    controller->ShowUI();
    EXPECT_TRUE(display().activeSelf());
    EXPECT_TRUE(controller->IsShowing());
    EXPECT_EQ(controller->modelNode().siblingIndex(), GetParam().expected);

    // Something else moves the screen; showing it again, while it shows, places it again.
    controller->modelNode().setSiblingIndex(GetParam().expected == 0 ? 2 : 0);
    controller->ShowUI();
    EXPECT_EQ(controller->modelNode().siblingIndex(), GetParam().expected);

    controller->HideUI();
    EXPECT_FALSE(display().activeSelf());
    EXPECT_FALSE(controller->IsShowing());
}

// With three children the places run from 0 to 2. A value of -1 means last, and 7 is past the end
// and also lands at 2.
INSTANTIATE_TEST_SUITE_P(Positions, SiblingIndexTest,
                         ::testing::Values(SiblingCase{-1, 2}, SiblingCase{0, 0}, SiblingCase{1, 1},
                                           SiblingCase{7, 2}));

TEST_F(MVCUIFrameworkTest, ANewControllerDrawsItsScreenLast) {
    start();
    // Child 2 is the screen's copy. It is moved to the front so that showing it has something to
    // put right.
    canvasNode().child(2).setAsFirstSibling();
    controller->ShowUI();
    EXPECT_EQ(controller->modelNode().siblingIndex(), 2) << "-1 by default: on top";
}

// With the canvas off, nothing below it is active in the hierarchy, yet the screen still counts as
// showing because its own flag is set.
TEST_F(MVCUIFrameworkTest, IsShowingReadsTheDisplayObjectsOwnFlag) {
    start();
    controller->ShowUI();
    engine->findObject("Canvas")->setActive(false);
    EXPECT_FALSE(display().activeInHierarchy());
    EXPECT_TRUE(controller->IsShowing());
}

// Keeping the local pose means that the holder moves on screen: at (10, 20, 0) it now follows Hud,
// which was shifted by 300.
TEST_F(MVCUIFrameworkTest, SetParentMovesTheParentOfTheDisplayNodeKeepingItsLocalPose) {
    start();
    kiln::SceneNode& holder = *model->parentDisplay->parent();
    holder.setLocalPosition({10, 20, 0});
    kiln::SceneNode& target = engine->findObject("Hud")->node();
    target.setLocalPosition({300, 0, 0});
    controller->SetParent(target);
    EXPECT_EQ(holder.parent(), &target);
    EXPECT_EQ(holder.localPosition(), glm::vec3(10, 20, 0));
    EXPECT_EQ(model->parentDisplay->parent(), &holder) << "the display node stays in its holder";
    EXPECT_EQ(model->node().parent(), &canvasNode()) << "the model's root stays";
}

// Things without a button are switched off, but a button has to stay active to receive clicks, so
// only its image changes: from the template's opaque green to white with an alpha of 0.001.
// Showing the hideable objects again switches Label back on and does not bring back the button's
// colour.
TEST_F(MVCUIFrameworkTest, HideUIModeMakesButtonsNearlyTransparentAndStillClickable) {
    start("", /*withConfig=*/true, /*hideUI=*/true);
    controller->ShowUI();
    engine->frame();  // the model copy's first frame: the hide-UI step
    auto* image = child("Button").getComponent<kiln::ui::Image>();
    EXPECT_EQ(image->color(), glm::vec4(1, 1, 1, 0.001f));
    EXPECT_TRUE(child("Button").activeSelf());
    EXPECT_FALSE(child("Label").activeSelf());

    clickAt(centreOf(child("Button")));
    EXPECT_EQ(listener.clicks, 1) << "the hidden button still takes clicks";

    model->ShowHideableUIs();
    EXPECT_TRUE(child("Label").activeSelf());
    EXPECT_EQ(image->color(), glm::vec4(1, 1, 1, 0.001f)) << "buttons stay as the hide left them";
}

TEST_F(MVCUIFrameworkTest, WithoutAConfigurationOrWithTheModeOffNothingIsHidden) {
    for (bool withConfig : {false, true}) {
        SCOPED_TRACE(withConfig ? "mode off" : "no configuration");
        // Each round gets its own environment and engine, so nothing carries over from the other.
        // The assets are therefore written again, while the types are already in the global
        // registry.
        orbel_test::GameTestEnv otherEnv;
        otherEnv.assets().write("templates/probe.json", kProbeTemplate);
        otherEnv.assets().write("scenes/main.json", mainScene("", withConfig, false));
        auto other = otherEnv.makeEngine();
        ASSERT_TRUE(other->loadScene("main"));
        // The first frame binds the screen and the second gives the hide-UI step its chance to
        // run.
        other->runFrames(2);
        auto* found = other->findObjectOfType<ProbeUIController>();
        ASSERT_TRUE(found->isInitialized);
        found->ShowUI();
        other->frame();
        const ProbeUIModel& shown = *found->m_probeUIView->UIModel();
        EXPECT_TRUE(shown.parentDisplay->find("Label")->object().activeSelf());
        EXPECT_EQ(shown.btnProbe->gameObject().getComponent<kiln::ui::Image>()->color(),
                  glm::vec4(0.2f, 0.6f, 0.3f, 1));
    }
}

// The group's flag belongs to the model and survives hiding and showing. A click while it is off
// must not reach the listener, so the count is still 0 before the flag is set again and 1 after
// the next click.
TEST_F(MVCUIFrameworkTest, TheCanvasGroupSwitchesTheScreensButtonsAndShowingLeavesItAlone) {
    start();
    controller->ShowUI();
    model->setInteractable(false);
    EXPECT_FALSE(model->btnProbe->isInteractable());
    controller->HideUI();
    controller->ShowUI();
    EXPECT_FALSE(model->gameObject().getComponent<kiln::ui::CanvasGroup>()->interactable());
    clickAt(centreOf(child("Button")));
    EXPECT_EQ(listener.clicks, 0);
    model->setInteractable(true);
    clickAt(centreOf(child("Button")));
    EXPECT_EQ(listener.clicks, 1);
}

TEST_F(MVCUIFrameworkTest, TheTutorialHintShowsOnceForItsTimeUntilReset) {
    start();
    kiln::SceneObject& hint = child("Hint");
    MVCUIController::PlayTutorial(*controller, 1.0f);
    EXPECT_TRUE(hint.activeSelf()) << "at once";
    // Checks on both sides of the limit: at 0.9 seconds the hint still shows, and at 0.9 + 0.2 =
    // 1.1 the one second is over.
    engine->runFor(0.9f);
    EXPECT_TRUE(hint.activeSelf());
    engine->runFor(0.2f);
    EXPECT_FALSE(hint.activeSelf()) << "after its time";

    model->ShowTimedTutorial(1.0f);
    EXPECT_FALSE(hint.activeSelf()) << "shown once";
    model->ResetTutorial();
    model->ShowTimedTutorial(0.5f);
    EXPECT_TRUE(hint.activeSelf()) << "again after a reset";
    // Asks for five seconds while the half-second hint is showing. It is gone after 0.6 seconds,
    // so the running time was neither extended nor restarted.
    model->ShowTimedTutorial(5.0f);
    engine->runFor(0.6f);
    EXPECT_FALSE(hint.activeSelf()) << "the second call changed nothing";
}

// The first call has no hint to show but still uses up the one showing. With the hint put back,
// the second call therefore leaves it off, and neither call logs an error.
TEST_F(MVCUIFrameworkTest, AnEmptyHintStillCountsAsShown) {
    start();
    kiln::Ref<kiln::SceneObject> hint = model->goTutorial;
    model->goTutorial.reset();
    kiln::LogCapture capture;
    model->ShowTimedTutorial(1.0f);
    model->goTutorial = hint;
    model->ShowTimedTutorial(1.0f);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(capture.countLevel(kiln::LogLevel::Error), 0u);
}

TEST_F(MVCUIFrameworkTest, DestroyingTheViewTakesItsModelWithItAtTheEndOfTheFrame) {
    start();
    kiln::Ref<ProbeUIView> view = controller->m_probeUIView;
    // Keeps its own hold on the model, which can no longer be reached through the view after
    // Destroy(). Both objects live until the frame ends, and then both references turn false.
    kiln::Ref<ProbeUIModel> copy(model);
    view->Destroy();
    EXPECT_TRUE(view->UIModel().empty()) << "the view lets go of its model at once";
    EXPECT_TRUE(copy);
    engine->frame();
    EXPECT_FALSE(view);
    EXPECT_FALSE(copy);
}

TEST_F(MVCUIFrameworkTest, AMissingDisplayNodeIsAnEngineErrorNotACrash) {
    start();
    model->parentDisplay.reset();
    kiln::LogCapture capture;
    // dispatch() runs the call, turns a failure into one logged error and returns false. Two
    // failing calls thus leave two errors.
    EXPECT_FALSE(engine->dispatch(*controller, "ShowUI", [&] { controller->ShowUI(); }));
    EXPECT_FALSE(
        engine->dispatch(*controller, "IsShowing", [&] { (void)controller->IsShowing(); }));
    EXPECT_EQ(capture.countLevel(kiln::LogLevel::Error), 2u);
}

TEST_F(MVCUIFrameworkTest, WithoutAMainCameraBindingStopsWithOneErrorLine) {
    std::string scene = mainScene("", false);
    // Takes the Camera component away but leaves the object named Main Camera, so it is the
    // component that counts. The search text has to match what mainScene() writes.
    scene.replace(scene.find(R"("components": [{"type": "Camera"}])"),
                  std::string(R"("components": [{"type": "Camera"}])").size(),
                  R"("components": [])");
    env.assets().write("scenes/main.json", scene);
    ASSERT_TRUE(engine->loadScene("main"));
    kiln::LogCapture capture;
    engine->frame();
    EXPECT_EQ(capture.countContaining("no main camera"), 1u);
    EXPECT_FALSE(engine->findObjectOfType<ProbeUIController>()->isInitialized);
}

TEST_F(MVCUIFrameworkTest, AnEmptyTemplateReferenceNamesTheField) {
    // A null reference is accepted on loading. The error comes in the first frame, when the
    // controller uses the reference, and no view object is left behind.
    env.assets().write("scenes/main.json", R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Canvas", "components": [{"type": "RectNode"}, {"type": "Canvas"}]},
      {"name": "Probe", "components": [{"type": "ProbeUIController", "fields": {
          "_canvas": "Canvas", "m_probeUIModel": null}}]}]})");
    ASSERT_TRUE(engine->loadScene("main"));
    kiln::LogCapture capture;
    engine->frame();
    EXPECT_EQ(capture.countContaining("field 'm_probeUIModel'"), 1u);
    EXPECT_EQ(engine->findObject("ProbeUIView"), nullptr);
}

// One template exists without the model component on its root and the other file is not there.
// Unlike a null reference, both stop the scene from loading, and the log gives the JSON path of
// the field at fault.
TEST_F(MVCUIFrameworkTest, ATemplateWithoutTheModelOnItsRootDoesNotLoad) {
    env.assets().write("templates/plain.json", R"({"object": {"name": "Plain"}})");
    for (const char* path : {"templates/plain.json", "templates/missing.json"}) {
        SCOPED_TRACE(path);
        env.assets().write("scenes/bad.json",
                           std::string(R"({"objects": [{"name": "Probe", "components": [
              {"type": "ProbeUIController", "fields": {"m_probeUIModel": ")") +
                               path + R"("}}]}]})");
        kiln::LogCapture capture;
        EXPECT_FALSE(engine->loadScene("bad"));
        EXPECT_EQ(capture.countContaining("/objects/0/components/0/fields/m_probeUIModel"), 1u);
    }
}

// UIConfig on its own.
class UIConfigTest : public ::testing::Test {
protected:
    // The canvas is assigned after the component has been added, so anything that depends on it is
    // checked only after a frame has run.
    UIConfig& config(const std::string& name, bool active = true) {
        kiln::SceneObject& object = engine->createObject(name);
        object.setActive(active);
        UIConfig& added = object.addComponent<UIConfig>();
        added.canvas = kiln::Ref<kiln::ui::Canvas>(canvas);
        return added;
    }
    // Also sets scaler, besides returning the canvas.
    kiln::ui::Canvas& makeCanvas() {
        kiln::SceneObject& object = engine->createObject("Canvas");
        object.addComponent<kiln::ui::RectNode>();
        scaler = &object.addComponent<kiln::ui::CanvasScaler>();
        scaler->setReferenceResolution({1080, 1920});
        return object.addComponent<kiln::ui::Canvas>();
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine = env.makeEngine();
    // The order of these members matters. makeCanvas() runs while canvas is being initialised,
    // uses the engine and fills in scaler; were scaler declared after canvas, its own initialiser
    // would reset it to null.
    kiln::ui::CanvasScaler* scaler = nullptr;
    kiln::ui::Canvas* canvas = &makeCanvas();
};

// An enabled configuration takes the place only if it is free, and only the holder frees it.
// Switching off the second one changes nothing, switching off the first empties the place, and the
// second, enabled next, then keeps it against the returning first.
TEST_F(UIConfigTest, TheFirstEnabledConfigurationIsTheInstanceWhileEnabled) {
    UIConfig& first = config("First");
    UIConfig& second = config("Second");
    EXPECT_EQ(UIConfig::Instance.get(), &first);
    second.setEnabled(false);
    EXPECT_EQ(UIConfig::Instance.get(), &first) << "only the instance clears it";
    first.setEnabled(false);
    EXPECT_TRUE(UIConfig::Instance.empty());
    second.setEnabled(true);
    EXPECT_EQ(UIConfig::Instance.get(), &second);
    first.setEnabled(true);
    EXPECT_EQ(UIConfig::Instance.get(), &second);
}

class NarrowScreenTest : public UIConfigTest, public ::testing::WithParamInterface<int> {};

// The test is for equality, not for a narrow range: 1023 and 1025 keep the width of 1080 and only
// 1024 gives 1500. The reference height stays at 1920 throughout.
TEST_P(NarrowScreenTest, OnlyAScreenExactly1024PixelsWideWidensTheReference) {
    engine->input().setScreenSize({GetParam(), 768});
    config("Config");
    engine->frame();
    const float expected = GetParam() == 1024 ? 1500.0f : 1080.0f;
    EXPECT_EQ(scaler->referenceResolution(), glm::vec2(expected, 1920));
}

INSTANTIATE_TEST_SUITE_P(Widths, NarrowScreenTest, ::testing::Values(1023, 1024, 1025, 1080));

}  // namespace
