/*
 * Loads the project's settings from JSON and answers questions about its collision layers. A
 * layer's number is its position in layers_, and the same number picks its row in collides_ and
 * its bit in every mask. load() fills a default object key by key, gathers the problems it meets,
 * then applies the ignored pairs through layerIndex() and setLayersCollide(). One problem anywhere
 * discards the whole object.
 */
#include "kiln/assets/project_settings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "kiln/assets/asset_reader.h"
#include "kiln/base/log.h"

namespace kiln {
namespace {

// A physics step shorter than a millisecond makes each frame hundreds of steps (a frame at
// 1e-12 s would never end); one longer than a tenth of a second lets everything pass through
// everything.
constexpr double kShortestFixedStep = 0.001;
constexpr double kLongestFixedStep = 0.1;
// A hundred times the Earth's: beyond that nothing stays on the road.
constexpr double kStrongestGravity = 981.0;

}  // namespace

// Every bit starts set, so each pair of layers collides, a layer with itself too, until
// setLayersCollide() clears it; this covers all 32 rows, named or not.
ProjectSettings::ProjectSettings() : layers_{"Default"} {
    collides_.fill(0xFFFFFFFFu);
}

// A linear search where the first match wins, which is why load() refuses repeated names.
int ProjectSettings::layerIndex(std::string_view name) const {
    auto found = std::find(layers_.begin(), layers_.end(), name);
    return found == layers_.end() ? -1 : static_cast<int>(found - layers_.begin());
}

std::string ProjectSettings::layerName(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) ? layers_[layer] : std::string();
}

// Unknown names add no bit and raise no error. With layers Default, Ground, Balls, the names
// Default and Balls give 1 | 4 = 5.
std::uint32_t ProjectSettings::layerMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = layerIndex(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

bool ProjectSettings::layersCollide(int a, int b) const {
    // Numbers up to 31 are accepted even without a name; the check also keeps the shift below 32,
    // from where on it is undefined.
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
    return (collides_[a] >> b) & 1u;
}

// Writes both halves of the pair so the table stays symmetric: for layers 1 and 3, bit 3 of row 1
// and bit 1 of row 3. Otherwise the answer would depend on which layer was asked first.
void ProjectSettings::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
    if (collide) {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    } else {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    }
}

std::uint32_t ProjectSettings::collisionMask(int layer) const {
    return layer >= 0 && layer < kMaxLayers ? collides_[layer] : 0u;
}

std::optional<ProjectSettings> ProjectSettings::load(const AssetReader& assets) {
    const std::string display = "assets/project.json";
    std::string error;
    auto json = assets.readJson("project.json", error);
    if (!json) {
        log::error(error);
        return std::nullopt;
    }
    std::vector<std::string> problems;
    // Problems are gathered instead of ending the load at the first one, so a single run reports
    // them all.
    auto problem = [&](const std::string& where, const std::string& what) {
        problems.push_back(display + ": " + where + ": " + what);
    };
    ProjectSettings settings;
    if (!json->is_object()) {
        problem("/", "expected an object");
    } else {
        for (const auto& [key, value] : json->items()) {
            const std::string where = "/" + key;
            if (key == "mainScene") {
                if (value.is_string() && !value.get<std::string>().empty()) {
                    settings.mainScene = value.get<std::string>();
                } else {
                    problem(where, "expected the name of a scene");
                }
            } else if (key == "fixedStep") {
                // Anything but a number becomes NAN, which fails both comparisons below, so a
                // wrong type and a wrong range share one message.
                const double step = value.is_number() ? value.get<double>() : NAN;
                if (step >= kShortestFixedStep && step <= kLongestFixedStep) {
                    settings.fixedStep = static_cast<float>(step);
                } else {
                    problem(where, "expected seconds from 0.001 to 0.1");
                }
            } else if (key == "gravity") {
                const bool numbers =
                    value.is_array() && value.size() == 3 &&
                    std::all_of(value.begin(), value.end(), [](auto& v) { return v.is_number(); });
                // The limit is on the vector's length, not its parts: (600, 800, 0) is 1000 long
                // and refused. A NAN or infinite length fails the comparison too.
                const glm::dvec3 g =
                    numbers ? glm::dvec3(value[0].get<double>(), value[1].get<double>(),
                                         value[2].get<double>())
                            : glm::dvec3(NAN);
                // Every part finite, and the whole no stronger than kStrongestGravity.
                if (glm::length(g) <= kStrongestGravity) {
                    settings.gravity = glm::vec3(g);
                } else {
                    problem(where, "expected an array of 3 numbers, at most 981 m/s² in all");
                }
            } else if (key == "layers") {
                if (!value.is_array() || value.empty() || value.size() > kMaxLayers) {
                    problem(where, "expected an array of 1 to 32 layer names");
                    continue;
                }
                // Drops the built-in Default, so the file's first name becomes layer 0.
                settings.layers_.clear();
                for (std::size_t i = 0; i < value.size(); ++i) {
                    if (!value[i].is_string() || value[i].get<std::string>().empty()) {
                        problem(where + "/" + std::to_string(i), "expected a layer name");
                        continue;
                    }
                    const std::string name = value[i].get<std::string>();
                    if (settings.layerIndex(name) >= 0) {
                        problem(where + "/" + std::to_string(i), "layer '" + name + "' repeats");
                    }
                    settings.layers_.push_back(name);
                }
            } else if (key == "fonts") {
                if (!value.is_object()) {
                    problem(where, "expected an object of font names and paths");
                    continue;
                }
                for (const auto& [name, path] : value.items()) {
                    if (path.is_string()) {
                        settings.fonts[name] = path.get<std::string>();
                    } else {
                        problem(where + "/" + name, "expected a path");
                    }
                }
            } else if (key != "ignoreCollisions") {
                // A misspelt key is a problem rather than a silent fall back to the default.
                problem(where, "unknown setting");
            }
        }
        // Layer names are known only once "layers" has been read.
        if (json->contains("ignoreCollisions")) {
            // nlohmann::json visits keys in sorted order by default, so the loop above meets
            // ignoreCollisions before layers whatever their order in the file.
            const auto& pairs = (*json)["ignoreCollisions"];
            if (!pairs.is_array()) problem("/ignoreCollisions", "expected an array of pairs");
            // The type is tested in the condition because size() is 1 for a string or number, not
            // 0.
            for (std::size_t i = 0; pairs.is_array() && i < pairs.size(); ++i) {
                const std::string where = "/ignoreCollisions/" + std::to_string(i);
                const auto& pair = pairs[i];
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                    !pair[1].is_string()) {
                    problem(where, "expected a pair of layer names");
                    continue;
                }
                const int a = settings.layerIndex(pair[0].get<std::string>());
                const int b = settings.layerIndex(pair[1].get<std::string>());
                if (a < 0 || b < 0) {
                    problem(where, "unknown layer");
                    continue;
                }
                // The order of the two names does not matter, and naming one layer twice stops it
                // colliding with itself.
                settings.setLayersCollide(a, b, false);
            }
        }
    }
    for (const std::string& line : problems) log::error(line);
    if (!problems.empty()) return std::nullopt;
    return settings;
}

}  // namespace kiln
