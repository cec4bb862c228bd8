#pragma once
#include <string>

// The binary save format: one string as the root of an MS-NRBF stream, i.e. the header
// record, a BinaryObjectString record with the UTF-8 text, and MessageEnd.
class NrbfString {
public:
    // The stream for `text` (which must be UTF-8).
    static std::string Wrap(const std::string& text);
    // Reads exactly that layout and nothing else; bytes after MessageEnd are ignored. False,
    // with the reason, for anything else.
    static bool Unwrap(const std::string& bytes, std::string& text, std::string* error = nullptr);
    static bool IsValidUtf8(const std::string& s);
};
