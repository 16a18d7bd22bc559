/*
 * Keeps asset names inside the assets folder in two stages: a check of the spelling alone, then
 * one against the real folder with links resolved. Packs need only the first, having no folder
 * behind them.
 */
#include "kiln/assets/asset_path.h"

#include <algorithm>

namespace kiln {

namespace fs = std::filesystem;

bool checkAssetPath(std::string_view relative, std::string& error) {
    if (relative.empty()) {
        error = "empty asset path";
        return false;
    }
    const fs::path given(relative);
    // A root name such as "C:" is refused even without a slash after it, since joining it to the
    // root could replace the root.
    if (given.is_absolute() || given.has_root_name() || relative.find('\\') != relative.npos) {
        error = "asset path '" + std::string(relative) + "' must be relative to assets/";
        return false;
    }
    // Whole parts are compared, so "a..b" passes while "a/../b" is refused.
    for (const fs::path& part : given) {
        if (part == "..") {
            error = "asset path '" + std::string(relative) + "' leaves assets/";
            return false;
        }
    }
    return true;
}

std::optional<fs::path> resolveAssetPath(const fs::path& assetsRoot, std::string_view relative,
                                         std::string& error) {
    if (!checkAssetPath(relative, error)) return std::nullopt;
    const fs::path given(relative);
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(assetsRoot, ec);
    const fs::path full = fs::weakly_canonical(root / given, ec);
    if (ec) {
        error = "asset path '" + std::string(relative) + "': " + ec.message();
        return std::nullopt;
    }
    // A link inside assets/ may still point elsewhere.
    auto [rootEnd, fullAt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    // The match runs part by part, so a root "/x/assets" does not accept "/x/assets2/a", as a
    // plain text prefix would.
    if (rootEnd != root.end()) {
        error = "asset path '" + std::string(relative) + "' leads outside assets/";
        return std::nullopt;
    }
    return full;
}

std::string assetDisplayName(std::string_view relative) {
    return "assets/" + std::string(relative);
}

}  // namespace kiln
