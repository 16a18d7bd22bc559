#include "app/autoplay.h"

#include "kiln/base/log.h"

#if ORBEL_HAS_AUTOPILOT
#include <memory>

#include "app/autopilot/autopilot.h"
#endif

InputSource makeAutoplayInput([[maybe_unused]] kiln::Engine& engine) {
#if ORBEL_HAS_AUTOPILOT
    auto pilot = std::make_shared<Autopilot>(engine);
    return [pilot](kiln::Input& input, std::uint64_t frame) { pilot->pump(input, frame); };
#else
    kiln::log::error("--autoplay: this build of orbel has no autopilot (app/autopilot)");
    return {};
#endif
}
