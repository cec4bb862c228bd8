/*
 * Turns numbers into text by a display pattern, working on decimal digits held as strings rather
 * than on the binary value. Each number is first brought to a Decimal without its sign; Apply then
 * rounds it, pads it and puts literals and sign around it. Split and Round leave the digits
 * stripped of needless zeros, and Apply relies on that to measure the padding and to recognise
 * zero. Composite walks a text, hands each placeholder to its Argument and copies the rest.
 * Nothing is kept between calls.
 */
#include "platform/i18n/NumberFormat.hpp"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Shortest round-trip decimal digits of |v|: integer digits and fraction digits.
struct Decimal {
    std::string intDigits;   // no leading zeros; "" for zero
    std::string fracDigits;  // no trailing zeros
};

// The point is tracked as an index into the joined digits, and the exponent just moves it. For
// "1.5e-07" the digits are "15" and the index is 1 - 7 = -6, so six zeros go in front, leaving no
// integer digits and the fraction "00000015". For "1e+20" the index 21 lies past the end, so
// twenty zeros are appended.
Decimal Split(std::string text) {
    // text is a plain or scientific form of a non-negative number
    std::string mantissa = text;
    int exp = 0;
    if (auto e = text.find_first_of("eE"); e != std::string::npos) {
        mantissa = text.substr(0, e);
        exp = std::stoi(text.substr(e + 1));
    }
    std::string digits;
    int pointPos;
    if (auto p = mantissa.find('.'); p != std::string::npos) {
        digits = mantissa.substr(0, p) + mantissa.substr(p + 1);
        pointPos = static_cast<int>(p);
    } else {
        digits = mantissa;
        pointPos = static_cast<int>(mantissa.size());
    }
    pointPos += exp;
    if (pointPos < 0) {
        digits.insert(0, static_cast<size_t>(-pointPos), '0');
        pointPos = 0;
    }
    if (pointPos > static_cast<int>(digits.size())) digits.append(pointPos - digits.size(), '0');
    Decimal d;
    d.intDigits = digits.substr(0, pointPos);
    d.fracDigits = digits.substr(pointPos);
    while (!d.intDigits.empty() && d.intDigits.front() == '0') d.intDigits.erase(0, 1);
    while (!d.fracDigits.empty() && d.fracDigits.back() == '0') d.fracDigits.pop_back();
    return d;
}

// Without a format argument to_chars picks the shorter of plain and scientific notation, so Split
// has to accept both. The type matters: 0.1f gives "0.1" as a float, but "0.10000000149011612"
// once widened to double.
template <class F>
Decimal Shortest(F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return Split(std::string(buf, r.ptr));
}

// Rounds to `places` fraction digits, halves away from zero.
void Round(Decimal& d, size_t places) {
    if (d.fracDigits.size() <= places) return;
    bool up = d.fracDigits[places] >= '5';
    d.fracDigits.resize(places);
    if (up) {
        // The carry runs over both parts as one digit string: 9.99 at one place goes from "99" to
        // "00", gains a leading 1 and is cut again into "10" and "0". For 0.96 at no places the
        // string is empty, the loop does not run and the inserted 1 is the whole result.
        std::string all = d.intDigits + d.fracDigits;
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
        }
        if (i < 0) all.insert(0, 1, '1');
        size_t intLen = all.size() - places;
        d.intDigits = all.substr(0, intLen);
        d.fracDigits = all.substr(intLen);
    }
    while (!d.intDigits.empty() && d.intDigits.front() == '0') d.intDigits.erase(0, 1);
    while (!d.fracDigits.empty() && d.fracDigits.back() == '0') d.fracDigits.pop_back();
}

std::string Apply(Decimal d, bool negative, std::string_view pattern) {
    size_t point = pattern.find('.');
    std::string_view intPat = pattern.substr(0, point);
    std::string_view fracPat = point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
    size_t minInt = 0, fracMin = 0, fracMax = 0;
    for (char c : intPat)
        if (c == '0') ++minInt;
    // fraction: digits up to the last '0' are required, '#' after it optional
    for (size_t i = 0; i < fracPat.size(); ++i) {
        if (fracPat[i] == '0' || fracPat[i] == '#') ++fracMax;
        if (fracPat[i] == '0') fracMin = fracMax;
    }
    // Rounding must come before padding, because a carry can lengthen the integer part: 9.6 with
    // "00" is "10" and needs no zero in front.
    Round(d, fracMax);
    std::string intText = d.intDigits;
    if (intText.size() < minInt) intText.insert(0, minInt - intText.size(), '0');
    std::string fracText = d.fracDigits;
    if (fracText.size() < fracMin) fracText.append(fracMin - fracText.size(), '0');

    // literal characters of the integer pattern are kept where they stand relative to its end
    std::string out;
    {
        std::string lead, tail;
        bool seenDigit = false;
        std::string literalsAfter;
        for (char c : intPat) {
            if (c == '0' || c == '#') {
                seenDigit = true;
                tail += literalsAfter;  // literals between digit places go after the number
                literalsAfter.clear();
            } else if (!seenDigit) {
                lead += c;
            } else {
                literalsAfter += c;
            }
        }
        out = lead + intText + tail + literalsAfter;
    }
    if (point != std::string_view::npos) {
        std::string fracLiterals;
        for (char c : fracPat)
            if (c != '0' && c != '#') fracLiterals += c;
        // The point is written only with a digit after it, so 3 with "0.##" is "3".
        if (!fracText.empty()) out += "." + fracText;
        out += fracLiterals;
    }
    // Tested on the rounded digits, so -0.04 with "0.0" gives "0.0" without a minus. Otherwise the
    // sign goes before everything, leading literals included.
    bool zero = d.intDigits.empty() && d.fracDigits.empty();
    if (negative && !zero) out.insert(0, 1, '-');
    return out;
}

}  // namespace

namespace NumberFormat {

std::string Format(double value, std::string_view pattern) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return Apply(Shortest(std::fabs(value)), value < 0, pattern);
}

std::string Format(float value, std::string_view pattern) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return Apply(Shortest(std::fabs(value)), value < 0, pattern);
}

std::string Format(int value, std::string_view pattern) {
    Decimal d;
    // Widened first, since the smallest int has no positive counterpart in int.
    long long v = value;
    d.intDigits = std::to_string(v < 0 ? -v : v);
    // Zero is the empty string in a Decimal; a "0" kept here would show up under "#".
    if (d.intDigits == "0") d.intDigits.clear();
    return Apply(d, value < 0, pattern);
}

std::string Argument::Format(std::string_view pattern) const {
    // A float survives the trip through double unchanged, so casting back restores its short
    // digits.
    return single_ ? NumberFormat::Format(static_cast<float>(value_), pattern) : NumberFormat::Format(value_, pattern);
}

std::string Composite(std::string_view format, std::initializer_list<Argument> args) {
    std::vector<Argument> a(args);
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            out += format.substr(i);
            break;
        }
        std::string_view spec = format.substr(i + 1, close - i - 1);
        size_t colon = spec.find(':');
        std::string_view indexText = spec.substr(0, colon);
        size_t index = 0;
        auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // An index that is missing, negative or past the arguments leaves the placeholder visible
        // in the text.
        if (r.ec != std::errc() || index >= a.size()) {
            out += format.substr(i, close - i + 1);  // left as written
        } else if (colon == std::string_view::npos) {
            out += a[index].Format("0.###############");
        } else {
            out += a[index].Format(spec.substr(colon + 1));
        }
        i = close;
    }
    return out;
}

}  // namespace NumberFormat
