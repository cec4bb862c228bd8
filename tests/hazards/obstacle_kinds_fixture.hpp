/*
 * Gives a test a freshly reset engine and game state, plus builders that place obstacles, paths
 * and a player in it. A test calls Make or MakePath, lets the world start with Frames or Steps,
 * and then moves the player in or triggers the obstacle. Steps advances by the fixed time step,
 * and Count searches the recorded traces for the events that followed. NodeMessages keeps path
 * messages in order of arrival. GameConfig and Globals are shared state, so set-up puts both in a
 * known condition and anything a test changes in them must come afterwards.
 */
#pragma once
// A small world for the obstacle kinds: obstacles built inactive so their fields are in place
// before creation, a boy to touch them, paths, and the trace lines they leave.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "gameplay/VovivCharacter.hpp"
#include "hazards/Obstacle.hpp"
#include "hazards/ObstacleObject.hpp"
#include "hazards/ObstaclePath.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Layers.hpp"
#include "platform/kit/RaycastController.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "state/GameConfig.hpp"
#include "state/Globals.hpp"
#include "tests/support/EngineFixture.hpp"

class ObstacleKinds : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Globals::ResetForTests();
        Globals::storyModeType = StoryModeType::Normal;
        Physics2D::SetGravity({0, 0});
        GameConfig* config = GameConfig::Instance();
        // Init comes before the write so that loading the configuration cannot overwrite the
        // switch set on the next line.
        config->Init();
        config->_invincibleMode = false;
    }
    void TearDown() override {
        Globals::ResetForTests();
        EngineTest::TearDown();
    }

    static GameObject* Child(GameObject* parent, const char* name, Vector3 position = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent->transform());
        // Set after parenting, so the value is an offset from the parent and not a world position.
        go->transform().localPosition = position;
        return go;
    }

    // An obstacle of kind T on a root at the origin, its collider part "Part" at `partAt`
    // (local). `configure` runs before the root becomes active.
    template <class T, class Part = ObstacleObject>
    T* Make(const char* name, const std::type_identity_t<std::function<void(T&, GameObject& part)>>& configure = {},
            Vector3 partAt = {}) {
        GameObject* root = GameObject::Create(name);
        root->SetActive(false);
        T* obstacle = root->AddComponent<T>();
        obstacle->obstacleData = std::make_shared<ObstacleData>();
        obstacle->obstacleData->id = name;
        GameObject* part = Child(root, "Part", partAt);
        part->layer = LayerMask::NameToLayer("Obstacles");
        auto* box = part->AddComponent<BoxCollider2D>();
        box->size = {1, 1};
        box->isTrigger = true;
        part->AddComponent<Part>();
        // Runs last, when the box and the part component already exist, so a callback can alter or
        // look up both. An empty function tests false and is skipped.
        if (configure) configure(*obstacle, *part);
        root->SetActive(true);
        return obstacle;
    }

    // A path through world points, measured on creation.
    template <class P = ObstaclePath>
    P* MakePath(const std::vector<Vector2>& points, const std::type_identity_t<std::function<void(P&)>>& configure = {}) {
        GameObject* go = GameObject::Create("Path");
        go->SetActive(false);
        P* path = go->AddComponent<P>();
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject* node = Child(go, ("Node" + std::to_string(i)).c_str());
            node->transform().SetPosition(points[i]);
            path->nodes.push_back(&node->transform());
        }
        if (configure) configure(*path);
        go->SetActive(true);
        return path;
    }

    VovivCharacter* MakeBoy(Vector3 at = {20, 0, 0}) {
        GameObject* go = GameObject::Create("Voviv");
        go->tag = "Player";
        go->layer = LayerMask::NameToLayer("Player");
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider2D>()->size = {0.8f, 1.4f};
        // Kinematic, so no force or collision pushes him and he stays exactly where a test puts
        // him.
        go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        go->AddComponent<RaycastController>();
        return go->AddComponent<VovivCharacter>();
    }
    // Reads damage as Health at exactly zero; a hit that left some health would not count.
    static bool Damaged(const VovivCharacter* boy) { return boy->Health == 0; }

    void Steps(int n) { Frames(n, Time::fixedDeltaTime()); }
    // Counts traces by plain text search, so the key and value must appear as
    // "event":"obstacle_reset" with no space after the colon. An empty name accepts any object,
    // and one trace adds at most one.
    int Count(const std::string& event, const std::string& name = {}) const {
        int n = 0;
        for (auto& t : traces)
            if (t.find("\"event\":\"" + event + "\"") != std::string::npos &&
                (name.empty() || t.find("\"name\":\"" + name + "\"") != std::string::npos))
                ++n;
        return n;
    }
    static Vector2 XY(const GameObject* go) { return go->transform().position(); }
};

// Records the node messages a mover sends up the hierarchy.
class NodeMessages : public Component {
    VOVIV_COMPONENT(NodeMessages, Component)
public:
    std::vector<std::string> heard;
    static void DeclareMessages(MessageBinder<NodeMessages>& m) {
        m("NodeA", &NodeMessages::A)("NodeB", &NodeMessages::B)("NodeC", &NodeMessages::C);
    }
    void A() { heard.push_back("NodeA"); }
    void B() { heard.push_back("NodeB"); }
    void C() { heard.push_back("NodeC"); }
};
