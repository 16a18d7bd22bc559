#include "kiln/base/user_data.h"

#include <cstdlib>
#include <system_error>

#include "kiln/base/log.h"

#if defined(__ANDROID__) || defined(ORBEL_IOS)
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#define ORBEL_PHONE_DATA_DIR 1
#endif

namespace kiln {
namespace {

std::filesystem::path& chosenDataDir() {
    static std::filesystem::path dir;
    return dir;
}

// An environment variable naming an absolute folder, or nothing.
std::filesystem::path absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path chooseDataDir() {
    if (!chosenDataDir().empty()) return chosenDataDir();
    if (const char* own = std::getenv("ORBEL_DATA_DIR"); own != nullptr && *own != '\0') {
        return own;
    }
#ifdef ORBEL_PHONE_DATA_DIR
    // A phone app has no home folder of its own to write in: SDL knows the app's private one.
    if (char* pref = SDL_GetPrefPath("orbel", "orbel"); pref != nullptr) {
        std::filesystem::path dir(pref);
        SDL_free(pref);
        return dir;
    }
#endif
    if (auto xdg = absoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "orbel";
    if (auto home = absoluteFromEnv("HOME"); !home.empty()) {
        return home / ".local" / "share" / "orbel";
    }
    // No home at all (a bare service account): keep the data beside the working folder.
    std::error_code ec;
    return std::filesystem::current_path(ec) / "orbel-data";
}

}  // namespace

void setUserDataDir(std::filesystem::path dir) {
    chosenDataDir() = std::move(dir);
}

std::filesystem::path userDataDir() {
    std::filesystem::path dir = chooseDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) log::error("cannot create the user data folder " + dir.string() + ": " + ec.message());
    return dir;
}

}  // namespace kiln
