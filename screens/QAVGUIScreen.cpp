#include "screens/QAVGUIScreen.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"
#include "screens/QAVGUIManager.hpp"

REGISTER_COMPONENT(QAVGUIScreen);

void QAVGUIScreen::Start() {
    QAVGUIManager* manager = QAVGUIManager::Instance();
    if (!manager) {
        // a scene without the level's interface: the screen stays where it was authored
        Debug::LogWarning(Describe() + ": no interface manager in this scene");
        return;
    }
    transform().SetParent(&manager->transform());
}
