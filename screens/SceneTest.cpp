/*
 * Drives single pieces of the game for trial: letter circles, the language switch, an orbit, the
 * effects pitch and two snakes. The components share no state with one another. The orbit and
 * pitch ones push their fields into the target on every Update, so a value changed while running
 * shows on the next frame. The snakes move in the physics step instead, through the static Follow,
 * at the speeds Start sets.
 */
#include "screens/SceneTest.hpp"

#include <cmath>
#include <sstream>

#include "hazards/Snake.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/ui/TextMesh.hpp"
#include "stages/set-pieces/AlphabetCircle.hpp"
#include "stages/set-pieces/SetPieces.hpp"
#include "state/ObstacleData.hpp"

REGISTER_COMPONENT(SceneTestAttackingAlphabets);
REGISTER_COMPONENT(SceneTestAutoAlign);
REGISTER_COMPONENT(SceneTestData);
REGISTER_COMPONENT(SceneTestOrbittingFeelings);
REGISTER_COMPONENT(SceneTestSFXPitch);
REGISTER_COMPONENT(SceneTestSnake);

void SceneTestAttackingAlphabets::Fields(Archive& a) { a("circles", circles); }

void SceneTestAttackingAlphabets::Update() {
    for (auto& c : circles)
        if (c) c->UpdateView();
}

void SceneTestAutoAlign::Update() {
    if (!Pointer::GetMouseButtonDown()) return;
    const auto& languages = Localization::Languages();
    if (languages.empty()) return;
    const bool first = Localization::CurrentLanguage() == languages[0];
    // The first language leads to the second, and whichever other is current leads back to the
    // first. With a single language that one is set again.
    Localization::SetCurrentLanguage(first && languages.size() > 1 ? languages[1] : languages[0]);
}

void SceneTestOrbittingFeelings::Fields(Archive& a) {
    a("feelings", feelings)("radiusX", radiusX)("radiusY", radiusY)("orbittingFeelingsOffset", orbittingFeelingsOffset)(
        "orbittingFeelingsSpeed", orbittingFeelingsSpeed);
}

void SceneTestOrbittingFeelings::Update() {
    if (!feelings) return;
    feelings->radiusX = radiusX;
    feelings->radiusY = radiusY;
    feelings->offset = orbittingFeelingsOffset;
    feelings->angularSpeed = orbittingFeelingsSpeed;
    feelings->UpdateView();
}

void SceneTestSFXPitch::Fields(Archive& a) {
    a("pitch", pitch)("song", song)("textPitch", textPitch)("textSongTime", textSongTime);
}

void SceneTestSFXPitch::Start() {
    if (SoundManager* s = SoundManager::Instance())
        audioSource = Ref<AudioSource>(s->Play(song, true, 0, SoundManager::kDefault, SoundManager::kDefault, gameObject()));
}

void SceneTestSFXPitch::Update() {
    // the engine reads the left button only; silencing by the right button is not offered
    if (Pointer::GetMouseButtonDown()) pitch = 1;
    if (SoundManager* s = SoundManager::Instance()) s->SetEffectsPitch(pitch);
    if (textSongTime && audioSource) {
        std::ostringstream t;
        t << audioSource->time();
        textSongTime->SetText(t.str());
    }
    // Rounded down to whole percent: a pitch of 1.25 shows as 125%.
    if (textPitch) textPitch->SetText(std::to_string(static_cast<int>(std::floor(pitch * 100))) + "%");
}

void SceneTestSnake::Fields(Archive& a) { a("snake", snake)("snake2", snake2); }

void SceneTestSnake::Start() {
    if (snake) snake->SetSpeed(5);
    if (snake2) snake2->SetSpeed(2.5f);
}

// Moves the head towards the target by at most speed times h. At speed 5 and h 0.02 the step is
// 0.1, so a target 1 unit to the right puts the new position 0.1 to the right. A snake with no
// positions yet starts from its own transform.
bool SceneTestSnake::Follow(Snake& s, Vector2 target, float h, Vector2* added) {
    const bool none = s.positions.empty();
    const Vector3 own = s.transform().position();
    const Vector2 head = none ? Vector2(own.x, own.y) : s.positions.front();
    const float step = s.speed() * h;
    const Vector2 d = target - head;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A target within one step is taken as it is, which avoids overshooting it; the zero test
    // keeps the division from running on a zero length.
    const Vector2 p = len <= step || len == 0 ? target : head + d * (step / len);
    const Vector2 moved = p - head;
    // Moves under half a step are dropped, so positions do not pile up while the mouse rests: with
    // a step of 0.1, a target 0.04 away adds nothing. The first position is exempt, and on false
    // `added` stays untouched.
    if (!none && std::sqrt(moved.x * moved.x + moved.y * moved.y) < step * 0.5f) return false;
    if (added) *added = p;
    s.AddPosition(p);
    s.UpdateBodies(h);
    return true;
}

void SceneTestSnake::FixedUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vector2 mouse = Pointer::mousePosition();
    const Vector3 w = cam->ScreenToWorldPoint(Vector3(mouse.x, mouse.y, 0));
    const Vector2 m(w.x, w.y);
    const float h = Time::fixedDeltaTime();
    if (snake) Follow(*snake, m, h);
    if (snake2) {
        Vector2 p;
        // lastPoint changes only when the second snake really added a position.
        if (Follow(*snake2, m + Vector2(0.5f, 0.5f), h, &p)) lastPoint = p;
    }
}
