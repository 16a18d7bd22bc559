#include "kiln/base/user_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace kiln {
namespace {

// Each case sets the environment from scratch; every test runs in its own process.
void setEnv(const char* name, const std::filesystem::path* value) {
    if (value == nullptr) {
        unsetenv(name);
    } else {
        setenv(name, value->c_str(), 1);
    }
}

TEST(UserDataDir, PrefersOrbelDataDirThenXdgThenHome) {
    test::TempDir dir;
    const auto own = dir / "own";
    const auto xdg = dir / "xdg";
    const auto home = dir / "home";
    const std::filesystem::path relative = "relative";
    const std::filesystem::path empty = "";
    struct Case {
        const std::filesystem::path* orbel;
        const std::filesystem::path* xdg;
        std::filesystem::path expected;
    };
    for (const Case& c :
         {Case{&own, &xdg, own}, Case{nullptr, &xdg, xdg / "orbel"},
          Case{&empty, &xdg, xdg / "orbel"}, Case{nullptr, nullptr, home / ".local/share/orbel"},
          Case{nullptr, &empty, home / ".local/share/orbel"},
          Case{nullptr, &relative, home / ".local/share/orbel"}}) {
        SCOPED_TRACE(c.expected);
        setEnv("ORBEL_DATA_DIR", c.orbel);
        setEnv("XDG_DATA_HOME", c.xdg);
        setEnv("HOME", &home);
        EXPECT_EQ(userDataDir(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));  // created on demand
    }
}

TEST(UserDataDir, AFolderSetAtStartWinsOverTheEnvironmentUntilCleared) {
    test::TempDir dir;
    const auto own = dir / "own";
    const auto chosen = dir / "chosen" / "deeper";
    setEnv("ORBEL_DATA_DIR", &own);
    setUserDataDir(chosen);
    EXPECT_EQ(userDataDir(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    setUserDataDir({});
    EXPECT_EQ(userDataDir(), own);
}

}  // namespace
}  // namespace kiln
