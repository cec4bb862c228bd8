/*
 * Keeps a table from class name to factory, filled by REGISTER_COMPONENT during static
 * initialization, and makes components from it by name. AnyAnswers() also caches the message names
 * those classes handle.
 */
#include "platform/core/Registry.hpp"

#include <map>
#include <set>

#include "platform/core/Component.hpp"
#include "platform/core/Log.hpp"

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
    // A function-local static exists by the first Add(), whatever order the .cpp files are
    // initialized in.
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> t;
    return t;
}
}  // namespace

bool ComponentRegistry::Add(std::string name, Factory factory) {
    auto [it, inserted] = Table().emplace(std::move(name), std::move(factory));
    // The first registration stays. The text uses it->first because name may have been moved from.
    if (!inserted) Debug::LogError("component class registered twice: " + it->first);
    return inserted;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = Table().find(name);
    if (it == Table().end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Table().find(name) != Table().end(); }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}

bool ComponentRegistry::AnyAnswers(std::string_view message) {
    static size_t classes = 0;
    static std::set<std::string, std::less<>> names;
    // Classes are added but never removed, so a changed count is enough to spot new ones. The
    // message tables are reached through an object, so each factory makes a short-lived one and
    // its constructor runs.
    if (classes != Table().size()) {
        classes = Table().size();
        names.clear();
        for (auto& [name, factory] : Table()) {
            auto c = factory();
            for (const MessageTable* t = c ? c->Messages() : nullptr; t; t = t->base) {
                for (auto& [n, h] : t->handlers) names.insert(n);
                for (auto& [n, r] : t->routines) names.insert(n);
            }
        }
    }
    return names.count(message) > 0;
}
