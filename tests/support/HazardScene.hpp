/*
 * Builds a minimal scene piece by piece, so a test creates just the boy, camera or child objects
 * it needs. A replacement camera controller stores the shakes it is asked for, and the level
 * manager is pointed at it so that scenery code going through the manager ends up in that list.
 * Objects made here are not deleted by hand; the engine reset of the base fixture brackets each
 * test.
 */
#pragma once
// Small scenes built in code for the effect, memento and scenery tests: the boy, a level
// manager whose camera records its shakes.
#include <vector>

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Layers.hpp"
#include "platform/kit/GameManagerBase.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "state/Globals.hpp"
#include "tests/support/EngineFixture.hpp"

class ShakeRecorder : public QAVCameraController {
    VOVIV_COMPONENT(ShakeRecorder, QAVCameraController)
public:
    std::vector<Vector3> shakes;
    // Stores the request without calling the base, so a test reads the exact vectors passed, in
    // call order.
    void Shake(Vector3 p) override { shakes.push_back(p); }
};

class HazardScene : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Globals::ResetForTests();
        Globals::storyModeType = StoryModeType::Normal;
        // With no gravity, bodies are not pulled away from where a test puts them.
        Physics2D::SetGravity({0, 0});
    }
    void TearDown() override {
        Globals::ResetForTests();
        EngineTest::TearDown();
    }

    // The boy, tagged and known to the game manager, away from everything.
    VovivCharacter* MakeBoy(Vector3 at = {50, 0, 0}) {
        GameObject* go = GameObject::Create("Voviv");
        go->tag = "Player";
        go->layer = LayerMask::NameToLayer("Player");
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
        go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        go->AddComponent<RaycastController>();
        // Added after the collider, body and raycaster, so those are already on the object when
        // the character arrives.
        auto* boy = go->AddComponent<VovivCharacter>();
        GameManagerBase::Instance()->Player = boy;
        return boy;
    }
    Collider2D* ColliderOf(Component* c) { return c->gameObject()->GetComponent<Collider2D>(); }

    // A level manager with no level around it, for the shakes of the scenery.
    ShakeRecorder* MakeCamera() {
        GameObject* cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>();
        auto* recorder = cam->AddComponent<ShakeRecorder>();
        GameObject* lm = GameObject::Create("LevelManagers");
        // The object is inactive while the manager is added, then switched on once it is in place.
        lm->SetActive(false);
        auto* manager = lm->AddComponent<QAVLevelManager>();
        lm->SetActive(true);
        Frames(1);
        // Set only after one frame has run, so the recorder replaces whatever camera the manager
        // held by then.
        manager->cameraQAV = recorder;
        return recorder;
    }
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        return go;
    }
    // Each frame lasts one fixed time step, so Steps(3) advances three fixed steps' worth of time.
    void Steps(int n) { Frames(n, Time::fixedDeltaTime()); }
};
