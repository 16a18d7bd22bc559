// FinishClearance: the HUD makes way for the finish. Its top middle (the level and the progress
// bar) sits where the finish arch's banner passes as the ball comes up to it; as the progress bar
// fills over the last part of the way, that group fades to a trace, and it comes back as the bar
// empties for the next run.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

namespace kiln::ui {
class CanvasGroup;
class Image;
}  // namespace kiln::ui

class FinishClearance : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<FinishClearance>& type);

    // The part of the HUD that makes way, and the bar whose fill tells how far the ball has come.
    kiln::Ref<kiln::ui::CanvasGroup> grpCleared;
    kiln::Ref<kiln::ui::Image> imgProgress;
    // The share of the way to the finish where the fade begins and where it is done, and the
    // group's opacity then.
    float fadeFrom = 0.9f;
    float fadedAt = 0.97f;
    float fadedAlpha = 0.15f;

    void LateUpdate() override;
};
