#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// Numbers written with the game's display patterns.
//   "0" a digit always written, "#" a digit written only when significant, one "." for the
//   fraction: "00" of 5 is "05", "#.0#" of 12.345 is "12.35", of 0.5 ".5", of 1 "1.0".
// The value is rounded at the last fraction place, halves away from zero, on its shortest
// decimal text (so 12.345 rounds up as written). Any other character is copied.
namespace NumberFormat {
std::string Format(double value, std::string_view pattern);
std::string Format(float value, std::string_view pattern);
std::string Format(int value, std::string_view pattern);
// One argument of a composite text; a float is formatted as the float it is.
class Argument {
public:
    Argument(double v) : value_(v) {}
    Argument(float v) : value_(v), single_(true) {}
    Argument(int v) : value_(v) {}
    std::string Format(std::string_view pattern) const;

private:
    double value_;
    bool single_ = false;
};
// A composite text: "{0:00}:{1:00}" or "{0}" with the arguments in order; "{{" and "}}"
// write a brace. A placeholder without a pattern writes the number in its shortest form.
std::string Composite(std::string_view format, std::initializer_list<Argument> args);
}  // namespace NumberFormat
