// Density-independent pixels (dp): 160 to an inch whatever the screen, the phone platforms' unit
// for how large a thing is under a finger. A touch target wants at least kMinTouchTargetDp.
#pragma once

namespace kiln::ui {

inline constexpr float kDpPerInch = 160.0f;
// About 9 mm: the smallest side of a button a fingertip hits reliably.
inline constexpr float kMinTouchTargetDp = 48.0f;

// Screen pixels for `dp` on a display of `dpi` pixels per inch.
constexpr float dpToPixels(float dp, float dpi) {
    return dp * dpi / kDpPerInch;
}

}  // namespace kiln::ui
