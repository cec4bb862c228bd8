#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The seam between texts and the localisation: a term lookup and a language-changed
// signal. The localisation module installs its lookup and raises the signal after each
// language switch; until then no term resolves.
namespace Terms {
// True with the translation in `out` when the current language has the term.
using Lookup = std::function<bool(const std::string& key, std::string& out)>;
void SetLookup(Lookup lookup);
bool Translate(const std::string& key, std::string& out);
// Every bound text shows the new language: active ones at once, inactive ones when enabled.
void LanguageChanged();
// Bumped by each LanguageChanged.
uint64_t generation();
}  // namespace Terms
