/*
 * Checks where GridLayout puts the children of a list and how tall it makes that list, reading
 * positions back from each cell's canvas rectangle once an engine frame has run the layout.
 */
#include "game/ui/level_select/grid_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/widgets/ui_test_fixture.h"

namespace {

class GridLayoutTest : public orbel_test::UiFixture {
protected:
    void SetUp() override {
        kiln::SceneObject& canvas = overlay();
        list = &uiObject(canvas.node(), "Content");
        content = list->getComponent<kiln::ui::RectNode>();
        // Both vertical anchors sit at the top edge, so the list's height is sizeDelta.y alone,
        // which is the value the layout has to write.
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, 0});
        grid = &list->addComponent<GridLayout>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 20};
        grid->columns = 3;
        grid->padding = 5;
        for (int i = 0; i < 7; ++i) cells.push_back(&image(list->node(), "Cell"));
    }

    glm::vec2 centre(int index) const {
        // The rectangle holds x, y, width and height, so half the size is added to the corner to
        // get the centre.
        const glm::vec4 area =
            cells[index]->gameObject().getComponent<kiln::ui::RectNode>()->canvasRect();
        return {area.x + area.z / 2, area.y + area.w / 2};
    }

    kiln::SceneObject* list = nullptr;
    kiln::ui::RectNode* content = nullptr;
    GridLayout* grid = nullptr;
    std::vector<kiln::ui::Image*> cells;
};

TEST_F(GridLayoutTest, PlacesCellsInRowsFromTheTopCentreAndFitsItsHeightToThem) {
    // A doubled scale on one cell shows that the layout sets it back to 1.
    cells[4]->node().setLocalScale({2, 2, 1});
    engine->frame();
    // Rows of 320 units centred across the canvas, from its top (960 above its centre) down.
    const glm::vec2 expected[] = {{-110, 930}, {0, 930},   {110, 930}, {-110, 860},
                                  {0, 860},    {110, 860}, {-110, 790}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(centre(i).x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(centre(i).y, expected[i].y, 1e-3f) << i;
        EXPECT_EQ(cells[i]->gameObject().getComponent<kiln::ui::RectNode>()->size(),
                  glm::vec2(100, 50));
        EXPECT_EQ(cells[i]->node().localScale(), glm::vec3(1.0f));
    }
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 5 + 3 * 50 + 2 * 20 + 5);
}

TEST_F(GridLayoutTest, InactiveChildrenTakeNoCellAndTooFewColumnsMakeOne) {
    cells[0]->gameObject().setActive(false);
    // Zero columns count as one, so the six active cells make six rows: the first centre is at 960
    // - 5 - 25 = 930 and the height is 5 + 300 + 100 + 5 = 410.
    grid->columns = 0;
    engine->frame();
    EXPECT_NEAR(centre(1).x, 0, 1e-3f);
    EXPECT_NEAR(centre(1).y, 930, 1e-3f);
    EXPECT_NEAR(centre(2).y, 860, 1e-3f);
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 5 + 6 * 50 + 5 * 20 + 5);
}

}  // namespace
