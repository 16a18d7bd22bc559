/*
 * Feeds the OBJ parser short texts and checks the mesh that comes out, or the message when none
 * does. A parse that fails returns null and logs one line of the form file:line: reason, which a
 * LogCapture opened before the call picks up. The last two tests go through RenderAssets instead,
 * where the reason comes back in the caller's string. Vertex order matters throughout, as the
 * checks index straight into the mesh's vertices.
 */
#include "kiln/render/obj_loader.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "kiln/assets/asset_reader.h"
#include "kiln/base/log.h"
#include "kiln/render/render_assets.h"

namespace kiln {
namespace {

TEST(ObjLoader, FansPolygonsAndSharesEqualCorners) {
    const char* text =
        "# a unit square in x-y\n"
        "o square\n"
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "vn 0 0 2\n"
        "f 1/1/1 2/2/1 3/3/1 4/4/1\n";
    // The quad becomes a fan around its first corner: triangles 0-1-2 and 0-2-3. That is six
    // corners, but corners 0 and 2 are used twice with the same position, uv and normal indices,
    // so four vertices are enough.
    const auto mesh = parseObj(text, "square.obj");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), "square.obj");
    EXPECT_EQ(mesh->vertices().size(), 4u);
    ASSERT_EQ(mesh->indices().size(), 6u);
    EXPECT_EQ(mesh->indices(), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    // The v coordinate is kept as written; a loader that flipped it would give (1, 0) here.
    EXPECT_EQ(mesh->vertices()[2].uv, glm::vec2(1, 1));
    EXPECT_FLOAT_EQ(mesh->vertices()[0].normal.z, 1.0f);  // normalised
}

TEST(ObjLoader, NegativeIndicesCountFromTheEnd) {
    // With three vertices read so far, -3 is the first, -2 the second and -1 the last, so the
    // second corner lands on (1, 0, 0).
    const auto mesh = parseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", "neg.obj");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices()[1].position, glm::vec3(1, 0, 0));
}

TEST(ObjLoader, FacesWithoutNormalsGetFlatOnes) {
    // The normal follows the winding. Face 1 3 2 has edges (0, 0, 1) and (1, 0, 0), whose cross
    // product is +y; face 1 2 4 has (1, 0, 0) and (0, 1, 0), giving +z. The first face owns
    // vertices 0 to 2 and the second 3 to 5, hence the checks at 0 and 3.
    const auto mesh =
        parseObj("v 0 0 0\nv 1 0 0\nv 0 0 1\nv 0 1 0\nf 1 3 2\nf 1 2 4\n", "flat.obj");
    ASSERT_NE(mesh, nullptr);
    // Unshared corners: each face keeps its own normal.
    ASSERT_EQ(mesh->vertices().size(), 6u);
    EXPECT_NEAR(glm::dot(mesh->vertices()[0].normal, glm::vec3(0, 1, 0)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(mesh->vertices()[3].normal, glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
}

// One malformed text and the message it must cause. The error is looked for within the captured
// log, so it may be a part of the full line.
struct BadObj {
    const char* name;
    const char* text;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup and so shows the case's name in its output;
// without it the struct would be printed as raw bytes.
void PrintTo(const BadObj& c, std::ostream* out) {
    *out << c.name;
}

class BadObjTest : public ::testing::TestWithParam<BadObj> {};

TEST_P(BadObjTest, LogsTheFileAndLine) {
    LogCapture capture;
    EXPECT_EQ(parseObj(GetParam().text, "bad.obj"), nullptr);
    EXPECT_TRUE(capture.contains(GetParam().error)) << ::testing::PrintToString(capture.texts());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadObjTest,
    ::testing::Values(BadObj{"MissingVertex", "v 0 0 0\nv 1 0 0\nf 1 2 9\n",
                             "bad.obj:3: face refers to a missing vertex '9'"},
                      BadObj{"BadNumber", "v 0 zero 0\n",
                             "bad.obj:1: expected 3 numbers after 'v'"},
                      BadObj{"ShortFace", "v 0 0 0\nv 1 0 0\n\nf 1 2\n",
                             "bad.obj:4: a face needs at least 3 vertices"},
                      BadObj{"ZeroIndex", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n",
                             "bad.obj:4: face refers to a missing vertex '0'"},
                      BadObj{"NegativeBeyondTheStart", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -4\n",
                             "bad.obj:4: face refers to a missing vertex '-4'"},
                      BadObj{"IndexBeyondALong",
                             "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
                             "f 1 2 99999999999999999999\n",
                             "bad.obj:4: face refers to a missing vertex "
                             "'99999999999999999999'"},
                      BadObj{"TextureIndexOutOfRange",
                             "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\n"
                             "f 1/1 2/1 3/2\n",
                             "bad.obj:5: face refers to a missing texture coordinate '2'"},
                      BadObj{"NormalIndexOutOfRange",
                             "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\n"
                             "f 1//1 2//1 3//-2\n",
                             "bad.obj:5: face refers to a missing normal '-2'"},
                      BadObj{"NoFaces", "v 0 0 0\n", "bad.obj:0: no faces"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjLoader, AMissingMeshFileIsNamed) {
    std::string error;
    RenderAssets assets{AssetReader(ORBEL_ASSETS_DIR)};
    EXPECT_EQ(assets.mesh("meshes/none.obj", error), nullptr);
    EXPECT_EQ(error, "assets/meshes/none.obj: no such file");
}

TEST(ObjLoader, LoadsTheDemoShape) {
    std::string error;
    RenderAssets assets{AssetReader(ORBEL_ASSETS_DIR)};
    const auto mesh = assets.mesh("demo/gem.obj", error);
    ASSERT_NE(mesh, nullptr) << error;
    // More than four triangles means the file gave more than a tetrahedron's worth of faces.
    EXPECT_GT(mesh->triangleCount(), 4u);
}

}  // namespace
}  // namespace kiln
