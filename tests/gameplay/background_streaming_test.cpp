// Background streaming: the window around the camera, its zoom factor and one-unit threshold;
// abstract backdrops drifting and fading inside their limits.
#include <cmath>

#include "gameplay/AbstractBackground.hpp"
#include "gameplay/LevelBackgroundManager.hpp"
#include "gameplay/LevelBackgroundManagerDebug.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Random.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
// Pieces and camera are placed by hand, one frame runs, and a piece's activeSelf then tells which
// side of the window it fell on. The controller is switched off, yet its MaximumZoom still sizes
// the window, so tests set it before the first frame.
class BackgroundStreaming : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<QAVCameraController>();
        camera->SetEnabled(false);  // placed by the tests alone
    }
    void TearDown() override {
        // The flag is static, so left on it would carry over into the tests that follow.
        LevelBackgroundManagerDebug::isEditing = false;
        EngineTest::TearDown();
    }
    GameObject* Piece(float x, float y) {
        GameObject* go = GameObject::Create("Piece");
        go->transform().SetPosition({x, y, 0});
        return go;
    }
    LevelBackgroundManager* Manager(std::vector<GameObject*> pieces, bool calculateY = true) {
        GameObject* go = GameObject::Create("Backgrounds");
        // Built inactive so that the list and calculateY are in place before the component wakes.
        go->SetActive(false);
        auto* m = go->AddComponent<LevelBackgroundManager>();
        for (auto* p : pieces) m->backgrounds.emplace_back(p);
        m->calculateY = calculateY;
        go->SetActive(true);
        return m;
    }
    void CameraAt(float x, float y) {
        camera->transform().SetPosition({x, y, -10});
        Frames(1);
    }
    QAVCameraController* camera = nullptr;
};

// The cases bracket limits of 28.8 across and 16.2 up at zoom 5.4. They grow in proportion to the
// zoom: 57.6 and 32.4 at 10.8, and 14.4 across at 2.7, which is why 14.5 is off there. With
// calculateY false a height of 500 is ignored, but 29 across still switches the piece off.
TEST_F(BackgroundStreaming, WindowIsAScreenAndAHalfEachWayTimesTheWidestZoom) {
    struct Case {
        float maximumZoom, x, y;
        bool calculateY, on;
    } cases[] = {
        {5.4f, 28.7f, 0, true, true},     {5.4f, 28.9f, 0, true, false},  {5.4f, -28.9f, 0, true, false},
        {5.4f, 0, 16.1f, true, true},     {5.4f, 0, -16.3f, true, false}, {10.8f, 57.5f, 0, true, true},
        {10.8f, 57.7f, 0, true, false},   {10.8f, 0, 32.3f, true, true},  {10.8f, 0, 32.5f, true, false},
        {5.4f, 10, 500, false, true},     {5.4f, 29, 500, false, false},  {2.7f, 14.5f, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.maximumZoom << " (" << c.x << ", " << c.y << ")");
        // Each case starts from a reset engine, so SetUp runs again to make a new camera and renew
        // the `camera` pointer.
        Engine::Get().ResetForTests();
        SetUp();
        camera->MaximumZoom = c.maximumZoom;
        // Offsets are added to a camera position of (100, 50), so a window measured from the
        // origin would fail.
        GameObject* piece = Piece(100 + c.x, 50 + c.y);
        GameObject* home = Piece(100, 50);
        home->SetActive(false);
        // The null entry sits before `home`, so an empty slot has to be passed over without ending
        // the pass.
        Manager({piece, nullptr, home}, c.calculateY);
        CameraAt(100, 50);
        EXPECT_EQ(piece->activeSelf(), c.on);
        EXPECT_TRUE(home->activeSelf()) << "a piece near the camera comes back on";
    }
}

// At zoom 5.4 the factor is 1, so the limits are 16 + 8 = 24 and 8 + 4 = 12. Both comparisons are
// strict: at exactly 24 a piece that is on is not switched off, and one that is off is not
// switched on.
TEST_F(BackgroundStreaming, PieceExactlyAtTheLimitKeepsItsState) {
    camera->MaximumZoom = 5.4f;
    GameObject* on = Piece(24, 0);
    GameObject* off = Piece(-24, 0);
    GameObject* high = Piece(0, 12);
    off->SetActive(false);
    LevelBackgroundManager* m = Manager({on, off, high});
    m->distanceX = 16, m->marginX = 8, m->distanceY = 8, m->marginY = 4;  // limits exact in floats
    CameraAt(0, 0);
    EXPECT_TRUE(high->activeSelf());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
}

TEST_F(BackgroundStreaming, ChecksOnlyAfterTheCameraMovedMoreThanOneUnit) {
    camera->MaximumZoom = 5.4f;
    GameObject* piece = Piece(30, 0);
    Manager({piece});
    CameraAt(0, 0);
    ASSERT_FALSE(piece->activeSelf());
    CameraAt(1.0f, 0);  // exactly one unit: no check
    CameraAt(1.0f, 0);
    EXPECT_FALSE(piece->activeSelf());
    // This move is about 1.39 from (0, 0) but only 0.58 from (1, 0), so it triggers a check only
    // if the one-unit move before it was not recorded as one. The piece is now 28.7 away, just
    // inside 28.8.
    CameraAt(1.3f, 0.5f);  // more than one from the last check at (0, 0)
    EXPECT_TRUE(piece->activeSelf());
    piece->SetActive(false);
    // The piece is 28.1 away, inside the window, so it can stay off only because no check ran.
    CameraAt(1.9f, 0.5f);  // 0.6 from the last check: the piece stays as it is
    EXPECT_FALSE(piece->activeSelf());
}

TEST_F(BackgroundStreaming, PiecesStayAsTheyAreWhileThePlayerIsDead) {
    camera->MaximumZoom = 5.4f;
    GameObject* go = GameObject::Create("Player");
    go->SetActive(false);
    go->tag = "Player";
    go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
    go->AddComponent<RaycastController>();
    go->AddComponent<SpriteRenderer>();
    auto* boy = go->AddComponent<VovivCharacter>();
    go->SetActive(true);
    QAVGameManager::InstanceQAV()->Player = boy;

    GameObject* piece = Piece(30, 0);
    Manager({piece});
    boy->Kill();
    CameraAt(0, 0);
    EXPECT_TRUE(piece->activeSelf());
    boy->RespawnAt(&go->transform());
    // The camera has not moved since the frame before. The check happens only if the frame with
    // the dead player did not store its position as checked.
    CameraAt(0, 0);
    EXPECT_FALSE(piece->activeSelf());
}

// The aid keeps to the 28.8 limit whatever the zoom: at 29 the piece goes off, though a zoom of
// 10.8 would stretch the limit to 57.6.
TEST_F(BackgroundStreaming, EditingAidAppliesTheWindowOnlyWhileEditingAndRestoresAllWhenOff) {
    camera->MaximumZoom = 10.8f;  // ignored by the aid
    camera->transform().SetPosition({0, 0, -10});
    GameObject* piece = Piece(29, 0);
    GameObject* go = GameObject::Create("Debug");
    auto* aid = go->AddComponent<LevelBackgroundManagerDebug>();
    aid->backgrounds.emplace_back(piece);
    Frames(1);
    EXPECT_TRUE(piece->activeSelf()) << "in play it does nothing";
    LevelBackgroundManagerDebug::isEditing = true;
    Frames(1);
    EXPECT_FALSE(piece->activeSelf());
    camera->transform().SetPosition({0.5f, 0, -10});  // no threshold while editing
    piece->transform().SetPosition({28, 0, 0});
    Frames(1);
    EXPECT_TRUE(piece->activeSelf());
    piece->transform().SetPosition({40, 0, 0});
    Frames(1);
    LevelBackgroundManagerDebug::isEditing = false;
    ASSERT_FALSE(piece->activeSelf());
    aid->SetEnabled(false);
    // No frame runs in between and isEditing is already false, so disabling the aid must itself
    // bring the pieces back.
    EXPECT_TRUE(piece->activeSelf());
}

class AbstractBackdrop : public EngineTest {};

TEST_F(AbstractBackdrop, ShapesDriftIntoTheirBoxAndFadeWithinTheirRange) {
    // A fixed seed makes the drift and the fades repeat from run to run.
    Random::InitState(5);
    GameObject* parent = GameObject::Create("Level");
    GameObject* backdrop = GameObject::Create("Backdrop");
    backdrop->transform().SetParent(&parent->transform(), false);
    backdrop->transform().localPosition = {3, 4, 0};
    GameObject* shape = GameObject::Create("Shape");
    shape->transform().SetParent(&backdrop->transform(), false);
    shape->transform().localPosition = {4, -3, 2};  // authored outside its box
    auto* sprite = shape->AddComponent<SpriteRenderer>();
    GameObject* still = GameObject::Create("Still");
    still->transform().SetParent(&backdrop->transform(), false);
    auto* stillSprite = still->AddComponent<SpriteRenderer>();

    backdrop->SetActive(false);
    auto* ab = backdrop->AddComponent<AbstractBackground>();
    AbstractBackgroundObject moving;
    moving.obj = shape;
    moving.positionChangeSpeed = 2;
    moving.alphaChangeSpeed = 2;
    moving.alphaMin = 0.4f;
    moving.alphaMax = 0.6f;
    moving.positionMaxDistance = {1, 0.5f};
    AbstractBackgroundObject fixed;  // a zero-size box at the origin and one opacity
    fixed.obj = still;
    fixed.alphaMin = fixed.alphaMax = 0.5f;
    fixed.positionMaxDistance = {0, 0};
    ab->objects = {moving, fixed};
    backdrop->SetActive(true);
    Frames(1);
    // The authored offset of (3, 4) is dropped: the backdrop is moved onto its parent's origin.
    EXPECT_EQ(backdrop->transform().localPosition, Vector3::zero());

    float lo = 1, hi = 0;
    bool inside = false;
    // `inside` latches on the first frame the shape is in its box. Until then it may travel freely
    // from (4, -3); afterwards it must stay within 1 across and 0.5 up, at z 0, on each frame.
    for (int i = 0; i < 60 * 20; ++i) {
        Frames(1);
        Vector3 p = shape->transform().localPosition;
        bool nowInside = std::fabs(p.x) <= 1.f + 1e-4f && std::fabs(p.y) <= 0.5f + 1e-4f && p.z == 0;
        if (inside) {
            EXPECT_TRUE(nowInside) << "left its box at frame " << i << ": " << p.x << ", " << p.y;
        }
        inside = inside || nowInside;
        lo = std::min(lo, sprite->color.a), hi = std::max(hi, sprite->color.a);
        EXPECT_EQ(still->transform().localPosition, Vector3::zero());
        EXPECT_FLOAT_EQ(stillSprite->color.a, 0.5f);
    }
    EXPECT_TRUE(inside);
    EXPECT_GE(lo, 0.4f - 1e-4f);
    EXPECT_LE(hi, 0.6f + 1e-4f);
    // The fade has to cover more than half of its 0.2 range, so an opacity that stands still
    // fails.
    EXPECT_GT(hi - lo, 0.1f);
    // The test never sets `renderer`; the component fills it in on its own copy of the entry.
    EXPECT_EQ(ab->objects[1].renderer.get(), stillSprite);
    EXPECT_FALSE(Logged(""));
}
}  // namespace
