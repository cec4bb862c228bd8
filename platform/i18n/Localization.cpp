/*
 * Loads tab-separated term tables from the content folder and answers text lookups from them.
 * Lookups go through Loaded, which reads the tables on first use and again when the content root
 * changes; the language in use is worked out when first asked and kept beside them. A term holds
 * one text per language index. A text that cannot be found gives its key back, with one warning
 * per key and language until the tables are reloaded.
 */
#include "platform/i18n/Localization.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "platform/core/Application.hpp"
#include "platform/core/Content.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/FileRead.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"

namespace fs = std::filesystem;

namespace {

struct Tables {
    bool loaded = false;
    std::string root;
    std::vector<std::string> languages;
    // key -> one text per language index ("" where the table has none)
    std::unordered_map<std::string, std::vector<std::string>> terms;
    std::vector<std::string> errors;
    std::set<std::string, std::less<>> reportedMissing;
    std::string current;  // resolved language in use; empty until asked
};

Tables& T() {
    static Tables t;
    return t;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Empty cells are kept: a key followed by two tabs gives three cells, and an empty line gives one
// empty cell, so cells[0] always exists.
std::vector<std::string> SplitTabs(std::string_view line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        cells.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return cells;
}

std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[i + 1];
            if (n == 'n') { out += '\n'; ++i; continue; }
            if (n == 't') { out += '\t'; ++i; continue; }
            if (n == '\\') { out += '\\'; ++i; continue; }
        }
        out += s[i];
    }
    return out;
}

int LanguageIndex(Tables& t, const std::string& name) {
    for (size_t i = 0; i < t.languages.size(); ++i)
        if (t.languages[i] == name) return static_cast<int>(i);
    t.languages.push_back(name);
    // Keeps the rows as long as the language list, which Translate relies on when it indexes by
    // language: with two languages known, a third adds an empty text to each term already read.
    for (auto& [k, v] : t.terms) v.resize(t.languages.size());
    return static_cast<int>(t.languages.size() - 1);
}

void ReadTable(Tables& t, const std::string& path, const std::string& text) {
    std::string name = fs::path(path).filename().string();
    size_t pos = 0;
    int lineNo = 0;
    std::vector<int> columns;  // language index of each column after the key
    // Skips a UTF-8 byte order mark, which would otherwise stick to the first cell and fail the
    // Key check.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
        // A last line without a newline puts pos past the end to stop the loop; after a closing
        // newline pos equals the size, so one more empty line is read and skipped.
        pos = end == std::string::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string where = "terms/" + name + ":" + std::to_string(lineNo);
        if (lineNo == 1) {
            auto head = SplitTabs(line);
            if (head.size() < 2 || head[0] != "Key") {
                t.errors.push_back(where + ": the first line must be Key<TAB>language...");
                return;
            }
            // Maps this table's columns to the shared indexes, so tables may order languages
            // differently: with English 0 and French 1 known, a header of Key, French, English
            // gives 1, 0.
            for (size_t i = 1; i < head.size(); ++i) columns.push_back(LanguageIndex(t, head[i]));
            continue;
        }
        if (line.empty()) continue;
        auto cells = SplitTabs(line);
        if (cells[0].empty()) {
            t.errors.push_back(where + ": a term without a key");
            continue;
        }
        // A language column needs its cell even when the text is empty; this also keeps cells[i +
        // 1] in range below.
        if (cells.size() != columns.size() + 1) {
            t.errors.push_back(where + ": '" + cells[0] + "' has " + std::to_string(cells.size() - 1) +
                               " texts for " + std::to_string(columns.size()) + " languages");
            continue;
        }
        auto [it, fresh] = t.terms.try_emplace(cells[0]);
        if (!fresh) {
            t.errors.push_back(where + ": '" + cells[0] + "' is defined twice");
            continue;
        }
        it->second.resize(t.languages.size());
        for (size_t i = 0; i < columns.size(); ++i) it->second[columns[i]] = Unescape(cells[i + 1]);
    }
}

Tables& Loaded() {
    Tables& t = T();
    if (t.loaded && t.root == Content::Root()) return t;
    t = Tables{};
    // Set before reading, so a missing folder leaves empty tables and is not tried again at each
    // lookup.
    t.loaded = true;
    t.root = Content::Root();
    std::error_code ec;
    fs::path dir = Content::PathOf("terms");
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".tsv") files.push_back(e.path().string());
    // Directory order is unspecified; sorting fixes which table's definition of a key stands and
    // how languages are numbered, and so which one is the fallback.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::string why;
        if (auto text = Files::Read(f, FileRead::kContentBytes, &why))
            ReadTable(t, f, *text);
        else
            t.errors.push_back(f + ": cannot be read (" + why + ")");
    }
    for (auto& e : t.errors) Debug::LogError(e);
    return t;
}

// The language a request names: exactly (case aside), else the one whose name contains it;
// none when several do (`ambiguous` then tells).
std::string Match(const Tables& t, std::string_view wanted, bool* ambiguous = nullptr) {
    if (ambiguous) *ambiguous = false;
    std::string w = Lower(wanted);
    if (w.empty()) return {};
    for (auto& l : t.languages)
        if (Lower(l) == w) return l;
    // Exact names have already returned, so a name inside a longer one can still be chosen: given
    // "Chinese" and "Chinese (Traditional)", "chinese" picks the first, while "chin" is ambiguous.
    std::string found;
    for (auto& l : t.languages)
        if (Lower(l).find(w) != std::string::npos) {
            if (!found.empty()) {
                if (ambiguous) *ambiguous = true;
                return {};
            }
            found = l;
        }
    return found;
}

}  // namespace

const std::vector<std::string>& Localization::Languages() { return Loaded().languages; }

std::string Localization::Find(std::string_view wanted, bool* ambiguous) { return Match(Loaded(), wanted, ambiguous); }

// Tries the override, the saved preference, then the first language listed, moving on only while
// nothing matched. With no languages the result stays empty and is worked out again at the next
// call.
std::string Localization::CurrentLanguage() {
    Tables& t = Loaded();
    if (!t.current.empty()) return t.current;
    if (!Application::languageOverride().empty()) {
        t.current = Match(t, Application::languageOverride());
        if (t.current.empty())
            Debug::LogWarning("--language " + Application::languageOverride() + ": no such language in the terms");
    }
    if (t.current.empty() && PlayerPrefs::HasKey(kPreferenceKey))
        t.current = Match(t, PlayerPrefs::GetString(kPreferenceKey));
    if (t.current.empty() && !t.languages.empty()) t.current = t.languages.front();
    return t.current;
}

namespace {
std::vector<std::function<void()>>& LanguageListeners() {
    static std::vector<std::function<void()>> listeners;
    return listeners;
}
}  // namespace

bool Localization::SetCurrentLanguage(std::string_view language) {
    Tables& t = Loaded();
    std::string found = Match(t, language);
    if (found.empty()) return false;
    // Kept as the table spells it, because Translate compares case exactly, and set before the
    // listeners run so that they read the new language.
    t.current = found;
    PlayerPrefs::SetString(kPreferenceKey, found);
    for (auto& l : LanguageListeners()) l();
    return true;
}

void Localization::AddLanguageChangedListener(std::function<void()> listener) {
    LanguageListeners().push_back(std::move(listener));
}

std::string Localization::Translate(std::string_view key) { return Translate(key, CurrentLanguage()); }

std::string Localization::Translate(std::string_view key, std::string_view language) {
    Tables& t = Loaded();
    auto it = t.terms.find(std::string(key));
    if (it != t.terms.end()) {
        for (size_t i = 0; i < t.languages.size(); ++i)
            if (t.languages[i] == language && !it->second[i].empty()) return it->second[i];
    }
    std::string report = std::string(language) + "\n" + std::string(key);
    if (t.reportedMissing.insert(report).second)
        Debug::LogWarning("Localization: no text for '" + std::string(key) + "' in " + std::string(language));
    return std::string(key);
}

bool Localization::HasTerm(std::string_view key) { return Loaded().terms.count(std::string(key)) != 0; }

const std::vector<std::string>& Localization::ContentErrors() { return Loaded().errors; }

// The next lookup reads the tables again and chooses the language afresh; the listeners live
// outside Tables and stay.
void Localization::Reload() { T() = Tables{}; }
