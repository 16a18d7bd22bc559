// How the brain goes from one live camera to the next.
#pragma once

namespace kiln {

enum class BlendStyle : int {
    Cut = 0,        // at once
    EaseInOut = 1,  // slow start, slow end
    EaseIn = 2,     // slow start, full speed at the end
    Linear = 3,
};

struct CameraBlend {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;  // seconds

    bool isCut() const { return style == BlendStyle::Cut || time <= 0.0f; }
};

// Share of the way covered after `t` of the blend (0..1) for a style: 0 at 0, 1 at 1.
float blendProgress(BlendStyle style, float t);

}  // namespace kiln
