/*
 * Reads and writes the handler calls a scene stores for its events. The target and method are
 * plain fields, while the optional argument takes its type from the archived value when read and
 * from the held alternative when written.
 */
#include "platform/ui/UIEvent.hpp"

#include <cmath>

namespace {
void SerializeArgument(Archive& a, MessageArg& arg) {
    if (a.reading()) {
        switch (a.Peek()) {
            case Archive::Kind::Bool: {
                bool b = false;
                a.Value(b);
                arg = b;
                break;
            }
            case Archive::Kind::String: {
                std::string s;
                a.Value(s);
                arg = s;
                break;
            }
            case Archive::Kind::Number: {
                double d = 0;
                a.Value(d);
                // Whole numbers become int, so 3.0 reads as int 3 and 2.5 as float. The limit
                // keeps the cast within int's range.
                if (d == std::floor(d) && std::fabs(d) < 2e9)
                    arg = static_cast<int>(d);
                else
                    arg = static_cast<float>(d);
                break;
            }
            case Archive::Kind::Missing:
            case Archive::Kind::Null: arg = std::monostate{}; break;
            default: a.Fail("argument: expected a number, a text or a bool");
        }
        return;
    }
    if (auto* i = std::get_if<int>(&arg)) a.Value(*i);
    else if (auto* f = std::get_if<float>(&arg)) a.Value(*f);
    else if (auto* b = std::get_if<bool>(&arg)) a.Value(*b);
    else if (auto* s = std::get_if<std::string>(&arg)) a.Value(*s);
}
}  // namespace

void PersistentCall::Fields(Archive& a) {
    a("target", target)("method", method);
    // An absent argument is not written, which keeps "none given" distinct from a value: Invoke
    // then passes a one-value event's own value.
    if (!a.reading() && std::holds_alternative<std::monostate>(argument)) return;
    if (a.BeginField("argument")) {
        SerializeArgument(a, argument);
        a.EndField();
    }
}
