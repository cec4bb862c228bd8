#include "edition/EventCenter.hpp"

#include "platform/core/Log.hpp"

namespace {
void Console(const std::string& line) { Debug::Log(line); }
}  // namespace

const char* EventTypesName(EventTypes t) { return t == EventTypes::LevelRes ? "LevelRes" : "UINit"; }

void EventCenter::AddListener(EventTypes eventType, CallBack callBack) {
    auto& chain = m_EventTable[eventType];
    // One shape of callback only, so a chain never holds another.
    // An empty callback leaves the chain as it is (an entry with an empty chain).
    if (callBack) chain.push_back(std::move(callBack));
}

void EventCenter::RemoveListener(EventTypes eventType, CallBack callBack) {
    auto it = m_EventTable.find(eventType);
    if (it == m_EventTable.end()) return;
    auto& chain = it->second;
    if (chain.empty())
        throw EventCenterError(std::string("移除监听错误：事件") + EventTypesName(eventType) + "没有对应的委托");
    for (auto c = chain.rbegin(); c != chain.rend(); ++c)
        if (*c == callBack) {
            chain.erase(std::next(c).base());
            break;
        }
    if (chain.empty()) m_EventTable.erase(it);
}

void EventCenter::send(EventTypes eventType) {
    Console(std::string("发射事件：") + EventTypesName(eventType));
    auto it = m_EventTable.find(eventType);
    if (it == m_EventTable.end()) return;
    Console("发射事件1：");
    if (it->second.empty()) {
        Console("事件类型为空  被杀了：");
        throw EventCenterError(std::string("广播事件错误：事件") + EventTypesName(eventType) + "对应委托具有不同的类型");
    }
    // A copy: a callback may add or remove listeners while the chain runs.
    const std::vector<CallBack> chain = it->second;
    for (const CallBack& c : chain) c();  // a destroyed target is skipped
}

const std::vector<CallBack>* EventCenter::Chain(EventTypes eventType) {
    auto it = m_EventTable.find(eventType);
    return it == m_EventTable.end() ? nullptr : &it->second;
}

void EventCenter::ResetForTests() { m_EventTable.clear(); }
