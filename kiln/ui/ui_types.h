// The UI components' registration, so that scene and template files can create them and set
// their fields: RectNode, Canvas, CanvasScaler, CanvasGroup, Image, Text, Button (and the
// abstract Graphic that Image and Text inherit their fields from).
#pragma once

namespace kiln::ui {

// Registers every UI component type; calling it again changes nothing.
void registerTypes();

}  // namespace kiln::ui
