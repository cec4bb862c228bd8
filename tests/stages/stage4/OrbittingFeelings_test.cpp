// The orbit of the boy's feelings: the layout on the ellipse, the figures joining one after
// another, the crossing sounds, and the two looks of the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stages/set-pieces/SetPieces.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Builds an orbit of bare figures and checks where each stands, which half shows and which sounds
// play. A figure's place follows from the orbit's rotationAngle less its own offset, so tests
// usually set that angle and call UpdateView, which needs no frames. Frames are run where time
// itself matters, for the turning and the fades. Make has to come first in each test, since it
// fills the orbit, figures and offsets the helpers read.
class OrbitTest : public EngineTest {
protected:
    OrbittingFeelings* orbit = nullptr;
    std::vector<Feeling*> figures;

    void Make(std::vector<float> offsets) {
        GameObject* go = GameObject::Create("Orbit");
        orbit = go->AddComponent<OrbittingFeelings>();
        // Figures and offsets are parallel lists: figure i is placed with offsets[i], so one
        // figure is made for each offset.
        for (size_t i = 0; i < offsets.size(); ++i) {
            GameObject* f = GameObject::Create("Feeling" + std::to_string(i));
            f->transform().SetParent(&go->transform());
            auto* feeling = f->AddComponent<Feeling>();
            // Makes the two halves alike, each with its own renderer, and stores them through a
            // pointer to the matching field of the figure.
            for (auto [name, half] : {std::pair{"Front", &feeling->front}, std::pair{"Back", &feeling->back}}) {
                GameObject* h = GameObject::Create(name);
                h->transform().SetParent(&f->transform());
                h->AddComponent<SpriteRenderer>();
                *half = Ref<GameObject>(h);
            }
            orbit->feelings.push_back(Ref<Feeling>(feeling));
            figures.push_back(feeling);
        }
        orbit->feelingsAngularOffset = offsets;
        // The first start leaves the orbit stopped, so it has to be over before a test calls
        // StartOrbitting.
        Frames(1);  // first start: stopped
    }
    Vector3 At(int i) const { return figures[i]->transform().localPosition; }
    bool Front(int i) const { return figures[i]->front->activeSelf(); }
    bool Back(int i) const { return figures[i]->back->activeSelf(); }
    int CountPlayed(const std::string& clip) const {
        auto s = SoundsPlayed();
        return static_cast<int>(std::count(s.begin(), s.end(), clip));
    }
};

TEST_F(OrbitTest, TheEllipseScalesAndSortsTheFiguresByHeight) {
    Make({0});
    EXPECT_FALSE(orbit->isOrbitting);
    struct Case {
        float angle, x, y, scale;
        bool front;
    };
    // The ellipse is 30 wide and 6 high from its centre. Scale runs from 1.2 at the lowest point
    // to 0.9 at the highest, so height 0 gives the midpoint 1.05, and height 0 already shows the
    // back half.
    for (const Case& c : {Case{270, 0, -6, 1.2f, true}, Case{90, 0, 6, 0.9f, false}, Case{0, 30, 0, 1.05f, false}}) {
        orbit->rotationAngle = c.angle;
        orbit->UpdateView();
        EXPECT_NEAR(At(0).x, c.x, 1e-3) << c.angle;
        EXPECT_NEAR(At(0).y, c.y, 1e-3) << c.angle;
        EXPECT_NEAR(figures[0]->transform().localScale.x, c.scale, 1e-4) << c.angle;
        EXPECT_EQ(Front(0), c.front) << c.angle;
        EXPECT_EQ(Back(0), !c.front) << c.angle;
    }
}

TEST_F(OrbitTest, FiguresJoinOneAfterAnotherAtTheFront) {
    Make({0, 120, 240});
    orbit->StartOrbitting();
    // Until they join, figures wait inactive at the ellipse's right end.
    for (Feeling* f : figures) {
        EXPECT_FALSE(f->gameObject()->activeSelf());
        EXPECT_NEAR(f->transform().localPosition.x, 30, 1e-4);
    }
    auto activeAt = [&](float a) {
        orbit->rotationAngle = a;
        orbit->UpdateView();
        int n = 0;
        for (Feeling* f : figures) n += f->gameObject()->activeSelf();
        return n;
    };
    // A figure joins when the angle less its offset reaches -90. Offset 0 is past that at angle 0,
    // offset 120 joins at 30 and offset 240 at 150, so 29 and 149 check the last degree before.
    EXPECT_EQ(activeAt(0), 1);
    EXPECT_EQ(activeAt(29), 1);
    EXPECT_EQ(activeAt(30), 2);
    EXPECT_EQ(activeAt(149), 2);
    EXPECT_EQ(activeAt(150), 3);
    orbit->UpdateView();
    EXPECT_NEAR(At(2).y, -6, 1e-3) << "the newcomer enters at the front-most point (150 - 240 = -90)";
}

TEST_F(OrbitTest, OrbittingTurnsByTheSpeedAndKeepsTheAngleUnder360) {
    Make({0});
    orbit->angularSpeed = 90;
    orbit->StartOrbitting();
    const int steps = static_cast<int>(std::lround(5 / Time::fixedDeltaTime()));
    Frames(steps, Time::fixedDeltaTime());  // 5 s: 450 degrees
    // 450 degrees wraps to 90.
    EXPECT_NEAR(orbit->rotationAngle, 90, 0.5);
    orbit->StopOrbitting();
    Frames(10, Time::fixedDeltaTime());
    EXPECT_NEAR(orbit->rotationAngle, 90, 0.5) << "a stopped orbit stays where it is";
}

TEST_F(OrbitTest, EachCrossingSoundsOnceALapAndNeedsBothClips) {
    Make({0});
    orbit->sfxOrbitBack = AudioClip::Find("sfx_s4_orbit_back");
    orbit->sfxOrbitFront = AudioClip::Find("sfx_s4_orbit_front");
    // A clip that failed to load would silence both crossings, so loading is checked before
    // counting.
    ASSERT_TRUE(orbit->sfxOrbitBack);
    ASSERT_TRUE(orbit->sfxOrbitFront);
    orbit->StartOrbitting();
    auto lap = [&](float step) {
        for (float a = 0; a < 360; a += step) {
            orbit->rotationAngle = a;
            orbit->UpdateView();
        }
    };
    // One-degree steps land in each crossing's window several times in a row, yet a single sound
    // may come of it.
    lap(1);
    EXPECT_EQ(CountPlayed("sfx_s4_orbit_back"), 1);
    EXPECT_EQ(CountPlayed("sfx_s4_orbit_front"), 1);
    lap(6);  // more than 5 degrees a step: the window can be stepped over
    // The count includes the first lap's sound, so this lap may add one at most.
    EXPECT_LE(CountPlayed("sfx_s4_orbit_back"), 2);

    // Forgets the sounds of both laps, so the next check sees the last lap alone.
    traces.clear();
    orbit->sfxOrbitFront = AudioClip{};
    lap(1);
    EXPECT_TRUE(SoundsPlayed().empty()) << "with one clip missing no crossing sounds at all";
}

TEST_F(OrbitTest, TheFrontFadesToTheCutsceneAndThePlayLook) {
    Make({0});
    auto* front = figures[0]->front->GetComponent<SpriteRenderer>();
    orbit->rotationAngle = 270;  // in front, where the front half shows
    orbit->ToGameMode();
    Frames(40);
    // The play look leaves the front half partly transparent, at about 0.71, and the cutscene look
    // brings it back to opaque.
    EXPECT_NEAR(front->color.a, 180.f / 255.f, 0.01);
    orbit->ToCutsceneMode();
    Frames(40);
    EXPECT_NEAR(front->color.a, 1, 0.01);
}

}  // namespace
