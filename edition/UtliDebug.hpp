#pragma once
#include <string>

#include "edition/SingletonComponent.hpp"

enum class Utli_ColorEnum { 红色 = 0, 黄色 = 1, 白色 = 2, 绿色 = 3, 蓝色 = 4, 紫色 = 5, 黑色 = 6 };

// A coloured debug logger: each line wrapped in a colour tag.
class UtliDebug : public SingletonComponent<UtliDebug> {
public:
    VOVIV_COMPONENT(UtliDebug, SingletonComponent<UtliDebug>)
public:
    std::string Color_enum[7] = {"FF002F", "FFC500", "FFFFFF", "54FF00", "1800FF", "8200FF", "000000"};

    void UDebug(const std::string& str, Utli_ColorEnum encolor);
};

// Development stubs: Space sends "CallMe" up the hierarchy; the receiver logs it.
class Sender : public Component {
    VOVIV_COMPONENT(Sender, Component)
public:
    void SendAPI();
    void Update() override;
};

class Receiver : public Component {
    VOVIV_COMPONENT(Receiver, Component)
public:
    void CallMe();
    static void DeclareMessages(MessageBinder<Receiver>& m) { m("CallMe", &Receiver::CallMe); }
};
