/*
 * Counts down on screen, one number a second, and then requests the main menu by way of the
 * loading scene. Show starts the coroutine and Hide stops it, so hiding the screen in time cancels
 * the scene change.
 */
#include "screens/ScreenIdle.hpp"

#include <string>

#include "gameplay/SceneRequest.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/SceneFlow.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(ScreenIdle);

void ScreenIdle::Show() {
    QAVGUI::Show();
    StartIdle();
}

void ScreenIdle::Hide() {
    QAVGUI::Hide();
    StopIdle();
}

void ScreenIdle::StartIdle() {
    if (textCounter) textCounter->SetText(std::to_string(kCount));
    StartCoroutine("StartCo", StartCo());
}

void ScreenIdle::StopIdle() { StopCoroutine("StartCo"); }

Routine ScreenIdle::StartCo() {
    int counter = kCount;
    if (textCounter) textCounter->SetText(std::to_string(counter));
    co_await WaitForSeconds{1};
    // With kCount at 5 the first number is written above, and the loop writes 4, 3, 2 and 1. The
    // request goes out after five waits of one second.
    while (--counter > 0) {
        if (textCounter) textCounter->SetText(std::to_string(counter));
        co_await WaitForSeconds{1};
    }
    // straight to the loading scene: no fade and the last fade colour kept
    SceneRequest{"SceneMainMenu", "SceneLoading", Globals::lastFaderColor}.Send();
}

void ScreenIdle::Fields(Archive& a) {
    QAVGUI::Fields(a);
    a("textCounter", textCounter);
}
