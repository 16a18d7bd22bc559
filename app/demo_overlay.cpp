/*
 * Builds the demo's UI and camera objects once, then leaves two components to animate them frame
 * by frame. The progress component derives the bar's fill and its percentage from game time, so it
 * keeps no state of its own. The camera switch trades the priorities of the two virtual cameras,
 * driven by a named timer that re-arms itself and by the button, which ends in the same method.
 * Both components follow their references without a check, so the setup has to fill these right
 * after adding the component.
 */
#include "app/demo_overlay.h"

#include <cmath>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/camera.h"
#include "kiln/ui/button.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/text.h"
#include "kiln/vcam/camera_brain.h"
#include "kiln/vcam/virtual_camera.h"

namespace {

using namespace kiln;

// Fills the bar over and over, one pass every few seconds.
class DemoProgress final : public Component {
public:
    Ref<ui::Image> fill;
    Ref<ui::Text> label;
    float period = 5.0f;
    void Update() override {
        // The remainder of game time within the period, as a share: at 7.5 s with a period of 5,
        // 2.5 / 5 gives 0.5 and "50%". The share stays below 1 and the cast drops the fraction, so
        // the label goes from 99% back to 0%. The period must not be zero.
        const float share = std::fmod(static_cast<float>(engine().time().time), period) / period;
        fill->setFillAmount(share);
        label->setText(std::to_string(static_cast<int>(share * 100.0f)) + "%");
    }
};

// Gives the two cameras turns: on a click, and on its own every few seconds.
class DemoCameraSwitch final : public Component {
public:
    static void describe(TypeBuilder<DemoCameraSwitch>& type) {
        // The timers below ask for the method by this string, so the two have to change together.
        type.method("Switch", &DemoCameraSwitch::Switch);
    }
    Ref<VirtualCamera> front;
    Ref<VirtualCamera> side;
    float interval = 4.0f;
    void Start() override { invoke("Switch", 0.25f); }
    // Exchanges the priorities, 10 and 5 becoming 5 and 10, so two calls restore the first order.
    // The pending timer is cancelled before a new one is set: otherwise a click would leave the
    // old one running beside it, and the switches would come more often with each click.
    void Switch() {
        std::swap(front->priority, side->priority);
        cancelInvoke("Switch");
        invoke("Switch", interval);
    }
    void OnSwitchClicked() { Switch(); }
};

// Uses one point as both anchors and pivot, so the position is the offset from that point of the
// parent to the same point of the rect, and the size delta is the full size. The button's {1, 0}
// with {-30, 30} puts its lower right corner 30 units in from the canvas's.
ui::RectNode& place(SceneObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.addComponent<ui::RectNode>();
    rect.setAnchors(anchor, anchor);
    rect.setPivot(anchor);
    rect.setAnchoredPosition(position);
    rect.setSizeDelta(size);
    return rect;
}

ui::Text& text(Engine& engine, SceneNode& parent, const char* name, const std::string& content,
               float size) {
    SceneObject& object = engine.createObject(name, &parent);
    auto& rect = object.addComponent<ui::RectNode>();
    // Anchors at opposite corners and no size delta make the label cover its parent, whatever size
    // that has.
    rect.setAnchors({0, 0}, {1, 1});
    rect.setSizeDelta({0, 0});
    auto& label = object.addComponent<ui::Text>();
    label.setText(content);
    label.setFontSize(size);
    label.setAlignment(ui::TextAlignment::MiddleCenter);
    label.setColor({1, 1, 1, 1});
    // A label lying over the button must not take the clicks meant for it.
    label.setRaycastTarget(false);
    return label;
}

VirtualCamera& virtualCamera(Engine& engine, const char* name, glm::vec3 position, int priority) {
    SceneObject& object = engine.createObject(name);
    object.node().setPosition(position);
    // Aimed after the position is set, since the direction depends on where the node stands.
    object.node().lookAt({0.0f, 0.9f, 0.0f});
    auto& camera = object.addComponent<VirtualCamera>();
    camera.priority = priority;
    camera.lens.fieldOfView = 50.0f;
    return camera;
}

}  // namespace

void addDemoOverlay(Engine& engine) {
    // Registered before the component is created, so that its timers can find the method by name.
    TypeRegistry::global().add<DemoCameraSwitch>("DemoCameraSwitch");
    Camera* mainCamera = Camera::main(engine);
    if (!mainCamera) {
        log::error("demo: no main camera to add the overlay to");
        return;
    }
    mainCamera->gameObject().addComponent<CameraBrain>().defaultBlend = {BlendStyle::EaseInOut,
                                                                         1.5f};
    auto& switcher = engine.createObject("Camera Switch").addComponent<DemoCameraSwitch>();
    switcher.front = Ref<VirtualCamera>(&virtualCamera(engine, "Front", {0.0f, 4.2f, -8.5f}, 10));
    switcher.side = Ref<VirtualCamera>(&virtualCamera(engine, "Side", {7.5f, 3.0f, -4.5f}, 5));

    // Laid out for the desktop window; the game's own screens use the phone's upright frame.
    SceneObject& canvas = engine.createObject("Demo UI");
    canvas.addComponent<ui::RectNode>();
    canvas.addComponent<ui::Canvas>();
    auto& scaler = canvas.addComponent<ui::CanvasScaler>();
    scaler.setScaleMode(ui::ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution({1280, 720});
    scaler.setMatchWidthOrHeight(0.5f);

    SceneObject& title = engine.createObject("Title", &canvas.node());
    // The title reaches from 24 to 94 units below the top edge; the bar starts at 110, which
    // leaves a gap of 16.
    place(title, {0.5f, 1.0f}, {0, -24}, {640, 70});
    title.addComponent<ui::Image>().setColor({0.08f, 0.1f, 0.16f, 0.55f});
    text(engine, title.node(), "Title Text", "Orbel  -  kiln demo", 40);

    SceneObject& bar = engine.createObject("Progress", &canvas.node());
    place(bar, {0.5f, 1.0f}, {0, -110}, {520, 34});
    bar.addComponent<ui::Image>().setColor({0.1f, 0.12f, 0.18f, 0.7f});
    SceneObject& fillObject = engine.createObject("Fill", &bar.node());
    auto& fillRect = fillObject.addComponent<ui::RectNode>();
    fillRect.setAnchors({0, 0}, {1, 1});
    // Eight units smaller than the bar both ways: 512 by 26 inside 520 by 34.
    fillRect.setSizeDelta({-8, -8});
    auto& fill = fillObject.addComponent<ui::Image>();
    fill.setColor({1.0f, 0.78f, 0.2f, 1.0f});
    fill.setType(ui::ImageType::Filled);
    fill.setFillMethod(ui::FillMethod::Horizontal);
    fill.setRaycastTarget(false);
    auto& progress = bar.addComponent<DemoProgress>();
    progress.fill = Ref<ui::Image>(&fill);
    progress.label = Ref<ui::Text>(&text(engine, bar.node(), "Percent", "0%", 24));

    SceneObject& button = engine.createObject("Switch Camera", &canvas.node());
    place(button, {1.0f, 0.0f}, {-30, 30}, {300, 90});
    button.addComponent<ui::Image>().setColor({0.16f, 0.62f, 0.36f, 1.0f});
    button.addComponent<ui::Button>().onClick.add(&switcher, &DemoCameraSwitch::OnSwitchClicked);
    text(engine, button.node(), "Label", "Switch camera", 30);
}
