#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/render/SortingLayer.hpp"
#include "platform/render/Sprite.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TestPaths.hpp"

namespace {
int RunVoviv(const std::string& args) {
    std::string cmd = std::string(VOVIV_BINARY) + " " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}
}  // namespace

// The binary draws the fixture scene headless and writes the frame asked for.
TEST(RenderScreenshot, HeadlessPngOfAFrameAtTheWindowSize) {
    auto dir = std::filesystem::temp_directory_path() / ("voviv-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string png = (dir / "frame.png").string();
    std::string common = "--headless --content " + std::string(VOVIV_TEST_FIXTURES) + "/render --data-dir " + dir.string() +
                         " --app-dir " + dir.string();
    ASSERT_EQ(RunVoviv(common + " --frames 5 --screenshot " + png + " --at-frame 3"), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    auto at = [&](int x, int y) {
        unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    // 72 pixels a unit, the origin at the centre: "Left" at x -4, "Right" at x 4.
    EXPECT_EQ(at(352, 360), "255,0,0");
    EXPECT_EQ(at(928, 360), "0,0,255");
    EXPECT_EQ(at(640, 360), "0,0,0");
    stbi_image_free(px);

    // The last frame by default; a frame after the run's end is an error, not an empty file.
    std::filesystem::remove(png);
    EXPECT_EQ(RunVoviv(common + " --frames 2 --screenshot " + png), 0);
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_NE(RunVoviv(common + " --frames 2 --at-frame 3 --screenshot " + png), 0);
    EXPECT_NE(RunVoviv(common + " --frames 2 --at-frame 0 --screenshot " + png), 0);
    std::filesystem::remove_all(dir);
}

TEST_F(EngineTest, TheAuthoredSpriteTableAndSortingLayersLoadCleanly) {
    EXPECT_EQ(SpriteTable::errors(), "");
    for (const char* name : {"boy", "ground", "spike", "checkpoint", "level_end", "blood_splat"})
        EXPECT_NE(SpriteTable::Find(name), nullptr) << name;
    EXPECT_EQ(SpriteTable::Find("spike")->color, (Color{224 / 255.f, 36 / 255.f, 36 / 255.f, 1}));  // lethal is red
    EXPECT_LT(SortingLayer::GetLayerValueFromName("Background"), SortingLayer::GetLayerValueFromName("Characters"));
}
