// One physics step of a crowded level: 500 moving obstacles on paths (half of them arcs, half
// turning to face their way, the rest spinning) and 50 snakes of six segments, all moving.
// Without colliders the figure is the obstacles' own stepping; with a trigger collider on every
// part and segment it adds the physics world following 800 moving sensors.
#include <benchmark/benchmark.h>

#include <string>

#include "hazards/ArcObstaclePath.hpp"
#include "hazards/ArcObstaclePathNode.hpp"
#include "hazards/MovingObstacle.hpp"
#include "hazards/ObstacleObject.hpp"
#include "hazards/Snake.hpp"
#include "hazards/SnakeBody.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "state/Globals.hpp"
#include "state/ObstacleData.hpp"

namespace {

GameObject* Child(GameObject* parent, const std::string& name, Vector3 at = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent->transform());
    go->transform().SetPosition(at);
    return go;
}

// A long zigzag far from the others, so the motions last the whole benchmark.
ObstaclePath* MakePath(int i, bool arc) {
    GameObject* go = GameObject::Create("Path" + std::to_string(i));
    go->SetActive(false);
    ObstaclePath* path = arc ? go->AddComponent<ArcObstaclePath>() : go->AddComponent<ObstaclePath>();
    const float y = 3.f * static_cast<float>(i);
    for (int n = 0; n < 6; ++n) {
        GameObject* node = Child(go, "N" + std::to_string(n), {400.f * n, y + (n % 2) * 2.f});
        path->nodes.push_back(&node->transform());
        path->SFXs.push_back(n == 0 ? "sfx_obstacle_node" : "");
        if (arc && n < 5) {
            GameObject* control = Child(go, "C" + std::to_string(n), {400.f * n + 200, y + 5});
            node->AddComponent<ArcObstaclePathNode>()->controlPoint = &control->transform();
        }
    }
    go->SetActive(true);
    return path;
}

MovingObstacle* MakeMover(int i, ObstaclePath* path, bool snake, bool colliders) {
    GameObject* root = GameObject::Create("Mover" + std::to_string(i));
    root->SetActive(false);
    auto* m = root->AddComponent<MovingObstacle>();
    m->obstacleData = std::make_shared<ObstacleData>();
    m->path = path;
    m->speed = 5;
    m->isRotationFollowPath = i % 2 == 0;
    m->sharpRotation = i % 4 == 0;
    m->rotationSpeed = 90;
    m->finishType = Obstacle::FinishType::Stay;
    GameObject* part = Child(root, "Part");
    if (colliders) part->AddComponent<BoxCollider2D>()->isTrigger = true;
    if (snake) {
        auto* s = part->AddComponent<Snake>();
        for (int b = 0; b < 6; ++b) {
            GameObject* body = Child(part, "Body" + std::to_string(b));
            if (colliders) body->AddComponent<BoxCollider2D>()->isTrigger = true;
            s->bodies.push_back(body->AddComponent<SnakeBody>());
        }
    } else {
        part->AddComponent<ObstacleObject>();
    }
    root->SetActive(true);
    return m;
}

void BM_HazardsPhysicsStep(benchmark::State& state) {
    const bool colliders = state.range(0) != 0;
    Engine& engine = Engine::Get();
    engine.ResetForTests();
    SceneManager::ResetForTests();
    Trace::SetSink(nullptr);
    Globals::ResetForTests();
    Globals::storyModeType = StoryModeType::Normal;
    std::vector<MovingObstacle*> movers;
    for (int i = 0; i < 550; ++i) {
        const bool snake = i >= 500;
        movers.push_back(MakeMover(i, MakePath(i, !snake && i % 2 == 1), snake, colliders));
    }
    const double step = Time::fixedDeltaTime();
    engine.Frame(step);
    for (MovingObstacle* m : movers) m->SensorTriggered();
    for (int i = 0; i < 50; ++i) engine.Frame(step);  // snakes at full length
    for (auto _ : state) engine.Frame(step);  // one physics step a frame
    int moving = 0;
    for (MovingObstacle* m : movers) moving += m->isMoving;
    state.counters["moving"] = moving;
    engine.ResetForTests();
}
BENCHMARK(BM_HazardsPhysicsStep)->ArgName("colliders")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
