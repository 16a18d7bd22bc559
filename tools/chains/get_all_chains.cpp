// orbel_get_all_chains: runs the ChainParent designer command "GetAllChains" over scene and
// template files and writes them back, so each chain's parent lists all its links.
//
//   orbel_get_all_chains [--assets DIR] FILE...
//
// FILE is a file under the assets folder, by its asset path ("scenes/level01.json") or by its
// path on disk ("assets/templates/level/chain.json"); DIR defaults to the source tree's assets.
// Exits 1 when any file could not be filled.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/chains/chain_lists.h"

namespace {

// A file named by its path on disk is taken relative to the assets folder; anything else is
// already an asset path, and the filling checks it as one.
std::string assetPathOf(const std::string& file, const std::filesystem::path& assets) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return file;
    const std::filesystem::path onDisk = std::filesystem::weakly_canonical(file, error);
    const std::filesystem::path root = std::filesystem::weakly_canonical(assets, error);
    const std::filesystem::path relative = onDisk.lexically_relative(root);
    return relative.empty() ? file : relative.generic_string();
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = ORBEL_ASSETS_DIR;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            assets = argv[++i];
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::cerr << "usage: orbel_get_all_chains [--assets DIR] FILE...\n";
        return 2;
    }
    bool ok = true;
    for (const std::string& file : files) {
        ok = orbel_tools::fillChainLists(assets, assetPathOf(file, assets), std::cout) && ok;
    }
    return ok ? 0 : 1;
}
