#include "game/ui/save_failed/save_failed_notice.h"

#include "game/ui/framework/coded_overlay.h"
#include "kiln/core/engine.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace {

// Above the game's canvases and the screen fader, below the load error screen.
constexpr int kNoticeSortingOrder = 900;
constexpr const char* kHideTask = "HideLater";

}  // namespace

SaveFailedNotice& SaveFailedNotice::Show(kiln::Engine& engine) {
    using coded_overlay::label;
    SaveFailedNotice* notice = engine.findObjectOfType<SaveFailedNotice>();
    if (!notice) {
        kiln::SceneObject& canvas =
            coded_overlay::canvas(engine, "Save Failed", kNoticeSortingOrder);
        // A save fails as a won level ends; the strip stays up while the next one loads.
        canvas.keepAcrossSceneLoads();
        kiln::SceneObject& strip = engine.createObject("Strip", &canvas.node());
        coded_overlay::stretch(strip, {0, 0.86f}, {1, 0.96f});
        auto& background = strip.addComponent<kiln::ui::Image>();
        background.setColor({0.55f, 0.1f, 0.1f, 0.92f});
        background.setRaycastTarget(false);
        label(strip, "Title", {0.04f, 0.5f}, {0.96f, 0.95f}, 52).setText(kTitle);
        label(strip, "Detail", {0.04f, 0.08f}, {0.96f, 0.5f}, 36).setText(kDetail);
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
