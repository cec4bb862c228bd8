#pragma once
#include <memory>

class LevelData;
class MementoData;
class MemoData;

// The notices the level runtime puts on the in-level growl screen: the level's title card, a
// memento's countdown and a memo found. The screens say where they go at start
// (screens/ScreenGrowl.cpp); with nobody set, nothing shows.
class LevelGrowls {
public:
    virtual ~LevelGrowls() = default;
    virtual void Level(std::shared_ptr<LevelData> /*level*/) {}
    virtual void Memento(std::shared_ptr<MementoData> /*memento*/) {}
    // The countdown of the memento shown: `left` of `total` seconds.
    virtual void MementoTimer(float /*left*/, float /*total*/) {}
    virtual void MementoObtained() {}
    virtual void HideMemento() {}
    virtual void Memo(std::shared_ptr<MemoData> /*memo*/) {}

    static LevelGrowls& Get();
    static void Set(std::unique_ptr<LevelGrowls> growls);
};
