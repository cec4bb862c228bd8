#include "screens/QAVGUITabsPanel.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/TextMesh.hpp"

REGISTER_COMPONENT(QAVGUITabsPanel);

void QAVGUITabsPanel::DeclareMessages(MessageBinder<QAVGUITabsPanel>& m) {
    m("FanYeUP", &QAVGUITabsPanel::FanYeUP)("FanYeDown", &QAVGUITabsPanel::FanYeDown);
}

// Through the virtual Hide, whatever a subclass does on hide.
void QAVGUITabsPanel::Awake() { Hide(); }

// The raw key is the caption of a tab without a localised one.
void QAVGUITabsPanel::Start() {
    if (tabText) tabText->SetText(name);
    if (localizedTabText) localizedTabText->Refresh();
}

void QAVGUITabsPanel::Show() {
    _isShown = true;
    gameObject()->SetActive(true);
}

void QAVGUITabsPanel::Hide() {
    gameObject()->SetActive(false);
    _isShown = false;
}

void QAVGUITabsPanel::Fields(Archive& a) {
    a("name", name)("tab", tab)("tabText", tabText)("localizedTabText", localizedTabText);
}
