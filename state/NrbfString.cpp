/*
 * Wraps one string as a .NET binary serialisation stream and takes it out again. The layout is a
 * fixed header, a length prefix, the text bytes and one end byte. Unwrap checks these in order and
 * assigns the caller's text only after the last check, so a failure leaves it unchanged.
 */
#include "state/NrbfString.hpp"

#include <cstdint>

namespace {
constexpr unsigned char kHeader[] = {
    0x00,                    // SerializationHeaderRecord
    0x01, 0x00, 0x00, 0x00,  // RootId 1
    0xff, 0xff, 0xff, 0xff,  // HeaderId -1
    0x01, 0x00, 0x00, 0x00,  // MajorVersion 1
    0x00, 0x00, 0x00, 0x00,  // MinorVersion 0
    0x06,                    // BinaryObjectString
    0x01, 0x00, 0x00, 0x00,  // ObjectId 1
};
constexpr unsigned char kMessageEnd = 0x0B;
// Five groups of 7 bits give 35 bits, enough for a length up to INT32_MAX.
constexpr size_t kMaxPrefixBytes = 5;

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}
}  // namespace

std::string NrbfString::Wrap(const std::string& text) {
    std::string out(reinterpret_cast<const char*>(kHeader), sizeof kHeader);
    out.reserve(sizeof kHeader + kMaxPrefixBytes + text.size() + 1);
    uint64_t n = text.size();
    // Low seven bits go first, with the high bit set while more follow: 300 becomes 0xAC 0x02. The
    // test comes last so that an empty string still writes its single 0x00.
    do {
        unsigned char b = n & 0x7f;
        n >>= 7;
        if (n) b |= 0x80;
        out.push_back(static_cast<char>(b));
    } while (n);
    out += text;
    out.push_back(static_cast<char>(kMessageEnd));
    return out;
}

bool NrbfString::Unwrap(const std::string& bytes, std::string& text, std::string* error) {
    if (bytes.size() < sizeof kHeader) return Fail(error, "too short for the stream header");
    // The first 17 bytes are the header record; a difference after them lies in the string
    // record's type or object id.
    for (size_t i = 0; i < sizeof kHeader; ++i)
        if (static_cast<unsigned char>(bytes[i]) != kHeader[i])
            return Fail(error, i < 17 ? "not the expected stream header" : "the root is not a single string");
    size_t pos = sizeof kHeader;
    uint64_t length = 0;
    for (size_t k = 0;; ++k) {
        // Tested before the sixth byte is read, which also keeps the shift at 28 or less.
        if (k == kMaxPrefixBytes) return Fail(error, "string length prefix longer than 5 bytes");
        if (pos >= bytes.size()) return Fail(error, "string length prefix runs past the end");
        unsigned char b = static_cast<unsigned char>(bytes[pos++]);
        length |= static_cast<uint64_t>(b & 0x7f) << (7 * k);
        if (!(b & 0x80)) break;
    }
    if (length > INT32_MAX) return Fail(error, "string length out of range");
    // pos is at most the size here, so the subtraction cannot wrap.
    if (length > bytes.size() - pos) return Fail(error, "string runs past the end");
    // A string may fill the rest exactly; this ensures that the end byte exists before it is read.
    if (bytes.size() - pos - length < 1) return Fail(error, "no MessageEnd record");
    if (static_cast<unsigned char>(bytes[pos + length]) != kMessageEnd)
        return Fail(error, "no MessageEnd record after the string");
    std::string s = bytes.substr(pos, length);
    if (!IsValidUtf8(s)) return Fail(error, "the string is not valid UTF-8");
    text = std::move(s);
    return true;
}

bool NrbfString::IsValidUtf8(const std::string& s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        uint32_t cp;
        // 0xC0 and 0xC1 could only begin overlong forms, so the range starts at 0xC2.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1f;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0f;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The remainder includes the lead byte: with two bytes to follow, three must be left, and
        // 2 <= 2 fails.
        if (n - i <= static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Overlong forms and surrogates can pass the byte tests and show only in the decoded
        // value: E0 80 80 gives 0, below 0x800.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}
