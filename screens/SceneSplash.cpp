/*
 * Shows a list of logo objects in order from a coroutine, then loads the main menu. Start hides
 * them all first, so each appears only on its turn.
 */
#include "screens/SceneSplash.hpp"

#include "gameplay/SceneRequest.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/tween/NamedTween.hpp"

REGISTER_COMPONENT(SceneSplash);

void SceneSplash::Fields(Archive& a) { a("screens", screens)("blocker", blocker); }

void SceneSplash::Start() {
    Time::SetTimeScale(1);
    for (auto& s : screens)
        if (s) s->SetActive(false);
    StartCoroutine("PlayCo", PlayCo());
}

Routine SceneSplash::PlayCo() {
    for (size_t i = 0; i < screens.size(); ++i) {
        GameObject* screen = screens[i].get();
        if (!screen) continue;
        screen->SetActive(true);
        NamedTween::FadeFrom(screen, {{"alpha", 0.f}, {"time", 1.f}});
        co_await WaitForSeconds{1.5f};
        // Not waited for, so it overlaps the next logo's fade-in; after the last logo, the 0.8 s
        // below covers it. Two logos take 1.5 + 1.5 + 0.8 = 3.8 s.
        NamedTween::FadeTo(screen, {{"alpha", 0.f}, {"time", 0.5f}});
    }
    co_await WaitForSeconds{0.8f};
    SceneRequest::LoadNow("SceneMainMenu");
}
