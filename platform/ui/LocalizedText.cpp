/*
 * Holds the term lookup and a language generation counter in one shared state, and writes
 * translations into the text component beside each LocalizedText. A language change raises the
 * counter and refreshes the enabled components it finds; one that was disabled compares its
 * remembered generation in OnEnable and catches up there.
 */
#include "platform/ui/LocalizedText.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Terms.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextMesh.hpp"

REGISTER_COMPONENT(LocalizedText);

namespace {
struct TermState {
    Terms::Lookup lookup;
    uint64_t generation = 1;
};
TermState& T() {
    static TermState s;
    return s;
}
}  // namespace

void Terms::SetLookup(Lookup lookup) { T().lookup = std::move(lookup); }

bool Terms::Translate(const std::string& key, std::string& out) {
    auto& s = T();
    return s.lookup && s.lookup(key, out);
}

uint64_t Terms::generation() { return T().generation; }

void Terms::LanguageChanged() {
    ++T().generation;
    for (LocalizedText* t : FindObjectsOfType<LocalizedText>(false))
        if (t->isActiveAndEnabled()) t->Refresh();
}

void LocalizedText::SetTerm(std::string term) {
    // shownTerm_ is compared too, because Fields can load a new term_ without a Refresh.
    if (shown_ && term == term_ && shownTerm_ == term_ && shownGeneration_ == Terms::generation()) return;
    term_ = std::move(term);
    Refresh();
}

void LocalizedText::OnEnable() {
    if (!shown_ || shownTerm_ != term_ || shownGeneration_ != Terms::generation()) Refresh();
}

void LocalizedText::Refresh() {
    // Recorded before the empty check, so an empty term also counts as shown.
    shownTerm_ = term_;
    shownGeneration_ = Terms::generation();
    shown_ = true;
    if (term_.empty()) return;
    std::string value;
    if (!Terms::Translate(term_, value)) value = term_;
    if (auto* t = GetComponent<Text>())
        t->text = value;
    else if (auto* m = GetComponent<TextMesh>())
        m->text = value;
}
