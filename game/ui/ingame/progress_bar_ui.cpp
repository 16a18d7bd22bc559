/*
 * Passes a progress fraction straight to the fill of one designer-set image, which has to be
 * assigned before the call.
 */
#include "game/ui/ingame/progress_bar_ui.h"

#include "kiln/core/type_registry.h"

void ProgressBarUI::describe(kiln::TypeBuilder<ProgressBarUI>& type) {
    type.field("progressBar", &ProgressBarUI::progressBar)
        .method("SetProgressBarDisplay", &ProgressBarUI::SetProgressBarDisplay);
}

void ProgressBarUI::SetProgressBarDisplay(float p_percentage) {
    progressBar->setFillAmount(p_percentage);
}
