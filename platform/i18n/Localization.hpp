#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The term tables of content/terms/*.tsv (UTF-8, tab-separated). The first line of a table
// names its columns, "Key", then one column per language; each further line is one term.
// In a text, "\n", "\t" and "\\" stand for a line break, a tab and a backslash.
// The tables are read at the first request, and again when the content folder changes.
class Localization {
public:
    // The languages of the tables, in column order of their first appearance.
    static const std::vector<std::string>& Languages();
    // The language of the tables that `wanted` names (exactly, case aside, else the only one
    // whose name contains it); empty when none does, or several do (`ambiguous` then tells).
    static std::string Find(std::string_view wanted, bool* ambiguous = nullptr);
    // The language in use: --language when it names one, else the stored preference, else the
    // first language.
    static std::string CurrentLanguage();
    // Makes `language` current and stores it as the preference; false for an unknown one.
    static bool SetCurrentLanguage(std::string_view language);
    // The term's text in the current language. A key without text there comes back as it
    // is, logged once.
    static std::string Translate(std::string_view key);
    static std::string Translate(std::string_view key, std::string_view language);
    static bool HasTerm(std::string_view key);
    // Problems met reading the tables (malformed lines, duplicate keys), one line each.
    static const std::vector<std::string>& ContentErrors();
    // Called after every successful language switch (term-bound texts refresh through it).
    static void AddLanguageChangedListener(std::function<void()> listener);
    // Forgets the tables and the language in use; the next request reads them again.
    static void Reload();

    static constexpr const char* kPreferenceKey = "Language";
};
