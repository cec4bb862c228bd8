/*
 * Turns taps on menu buttons into the messages, events and selector changes that the screens act
 * on. DeclareMessages binds each handler to a name, and a button that sends a different string
 * does not reach it. The menu, option and story adapters keep no state: they pass the request up
 * the hierarchy and leave its effect to the receiver. UIEnding instead holds a reference to its
 * screen and calls it directly, and UIData posts to the dispatcher. Whether the message or the
 * selection comes first differs between screens.
 */
#include "edition/MenuTouchAdapters.hpp"

#include "edition/EventCenter.hpp"
#include "edition/EventDispatcher.hpp"
#include "edition/UtliData.hpp"
#include <vector>

#include "platform/core/Archive.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "screens/MenuSelector.hpp"
#include "screens/SceneEnding.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(UIData);
REGISTER_COMPONENT(UIEnding);
REGISTER_COMPONENT(UILoadGame);
REGISTER_COMPONENT(UINewGame);
REGISTER_COMPONENT(UISettingCtrl);
REGISTER_COMPONENT(UIStory);
REGISTER_COMPONENT(BackSelectSave);

namespace {
// Last argument of SendMessage and SendMessageUpwards: whether the message has to find a receiver.
constexpr bool kAny = false, kRequired = true;
}

// UIData

void UIData::OnDownLeft() { DemoObserver::EventDispatcherExtension::PostEvent(this, DemoObserver::EventID::OnSelectLeft); }
void UIData::OnDownRight() { DemoObserver::EventDispatcherExtension::PostEvent(this, DemoObserver::EventID::OnSelectRight); }
void UIData::OnDownUp() { DemoObserver::EventDispatcherExtension::PostEvent(this, DemoObserver::EventID::OnSelectUp); }
void UIData::OnDownDown() { DemoObserver::EventDispatcherExtension::PostEvent(this, DemoObserver::EventID::OnSelectDown); }
// The release is an event too: None follows the direction posted on the press, so a listener can
// tell that the arrow is no longer held.
void UIData::OnUpMove() { DemoObserver::EventDispatcherExtension::PostEvent(this, DemoObserver::EventID::None); }

void UIData::DeclareMessages(MessageBinder<UIData>& m) {
    m("OnDownLeft", &UIData::OnDownLeft)("OnDownRight", &UIData::OnDownRight)("OnDownUp", &UIData::OnDownUp)(
        "OnDownDown", &UIData::OnDownDown)("OnUpMove", &UIData::OnUpMove);
}

// UIEnding

void UIEnding::Fields(Archive& a) { a("_sceneCtrl", _sceneCtrl); }

void UIEnding::Start() {
    // A screen already set wins; the search only fills an empty reference. If it finds none,
    // SetAxis and OnClickOK do nothing.
    if (!_sceneCtrl) _sceneCtrl = FindObjectOfType<SceneEnding>();
}

void UIEnding::SetAxis(float x, float y) {
    if (_sceneCtrl) _sceneCtrl->SetAxis(x, y);
}

void UIEnding::OnClickOK() {
    if (_sceneCtrl) _sceneCtrl->OnClickOK();
}

void UIEnding::DeclareMessages(MessageBinder<UIEnding>& m) {
    // The arrow handlers bound here are defined in the header. Left, for example, sets the axis to
    // (-1, 0), and it is OnUpMove that sets it back to (0, 0).
    m("OnDownLeft", &UIEnding::OnDownLeft)("OnDownRight", &UIEnding::OnDownRight)("OnDownUp", &UIEnding::OnDownUp)(
        "OnDownDown", &UIEnding::OnDownDown)("OnUpMove", &UIEnding::OnUpMove)("OnClickOK", &UIEnding::OnClickOK);
}

// UILoadGame

void UILoadGame::Select(int index) {
    // The selector is optional: without one on this object the message still goes out and only the
    // selection is skipped.
    if (MenuSelector* own = GetComponent<MenuSelector>()) own->SelectMenu(index);
}

void UILoadGame::OnClickContinue() {
    // Here and in the three handlers below, the index is a position in this object's selector, so
    // 0 to 3 must follow the order of its entries.
    SendMessageUpwards("MenuContinueGameSelected", {}, kAny);
    Select(0);
}

void UILoadGame::OnClickStory() {
    SendMessageUpwards("MenuSelectStoryModeSelected", {}, kAny);
    Select(1);
}

void UILoadGame::OnClickOption() {
    SendMessageUpwards("MenuOptionsSelected", {}, kAny);
    Select(2);
}

void UILoadGame::OnClickDelete() {
    SendMessageUpwards("MenuDeleteGameSelected", {}, kAny);
    Select(3);
}

void UILoadGame::OnClosePanel() { SendMessageUpwards("HidePanel", {}, kAny); }

void UILoadGame::DeclareMessages(MessageBinder<UILoadGame>& m) {
    // The two delete-confirmation names are bound although their handlers are empty, so a button
    // that sends them still finds a receiver.
    m("OnClickContinue", &UILoadGame::OnClickContinue)("OnClickStory", &UILoadGame::OnClickStory)(
        "OnClickOption", &UILoadGame::OnClickOption)("OnClickDelete", &UILoadGame::OnClickDelete)(
        "OnClickAgreeDelete", &UILoadGame::OnClickAgreeDelete)("OnClickCancelDelete", &UILoadGame::OnClickCancelDelete)(
        "OnClosePanel", &UILoadGame::OnClosePanel);
}

// UINewGame

void UINewGame::OnClickPlay() {
    // Unlike UILoadGame::Select, this sends the selection as a message with the entry's index, and
    // a receiver is required.
    SendMessage("SelectMenu", 0, kRequired);
    SendMessageUpwards("MenuNewGameSelected", {}, kAny);
}

void UINewGame::OnClickStory() {
    SendMessage("SelectMenu", 1, kRequired);
    SendMessageUpwards("MenuSelectStoryModeSelected", {}, kAny);
}

void UINewGame::OnClickOption() {
    SendMessage("SelectMenu", 2, kRequired);
    SendMessageUpwards("MenuOptionsSelected", {}, kAny);
}

void UINewGame::OnClickClose() { SendMessageUpwards("OnClose", {}, kAny); }

void UINewGame::DeclareMessages(MessageBinder<UINewGame>& m) {
    m("OnClickPlay", &UINewGame::OnClickPlay)("OnClickStory", &UINewGame::OnClickStory)(
        "OnClickOption", &UINewGame::OnClickOption)("OnClickClose", &UINewGame::OnClickClose);
}

// UISettingCtrl

void UISettingCtrl::OnClickNextLanguage() { SendMessageUpwards("OnChangeLanguage", 1, kRequired); }
// Next and previous share one message and differ only by sign: 1 forward, -1 back. The receiver
// turns the step into a language, resolution or quality.
void UISettingCtrl::OnClickPrevLanguage() { SendMessageUpwards("OnChangeLanguage", -1, kRequired); }
void UISettingCtrl::OnClickNextResolution() { SendMessageUpwards("OnChangeResolution", 1, kRequired); }
void UISettingCtrl::OnClickPrevResolution() { SendMessageUpwards("OnChangeResolution", -1, kRequired); }
void UISettingCtrl::OnClickNextQuality() { SendMessageUpwards("OnChangeQuality", 1, kRequired); }
void UISettingCtrl::OnClickPrevQuality() { SendMessageUpwards("OnChangeQuality", -1, kRequired); }
// Volumes change by a relative step: three taps on next and one on previous add up to 0.2. The VFX
// buttons send their steps as OnChangeSFX.
void UISettingCtrl::OnClickNextBGM() { SendMessageUpwards("OnChangeBGM", kVolumeStep, kRequired); }
void UISettingCtrl::OnClickPrevBGM() { SendMessageUpwards("OnChangeBGM", -kVolumeStep, kRequired); }
void UISettingCtrl::OnClickNextVFX() { SendMessageUpwards("OnChangeSFX", kVolumeStep, kRequired); }
void UISettingCtrl::OnClickPrevVFX() { SendMessageUpwards("OnChangeSFX", -kVolumeStep, kRequired); }
void UISettingCtrl::OnClickClosePanel() { SendMessageUpwards("OnClosePanel", {}, kAny); }
// The message has the handler's own name: sent up as it is, it would come back to this handler
// without end. It goes to every other receiver on the way up.
void UISettingCtrl::OnChangeVsync(bool isOn) {
    int received = 0;
    for (GameObject* g = gameObject(); g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr) {
        // An inactive object is passed over, but the climb goes on to its parent.
        if (!g->activeInHierarchy()) continue;
        // Receivers are collected before any is called, because a handler may add or remove
        // components and upset the loop over the list. Each Ref is tested again before its call,
        // since an earlier handler may have destroyed that component.
        std::vector<Ref<Component>> targets;
        for (auto& c : g->components())
            if (c.get() != this && !c->isDestroyPending() && c->Messages() && c->Messages()->Find("OnChangeVsync"))
                targets.emplace_back(c.get());
        for (auto& r : targets)
            if (Component* c = r.get()) received += c->Call("OnChangeVsync", isOn);
    }
    // This adapter does not count as a receiver, so a message that nobody else handles is reported
    // here.
    if (received == 0) Debug::LogError("SendMessage OnChangeVsync has no receiver! (sent from " + gameObject()->Path() + ")");
}
void UISettingCtrl::OnChangeFullScreen(bool isOn) { Debug::Log(std::string("Fullscreen : ") + (isOn ? "True" : "False")); }

void UISettingCtrl::DeclareMessages(MessageBinder<UISettingCtrl>& m) {
    m("OnClickNextLanguage", &UISettingCtrl::OnClickNextLanguage)("OnClickPrevLanguage",
                                                                  &UISettingCtrl::OnClickPrevLanguage)(
        "OnClickNextResolution", &UISettingCtrl::OnClickNextResolution)("OnClickPrevResolution",
                                                                        &UISettingCtrl::OnClickPrevResolution)(
        "OnClickNextQuality", &UISettingCtrl::OnClickNextQuality)("OnClickPrevQuality",
                                                                  &UISettingCtrl::OnClickPrevQuality)(
        "OnClickNextBGM", &UISettingCtrl::OnClickNextBGM)("OnClickPrevBGM", &UISettingCtrl::OnClickPrevBGM)(
        "OnClickNextVFX", &UISettingCtrl::OnClickNextVFX)("OnClickPrevVFX", &UISettingCtrl::OnClickPrevVFX)(
        "OnClickClosePanel", &UISettingCtrl::OnClickClosePanel)("OnChangeVsync", &UISettingCtrl::OnChangeVsync)(
        "OnChangeFullScreen", &UISettingCtrl::OnChangeFullScreen);
}

// UIStory

void UIStory::Choose(StoryModeType mode, int index) {
    // The mode travels as an int, while the index is only the entry's place in the selector; the
    // two are independent. The event comes last, so that whatever it refreshes can already read
    // the new mode.
    SendMessageUpwards("SelectStory", static_cast<int>(mode), kRequired);
    if (MenuSelector* own = GetComponent<MenuSelector>()) own->SelectMenu(index);
    EventCenter::send(EventTypes::UINit);
}

void UIStory::OnClickFull() { Choose(StoryModeType::Normal, 0); }
void UIStory::OnClickGoldFish() { Choose(StoryModeType::GoldFish, 1); }
void UIStory::OnClickFair() { Choose(StoryModeType::Narrative, 2); }

void UIStory::DeclareMessages(MessageBinder<UIStory>& m) {
    m("OnClickFull", &UIStory::OnClickFull)("OnClickGoldFish", &UIStory::OnClickGoldFish)(
        "OnClickFair", &UIStory::OnClickFair);
}

// BackSelectSave

void BackSelectSave::OnMouseDown() {
    // A tap on interface drawn over this target must not also lead back.
    if (UtliData::Instance().IsonPhyUI()) return;
    SendMessageUpwards("OnBackScene", {}, kAny);
}

void BackSelectSave::DeclareMessages(MessageBinder<BackSelectSave>& m) { m("OnMouseDown", &BackSelectSave::OnMouseDown); }
