// Drawing tests run once per kind of GL context: desktop GL 3.3 core and OpenGL ES 3.0 (Mesa
// gives both offscreen). Instantiate a TestWithParam<GlApi> suite with
//   INSTANTIATE_TEST_SUITE_P(, SomeTest, kiln::test::kBothGlApis, kiln::test::glApiTestName);
// and its cases are named ".../Core33" and ".../Es30".
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kiln/render/gpu_context.h"

namespace kiln {

// How test names and messages show the parameter.
inline void PrintTo(GlApi api, std::ostream* out) {
    *out << glApiName(api);
}

}  // namespace kiln

namespace kiln::test {

inline const auto kBothGlApis = ::testing::Values(GlApi::Core33, GlApi::Es30);

inline std::string glApiTestName(const ::testing::TestParamInfo<GlApi>& info) {
    return info.param == GlApi::Es30 ? "Es30" : "Core33";
}

}  // namespace kiln::test
