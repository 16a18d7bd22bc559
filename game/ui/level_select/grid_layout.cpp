/*
 * Recomputes the whole grid each frame from the current children, so added, removed or
 * switched-off cells need no notice. The first pass places the cells and counts them; the count
 * then gives the height of the object's own rectangle.
 */
#include "game/ui/level_select/grid_layout.h"

#include <algorithm>

#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/rect_node.h"

void GridLayout::describe(kiln::TypeBuilder<GridLayout>& type) {
    type.field("cellSize", &GridLayout::cellSize)
        .field("spacing", &GridLayout::spacing)
        .field("columns", &GridLayout::columns)
        .field("padding", &GridLayout::padding);
}

void GridLayout::LateUpdate() {
    // Also keeps the division and remainder below from dividing by zero.
    const int perRow = std::max(1, columns);
    // With the defaults, 4 * 180 + 3 * 24 = 792.
    const float rowWidth =
        static_cast<float>(perRow) * cellSize.x + static_cast<float>(perRow - 1) * spacing.x;
    int placed = 0;
    for (kiln::SceneNode* child : node().children()) {
        // Skipped children do not raise `placed`, so they leave no gap in the grid.
        if (!child->object().activeSelf()) continue;
        auto* cell = child->object().getComponent<kiln::ui::RectNode>();
        if (!cell) continue;
        const int column = placed % perRow;
        const int row = placed / perRow;
        // Anchored at the parent's top centre, so x counts from the middle and y is negative going
        // down.
        cell->setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        cell->setPivot({0.5f, 0.5f});
        cell->setSizeDelta(cellSize);
        // A cell is cellSize big whatever scale it brought along: a button moved here from
        // another parent keeping its world placement carries the inverse of the canvas scale.
        child->setLocalScale(glm::vec3(1.0f));
        // With the defaults the sixth cell (placed = 5) is in column 1, row 1: x = -396 + 204 + 90
        // = -102 and y = -(20 + 224 + 100) = -344.
        cell->setAnchoredPosition(
            {-rowWidth / 2 + static_cast<float>(column) * (cellSize.x + spacing.x) + cellSize.x / 2,
             -(padding + static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y / 2)});
        ++placed;
    }
    if (auto* own = gameObject().getComponent<kiln::ui::RectNode>()) {
        // Rounds up, so a part-filled row counts whole: 5 cells make 2 rows and a height of 40 +
        // 400 + 24 = 464. With no cells only the padding, 40, remains.
        const int rows = (placed + perRow - 1) / perRow;
        const float height = 2 * padding + static_cast<float>(rows) * cellSize.y +
                             static_cast<float>(std::max(0, rows - 1)) * spacing.y;
        own->setSizeDelta({own->sizeDelta().x, height});
    }
}
