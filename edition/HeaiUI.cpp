/*
 * Drives the start-up screen from the host's advisory to the menu, with a consent panel in between
 * when no consent is stored. Start wires the buttons and starts a routine that waits for the
 * host's text, shows it for a set time and hands over to Onint. That either leaves for the menu or
 * opens the panel, where the tick box unlocks the agree button and agreeing stores the answer
 * before leaving. YinShiBTN opens the same text viewer from a mouse press, reaching the screen
 * through its shared instance.
 */
#include "edition/HeaiUI.hpp"

#include "edition/HostCallAndroid.hpp"
#include "edition/UtliData.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "screens/SceneRecommendation.hpp"

REGISTER_COMPONENT(HeaiUI);
REGISTER_COMPONENT(YinShiBTN);

namespace {
template <class T>
T* At(std::vector<Ref<T>>& list, int i) {
    // An index outside the list gives nullptr, so callers need one test for both a short list and
    // an empty slot.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void HeaiUI::Awake() { instance = this; }

void HeaiUI::OnDestroy() {
    // Cleared only while it still points here: a newer screen may already have registered itself
    // in Awake, and its entry must survive this one's end.
    if (instance.get() == this) instance = nullptr;
}

void HeaiUI::Start() {
    StartCoroutine("JianKantx", JianKantx());
    // i is captured by value, so a button reports its position in the list. Reordering the list in
    // the scene data changes what the buttons do.
    for (int i = 0; i < static_cast<int>(ExitBtnList.size()); ++i)
        if (Button* b = ExitBtnList[i].get()) b->onClick.AddListener([this, i] { ExitBtnListInfo(i); });
    for (int i = 0; i < static_cast<int>(PrivacyBtn.size()); ++i)
        if (Button* b = PrivacyBtn[i].get()) b->onClick.AddListener([this, i] { PrivacyBtnInfo(i); });
    if (ExitTiaoBtn) ExitTiaoBtn->onClick.AddListener([this] { ExitTiaoBtnInfo(); });
}

Routine HeaiUI::JianKantx() {
    // The host pushes its advisory after the start-up request; until then the screen shows
    // what the scene has.
    while (!HostCallAndroid::Instance || HostCallAndroid::Instance->PriveacyStr.empty())
        co_await WaitForSeconds{kPollSeconds};
    // The loop ends only once the bridge exists and has text, so the pointer is not null here. It
    // is not used again after the next wait.
    HostCallAndroid* bridge = HostCallAndroid::Instance.get();
    if (JianKangTx) {
        JianKangTx->supportRichText = false;  // host text is data, not markup
        JianKangTx->SetText(bridge->PriveacyStr);
    }
    // The host's age value is an index into AgeSpr: with three sprites 0 to 2 are accepted, and
    // anything else leaves the picture as it is.
    if (AgeIm && bridge->_age >= 0 && bridge->_age < static_cast<int>(AgeSpr.size())) AgeIm->sprite = AgeSpr[bridge->_age];
    co_await WaitForSeconds{kAdvisorySeconds};
    Show(JianKangGa.get(), false);
    Onint();
}

void HeaiUI::Onint() {
    // A missing entry reads as "0".
    Vossandrelpriva = PlayerPrefs::GetString(kConsentKey, "0");
    if (!IsConsent(Vossandrelpriva)) {
        // A language named on the command line holds for the run.
        if (Application::languageOverride().empty() && !Localization::SetCurrentLanguage(kConsentLanguage))
            Localization::SetCurrentLanguage("chinese");
        // Opened after the language is chosen, so the panel comes up with that choice in force.
        InitPrivacyVoid();
    } else {
        LeaveForMenu();
    }
}

// Reached when consent was already stored or has just been given, so this screen does not call
// InitQZSDK before then.
void HeaiUI::LeaveForMenu() {
    if (SceneRecommendation* r = SceneRecommendation::_instace()) r->StartGame();
    if (HostCallAndroid::Instance) HostCallAndroid::Instance->InitQZSDK();
}

// Puts the panel in its unticked state. Flag, sprite 1, the ConsentGaNO mark and the disabled
// agree button must match what button 0 sets when it clears the tick.
void HeaiUI::InitPrivacyVoid() {
    Show(Privacy.get(), true);
    Show(ExitGameGa.get(), false);
    if (ConsentTriImage && ConsemTriSprite.size() > 1) ConsentTriImage->sprite = ConsemTriSprite[1];
    consentBool = false;
    Show(TiaoKuangGa.get(), false);
    Show(ConsentGaNO.get(), true);
    if (Button* agree = At(PrivacyBtn, 4)) agree->interactable = false;
    Trace::Event("consent").Str("state", "shown");
}

void HeaiUI::PrivacyBtnInfo(int numid) {
    switch (numid) {
        case 0:
            // The flag flips first and the rest follows from it: ticked hides the mark, enables
            // button 4 and shows sprite 0.
            consentBool = !consentBool;
            Show(ConsentGaNO.get(), !consentBool);
            if (Button* agree = At(PrivacyBtn, 4)) agree->interactable = consentBool;
            if (ConsentTriImage && ConsemTriSprite.size() > 1) ConsentTriImage->sprite = ConsemTriSprite[consentBool ? 0 : 1];
            break;
        case 1: BtnShiyong(); break;
        case 2: BtnYinShi(); break;
        case 3:
            // The host decides how the application ends.
            if (HostCallAndroid::Instance) HostCallAndroid::Instance->SDKExitGame();
            break;
        case 4:
            if (!consentBool) break;  // agree is not interactable until the box is ticked
            Show(Privacy.get(), false);
            Vossandrelpriva.assign(1, '1');
            // Stored before leaving, under the key Onint reads at start-up.
            PlayerPrefs::SetString(kConsentKey, "1");
            Trace::Event("consent").Str("state", "agreed");
            LeaveForMenu();
            break;
        default: break;
    }
}

// Expects an index of 0 or more, as just the upper end is checked below. One past the list hides
// all the texts and gives the content height 0.
void HeaiUI::ShowText(int index, const char* titleTerm) {
    if (txtiaokuan) txtiaokuan->SetText(Localization::Translate(titleTerm));
    for (int i = 0; i < static_cast<int>(TiaoKuangTxGa.size()); ++i) Show(TiaoKuangTxGa[i].get(), i == index);
    // Shown first: a text bound to a term is filled once it is active.
    Show(TiaoKuangGa.get(), true);
    if (TiaoKuanContent) {
        // Back to the origin, so a text does not open at the scroll position left by the previous
        // one.
        TiaoKuanContent->SetAnchoredPosition({0, 0});
        // The content is as tall as the text it shows, so the viewer scrolls over all of it.
        float height = 0;
        if (GameObject* shown = index < static_cast<int>(TiaoKuangTxGa.size()) ? TiaoKuangTxGa[index].get() : nullptr)
            if (Text* t = shown->GetComponent<Text>()) height = t->preferredHeight();
        TiaoKuanContent->sizeDelta = {0, height};
    }
}

// Used by panel button 1 and by YinShiBTN, so both open the same entry of TiaoKuangTxGa.
void HeaiUI::BtnShiyong() { ShowText(0, "UI/startup_terms_title"); }
void HeaiUI::BtnYinShi() { ShowText(1, "UI/startup_policy_title"); }
void HeaiUI::ExitTiaoBtnInfo() { Show(TiaoKuangGa.get(), false); }

// Button 0 asks the host to quit and does nothing without a bridge; button 1 closes the exit
// panel.
void HeaiUI::ExitBtnListInfo(int numid) {
    if (numid == 0) {
        if (HostCallAndroid::Instance) HostCallAndroid::Instance->quit();
    } else if (numid == 1) {
        Show(ExitGameGa.get(), false);
    }
}

// consentBool and Vossandrelpriva are left out because InitPrivacyVoid and Onint set them at run
// time.
void HeaiUI::Fields(Archive& a) {
    a("Privacy", Privacy)("ConsentTriImage", ConsentTriImage)("ConsemTriSprite", ConsemTriSprite)(
        "ConsentGaNO", ConsentGaNO)("PrivacyBtn", PrivacyBtn)("txtiaokuan", txtiaokuan)("TiaoKuangGa", TiaoKuangGa)(
        "TiaoKuangTxGa", TiaoKuangTxGa)("TiaoKuanContent", TiaoKuanContent)("ExitTiaoBtn", ExitTiaoBtn)(
        "ExitGameGa", ExitGameGa)("ExitBtnList", ExitBtnList)("JianKangGa", JianKangGa)("JianKangTx", JianKangTx)(
        "AgeIm", AgeIm)("AgeSpr", AgeSpr);
}

void YinShiBTN::OnMouseDown() {
    if (SingletonPlain<UtliData>::Instance().IsonPhyUI()) return;
    HeaiUI* ui = HeaiUI::_instance();
    if (!ui) return;
    // ison selects the text: true opens the policy, false the terms.
    if (ison)
        ui->BtnYinShi();
    else
        ui->BtnShiyong();
}

void YinShiBTN::Fields(Archive& a) { a("ison", ison); }
