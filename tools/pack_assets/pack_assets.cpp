// pack_assets ASSETS_FOLDER PACK_FILE: every file of the assets folder in one pack file, which
// the game reads from memory as it would from inside an app package.
#include <fstream>
#include <iostream>

#include "kiln/assets/asset_pack.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pack_assets ASSETS_FOLDER PACK_FILE\n";
        return 2;
    }
    std::string error;
    const auto image = kiln::packFolder(argv[1], error);
    if (!image) {
        std::cerr << "pack_assets: " << error << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image->data()),
              static_cast<std::streamsize>(image->size()));
    out.close();
    if (!out) {
        std::cerr << "pack_assets: " << argv[2] << ": cannot be written\n";
        return 1;
    }
    std::cout << argv[2] << ": " << image->size() << " bytes\n";
    return 0;
}
