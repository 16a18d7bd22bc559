// ProgressBarUI: a stand-alone fill bar for designer-placed progress displays.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/image.h"

class ProgressBarUI : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<ProgressBarUI>& type);

    // A filled image.
    kiln::Ref<kiln::ui::Image> progressBar;

    // `p_percentage` is read as a fraction, 0 empty to 1 full (50 shows a full bar).
    void SetProgressBarDisplay(float p_percentage);
};
