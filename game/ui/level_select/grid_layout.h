// GridLayout: lays out the UI children of its object in rows of `columns` equal cells, left to
// right and top to bottom in sibling order, centred across its width from its top edge down, at
// scale 1, and makes its own rectangle as tall as the rows need. The level list's content node
// carries it, so that level buttons put there line up however many there are.
#pragma once

#include <glm/vec2.hpp>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

class GridLayout : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<GridLayout>& type);

    glm::vec2 cellSize{180.0f, 200.0f};
    glm::vec2 spacing{24.0f, 24.0f};
    // Cells in a row; fewer than 1 counts as 1.
    int columns = 4;
    // Space above the first row and below the last.
    float padding = 20.0f;

    // After the frame's changes and before the UI lays itself out.
    void LateUpdate() override;
};
