/*
 * Keeps one enabled configuration reachable through a static reference and, once at start, adapts
 * the canvas scaler to one particular screen width.
 */
#include "game/ui/framework/ui_config.h"

#include "kiln/base/errors.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/ui_system.h"

namespace Vantorel {

namespace {
// Screens 1024 pixels wide are laid out as if 1500 wide, so the portrait layout fits across.
constexpr float kNarrowScreenWidth = 1024.0f;
constexpr float kNarrowReferenceWidth = 1500.0f;
}  // namespace

void UIConfig::describe(kiln::TypeBuilder<UIConfig>& type) {
    type.field("hideUI", &UIConfig::hideUI).field("canvas", &UIConfig::canvas);
}

void UIConfig::OnEnable() {
    // A second configuration enabled meanwhile does not replace the first, nor does it take over
    // when the first is disabled.
    if (!Instance) Instance = kiln::Ref<UIConfig>(this);
}

void UIConfig::OnDisable() {
    if (Instance == this) Instance.reset();
}

void UIConfig::Start() {
    // An exact comparison: a width of 1023 or 1025 keeps the scaler as designed.
    if (kiln::ui::UiSystem::of(engine()).screenSize().x != kNarrowScreenWidth) return;
    auto* scaler = canvas->gameObject().getComponent<kiln::ui::CanvasScaler>();
    if (!scaler) throw kiln::CallbackError("the configured canvas has no canvas scaler");
    scaler->setReferenceResolution({kNarrowReferenceWidth, scaler->referenceResolution().y});
}

}  // namespace Vantorel
