#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Component;

// Component classes by class name, so scene files can name them.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Add(std::string name, Factory factory);
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
    // Whether some registered class has a handler or routine of this name (content checks of
    // animation events, which have no receiver until they fire).
    static bool AnyAnswers(std::string_view message);
};

// In a .cpp: REGISTER_COMPONENT(QAVCheckPoint);
#define REGISTER_COMPONENT(Class)                                                                 \
    [[maybe_unused]] static const bool registered_##Class =                                       \
        ComponentRegistry::Add(#Class, [] { return std::unique_ptr<Component>(new Class()); })
