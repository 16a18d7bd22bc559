// CanvasScaler: how big a canvas's units are on the screen. With ScaleWithScreenSize the canvas
// keeps the reference resolution's proportions: a screen of the reference size shows one unit
// per pixel, and other screens scale by the width's ratio, the height's, or a blend (matched
// in log space, so that doubling one side and halving the other cancel out).
#pragma once

#include <glm/vec2.hpp>

#include "kiln/core/component.h"
#include "kiln/core/enum_names.h"
#include "kiln/core/registration.h"

namespace kiln::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend of the width's and the height's ratio by matchWidthOrHeight
    Expand,              // the smaller ratio: the whole reference area stays on screen
    Shrink,              // the larger ratio: the reference area covers the screen
};

class CanvasScaler : public Component {
public:
    static void describe(TypeBuilder<CanvasScaler>& type);

    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    // Pixels per canvas unit with ConstantPixelSize.
    float constantScaleFactor() const { return constantScaleFactor_; }
    void setConstantScaleFactor(float factor) { constantScaleFactor_ = factor; }
    // The screen size the layout was designed for, in pixels (1080 × 1920 for the game).
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(glm::vec2 resolution) { referenceResolution_ = resolution; }
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void setScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    // 0 follows the width, 1 the height; clamped to 0..1.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void setMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }

    // Pixels per canvas unit on a screen of `screen` pixels; 1 for a degenerate screen or
    // reference resolution.
    float scaleFactorFor(glm::vec2 screen) const;

private:
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    float constantScaleFactor_ = 1.0f;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
};

}  // namespace kiln::ui

namespace kiln {

template <>
struct EnumNames<ui::ScaleMode> {
    static constexpr const char* names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};

template <>
struct EnumNames<ui::ScreenMatchMode> {
    static constexpr const char* names[] = {"MatchWidthOrHeight", "Expand", "Shrink"};
};

}  // namespace kiln
