#include "kiln/core/static_reset.h"

#include <algorithm>
#include <vector>

namespace kiln {

namespace {
// Filled at start-up and then only read: the one list of what every new engine resets.
std::vector<StaticReset>& resets() {
    static std::vector<StaticReset> registered;
    return registered;
}
}  // namespace

void addStaticReset(StaticReset reset) {
    std::vector<StaticReset>& registered = resets();
    if (std::find(registered.begin(), registered.end(), reset) == registered.end()) {
        registered.push_back(reset);
    }
}

namespace detail {
void runStaticResets(Engine& made) {
    for (StaticReset reset : resets()) reset(made);
}
}  // namespace detail

}  // namespace kiln
