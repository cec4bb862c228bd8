/*
 * Checks that texts bound to a term show the current language, on a canvas and in the world. A
 * fake table is installed as the lookup behind Terms. SetTerm fills a text through it, and a
 * switch sets the language before announcing the change, so that the texts fetched again see the
 * new one. The count of lookups shows when a term was not fetched.
 */
#include <map>

#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextMesh.hpp"
#include "tests/support/UiFixture.hpp"

namespace {
// A two-language term table standing in for the localisation.
struct FakeTerms {
    std::string language = "English";
    std::map<std::string, std::map<std::string, std::string>> rows = {
        {"UI/protip", {{"English", "Tip"}, {"Chinese", "提示"}}},
        {"UI/gamepad", {{"English", "Gamepad"}, {"Chinese", "手柄"}}},
    };
    int lookups = 0;
    void Install() {
        // The callback keeps a pointer to this table, so the table must stay in place for as long
        // as lookups can come. An unknown key or a missing language returns false and leaves out
        // untouched.
        Terms::SetLookup([this](const std::string& key, std::string& out) {
            ++lookups;
            auto row = rows.find(key);
            if (row == rows.end()) return false;
            auto cell = row->second.find(language);
            if (cell == row->second.end()) return false;
            out = cell->second;
            return true;
        });
    }
    void Switch(std::string to) {
        language = std::move(to);
        Terms::LanguageChanged();
    }
};
}  // namespace

TEST_F(UiTest, BoundTextsFollowTheLanguage) {
    FakeTerms terms;
    terms.Install();
    auto* rt = Ui("Caption", {}, {200, 40});
    auto* text = rt->gameObject()->AddComponent<Text>();
    auto* bound = rt->gameObject()->AddComponent<LocalizedText>();
    GameObject* world = GameObject::Create("Sign");
    auto* mesh = world->AddComponent<TextMesh>();
    auto* boundMesh = world->AddComponent<LocalizedText>();
    GameObject* hidden = GameObject::Create("Hidden");
    auto* hiddenText = hidden->AddComponent<TextMesh>();
    auto* hiddenBound = hidden->AddComponent<LocalizedText>();

    bound->SetTerm("UI/protip");
    boundMesh->SetTerm("UI/gamepad");
    hiddenBound->SetTerm("UI/protip");
    hidden->SetActive(false);
    EXPECT_EQ(text->text, "Tip");
    EXPECT_EQ(mesh->text, "Gamepad");

    terms.Switch("Chinese");
    EXPECT_EQ(text->text, "提示");
    EXPECT_EQ(mesh->text, "手柄");
    EXPECT_EQ(hiddenText->text, "Tip");  // inactive: refreshed when shown
    hidden->SetActive(true);
    EXPECT_EQ(hiddenText->text, "提示");

    // Setting the same term every frame looks nothing up again.
    int before = terms.lookups;
    for (int i = 0; i < 5; ++i) bound->SetTerm("UI/protip");
    EXPECT_EQ(terms.lookups, before);

    // A term the language lacks shows its key; an empty term leaves the text alone.
    terms.rows["UI/protip"].erase("Chinese");
    // The language is already Chinese; the switch is repeated for its announcement, without which
    // the text would keep showing the cell erased above.
    terms.Switch("Chinese");
    EXPECT_EQ(text->text, "UI/protip");
    text->text = "authored";
    bound->SetTerm("");
    EXPECT_EQ(text->text, "authored");
}
