// The designer command "GetAllChains" run over a scene or template file, outside the game: every
// ChainParent written in the file gets the list of the links below it, named by their paths in
// the file, and the file is written back in the house style (tools/format_json.py's).
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace orbel_tools {

// Fills the chain lists of `assetPath` (a scene or template file under `assetsRoot`, as
// "scenes/level01.json") and rewrites it. Each list change and each problem goes to `report`
// as one line naming the file; a file with any problem is left as it was. Returns whether the
// file could be read, filled and written.
bool fillChainLists(const std::filesystem::path& assetsRoot, const std::string& assetPath,
                    std::ostream& report);

}  // namespace orbel_tools
