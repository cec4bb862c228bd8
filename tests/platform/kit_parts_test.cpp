// Checkpoint base, path follower, player-bounds clamp, camera base and game manager base.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Camera.hpp"
#include "platform/core/SceneBuilder.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/CheckPointBase.hpp"
#include "platform/kit/FollowCamera.hpp"
#include "platform/kit/GameManagerBase.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/kit/MovementPath.hpp"
#include "platform/kit/PlayerBoundsClamp.hpp"
#include "tests/platform/kit_support.hpp"

namespace {

// Writes one entry per call: its own name, the checkpoint's name, and a mark if the player is
// already alive. The log thus shows the order of the calls and that the player is revived before
// the listeners hear of it.
class ResetProbe : public Component, public IRespawnListener {
    VOVIV_COMPONENT(ResetProbe, Component)
public:
    std::vector<std::string>* log = nullptr;
    void onPlayerRespawnInThisCheckpoint(CheckPointBase* cp, CharacterBehaviour* player) override {
        log->push_back(name() + "@" + cp->name() + (player && !player->IsDead ? "+alive" : ""));
    }
};

using KitParts = KitTest;

TEST_F(KitParts, CheckpointRespawnsThePlayerThenResetsListenersInOrder) {
    std::vector<std::string> log;
    GameObject* cpObject = GameObject::Create("CP");
    cpObject->transform().SetPosition({3, 2, 0});
    auto* cp = cpObject->AddComponent<CheckPointBase>();
    auto probe = [&](const char* n) {
        auto* p = GameObject::Create(n)->AddComponent<ResetProbe>();
        p->log = &log;
        return p;
    };
    ResetProbe* a = probe("A");
    ResetProbe* b = probe("B");
    ResetProbe* gone = probe("Gone");
    // Assigned in another order than created, so the log shows which of the two orders counts.
    cp->AssignObjectToCheckPoint(b);
    cp->AssignObjectToCheckPoint(a);
    cp->AssignObjectToCheckPoint(gone);
    cp->AssignObjectToCheckPoint(b);
    cp->AssignObjectToCheckPoint(nullptr);
    // The second B is kept as an entry of its own and the null is dropped, which makes four.
    EXPECT_EQ(cp->ListenerCount(), 4u);
    // The checkpoint still holds an entry for this listener; SpawnPlayer has to pass over it
    // without calling it.
    Destroy(gone->gameObject());

    CharacterBehaviour* player = Character(0, 0);
    Frames(1, kDt);
    player->Flip();
    player->Kill();
    cp->SpawnPlayer(player);
    // B was assigned twice and is therefore told twice, at its two places in the list.
    EXPECT_EQ(log, (std::vector<std::string>{"B@CP+alive", "A@CP+alive", "B@CP+alive"}));
    EXPECT_EQ(player->transform().position(), cpObject->transform().position());
    EXPECT_TRUE(player->IsFacingRight);
    // This coroutine ends at once, so the handle that comes back is already finished.
    EXPECT_FALSE(cp->StartCoroutine(cp->PlayerHitCheckPointCo(10)).IsRunning());
}

TEST_F(KitParts, PathFollowerTravelsThePointsOnceAndStopsAtTheLast) {
    GameObject* pathObject = GameObject::Create("Path");
    auto* path = pathObject->AddComponent<MovementPath>();
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{2, 0, 0}, Vector3{2, 3, 0}}) {
        GameObject* point = GameObject::Create("Point");
        point->transform().SetPosition(p);
        path->Points.push_back(&point->transform());
    }
    GameObject* mover = GameObject::Create("Mover");
    // Far from the path on purpose: the follower has to jump to the first point instead of
    // travelling there.
    mover->transform().SetPosition({9, 9, 0});
    auto* f = mover->AddComponent<PathFollower>();
    f->Path = path;
    f->Speed = 5;
    Frames(1, kDt);
    // After the jump it may have made at most one step of 0.02 s along the path, which is 0.1
    // units at speed 5.
    EXPECT_LT(Vector3::Distance(mover->transform().position(), {0, 0, 0}), 5 * 0.021f);
    Frames(12, kDt);  // 0.2 s more: along the first leg
    EXPECT_NEAR(f->CurrentSpeed.magnitude(), 5.f, 1e-3f);
    // The legs are 2 and 3 units long, so the whole way takes one second at speed 5. Two seconds
    // show that the follower neither turns back nor starts again.
    Frames(120, kDt);
    EXPECT_EQ(mover->transform().position(), (Vector3{2, 3, 0}));
    EXPECT_EQ(f->CurrentSpeed, Vector3{});

    // Lerp covers a part of the remaining way per step: 1/6 at 10 units/s and 60 steps a second.
    Time::SetFixedDeltaTime(1.f / 60.f);
    auto* lerp = GameObject::Create("Lerp")->AddComponent<PathFollower>();
    lerp->Path = path;
    lerp->Type = PathFollowType::Lerp;
    lerp->Speed = 10;
    // The steps are counted instead of taken from the frames, because the number of physics steps
    // in 7 frames need not be exactly 7.
    int64_t before = Engine::Get().StepCount();
    Frames(7, kDt);  // one step reaches the first point, the others go towards the second
    int moving = static_cast<int>(Engine::Get().StepCount() - before) - 1;
    ASSERT_GE(moving, 5);
    // Each step leaves 5/6 of the way to x 2. After 6 steps 2 * 0.335 = 0.67 is left, so x is
    // about 1.33.
    EXPECT_NEAR(lerp->transform().position().x, 2.f - 2.f * std::pow(5.f / 6.f, static_cast<float>(moving)), 1e-3f);

    // A follower without a path must log the error and stay where it is.
    auto* lost = GameObject::Create("Lost")->AddComponent<PathFollower>();
    Frames(2, kDt);
    EXPECT_TRUE(Logged("Path Cannot be null"));
    EXPECT_EQ(lost->transform().position(), Vector3{});
}

// Builds the kit's components from scene text and checks that numbers, enums, sounds, nested
// parameters and references to other objects arrive in the right fields.
TEST_F(KitParts, SceneFilesNameTheKitAndItsFields) {
    const Json scene = Json::parse(R"([
      {"name": "P0", "position": [1, 0]},
      {"name": "P1", "position": [4, 0]},
      {"name": "Path", "components": [{"type": "MovementPath", "Points": ["/P0", "/P1"]}]},
      {"name": "Mover", "components": [{"type": "PathFollower", "Path": "/Path", "Type": 1, "Speed": 2.5}]},
      {"name": "Player", "layer": "Player", "components": [
        {"type": "BoxCollider2D", "size": [0.8, 1.4]},
        {"type": "RaycastController", "DefaultParameters": {"Gravity": -30, "MaxFallSpeed": 12}},
        {"type": "CharacterBehaviour", "MovementSpeed": 4, "NumberOfJumps": 2, "JumpEnabled": false,
         "PlayerJumpSfx": "sfx_jump", "PlayerHitSfx": "sfx_hit", "DefaultParameters": {"JumpHeight": 3}},
        {"type": "PlayerBoundsClamp", "Above": 0, "Below": 2},
        {"type": "CheckPointBase"}, {"type": "LevelLimitsBox"}, {"type": "GameManagerBase"},
        {"type": "FollowCamera", "MinimumZoom": 4, "MaximumZoom": 6}]}
    ])");
    // Build only notes the references to other objects here; they are linked by Resolve once all
    // roots exist, so an object may name one that comes later.
    std::vector<PendingReference> refs;
    std::vector<std::unique_ptr<GameObject>> roots;
    // Plain pointers for Resolve, which needs the roots while the unique_ptrs still own them.
    std::vector<GameObject*> raw;
    std::string error;
    for (const Json& od : scene) {
        roots.push_back(SceneBuilder::Build(od, "kit.json", "", nullptr, refs, error));
        ASSERT_TRUE(roots.back()) << error;
        raw.push_back(roots.back().get());
    }
    ASSERT_TRUE(SceneBuilder::Resolve(refs, raw, false, error)) << error;
    // The engine takes over the roots here. Moving a unique_ptr does not move the object, so the
    // references linked before stay valid.
    for (auto& r : roots) Engine::Get().AdoptRoot(std::move(r));

    GameObject* player = GameObject::Find("Player");
    auto* c = player->GetComponent<CharacterBehaviour>();
    EXPECT_EQ(player->layer, kPlayer);
    EXPECT_EQ(c->MovementSpeed, 4.f);
    EXPECT_EQ(c->NumberOfJumps, 2);
    EXPECT_FALSE(c->JumpEnabled);
    EXPECT_EQ(c->PlayerJumpSfx.name(), "sfx_jump");
    EXPECT_EQ(c->PlayerHitSfx.name(), "sfx_hit");
    // The text sets only DefaultParameters; the current ones must have been started from them.
    EXPECT_EQ(c->CurrentParameters.JumpHeight, 3.f);
    EXPECT_EQ(c->Controller()->CurrentParameters.Gravity, -30.f);
    // Enums are written as their numbers in the scene text: 2 is Kill here, and Type 1 below is
    // Lerp.
    EXPECT_EQ(player->GetComponent<PlayerBoundsClamp>()->Below, PlayerBoundsClamp::BoundsBehavior::Kill);
    EXPECT_EQ(player->GetComponent<FollowCamera>()->MaximumZoom, 6.f);
    auto* f = GameObject::Find("Mover")->GetComponent<PathFollower>();
    ASSERT_TRUE(f->Path);
    EXPECT_EQ(f->Path->Points.size(), 2u);
    EXPECT_EQ(f->Type, PathFollowType::Lerp);
    EXPECT_EQ(f->Speed, 2.5f);
}

// Replaces the kill with a counter. The character stays alive, so the test can see both that a
// kill was asked for and where the box was put.
class CountingClamp : public PlayerBoundsClamp {
    VOVIV_COMPONENT(CountingClamp, PlayerBoundsClamp)
public:
    int kills = 0;
    void KillPlayer() override { ++kills; }
};

// Puts the character's centre on one edge of the level, so that half of its box sticks out, and
// checks where the clamp leaves it.
TEST_F(KitParts, PlayerBoundsHoldTheBoxInsideBySide) {
    using B = PlayerBoundsClamp::BoundsBehavior;
    struct Case {
        const char* side;
        B behaviour;
        Vector2 start, expected;
        int kills;
    };
    // Bounds x [-5, 5], y [-3, 3]; the character's box is 0.8 x 1.4 around its position.
    const Case cases[] = {
        {"Right", B::Constrain, {5, 0}, {4.6f, 0}, 0},  {"Right", B::Kill, {5, 0}, {4.6f, 0}, 1},
        {"Right", B::Nothing, {5, 0}, {5, 0}, 0},       {"Left", B::Constrain, {-5, 0}, {-4.6f, 0}, 0},
        {"Above", B::Constrain, {0, 3}, {0, 2.3f}, 0},  {"Below", B::Kill, {0, -3}, {0, -2.3f}, 1},
        {"Below", B::Nothing, {0, -3}, {0, -3}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.side << " " << static_cast<int>(k.behaviour));
        Engine::Get().ResetForTests();
        GameObject* limits = GameObject::Create("Limits");
        limits->tag = "LevelBounds";
        auto* lb = limits->AddComponent<BoxCollider2D>();
        lb->size = {10, 6};
        lb->isTrigger = true;
        GameObject* go = GameObject::Create("Player");
        go->transform().SetPosition({k.start.x, k.start.y, 0});
        go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
        auto* ch = go->AddComponent<CharacterBehaviour>();
        auto* clamp = go->AddComponent<CountingClamp>();
        // All sides are switched off first, so that only the side named by the case can move or
        // kill the character.
        clamp->Above = clamp->Below = clamp->Left = clamp->Right = B::Nothing;
        // The choice below yields a reference to one of the four fields, and the behaviour is
        // assigned through it.
        std::string side = k.side;
        (side == "Right" ? clamp->Right : side == "Left" ? clamp->Left : side == "Above" ? clamp->Above : clamp->Below) =
            k.behaviour;
        Frames(1, kDt);
        EXPECT_NEAR(go->transform().position().x, k.expected.x, 1e-4f);
        EXPECT_NEAR(go->transform().position().y, k.expected.y, 1e-4f);
        EXPECT_EQ(clamp->kills, k.kills);

        ch->IsDead = true;  // a dead character is left where it is
        // Put back over the edge: where the living character was moved inside, the dead one must
        // stay.
        go->transform().SetPosition({k.start.x, k.start.y, 0});
        Frames(1, kDt);
        EXPECT_EQ(go->transform().position().x, k.start.x);
    }
}

TEST_F(KitParts, CameraFollowsItsTargetInsideTheLevelLimits) {
    GameObject* limits = GameObject::Create("Limits");
    limits->tag = "LevelBounds";
    limits->AddComponent<BoxCollider2D>()->size = {20, 10};  // x [-10, 10], y [-5, 5]
    limits->GetComponent<BoxCollider2D>()->isTrigger = true;
    limits->AddComponent<LevelLimitsBox>();
    GameObject* target = GameObject::Create("Target");
    target->transform().SetPosition({1, 1, 0});
    auto* player = target->AddComponent<CharacterBehaviour>();
    // The camera is not handed its target directly; the test only registers the player with the
    // game manager.
    GameManagerBase::Instance()->Player = player;

    GameObject* camObject = GameObject::Create("Camera");
    camObject->tag = "MainCamera";
    camObject->transform().SetPosition({0, 0, -10});
    Camera* cam = camObject->AddComponent<Camera>();
    auto* follow = camObject->AddComponent<FollowCamera>();
    // Equal limits fix the zoom, so the view is 6 units high and the edges below can be worked
    // out.
    follow->MinimumZoom = follow->MaximumZoom = 3;
    Frames(60, kDt);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3.f);
    EXPECT_NEAR(camObject->transform().position().x, 1.f, 0.02f);
    EXPECT_NEAR(camObject->transform().position().y, 1.f, 0.02f);
    EXPECT_EQ(camObject->transform().position().z, -10.f);

    // The target is far outside the level. The view must stop with its right edge at 10 and its
    // lower edge at -5, though the target is still further on.
    target->transform().SetPosition({30, -30, 0});
    Frames(120, kDt);
    Rect view = cam->ViewRect();
    EXPECT_NEAR(view.xMax(), 10.f, 1e-3f);
    EXPECT_NEAR(view.yMin(), -5.f, 1e-3f);

    // A shake moves a camera that does not follow, which rests where it was afterwards.
    follow->FollowsPlayer = false;
    // Lets the camera settle without following before its resting place is noted.
    Frames(2, kDt);
    Vector3 rest = camObject->transform().position();
    follow->Shake({0.5f, 0.2f, 0});
    bool moved = false;
    // Several frames are looked at, because the shake may pass through the resting place in one of
    // them.
    for (int i = 0; i < 6; ++i) {
        Frames(1, kDt);
        moved = moved || !(camObject->transform().position() == rest);
    }
    EXPECT_TRUE(moved);
    Frames(30, kDt);
    EXPECT_LT(Vector3::Distance(camObject->transform().position(), rest), 1e-4f);
}

// Adds nothing of its own; it shows that a game's subclass can take the place of the base manager.
class GameManagerVariant : public GameManagerBase {
    VOVIV_COMPONENT(GameManagerVariant, GameManagerBase)
};

TEST_F(KitParts, GameManagerIsOnePersistentInstance) {
    auto* variant = GameObject::Create("Variant")->AddComponent<GameManagerVariant>();
    EXPECT_EQ(GameManagerBase::Instance(), variant);
    GameObject* duplicate = GameObject::Create("Duplicate");
    duplicate->AddComponent<GameManagerBase>();
    // The second manager is gone after one frame, and with it the whole object it sat on.
    Frames(1, kDt);
    EXPECT_EQ(GameObject::Find("Duplicate"), nullptr);
    EXPECT_TRUE(variant->gameObject()->keptAcrossLoads());

    variant->Pause();
    EXPECT_TRUE(variant->Paused);
    EXPECT_EQ(Time::timeScale(), 0.f);
    // Pause is a switch: the second call resumes the game and sets the time scale back to 1.
    variant->Pause();
    EXPECT_FALSE(variant->Paused);
    EXPECT_EQ(Time::timeScale(), 1.f);
    variant->AddPoints(3);
    // Reset also takes away the right to move, and UnFreezeCharacter has to give it back.
    variant->Reset();
    EXPECT_EQ(variant->Points, 0);
    EXPECT_FALSE(variant->CanMove);
    variant->UnFreezeCharacter();
    EXPECT_TRUE(variant->CanMove);
}

}  // namespace
