/*
 * Runs a short level in which Update pushes the living player down every frame. Reset begins each
 * life by restarting the music, a monologue and the control hint, and a coroutine takes the hint
 * away two seconds later. The finish sensor fades into the ending with a last line and a sound.
 */
#include "stages/stage1-3/Level1b.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "screens/GUIControl.hpp"
#include "screens/QAVGUIManager.hpp"
#include "story/CharacterDialogue.hpp"

REGISTER_COMPONENT(Level1b);

void Level1b::Fields(Archive& a) {
    Level::Fields(a);
    a("bgm", bgm)("sfxFinish", sfxFinish);
}

void Level1b::Reset() {
    Level::Reset();
    // at every respawn, whatever the checkpoint
    Monologue("level1b1", 2);
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(bgm, 1, 2, 2);
    if (QAVGUIManager* gui = QAVGUIManager::Instance())
        if (gui->GUIControl) gui->GUIControl->Show(GUIControl::Kind::MoveHor);
    StartCoroutine(HideControlNote());
}

Routine Level1b::HideControlNote() {
    co_await WaitForSeconds{2};
    if (QAVGUIManager* gui = QAVGUIManager::Instance())
        if (gui->GUIControl) gui->GUIControl->Hide();
}

void Level1b::Update() {
    if (!player || player->isKilled()) return;
    // Scaling by the frame time keeps the push independent of frame rate: a 0.02 second frame
    // moves the player 0.016 units.
    player->transform().Translate(Vector3{0, -kPushSpeed * Time::deltaTime(), 0});
}

void Level1b::SensorFinishTriggered() {
    Monologue("level1b2", 2);
    if (BGMusicManager* music = BGMusicManager::Instance()) music->StopMusic(2);
    PlayLevelSFX(sfxFinish, 0);
}
