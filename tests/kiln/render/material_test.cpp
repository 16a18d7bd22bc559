/*
 * Checks a material as a set of named values that starts from its shader's defaults and can then
 * be changed, copied or moved to another shader. The tests build their materials directly from
 * built-in shaders and need neither a window nor a GL context. Textures and shaders are compared
 * by pointer, so equality there means the same object, not equal content. The last two tests turn
 * to the shader lookup itself: a name that is not known, and the difference between asking a cache
 * and asking for a built-in directly.
 */
#include "kiln/render/material.h"

#include <gtest/gtest.h>

#include "kiln/assets/asset_reader.h"
#include "kiln/base/log.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/shader.h"
#include "kiln/render/texture.h"

namespace kiln {
namespace {

TEST(Material, StartsWithTheShadersDefaults) {
    Material glass(Shader::builtin("Glass"), "Glass");
    EXPECT_TRUE(glass.hasProperty("_Use_Crack"));
    EXPECT_TRUE(glass.hasProperty("_Crack_Map_bw"));
    EXPECT_EQ(glass.getInt("_Use_Crack"), 0);
    EXPECT_EQ(glass.getTexture("_Crack_Map_bw"), Texture::black());
    // A lower bound, not an exact queue: Glass has to come well after the 2000 that a material
    // without a shader reports.
    EXPECT_GE(glass.renderQueue(), 2500);
}

TEST(Material, InstanceChangesLeaveTheSharedMaterialAlone) {
    auto shared = std::make_shared<Material>(Shader::builtin("Glass"), "Glass");
    auto crack = Texture::solid("crack", glm::vec4(1.0f));
    auto instance = shared->instantiate();
    EXPECT_EQ(instance->name(), "Glass (Instance)");
    EXPECT_EQ(instance->shader(), shared->shader());

    instance->setInt("_Use_Crack", 1);
    instance->setTexture("_Crack_Map_bw", crack);
    instance->setColor("_Color", {1, 0, 0, 1});

    EXPECT_EQ(instance->getInt("_Use_Crack"), 1);
    EXPECT_EQ(instance->getTexture("_Crack_Map_bw"), crack);
    EXPECT_EQ(shared->getInt("_Use_Crack"), 0);
    EXPECT_EQ(shared->getTexture("_Crack_Map_bw"), Texture::black());
    EXPECT_NE(shared->getColor("_Color"), glm::vec4(1, 0, 0, 1));

    // And the other way round: the instance is a copy, not a view.
    shared->setFloat("_FresnelPower", 7.0f);
    // 3 is the value the instance took from Glass when it was copied; the 7 set on the shared
    // material afterwards must not reach it.
    EXPECT_FLOAT_EQ(instance->getFloat("_FresnelPower"), 3.0f);
}

TEST(Material, IntAndFloatReadEachOther) {
    Material m(Shader::builtin("Lit"));
    m.setFloat("_Glossiness", 2.75f);
    // The conversion cuts off the fraction: rounding 2.75 would give 3.
    EXPECT_EQ(m.getInt("_Glossiness"), 2);
    m.setInt("_Level", 3);
    EXPECT_FLOAT_EQ(m.getFloat("_Level"), 3.0f);
}

TEST(Material, MissingOrOtherKindReadsAsZero) {
    Material m(Shader::builtin("Lit"));
    EXPECT_FALSE(m.hasProperty("_Nothing"));
    EXPECT_EQ(m.getInt("_Nothing"), 0);
    // The name alone is not enough: a colour asked for as a texture gives null, and a texture
    // asked for as a colour gives four zeros, alpha included.
    EXPECT_EQ(m.getTexture("_Color"), nullptr);
    EXPECT_EQ(m.getColor("_MainTex"), glm::vec4(0.0f));
}

TEST(Material, EveryChangeBumpsTheVersion) {
    Material m(Shader::builtin("Unlit"));
    const auto before = m.version();
    m.setColor("_Color", {0, 1, 0, 1});
    EXPECT_GT(m.version(), before);
}

TEST(Material, SwitchingShaderKeepsValuesAndAddsTheNewDefaults) {
    Material m(Shader::builtin("Unlit"));
    m.setColor("_Color", {0, 1, 0, 1});
    m.setShader(Shader::builtin("Glass"));
    EXPECT_EQ(m.getColor("_Color"), glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(m.hasProperty("_Use_Crack"));
}

TEST(Shader, UnknownNameIsAnErrorNotACrash) {
    LogCapture capture;
    EXPECT_EQ(Shader::builtin("Chrome"), nullptr);
    EXPECT_EQ(capture.countContaining("no shader named 'Chrome'"), 1u);
    // A failed lookup gives null, so a material has to accept a null shader and still answer with
    // a usable queue.
    Material m(nullptr);
    EXPECT_EQ(m.renderQueue(), 2000);
}

TEST(Shader, BuiltinsAreSharedWithinOneCacheAndMadeAfreshOutsideIt) {
    RenderAssets assets{AssetReader(ORBEL_ASSETS_DIR)};
    EXPECT_EQ(assets.shader("Lit"), assets.shader("Lit"));
    EXPECT_NE(assets.shader("Lit"), assets.shader("Unlit"));
    EXPECT_NE(Shader::builtin("Lit"), Shader::builtin("Lit"));
    EXPECT_EQ(assets.shader("Chrome"), nullptr);
}

}  // namespace
}  // namespace kiln
