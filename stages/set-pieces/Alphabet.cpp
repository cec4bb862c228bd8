/*
 * Shows one letter or the dot in a slot and flies the slot's moving part along its path, with
 * sounds on the way. AlphabetCircle sets up the path, starts the flight and watches isMoving to
 * learn when it has ended.
 */
#include "stages/set-pieces/Alphabet.hpp"

#include <algorithm>
#include <cstring>

#include "hazards/ArcObstaclePath.hpp"
#include "hazards/Obstacle.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"

REGISTER_COMPONENT(Alphabet);

void Alphabet::Fields(Archive& a) {
    a("alphabets", alphabets)("dot", dot)("alphabetObject", alphabetObject)("obstacle", obstacle)("path", path);
}

void Alphabet::SetAlphabet(char c) {
    // strchr also finds the terminating zero, at index 26, so a zero char is sorted out first and
    // gets the dot.
    const char* at = c ? std::strchr(alphabetChars, c) : nullptr;
    const int k = at ? static_cast<int>(at - alphabetChars) : -1;
    for (size_t j = 0; j < alphabets.size(); ++j)
        if (alphabets[j]) alphabets[j]->SetActive(static_cast<int>(j) == k);
    if (dot) dot->SetActive(k == -1);
}

void Alphabet::MovingByPath(float delay) { StartCoroutine(MovingByPathCo(delay)); }

Routine Alphabet::MovingByPathCo(float delay) {
    // Raised before the delay, so a letter still waiting its turn already counts as moving.
    isMoving = true;
    if (delay > 0) co_await WaitForSeconds{delay};
    int previous = -1;
    float t = 0;
    const float T = path ? path->distance / 25 : 0;  // 25 units a second
    while (t < T) {
        // Capping at T makes the last step land exactly on t / T = 1; a distance of 50 gives T = 2
        // seconds.
        t = std::min(t + Time::fixedDeltaTime(), T);
        if (!path) break;
        int node = 0;
        const Vector2 p = path->GetPosition(t / T, node);
        if (alphabetObject) alphabetObject->transform().SetPosition(Vector3(p.x, p.y, 0));
        if (node != previous) {
            previous = node;
            const auto& clips = path->PointSFXClips();
            const auto& names = path->PointSFXs();
            if (node >= 0 && node < static_cast<int>(clips.size()) && clips[node])
                SoundManager::Instance()->Play(clips[node]);
            else if (node >= 0 && node < static_cast<int>(names.size()) && !names[node].empty())
                SoundManager::Instance()->Play(names[node]);
        }
        co_await WaitForFixedUpdate{};
    }
    isMoving = false;
}
