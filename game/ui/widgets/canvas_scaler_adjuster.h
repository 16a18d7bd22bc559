// CanvasScalerAdjuster: fits a canvas's reference resolution to the screen's aspect ratio once,
// before its first frame: the reference keeps baseScale's width and takes the height that gives
// the screen's proportions, so the layout is never squeezed on tall or wide screens.
#pragma once

#include <glm/vec2.hpp>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/canvas_scaler.h"

class CanvasScalerAdjuster : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<CanvasScalerAdjuster>& type);

    // Only the width is used; the height follows the screen.
    glm::vec2 baseScale{1080.0f, 1920.0f};
    kiln::Ref<kiln::ui::CanvasScaler> canvasScaler;

    // With no screen size known yet (a run without a window) the scaler is left as it is.
    void Start() override;
};
