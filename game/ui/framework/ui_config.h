// UIConfig: settings shared by every screen, reached through `Instance`: the hide-UI mode, and
// the canvas whose scaler is widened on screens exactly 1024 pixels wide.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/canvas.h"

namespace Vantorel {

class UIConfig : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<UIConfig>& type);

    // The first enabled configuration, while it stays enabled; empty otherwise.
    static inline kiln::Ref<UIConfig> Instance;
    // Hides the hideable widgets of every screen (checked when each screen starts).
    bool hideUI = false;
    // On a screen exactly 1024 pixels wide its scaler's reference width becomes 1500.
    kiln::Ref<kiln::ui::Canvas> canvas;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

}  // namespace Vantorel
