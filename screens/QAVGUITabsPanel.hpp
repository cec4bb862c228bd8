#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class LocalizedText;
class TextMesh;

// One panel of a tabbed screen, with its tab button. Every panel starts hidden.
class QAVGUITabsPanel : public Component {
    VOVIV_COMPONENT(QAVGUITabsPanel, Component)
public:
    std::string name;  // the panel's key: the tab's raw text and its term "UI/" + lower-cased key
    Ref<GameObject> tab;
    Ref<TextMesh> tabText;
    Ref<LocalizedText> localizedTabText;

    bool isShown() const { return _isShown; }
    virtual void Show();
    virtual void Hide();
    // Page up and down of the touch paging buttons; panels with pages override them.
    virtual void FanYeUP() {}
    virtual void FanYeDown() {}

    void Awake() override;
    void Start() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<QAVGUITabsPanel>& m);

protected:
    bool _isShown = true;
};
