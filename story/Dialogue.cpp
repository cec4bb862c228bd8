#include "story/Dialogue.hpp"

#include <algorithm>
#include <cctype>

#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/i18n/Localization.hpp"
#include "state/StringUtil.hpp"
#include "platform/render/Animator.hpp"
#include "story/CinematicScene.hpp"
#include "story/DialogueUI.hpp"

REGISTER_COMPONENT(Dialogue);

void Dialogue::DialogueItem::Fields(Archive& a) { a("text", text)("direction", direction)("scene", scene); }

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Length in bytes of the UTF-8 character starting at s[i].
size_t CharLength(const std::string& s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, s.size() - i);
}
}  // namespace

void Dialogue::Start() {
    currentScene = nullptr;
    gameObject()->SetActive(false);
    currentDialogueIndex = -1;
    for (auto& d : dialogues)
        if (d.scene) d.scene->gameObject()->SetActive(false);
    for (auto& d : dialogues) {
        const std::string ellipsis = "\xE2\x80\xA6";  // the single ellipsis character
        for (size_t p; (p = d.text.find(ellipsis)) != std::string::npos;) d.text.replace(p, ellipsis.size(), "...");
    }
}

void Dialogue::HideCurrentScene() {
    if (currentScene) currentScene->gameObject()->SetActive(false);
    currentScene = nullptr;
}

void Dialogue::Play(int dialogueIndex) {
    StopCoroutine("PlayCo");
    if (dialogueIndex == 0) {
        isFirstTime = true;
        prevDirection = Direction::Right;
    }
    if (dialogueIndex < 0) {
        HideCurrentScene();
        gameObject()->SetActive(false);
        currentDialogueIndex = dialogueIndex;
        return;
    }
    if (dialogueIndex >= static_cast<int>(dialogues.size())) {
        // Nothing to show: end the conversation, so that whoever waits for it goes on.
        Debug::LogWarning("Dialogue '" + gameObject()->name + "': no line " + std::to_string(dialogueIndex) + " of " +
                          std::to_string(dialogues.size()));
        _isTyping = false;
        Play(-1);
        onDialogueComplete.Invoke();
        return;
    }
    const DialogueItem& line = dialogues[dialogueIndex];
    gameObject()->SetActive(true);
    if (isLocalizationReady) {
        std::string key = "Cutscene_" + cutsceneId + "/" + line.text;
        if (Localization::HasTerm(key)) {
            textString = Localization::Translate(key);
        } else {
            // The key, not the previous line: a missing text shows as missing.
            Debug::Log("Translate Error !!!");
            textString = key;
        }
    } else {
        textString = line.text;
    }
    if (dialogueUI && dialogueUI->wrapTextLength > 0) {
        std::string lang = Lower(Localization::CurrentLanguage());
        if (lang.find("chinese") != std::string::npos)
            textString = StringUtil::WrapTextChinese(textString, dialogueUI->wrapTextChineseLength);
        else if (lang.find("korean") != std::string::npos)
            textString = StringUtil::WrapTextKorean(textString, dialogueUI->wrapTextKoreanLength);
        else
            textString = StringUtil::WrapText(textString, dialogueUI->wrapTextLength);
    } else if (dialogueUI) {
        dialogueUI->SetText("");
    }
    if (!line.scene) {
        HideCurrentScene();
    } else if (line.scene.get() != currentScene.get()) {
        if (currentScene) currentScene->gameObject()->SetActive(false);
        line.scene->gameObject()->SetActive(true);
        if (Animator* animator = line.scene->animator.get())
            animator->SetBool("direct", !isFirstTime && line.direction == prevDirection);
        currentScene = line.scene;
    }
    if (dialogueUI) {
        if (dialogueUI->dialogBoxLeft) dialogueUI->dialogBoxLeft->SetActive(line.direction == Direction::Left);
        if (dialogueUI->dialogBoxRight) dialogueUI->dialogBoxRight->SetActive(line.direction == Direction::Right);
    }
    isFirstTime = false;
    prevDirection = line.direction;
    onDialogueChange.Invoke(dialogueIndex);
    if (gameObject()->activeInHierarchy()) StartCoroutine("PlayCo", PlayCo());
    currentDialogueIndex = dialogueIndex;
}

Routine Dialogue::PlayCo() {
    _isTyping = true;
    float delay;
    if (Trim(textString) == "...") {
        textString += "  ";
        delay = 1.f;
    } else {
        textString += "     ";
        delay = 1.f / 30.f;
    }
    std::string shown;
    size_t i = 0;
    while (i < textString.size()) {
        size_t n;
        if (textString[i] == '<') {
            size_t close = textString.find('>', i);
            n = (close == std::string::npos ? textString.size() : close + 1) - i;
        } else {
            n = CharLength(textString, i);
        }
        shown.append(textString, i, n);
        i += n;
        if (dialogueUI) dialogueUI->SetText(shown);
        if (i < textString.size()) co_await WaitForSeconds{delay};
    }
    _isTyping = false;
}

void Dialogue::Proceed() {
    if (_isTyping) {
        if (std::find(unskippableDialogueIndexes.begin(), unskippableDialogueIndexes.end(), currentDialogueIndex) !=
            unskippableDialogueIndexes.end())
            return;
        if (dialogueUI) dialogueUI->SetText(textString);
        SoundManager::Instance()->Play("sfx_ui_click_1");
        StopCoroutine("PlayCo");
        _isTyping = false;
        return;
    }
    if (currentDialogueIndex >= static_cast<int>(dialogues.size()) - 1) {
        Play(-1);
        onDialogueComplete.Invoke();
        return;
    }
    SoundManager::Instance()->Play("sfx_ui_click_1");
    Play(currentDialogueIndex + 1);
}

void Dialogue::Skip() {
    if (!isSkippable) return;
    StopCoroutine("PlayCo");
    _isTyping = false;
    Play(-1);
    onDialogueComplete.Invoke();
}

void Dialogue::Fields(Archive& a) {
    a("cutsceneId", cutsceneId)("dialogueUI", dialogueUI)("isSkippable", isSkippable)("dialogues", dialogues)(
        "unskippableDialogueIndexes", unskippableDialogueIndexes)("isLocalizationReady", isLocalizationReady);
}
