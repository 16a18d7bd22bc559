// One deterministic run of the first level drawn on desktop GL 3.3 core and again on OpenGL ES 3.0
// (the phones' path): the main menu over the level, then the glass ball rolling with the HUD.
// Region by region the two pictures hold the same colours, so a shader or a GL call that one
// path gets wrong shows here as the region it spoils. The pictures are written to
// $ORBEL_SCREENSHOT_DIR (the ES ones to its gles/ folder) or to a throw-away folder.
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "picture_fixture.h"

namespace {

class GlPathsPictureTest : public orbel_test::GamePictures {
protected:
    GlPathsPictureTest() { size = {270, 480}; }

    // The menu after the level has faded in, then the ball a second into its run.
    std::vector<std::shared_ptr<kiln::Texture>> drawOn(kiln::GlApi api) {
        open(api);
        if (HasFatalFailure()) return {};
        std::vector<std::shared_ptr<kiln::Texture>> pictures;
        run(90);
        pictures.push_back(picture(kept("paths_menu.png")));
        const std::uint64_t now = engine->time().frameCount;
        script->tap(now + 1, screen({0.5f, 0.45f}));
        script->drag(now + 10, screen({0.5f, 0.2f}), screen({0.5f, 0.7f}), 10);
        run(60);
        pictures.push_back(picture(kept("paths_rolling.png")));
        close();
        return pictures;
    }
};

constexpr int kColumns = 9;  // 30 x 30 pixel regions
constexpr int kRows = 16;

// The mean colour of each of kColumns x kRows regions, row by row from the bottom.
std::vector<glm::vec3> regionColours(const kiln::Texture& picture) {
    std::vector<glm::vec3> sums(kColumns * kRows, glm::vec3(0.0f));
    std::vector<int> counts(kColumns * kRows, 0);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int region =
                (y * kRows / picture.height()) * kColumns + x * kColumns / picture.width();
            sums[region] += glm::vec3(glm::u8vec3(picture.texel(x, y)));
            ++counts[region];
        }
    }
    for (std::size_t i = 0; i < sums.size(); ++i) sums[i] /= float(std::max(counts[i], 1));
    return sums;
}

// The regions whose mean colours differ by more than `tolerance` in a channel, listed.
std::string differingRegions(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b,
                             float tolerance, int& count) {
    std::ostringstream list;
    count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const glm::vec3 d = glm::abs(a[i] - b[i]);
        if (std::max({d.r, d.g, d.b}) > tolerance) {
            ++count;
            list << "  region (" << i % kColumns << ", " << i / kColumns << "): " << a[i].r << ","
                 << a[i].g << "," << a[i].b << " and " << b[i].r << "," << b[i].g << "," << b[i].b
                 << "\n";
        }
    }
    return list.str();
}

TEST_F(GlPathsPictureTest, TheSameRunLooksTheSameOnGl33AndOnGlEs30) {
    const auto desktop = drawOn(kiln::GlApi::Core33);
    ASSERT_FALSE(HasFatalFailure());
    const auto es = drawOn(kiln::GlApi::Es30);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(desktop.size(), es.size());
    const char* moments[] = {"the main menu", "the ball rolling"};
    for (std::size_t i = 0; i < desktop.size(); ++i) {
        ASSERT_TRUE(desktop[i] && es[i]) << moments[i];
        const std::vector<glm::vec3> want = regionColours(*desktop[i]);
        // Two blank pictures would match as well: the scene must show, bright and dark.
        float darkest = 3 * 255.0f;
        float brightest = 0.0f;
        for (const glm::vec3& c : want) {
            darkest = std::min(darkest, c.r + c.g + c.b);
            brightest = std::max(brightest, c.r + c.g + c.b);
        }
        EXPECT_GT(brightest - darkest, 150.0f) << moments[i] << " shows nothing";
        int count = 0;
        const std::string list = differingRegions(want, regionColours(*es[i]), 8.0f, count);
        EXPECT_EQ(count, 0) << moments[i] << ": GL 3.3 and ES 3.0 differ in\n" << list;
    }
}

}  // namespace
