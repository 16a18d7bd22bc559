/*
 * Derives the group's opacity from the progress bar's fill and keeps no state between frames, so
 * it follows the bar in both directions.
 */
#include "game/ui/ingame/finish_clearance.h"

#include <algorithm>

#include "kiln/core/type_registry.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/image.h"

void FinishClearance::describe(kiln::TypeBuilder<FinishClearance>& type) {
    type.field("grpCleared", &FinishClearance::grpCleared)
        .field("imgProgress", &FinishClearance::imgProgress)
        .field("fadeFrom", &FinishClearance::fadeFrom)
        .field("fadedAt", &FinishClearance::fadedAt)
        .field("fadedAlpha", &FinishClearance::fadedAlpha);
}

void FinishClearance::LateUpdate() {
    // The floor keeps the division finite when both thresholds are equal.
    const float span = std::max(fadedAt - fadeFrom, 1e-3f);
    const float t = std::clamp((imgProgress->fillAmount() - fadeFrom) / span, 0.0f, 1.0f);
    // With the defaults, a fill of 0.935 gives t = 0.5 and an opacity of 0.575.
    grpCleared->setAlpha(1.0f + (fadedAlpha - 1.0f) * t);
}
