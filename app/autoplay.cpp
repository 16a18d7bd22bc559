/*
 * Turns the name of a gate strategy into an input source that drives the autopilot each frame.
 */
#include "app/autoplay.h"

#include "kiln/base/log.h"

#if ORBEL_HAS_AUTOPILOT
#include <memory>
#include <optional>
#include <string>

#include "app/autopilot/autopilot.h"
#endif

InputSource makeAutoplayInput([[maybe_unused]] kiln::Engine& engine,
                              [[maybe_unused]] std::string_view gateStrategy) {
#if ORBEL_HAS_AUTOPILOT
    const std::optional<autopilot::GateStrategy> strategy =
        autopilot::readGateStrategy(gateStrategy);
    if (!strategy) {
        kiln::log::error("--autoplay-gates: no gate strategy '" + std::string(gateStrategy) + "'");
        // An empty function: test it before calling, since a call would throw.
        return {};
    }
    // Shared because std::function must be copyable; all copies drive this one pilot, which lives
    // until the last is gone.
    auto pilot = std::make_shared<Autopilot>(engine, *strategy);
    return [pilot](kiln::Input& input, std::uint64_t frame) { pilot->pump(input, frame); };
#else
    kiln::log::error("--autoplay: this build of orbel has no autopilot (app/autopilot)");
    return {};
#endif
}
