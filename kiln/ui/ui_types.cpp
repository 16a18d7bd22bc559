/*
 * Ties each UI component class to the text key it goes by in the one global type registry.
 */
#include "kiln/ui/ui_types.h"

#include "kiln/core/type_registry.h"
#include "kiln/ui/button.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/graphic.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_mask.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/scroll_rect.h"
#include "kiln/ui/text.h"

namespace kiln::ui {

void registerTypes() {
    // A new component needs its own add call here, placed below that of any registered base whose
    // fields it inherits, as Image and Text stand below Graphic.
    TypeRegistry& registry = TypeRegistry::global();
    registry.add<RectNode>("RectNode");
    registry.add<Canvas>("Canvas");
    registry.add<CanvasScaler>("CanvasScaler");
    registry.add<CanvasGroup>("CanvasGroup");
    // Before the graphics that inherit its fields.
    registry.add<Graphic>("Graphic");
    registry.add<Image>("Image");
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<RectMask>("RectMask");
    registry.add<ScrollRect>("ScrollRect");
}

}  // namespace kiln::ui
