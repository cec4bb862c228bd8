#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

// Binds the text on its object (a canvas Text or a TextMesh) to a term key: the text shows
// the term's translation in the current language and follows each language change. A term
// with no translation shows the key itself, so a missing row is visible. An empty term
// leaves the text as authored.
class LocalizedText : public Component {
    VOVIV_COMPONENT(LocalizedText, Component)
public:
    const std::string& Term() const { return term_; }
    // Cheap when the term is unchanged (callers may set it every frame).
    void SetTerm(std::string term);
    // Writes the translation into the text now.
    void Refresh();

    void OnEnable() override;
    void Fields(Archive& a) override { a("term", term_); }

private:
    std::string term_;
    std::string shownTerm_;
    uint64_t shownGeneration_ = 0;
    bool shown_ = false;
};
