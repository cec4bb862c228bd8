// The offer panel at the start of the sinking level, played on the real binary.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ReplayRun.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Json = nlohmann::json;

// Closed on its "No", one press closes the panel
// and does nothing else (no pause, no second entry), whether it comes before the panel has
// stopped the level, after, or as a click on the button; the next Space pauses.
struct PanelPress {
    const char* name;
    const char* input;
};

class Level1bPanel : public ::testing::TestWithParam<PanelPress> {
protected:
    TempDir dir;
};

TEST_P(Level1bPanel, OnePressClosesTheOfferAndTheNextSpacePauses) {
    const std::string input = dir.path() + "/panel.input";
    {
        std::ofstream out(input);
        out << GetParam().input << "\n1.5 tap Space\n";
    }
    replay::Result run = replay::Run(dir.path(), input, "--scene SceneLevel1b --mode normal --frames 120");
    ASSERT_TRUE(run.ok);
    int declines = 0, menus = 0;
    double closed = -1, paused = -1;
    for (const Json& e : run.events) {
        const std::string ev = e["event"];
        if (ev == "menu" && e["handler"] != "") ++menus;
        if (ev == "menu" && e["handler"] == "Level2bNoInfo") ++declines;
        if (ev == "screen" && e["name"] == "GameTips" && e["state"] == "hidden") closed = e["time"];
        if (ev == "pause" && paused < 0) paused = e["time"];
    }
    EXPECT_EQ(declines, 1);
    EXPECT_EQ(menus, 1) << "the press acted on the panel only";
    EXPECT_GE(closed, 0) << "the panel closed";
    EXPECT_NEAR(paused, 1.5, 0.02) << "no pause until the second Space";
}

INSTANTIATE_TEST_SUITE_P(Presses, Level1bPanel,
                         ::testing::Values(PanelPress{"SpaceBeforeTheStop", "0.05 tap Space"},
                                           PanelPress{"SpaceOnceStopped", "0.5 tap Space"},
                                           PanelPress{"ClickOnNo", "0.5 click 800 437"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
