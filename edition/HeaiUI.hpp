#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/Sprite.hpp"

class Button;
class Image;
class RectTransform;
class Text;

// The start-up scene's controller: the host's health advisory with its age badge, then on a
// first run the consent to the terms of use and the privacy policy. Only after consent does
// the game initialise the host's SDK and move on to the main menu.
class HeaiUI : public Component {
    VOVIV_COMPONENT(HeaiUI, Component)
public:
    static constexpr const char* kConsentKey = "Vossandrel_Priva";
    static constexpr const char* kConsentLanguage = "Chinese(Chinese)";
    static constexpr float kPollSeconds = 0.05f;
    static constexpr float kAdvisorySeconds = 2.f;

    static HeaiUI* _instance() { return instance.get(); }

    Ref<GameObject> Privacy;
    Ref<Image> ConsentTriImage;
    std::vector<Sprite> ConsemTriSprite;  // [0] ticked, [1] not ticked
    Ref<GameObject> ConsentGaNO;
    bool consentBool = false;
    std::vector<Ref<Button>> PrivacyBtn;  // tick box, terms, policy, exit, agree
    Ref<Text> txtiaokuan;
    Ref<GameObject> TiaoKuangGa;
    std::vector<Ref<GameObject>> TiaoKuangTxGa;  // [0] terms of use, [1] privacy policy
    Ref<RectTransform> TiaoKuanContent;
    Ref<Button> ExitTiaoBtn;
    Ref<GameObject> ExitGameGa;
    std::vector<Ref<Button>> ExitBtnList;  // quit, close
    std::string Vossandrelpriva;
    Ref<GameObject> JianKangGa;
    Ref<Text> JianKangTx;
    Ref<Image> AgeIm;
    std::vector<Sprite> AgeSpr;  // ratings 8, 12, 16

    // Only a stored "1" is consent: an unreadable value must not count as one.
    static bool IsConsent(const std::string& stored) { return stored == "1"; }

    void BtnShiyong();
    void BtnYinShi();
    void PrivacyBtnInfo(int numid);
    void ExitBtnListInfo(int numid);
    void ExitTiaoBtnInfo();
    void Onint();
    void InitPrivacyVoid();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<HeaiUI>& m) {
        m("BtnShiyong", &HeaiUI::BtnShiyong)("BtnYinShi", &HeaiUI::BtnYinShi)("PrivacyBtnInfo", &HeaiUI::PrivacyBtnInfo)(
            "ExitBtnListInfo", &HeaiUI::ExitBtnListInfo)("ExitTiaoBtnInfo", &HeaiUI::ExitTiaoBtnInfo);
    }

private:
    static inline Ref<HeaiUI> instance;
    Routine JianKantx();
    void ShowText(int index, const char* titleTerm);
    void LeaveForMenu();
};

// A tap target in the consent text: opens the privacy policy (`ison`) or the terms of use.
class YinShiBTN : public Component {
    VOVIV_COMPONENT(YinShiBTN, Component)
public:
    bool ison = false;
    void OnMouseDown();
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<YinShiBTN>& m) { m("OnMouseDown", &YinShiBTN::OnMouseDown); }
};
