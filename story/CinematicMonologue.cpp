#include "story/CinematicMonologue.hpp"

#include <cctype>
#include <limits>

#include "gameplay/BGMusicManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/i18n/Localization.hpp"
#include "state/Globals.hpp"
#include "story/CinematicGUIMonologue.hpp"
#include "story/CinematicTextCaptionBase.hpp"

REGISTER_COMPONENT(CinematicMonologue);

namespace {
std::string Trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}
}  // namespace

void CinematicMonologue::Fields(Archive& a) { Cinematic::Fields(a); }

void CinematicMonologue::Awake() {
    Cinematic::Awake();
    cinematicGUIMonologue = dynamic_cast<CinematicGUIMonologue*>(cinematicGUI.get());
    if (!cinematicGUIMonologue) {
        Debug::LogError(Describe() + ": its interface is not a CinematicGUIMonologue; it cannot play");
        SetEnabled(false);
        return;
    }
    blocker = cinematicGUIMonologue->blocker;
    textCaption = cinematicGUIMonologue->textCaption;
}

void CinematicMonologue::Start() {
    if (!cinematicGUIMonologue) return;
    isPlaying_ = false;
    for (auto& s : scenes)
        if (s.scene) s.scene->SetActive(false);
    if (textCaption) textCaption->Fade(0, 0);
    if (blocker) blocker->SetActive(true);
    BGMusicManager* music = BGMusicManager::Instance();
    if (Globals::isSpeedRunMode()) {
        if (music) music->StopMusic(0);
        return;
    }
    if (song && music) {
        music->PlayMusic(song, AudioClip(), 1, 1, 2);
        if (songTimeOffset > std::numeric_limits<float>::min() && music->music) music->music->SetTime(songTimeOffset);
    }
    StartCoroutine("Play", isSyncWithSong ? PlaySyncCo() : PlayCo());
}

Routine CinematicMonologue::PlayCaptionCo(std::vector<CinematicSceneCaption> captions) {
    std::vector<std::string> texts;
    for (const auto& c : captions) {
        std::string t = Trimmed(c.text);
        texts.push_back(isLocalizationReady ? Localization::Translate("Cinematic_" + cinematicId + "/" + t) : t);
    }
    cinematicGUIMonologue->SetTexts(texts);
    for (size_t i = 0; i < captions.size(); ++i) {
        co_await WaitForSeconds{captions[i].delay};
        Trace::Event("caption").Str("key", isLocalizationReady ? "Cinematic_" + cinematicId + "/" + Trimmed(captions[i].text)
                                                                : captions[i].text);
        if (i < cinematicGUIMonologue->captions.size() && cinematicGUIMonologue->captions[i])
            cinematicGUIMonologue->captions[i]->Fade(1, 2);
        co_await WaitForSeconds{captions[i].duration};
    }
}
