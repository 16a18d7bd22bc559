// Runs the orbel executable as a player's shell would, for the tests that drive the whole program:
// its exit code, what it said on stderr, and the JSON files it wrote.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace orbel::test {

struct OrbelExit {
    int exitCode = -1;
    std::string errors;  // what it wrote on stderr
};

// `arguments` are words without quotes or spaces. The child's own data folder settings point at
// `home`, so that only --data-dir can put anything elsewhere.
inline OrbelExit runOrbel(const kiln::test::TempDir& home, const std::string& arguments) {
    const std::string errors = (home / "stderr.txt").string();
    const std::string command = "env HOME='" + home.path().string() + "' XDG_DATA_HOME='" +
                                (home / "xdg").string() + "' ORBEL_DATA_DIR='" +
                                (home / "own").string() + "' '" ORBEL_EXECUTABLE "' " + arguments +
                                " --log-level error > /dev/null 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    OrbelExit run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

// The parsed file, or a discarded value (after a failed expectation) when it cannot be read.
inline nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace orbel::test
