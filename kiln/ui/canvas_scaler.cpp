/*
 * Turns a screen size into pixels per canvas unit: a constant in one mode, otherwise the ratio to
 * the reference resolution, combined as the match mode says. Nothing is cached, so a changed
 * setting counts from the next call.
 */
#include "kiln/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "kiln/core/type_registry.h"
#include "kiln/ui/ui_fields.h"

namespace kiln::ui {

void CanvasScaler::describe(TypeBuilder<CanvasScaler>& type) {
    type.field("scaleMode", &CanvasScaler::scaleMode_)
        .field("scaleFactor", &CanvasScaler::constantScaleFactor_)
        .field("referenceResolution", &CanvasScaler::referenceResolution_)
        .field("screenMatchMode", &CanvasScaler::matchMode_)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_);
}

float CanvasScaler::scaleFactorFor(glm::vec2 screen) const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) {
        return constantScaleFactor_ > 0.0f ? constantScaleFactor_ : 1.0f;
    }
    // Guards the divisions below and the logarithms after them, which need ratios above zero.
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution_.x <= 0.0f ||
        referenceResolution_.y <= 0.0f) {
        return 1.0f;
    }
    const float byWidth = screen.x / referenceResolution_.x;
    const float byHeight = screen.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // A blend of logarithms is a weighted geometric mean: ratios 2 and 0.5 at match 0.5 give logs
    // 1 and -1, blend 0 and scale 1.
    const float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    const float logScale = std::lerp(std::log2(byWidth), std::log2(byHeight), match);
    return std::exp2(logScale);
}

}  // namespace kiln::ui
