#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Singleton.hpp"

// The shape of the developer switches file "config.txt".
struct ConfigDataFormat {
    bool unlockAllFeatures = false;
    bool invincibleMode = false;
    void Fields(Archive& a) { a("unlockAllFeatures", unlockAllFeatures)("invincibleMode", invincibleMode); }
};

// The developer switches, read once from "config.txt" in the application-data folder.
class GameConfig : public PersistentSingleton<GameConfig> {
public:
    VOVIV_COMPONENT(GameConfig, PersistentSingleton<GameConfig>)
public:

    static constexpr const char* kFileName = "config.txt";

    bool _invincibleMode = false;
    bool _unlockAllFeatures = false;
    bool isInited = false;

    void Start() override { Init(); }
    void Init();
    bool unlockAllFeatures() const { return _unlockAllFeatures; }
    bool invincibleMode() const;
};
