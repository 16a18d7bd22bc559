// The asset reader: a folder and a pack image of the same folder serve the same files and give
// the same errors, each naming the file; damaged pack images are refused whole.
#include "kiln/assets/asset_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "kiln/assets/asset_pack.h"
#include "support/temp_dir.h"

namespace kiln {
namespace {

// The parameter picks the source: false reads the folder, true a pack made from it. Each TEST_P
// therefore runs twice with the same expectations, which is what holds the two sources to one
// behaviour.
class AssetReaderTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        folder.write("project.json", R"({"mainScene": "main"})");
        folder.write("scenes/main.json", "{\n  \"objects\": [,]\n}");
        folder.write("scenes/sub/extra.json", "{}");
        // A file of no bytes still has to be found and served, and not be taken for a missing one.
        folder.write("textures/empty.png", "");
        // packFolder has to get past a folder with nothing in it.
        std::filesystem::create_directories(folder.path() / "empty_folder");
    }
    // The folder itself, or a pack image of it in memory.
    AssetReader reader() const {
        if (!GetParam()) return AssetReader(folder.path());
        std::string error;
        auto image = packFolder(folder.path(), error);
        // Not an ASSERT: those return without a value, which a function returning a reader cannot
        // do.
        EXPECT_TRUE(image) << error;
        auto pack = AssetReader::fromPackImage(std::move(*image), "test.pack", error);
        EXPECT_TRUE(pack) << error;
        return *pack;
    }
    test::TempDir folder;
};

TEST_P(AssetReaderTest, ServesEveryFileWithItsBytes) {
    const AssetReader assets = reader();
    std::string error;
    EXPECT_EQ(assets.readText("project.json", error), R"({"mainScene": "main"})");
    // "./" and doubled slashes name the same file, as they do in a folder.
    EXPECT_EQ(assets.readText("scenes//sub/./extra.json", error), "{}");
    const auto empty = assets.read("textures/empty.png", error);
    // The optional tells success from failure, the bytes inside it may be none: both have to be
    // checked apart.
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->empty());
    // Listing goes down into subfolders, and the paths start at the assets root, not at the folder
    // asked for, so each can be handed straight back to read.
    EXPECT_EQ(assets.files("scenes"),
              (std::vector<std::string>{"scenes/main.json", "scenes/sub/extra.json"}));
    EXPECT_TRUE(assets.files("nothing_here").empty());
    EXPECT_TRUE(assets.isFile("scenes/main.json"));
    // isFile answers a plain false for a folder and for a path that leaves the root; it has no
    // error to give.
    EXPECT_FALSE(assets.isFile("scenes"));
    EXPECT_FALSE(assets.isFile("../project.json"));
}

TEST_P(AssetReaderTest, EachProblemIsOneErrorNamingTheFile) {
    const AssetReader assets = reader();
    // The message repeats the path just as it was asked for, behind "assets/", hence the double
    // slash for an absolute path and the bare "assets/" for an empty one. Leaving is judged by
    // depth: "scenes/../../x" goes to 1, back to 0 and then to -1, so it is refused although it
    // starts inside.
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"scenes/none.json", "assets/scenes/none.json: no such file"},
        {"scenes", "assets/scenes: is a folder, not a file"},
        {"../outside.json", "assets/../outside.json: asset path '../outside.json' leaves assets/"},
        {"scenes/../../x", "assets/scenes/../../x: asset path 'scenes/../../x' leaves assets/"},
        {"/etc/passwd", "assets//etc/passwd: asset path '/etc/passwd' must be relative to assets/"},
        {"", "assets/: empty asset path"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a message left by the one before cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(assets.read(c.path, error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_FALSE(assets.readJson("scenes/main.json", error));
    // rfind with position 0 matches at the start only. The file, line and column are fixed; the
    // parser's own wording after them is left open.
    EXPECT_EQ(error.rfind("assets/scenes/main.json:2:15: syntax error", 0), 0u) << error;
}

// The last argument gives the runs readable names, ending in Folder or Pack instead of a number.
INSTANTIATE_TEST_SUITE_P(Sources, AssetReaderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Pack" : "Folder"; });

TEST(FolderAssets, ALinkLeadingOutOfTheFolderIsRefused) {
    test::TempDir outside;
    // The target exists and has content, so the refusal below is about where the link leads, not
    // about a missing file.
    outside.write("secret.txt", "secret");
    test::TempDir folder;
    std::filesystem::create_symlink(outside.path() / "secret.txt", folder.path() / "link.txt");
    std::string error;
    EXPECT_FALSE(AssetReader(folder.path()).read("link.txt", error));
    EXPECT_EQ(error, "assets/link.txt: asset path 'link.txt' leads outside assets/");
    // Nor does the pack take it in.
    EXPECT_FALSE(packFolder(folder.path(), error));
    // One such link fails the whole pack; it is not left out silently.
    EXPECT_NE(error.find("leads outside assets/"), std::string::npos) << error;
}

TEST(FolderAssets, NoFolderHasNoFiles) {
    std::string error;
    // An empty path stands for having no assets folder. Reading then fails with a message of its
    // own instead of looking in the current directory.
    EXPECT_FALSE(AssetReader(std::filesystem::path()).read("project.json", error));
    EXPECT_EQ(error, "assets/project.json: no assets folder to read it from");
}

// A pack of two files, "a.txt" = "hello" and "b/c.txt" = "!", with each part found by offset.
struct SmallPack {
    std::vector<std::uint8_t> image;
    // The folder is gone once the constructor ends; the image in memory is all that remains. Each
    // case below makes its own and can damage it freely.
    SmallPack() {
        test::TempDir folder;
        folder.write("a.txt", "hello");
        folder.write("b/c.txt", "!");
        std::string error;
        image = *packFolder(folder.path(), error);
    }
    // Offset of the first occurrence of `text` in the image.
    std::size_t find(const std::string& text) const {
        // A text that is not there gives the image's size, one past the last valid index.
        const auto at = std::search(image.begin(), image.end(), text.begin(), text.end());
        return static_cast<std::size_t>(at - image.begin());
    }
};

TEST(PackImage, ADamagedImageIsRefusedWithWhatIsWrong) {
    // Files are numbered from 0: with a count of 3 over two real files, the missing one is file 2.
    // The replaced paths are 7 characters long, as "b/c.txt" is, so only the text changes and the
    // rest of the image stays in place. "a.txt//" differs from "a.txt" as text but names the same
    // file, so it counts as a duplicate.
    const struct {
        const char* name;
        std::function<void(SmallPack&)> damage;
        const char* error;
    } cases[] = {
        {"not a pack", [](SmallPack& p) { p.image[0] = 'X'; }, "my.pack: not an asset pack"},
        {"cut in the header", [](SmallPack& p) { p.image.resize(10); }, "my.pack: cut short"},
        {"more files than listed", [](SmallPack& p) { p.image[8] = 3; },
         "my.pack: file 2: the list of files is cut short"},
        {"bytes beyond the end", [](SmallPack& p) { p.image[p.find("a.txt") + 5 + 8] = 0xFF; },
         "my.pack: file 0 (a.txt): its bytes lie outside the pack"},
        {"a path out of assets",
         [](SmallPack& p) { std::memcpy(&p.image[p.find("b/c.txt")], "../c.tx", 7); },
         "my.pack: file 1: asset path '../c.tx' leaves assets/"},
        {"a path twice",
         [](SmallPack& p) { std::memcpy(&p.image[p.find("b/c.txt")], "a.txt//", 7); },
         "my.pack: file 1 (a.txt//): the path is in the pack twice"},
    };
    for (const auto& c : cases) {
        SmallPack pack;
        c.damage(pack);
        std::string error;
        EXPECT_FALSE(AssetReader::fromPackImage(pack.image, "my.pack", error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // The untouched image is accepted, which shows that the refusals above come from the damage
    // alone.
    SmallPack whole;
    std::string error;
    const auto assets = AssetReader::fromPackImage(whole.image, "my.pack", error);
    ASSERT_TRUE(assets) << error;
    EXPECT_EQ(assets->readText("b/c.txt", error), "!");
}

TEST(PackImage, APackFileIsReadFromItsPath) {
    SmallPack small;
    test::TempDir dir;
    // Built from iterators, so zero bytes in the image do not end the string early.
    dir.write("game.pack", std::string(small.image.begin(), small.image.end()));
    std::string error;
    const auto assets = AssetReader::fromPackFile(dir.path() / "game.pack", error);
    ASSERT_TRUE(assets) << error;
    EXPECT_EQ(assets->readText("a.txt", error), "hello");
    EXPECT_FALSE(AssetReader::fromPackFile(dir.path() / "none.pack", error));
    // Searched for, not compared whole, because the temporary folder's path stands in front of it.
    EXPECT_NE(error.find("none.pack: cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace kiln
