/*
 * Loads two small scenes from JSON written to a temporary content folder and checks that the
 * physics world follows them. The fixture builds the folder before each test and deletes it
 * afterwards. The test first probes the colliders made from PhysicsA, then adds a player marked to
 * survive loads and switches to PhysicsB, which is empty. Logged contacts and overlap queries then
 * show what the switch removed and who was told.
 */
#include <filesystem>
#include <fstream>

#include "platform/core/Content.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneManager.hpp"
#include "tests/platform/physics_support.hpp"
#include "tests/support/TestPaths.hpp"

REGISTER_COMPONENT(ContactLog);

namespace {

namespace fs = std::filesystem;

class PhysicsScenes : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("voviv-physics-" + std::to_string(::getpid()));
        fs::create_directories(dir / "scenes");
        fs::copy_file(fs::path(VOVIV_SOURCE_CONTENT) / "layers.json", dir / "layers.json",
                      fs::copy_options::overwrite_existing);
        Write("scene-list.json", R"({"scenes": ["PhysicsA", "PhysicsB"]})");
        Write("scenes/PhysicsA.json", R"({"scene": "PhysicsA", "objects": [
            {"name": "Ground", "layer": "Platforms", "position": [0, -0.5],
             "components": [{"type": "BoxCollider2D", "size": [20, 1], "friction": 0.8}]},
            {"name": "Zone", "position": [0, 1],
             "components": [{"type": "BoxCollider2D", "size": [4, 4], "isTrigger": true}]},
            {"name": "Crate", "position": [0, 2], "rotation": 0,
             "components": [{"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "freezeRotation": true},
                            {"type": "CircleCollider2D", "radius": 0.25}]},
            {"name": "Ramp", "position": [8, 0],
             "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [2, 0], [2, 1]]},
                            {"type": "EdgeCollider2D", "points": [[-1, 3], [1, 3]]}]}
        ]})");
        Write("scenes/PhysicsB.json", R"({"scene": "PhysicsB", "objects": []})");
        // The files must be in place before this, as content and layer names are read from the new
        // root from here on; the test then finds Platforms as layer 8.
        Content::SetRoot(dir.string());
        LayerMask::Reload();
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        fs::remove_all(dir);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends. The
    // target folder must already exist.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    fs::path dir;
};

TEST_F(PhysicsScenes, ScenesAuthorCollidersAndASwitchClearsThem) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadNow("PhysicsA", &error)) << error;
    GameObject* ground = GameObject::Find("Ground");
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->layer, 8);
    EXPECT_TRUE(ground->GetComponent<BoxCollider2D>());
    EXPECT_TRUE(GameObject::Find("Zone")->GetComponent<Collider2D>()->isTrigger);
    Steps(60);
    // The ground's top is at -0.5 + 0.5 = 0, so the circle of radius 0.25 comes to rest with its
    // centre at 0.25.
    EXPECT_NEAR(GameObject::Find("Crate")->transform().position().y, 0.25f, 0.03f);
    // The triangle runs from x 8 to 10 and is 0.75 high at 9.5, so a point at 0.2 lies inside.
    EXPECT_NE(Physics2D::OverlapPoint({9.5f, 0.2f}), nullptr) << "the ramp";
    EXPECT_NEAR(Physics2D::Raycast({8, 5}, {0, -1}, 5, 1).distance, 2, 1e-4f) << "the ledge above it";

    // A player kept across loads stands in the zone; the switch drops the zone with an exit
    // to the player, while the dropped scene itself hears nothing more.
    Log(GameObject::Find("Crate"));
    GameObject* player = Box("Player", {0, 1}, {0.5f, 0.5f});
    Body(player, RigidbodyType2D::Kinematic);
    DontDestroyOnLoad(player);
    Log(player);
    Steps(1);
    ASSERT_EQ(Count("Player.TriggerEnter:Zone"), 1);
    ASSERT_TRUE(SceneManager::LoadNow("PhysicsB", &error)) << error;
    EXPECT_EQ(Count("Player.TriggerExit:Zone"), 1);
    EXPECT_EQ(Count("Crate.TriggerStay:Zone"), 1) << "the crate rests in the zone";
    EXPECT_EQ(Count("Crate.TriggerExit:Zone"), 0);
    Steps(3);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -0.5f}), nullptr);
    auto all = Physics2D::OverlapCircleAll({0, 0}, 50);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->gameObject(), player);
}

}  // namespace
