// orbel_get_all_chains: runs the ChainParent designer command "GetAllChains" over scene and
// template files and writes them back, so each chain's parent lists all its links.
//
//   orbel_get_all_chains [--assets DIR] FILE...
//
// FILE is a path under the assets folder ("scenes/level01.json", "templates/level/chain.json");
// DIR defaults to the source tree's assets. Exits 1 when any file could not be filled.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "tools/chains/chain_lists.h"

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
    for (const std::string& file : files)
        ok = orbel_tools::fillChainLists(assets, file, std::cout) && ok;
    return ok ? 0 : 1;
}
