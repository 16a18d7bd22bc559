// A child process saves the preferences in a loop and is killed with SIGKILL at a random moment;
// each round the file must still parse and hold the last save the child finished, or the one it
// was writing. Every key of a save holds the same number, so a mixed file shows too.
//
//   preferences_kill_test [--rounds N]     (200 by default; N = 10000 for a long run)
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "kiln/base/log.h"
#include "kiln/base/preferences.h"

namespace {

constexpr int kKeys = 300;  // enough for a save to take several write chunks

// Saves 1, 2, 3, ... on top of what the file holds, reporting each finished save on `report`.
[[noreturn]] void saveForever(const std::filesystem::path& file, int report) {
    kiln::log::setConsoleEnabled(false);
    kiln::Preferences prefs(file);
    for (int save = prefs.getInt("save") + 1;; ++save) {
        prefs.setInt("save", save);
        for (int k = 0; k < kKeys; ++k) prefs.setInt("key" + std::to_string(k), save);
        if (!prefs.save()) ::_exit(3);
        if (::write(report, &save, sizeof save) != sizeof save) ::_exit(4);
    }
}

// The save number the file holds, or a message saying what is wrong with it.
bool readSave(const std::filesystem::path& file, int& save, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "the file is gone";
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        problem = "the file does not parse (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    save = doc["ints"].value("save", -1);
    for (int k = 0; k < kKeys; ++k) {
        if (doc["ints"].value("key" + std::to_string(k), -2) != save) {
            problem = "the file mixes two saves";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 200;
    if (argc == 3 && std::string(argv[1]) == "--rounds") rounds = std::atoi(argv[2]);
    if (rounds <= 0 || (argc != 1 && argc != 3)) {
        std::fprintf(stderr, "usage: %s [--rounds N]\n", argv[0]);
        return 2;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "orbel-kill-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return 2;
    const std::filesystem::path file = std::filesystem::path(folder) / "preferences.json";
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    int confirmed = 0;  // the last save a child reported finished
    int failures = 0;
    for (int round = 1; round <= rounds; ++round) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return 2;
        const pid_t child = ::fork();
        if (child < 0) return 2;
        if (child == 0) {
            ::close(pipeEnds[0]);
            saveForever(file, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int save = 0; ::read(pipeEnds[0], &save, sizeof save) == sizeof save;) {
            confirmed = save;
        }
        ::close(pipeEnds[0]);
        if (WIFEXITED(status)) {
            std::fprintf(stderr, "round %d: the child stopped by itself (exit %d)\n", round,
                         WEXITSTATUS(status));
            ++failures;
            continue;
        }
        if (confirmed == 0 && !std::filesystem::exists(file)) continue;  // killed before a save
        int save = 0;
        std::string problem;
        if (!readSave(file, save, problem)) {
            std::fprintf(stderr, "round %d: %s\n", round, problem.c_str());
            ++failures;
        } else if (save != confirmed && save != confirmed + 1) {
            std::fprintf(stderr, "round %d: the file holds save %d, the last finished was %d\n",
                         round, save, confirmed);
            ++failures;
        } else {
            confirmed = save;
        }
    }
    std::printf("%d rounds, %d saves, %d corrupt or lost\n", rounds, confirmed, failures);
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
