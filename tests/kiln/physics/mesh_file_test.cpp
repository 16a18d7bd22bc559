/*
 * Checks that mesh text becomes triangle indices, and that bad text is refused. The parser returns
 * a mesh, or null with a message in `error` that starts with the given name and a line number.
 */
#include "kiln/physics/mesh_file.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

// The fourth corner, -1, means the latest vertex, index 3. Fanning from the first corner splits 0
// 1 2 3 into 0 1 2 and 0 2 3; the numbers after a slash are not used.
TEST(MeshFile, FacesAreFannedAndCornersMayCountBack) {
    std::string error;
    const auto mesh =
        parseMeshText("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1/1 2/2/2 3//3 -1\n", "m.obj", error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(MeshFile, CornersOutOfRangeAndBadLinesAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const std::string square = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const Case cases[] = {
        {"f 1 2 4\n", "m.obj:4: face corner 4 names no vertex read so far"},
        {"f 1 2 -4\n", "m.obj:4: face corner -4 names no vertex read so far"},
        {"f 0 1 2\n", "m.obj:4: face corner 0 names no vertex read so far"},
        {"f 1 2 99999999999999999999\n", "m.obj:4: bad face corner '99999999999999999999'"},
        {"f 1 2 -9223372036854775808\n",
         "m.obj:4: face corner -9223372036854775808 names no vertex read so far"},
        {"f 1 2 3abc\n", "m.obj:4: bad face corner '3abc'"},
        {"f 1 2 /3\n", "m.obj:4: bad face corner '/3'"},
        {"f 1 2\n", "m.obj:4: a face needs at least three corners"},
        {"v 1 2\n", "m.obj:4: a vertex needs three numbers"},
        {"v 1 2 1e39\n", "m.obj:4: a vertex needs three numbers"},
        {"", "m.obj:0: has no faces"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(parseMeshText(square + c.text, "m.obj", error), nullptr) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace kiln
