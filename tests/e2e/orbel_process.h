// Runs the orbel executable as a player's shell would, for the tests that drive the whole program:
// its exit code, what it said on stderr, and the JSON files it wrote; or starts it beside the
// test, for two copies at once and for signals.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace orbel::test {

struct OrbelExit {
    int exitCode = -1;
    std::string errors;  // what it wrote on stderr
};

// The shell command that runs orbel with `arguments` (words without quotes or spaces), its
// stderr going to `errors`. The child's own data folder settings point at `home`, so that only
// --data-dir can put anything elsewhere.
inline std::string orbelCommand(const kiln::test::TempDir& home, const std::string& arguments,
                                const std::filesystem::path& errors) {
    return "env HOME='" + home.path().string() + "' XDG_DATA_HOME='" + (home / "xdg").string() +
           "' ORBEL_DATA_DIR='" + (home / "own").string() + "' '" ORBEL_EXECUTABLE "' " +
           arguments + " --log-level error > /dev/null 2> '" + errors.string() + "'";
}

// The exit code of a wait status: 128 + the signal for a death by one, as a shell gives it.
inline int exitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline OrbelExit runOrbel(const kiln::test::TempDir& home, const std::string& arguments) {
    const std::filesystem::path errors = home / "stderr.txt";
    const int status = std::system(orbelCommand(home, arguments, errors).c_str());
    return {exitCodeOf(status), readText(errors)};
}

// A copy of orbel running beside the test; killed at the end of the test if still running.
class OrbelProcess {
public:
    // `name` tells its stderr file apart from another copy's in the same `home`.
    OrbelProcess(const kiln::test::TempDir& home, const std::string& arguments,
                 const std::string& name)
        : errors_(home / (name + "-stderr.txt")) {
        const std::string command = "exec " + orbelCommand(home, arguments, errors_);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~OrbelProcess() {
        if (pid_ > 0 && exitCode_ < 0) stop(SIGKILL);
    }
    OrbelProcess(const OrbelProcess&) = delete;
    OrbelProcess& operator=(const OrbelProcess&) = delete;

    // Waits for it to end by itself.
    OrbelExit wait() {
        int status = 0;
        if (exitCode_ < 0 && ::waitpid(pid_, &status, 0) == pid_) exitCode_ = exitCodeOf(status);
        return {exitCode_, readText(errors_)};
    }
    // Sends `signal`, then waits for the end.
    OrbelExit stop(int signal) {
        if (exitCode_ < 0) ::kill(pid_, signal);
        return wait();
    }

private:
    std::filesystem::path errors_;
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

// Waits until `file` holds `text` (a run's log reaching a point), for at most a minute: true
// when it does.
inline bool waitForText(const std::filesystem::path& file, const std::string& text) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (readText(file).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The parsed file, or a discarded value (after a failed expectation) when it cannot be read.
inline nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace orbel::test
