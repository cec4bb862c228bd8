/*
 * Lets code call a component's member function by name, with at most one argument, without knowing
 * its class. MessageBinder wraps member functions in lambdas that cast the component and convert
 * the MessageArg, and stores them in the class's MessageTable. MessageTableOf() builds that table
 * once and links it to the base class's table, and VOVIV_COMPONENT makes Messages() return it. A
 * lookup walks from the object's own class up through its bases, so a derived handler hides a base
 * one of the same name.
 */
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "platform/core/ComponentType.hpp"
#include "platform/core/Object.hpp"

class Component;
class GameObject;
class Routine;

// The one optional argument of a message sent by method name.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, Object*>;

namespace messages_detail {
// is_transparent, together with std::equal_to<>, lets find() take a string_view without building a
// std::string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

// By value: a handler taking `const std::string&` binds to the result for the call.
template <class A>
std::decay_t<A> ArgAs(const MessageArg& arg) {
    using D = std::decay_t<A>;
    // bool has to come first because it is an integral type too, and the later branch would take
    // it. A float or a string gives false here.
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) return *b;
        if (auto* i = std::get_if<int>(&arg)) return *i != 0;
        return false;
    } else if constexpr (std::is_enum_v<D>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(static_cast<int>(*f));
        return static_cast<D>(0);
    } else if constexpr (std::is_integral_v<D>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return static_cast<D>(*b);
        // No argument, a string or an object all end up as 0, so a handler can't tell a missing
        // argument from a zero.
        return D{};
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(*f);
        if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
        return D{};
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return std::string{};
    } else if constexpr (std::is_pointer_v<D>) {
        using P = std::remove_pointer_t<D>;
        // An object of an unrelated class becomes null, so a handler with a pointer parameter has
        // to check it.
        if (auto* o = std::get_if<Object*>(&arg)) return dynamic_cast<P*>(*o);
        return nullptr;
    } else {
        // The condition depends on A, so it fails when this branch is instantiated and not for
        // supported types.
        static_assert(sizeof(A) == 0, "unsupported message argument type");
    }
}
}  // namespace messages_detail

// Handlers a component class answers by name, plus its routines that can be started by name.
class MessageTable {
public:
    using Handler = std::function<void(Component&, const MessageArg&)>;
    using RoutineFactory = std::function<Routine(Component&, const MessageArg&)>;

    // The result points into the table that owns the handler. Tables from MessageTableOf() last
    // until the program ends. Null means that no class in the chain has the name.
    const Handler* Find(std::string_view name) const {
        for (const MessageTable* t = this; t; t = t->base) {
            auto it = t->handlers.find(name);
            if (it != t->handlers.end()) return &it->second;
        }
        return nullptr;
    }
    const RoutineFactory* FindRoutine(std::string_view name) const {
        for (const MessageTable* t = this; t; t = t->base) {
            auto it = t->routines.find(name);
            if (it != t->routines.end()) return &it->second;
        }
        return nullptr;
    }

    // Not owned; null ends the chain.
    const MessageTable* base = nullptr;
    messages_detail::NameMap<Handler> handlers;
    messages_detail::NameMap<RoutineFactory> routines;
};

// Passed to a class's static DeclareMessages(MessageBinder<Self>&).
template <class T>
class MessageBinder {
public:
    explicit MessageBinder(MessageTable& t) : table_(t) {}

    template <class R>
    MessageBinder& operator()(const char* name, R (T::*fn)()) {
        // The cast is unchecked: the component must be a T or derived from it, which holds when
        // the table comes from the object's own Messages(). The function's return value is
        // dropped, and binding a name again replaces the earlier handler.
        table_.handlers[name] = [fn](Component& c, const MessageArg&) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    template <class R, class A>
    MessageBinder& operator()(const char* name, R (T::*fn)(A)) {
        table_.handlers[name] = [fn](Component& c, const MessageArg& arg) {
            (static_cast<T&>(c).*fn)(messages_detail::ArgAs<A>(arg));
        };
        return *this;
    }
    // The leading :: is needed because this function's name hides the type Routine inside the
    // class. The stored factory hands the Routine back, and starting it is up to the caller.
    MessageBinder& Routine(const char* name, ::Routine (T::*fn)()) {
        table_.routines[name] = [fn](Component& c, const MessageArg&) { return (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    template <class A>
    MessageBinder& Routine(const char* name, ::Routine (T::*fn)(A)) {
        // A routine outlives the call that starts it: a reference argument would dangle.
        static_assert(!std::is_reference_v<A>, "a routine started by name takes its argument by value");
        table_.routines[name] = [fn](Component& c, const MessageArg& arg) {
            return (static_cast<T&>(c).*fn)(messages_detail::ArgAs<A>(arg));
        };
        return *this;
    }

private:
    MessageTable& table_;
};

template <class T>
const MessageTable& MessageTableOf();

namespace messages_detail {
template <class T>
concept HasSuper = requires { typename T::Super; };
// Access counts: a private DeclareMessages doesn't match, and the class would get no handlers of
// its own without a compile error. VOVIV_COMPONENT ends in a private section, so declare the
// function under public.
template <class T>
concept DeclaresMessages = requires(MessageBinder<T>& b) { T::DeclareMessages(b); };
}  // namespace messages_detail

template <class T>
const MessageTable& MessageTableOf() {
    // Built on first use and then shared by all objects of the class. Asking for the base's table
    // inside the initializer completes that one first.
    static const MessageTable table = [] {
        MessageTable t;
        if constexpr (messages_detail::HasSuper<T>) {
            // The chain stops below Component, so its direct subclasses keep a null base.
            if constexpr (!std::is_same_v<typename T::Super, Component>) t.base = &MessageTableOf<typename T::Super>();
        }
        // An inherited DeclareMessages takes its own class's binder, so it does not match here.
        if constexpr (messages_detail::DeclaresMessages<T>) {
            MessageBinder<T> b(t);
            T::DeclareMessages(b);
        }
        return t;
    }();
    return table;
}

// Declares a component class: its class name, its base and its message table.
#define VOVIV_COMPONENT(Class, Base)                                                   \
public:                                                                                \
    using Super = Base;                                                                \
    using ComponentSelf = Class;                                                       \
    static constexpr const char* kClassName = #Class;                                  \
    static constexpr ComponentType kType{#Class, &Base::kType};                        \
    const ComponentType& TypeOf() const override { return kType; }                     \
    unsigned FrameCallbacks() const override { return FrameCallbacksOf(*this); }       \
    const char* ClassName() const override { return #Class; }                          \
    const MessageTable* Messages() const override { return &MessageTableOf<Class>(); } \
                                                                                       \
private:
