#include "kiln/vcam/camera_blend.h"

#include <algorithm>

namespace kiln {

float blendProgress(BlendStyle style, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style) {
        case BlendStyle::Cut:
            return 1.0f;
        case BlendStyle::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case BlendStyle::EaseIn:
            // Starts still and arrives at full speed: a cubic with slope 0 at 0 and 1 at 1.
            return t * t * (2.0f - t);
        case BlendStyle::Linear:
            return t;
    }
    return t;
}

}  // namespace kiln
