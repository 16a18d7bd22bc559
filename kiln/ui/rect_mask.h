// RectMask: shows what lies under its object only inside the object's rectangle. Graphics of the
// object and of everything below it are cut to that rectangle when drawn, and catch the pointer
// only inside it; nested masks cut to where they overlap. A disabled mask cuts nothing. Node
// rotation is not drawn, so the cut is always an axis-aligned rectangle.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

namespace kiln::ui {

class RectMask : public Component {
public:
    static void describe(TypeBuilder<RectMask>& type);
};

}  // namespace kiln::ui
