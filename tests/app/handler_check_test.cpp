// The content check's handler names: a name a scene binds to a receiver that must exist is
// refused, with file and object path, when no component that gets it handles it.
#include "app/HandlerCheck.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using HandlerCheck = EngineTest;

// "Menu" answers the main menu's messages; `rest` goes among its children, `roots` beside it.
std::string Scene(const std::string& rest, const std::string& roots = "") {
    return R"({"scene": "TestHandlers", "objects": [
        {"name": "Menu", "components": [{"type": "SceneMainMenu"}], "children": [)" +
           rest + "]}" + (roots.empty() ? "" : ", " + roots) + "]}";
}

TEST_F(HandlerCheck, RefusesANameNobodyThatGetsItHandles) {
    const std::string menu = R"({"name": "Continue", "components": [{"type": "MenuSelectorMenu", "functionHandlerName": )";
    const std::string sensor = R"({"name": "Zone", "components": [{"type": "QAVSensor", )";
    const std::string button = R"({"name": "Info", "components": [{"type": "Button", "onClick": [{"target": "/Menu", "method": )";
    struct Case {
        std::string scene;
        std::string error;  // empty: passes
    } cases[] = {
        {Scene(menu + R"("MenuContinueSelected"}]})"), ""},
        {Scene(menu + R"("MenuContinueSelectd"}]})"),
         "TestHandlers.json: Menu/Continue: functionHandlerName \"MenuContinueSelectd\""},
        // a handler beside the sender, not above it, never gets the message
        {Scene("", menu + R"("MenuContinueSelected"}]})"), "TestHandlers.json: Continue: functionHandlerName"},
        {Scene(sensor + R"("handlerFunctionName": "ShowInfo", "handlerOutFunctionName": "HideInfo"}]})"), ""},
        {Scene(sensor + R"("handlerOutFunctionName": "HideInfoo"}]})"),
         "Menu/Zone: handlerOutFunctionName \"HideInfoo\""},
        // a sensor's default message goes to any receiver
        {Scene("", sensor + R"("enabled": true}]})"), ""},
        {Scene(button + R"("ShowInfo"}]}]})"), ""},
        {Scene(button + R"("ShowInf"}]}]})"), "Menu/Info: onClick \"ShowInf\": no component on Menu handles it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TempDir content;
        content.Write("scene-list.json", R"({"scenes": ["TestHandlers"]})");
        content.Write("scenes/TestHandlers.json", c.scene);
        Content::SetRoot(content.path());
        std::string error;
        EXPECT_EQ(CheckSceneHandlers(error), c.error.empty());
        if (c.error.empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
