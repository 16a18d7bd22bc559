#include "game/ui/save_failed/save_failed_notice.h"

#include "kiln/core/engine.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/text.h"

namespace {

using namespace kiln;

// Above the game's canvases and the screen fader, below the load error screen.
constexpr int kSortingOrder = 900;
constexpr const char* kHideTask = "HideLater";

ui::RectNode& stretch(SceneObject& object, glm::vec2 min, glm::vec2 max) {
    auto& rect = object.addComponent<ui::RectNode>();
    rect.setAnchors(min, max);
    rect.setSizeDelta({0, 0});
    return rect;
}

void label(SceneObject& parent, const char* name, glm::vec2 min, glm::vec2 max, float size,
           const char* text) {
    SceneObject& object = engine().createObject(name, &parent.node());
    stretch(object, min, max);
    auto& shown = object.addComponent<ui::Text>();
    shown.setFontSize(size);
    shown.setAlignment(ui::TextAlignment::MiddleCenter);
    shown.setColor({1, 1, 1, 1});
    shown.setRaycastTarget(false);
    shown.setText(text);
}

}  // namespace

SaveFailedNotice& SaveFailedNotice::Show() {
    SaveFailedNotice* notice = engine().findObjectOfType<SaveFailedNotice>();
    if (!notice) {
        // The phone's upright frame, as the game's own screens use.
        SceneObject& canvas = engine().createObject("Save Failed");
        // A save fails as a won level ends; the strip stays up while the next one loads.
        canvas.keepAcrossSceneLoads();
        canvas.addComponent<ui::RectNode>();
        canvas.addComponent<ui::Canvas>().setSortingOrder(kSortingOrder);
        auto& scaler = canvas.addComponent<ui::CanvasScaler>();
        scaler.setScaleMode(ui::ScaleMode::ScaleWithScreenSize);
        scaler.setReferenceResolution({1080, 1920});
        scaler.setMatchWidthOrHeight(0.5f);

        SceneObject& strip = engine().createObject("Strip", &canvas.node());
        stretch(strip, {0, 0.86f}, {1, 0.96f});
        auto& background = strip.addComponent<ui::Image>();
        background.setColor({0.55f, 0.1f, 0.1f, 0.92f});
        background.setRaycastTarget(false);
        label(strip, "Title", {0.04f, 0.5f}, {0.96f, 0.95f}, 52, kTitle);
        label(strip, "Detail", {0.04f, 0.08f}, {0.96f, 0.5f}, 36, kDetail);
        notice = &canvas.addComponent<SaveFailedNotice>();
    }
    notice->stopTask(kHideTask);
    notice->startTask(kHideTask, notice->HideLater());
    return *notice;
}

kiln::Task SaveFailedNotice::HideLater() {
    co_await kiln::Wait{kShownSeconds};
    engine().Destroy(gameObject());
}
