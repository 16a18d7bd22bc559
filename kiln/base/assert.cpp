#include "kiln/base/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kiln/base/log.h"

namespace kiln::detail {

bool assertionFailed(const char* condition, std::string_view message, const char* file, int line,
                     bool fatal) {
    const std::string text = "assertion failed: " + std::string(message) + " (" + condition +
                             " at " + file + ":" + std::to_string(line) + ")";
    log::error(text);
    if (fatal) {
        // The log may go to a file only: say it where a developer running the build sees it.
        std::fprintf(stderr, "%s\n", text.c_str());
        std::abort();
    }
    return false;
}

}  // namespace kiln::detail
