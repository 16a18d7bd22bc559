/*
 * Checks how the per-user data folder is chosen: from a folder set in code, then from three
 * environment variables in order of preference. The tests point those variables into a temporary
 * directory, ask for the folder, and then check both the path and that it now exists.
 */
#include "kiln/base/user_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace kiln {
namespace {

// The variables the folder is chosen by, each put back as it was when the test ends.
struct DataDirEnvironment {
    test::ScopedEnv orbel{"ORBEL_DATA_DIR", nullptr};
    test::ScopedEnv xdg{"XDG_DATA_HOME", nullptr};
    test::ScopedEnv home{"HOME", nullptr};
};

// Passing null through keeps a missing path distinct from an empty one, which becomes "". The
// pointer belongs to the path, which must outlive its use.
const char* text(const std::filesystem::path* value) {
    return value ? value->c_str() : nullptr;
}

TEST(UserDataDir, PrefersOrbelDataDirThenXdgThenHome) {
    const DataDirEnvironment environment;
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
    // The first variable is used as it stands, while the others get a subfolder appended. An empty
    // value counts as no choice, and so does a relative XDG path.
    for (const Case& c :
         {Case{&own, &xdg, own}, Case{nullptr, &xdg, xdg / "orbel"},
          Case{&empty, &xdg, xdg / "orbel"}, Case{nullptr, nullptr, home / ".local/share/orbel"},
          Case{nullptr, &empty, home / ".local/share/orbel"},
          Case{nullptr, &relative, home / ".local/share/orbel"}}) {
        SCOPED_TRACE(c.expected);
        environment.orbel.set(text(c.orbel));
        environment.xdg.set(text(c.xdg));
        environment.home.set(home.c_str());
        // The expected folder changes between cases, so the variables must be read again on each
        // call.
        EXPECT_EQ(userDataDir(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));  // created on demand
    }
}

TEST(UserDataDir, AFolderSetAtStartWinsOverTheEnvironmentUntilCleared) {
    test::TempDir dir;
    const auto own = dir / "own";
    // Two levels that do not exist yet, so the parent has to be created too.
    const auto chosen = dir / "chosen" / "deeper";
    const test::ScopedEnv orbel("ORBEL_DATA_DIR", own.c_str());
    setUserDataDir(chosen);
    EXPECT_EQ(userDataDir(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    // The chosen folder outlasts the call that set it; without this reset it would carry over into
    // later tests in the same process.
    setUserDataDir({});
    EXPECT_EQ(userDataDir(), own);
}

}  // namespace
}  // namespace kiln
