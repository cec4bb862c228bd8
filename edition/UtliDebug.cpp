/*
 * Writes log lines wrapped in a colour tag, and has a key press send a message up the hierarchy.
 */
#include "edition/UtliDebug.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"

REGISTER_COMPONENT(UtliDebug);
REGISTER_COMPONENT(Sender);
REGISTER_COMPONENT(Receiver);

void UtliDebug::UDebug(const std::string& str, Utli_ColorEnum encolor) {
    const int i = static_cast<int>(encolor);
    // A value cast from outside 0 to 6 falls back to entry 2, FFFFFF, instead of reading past the
    // table.
    const std::string& colour = (i >= 0 && i < 7) ? Color_enum[i] : Color_enum[2];
    Debug::Log("<color=#" + colour + ">" + str + "</color>");
}

void Sender::SendAPI() { SendMessageUpwards("CallMe"); }

void Sender::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) SendAPI();
}

void Receiver::CallMe() { Debug::Log("aaaaaaa"); }
