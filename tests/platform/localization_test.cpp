/*
 * Writes two small translation tables into a temporary folder, loads them through the global
 * Localization state and checks lookup, language choice and error reports. The content root,
 * preferences and language override are shared by the whole process, so the fixture sets them
 * before each test. A changed table or override is followed by Localization::Reload, which loads
 * the tables and picks the language again.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

class LocalizationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The old path has to be read before the switch, because TearDown puts it back.
        savedData = Folders::persistentDataPath();
        Folders::SetPersistentData(data.path());
        // Preferences are read again from the new folder, so a language stored elsewhere cannot
        // decide the result here.
        PlayerPrefs::Reload();
        Application::SetLanguageOverride("");
        // The doubled backslash puts a backslash and an n into the file, and the loader turns them
        // into a line break. The empty last cell of UI/onlyEnglish stands for a missing
        // translation.
        content.Write("terms/a.tsv",
                      "Key\tEnglish\tChinese (Simplified)\n"
                      "General/march\tMarch\t三月\n"
                      "UI/lines\tone\\ntwo\t一\\n二\n"
                      "UI/onlyEnglish\tYes\t\n");
        content.Write("terms/b.tsv",
                      "Key\tEnglish\tChinese (Simplified)\tKorean\n"
                      "UI/ok\tOK\t好\t확인\n");
        Content::SetRoot(content.path());
        Localization::Reload();
    }
    void TearDown() override {
        Application::SetLanguageOverride("");
        // The folder goes back first, then the preferences are read from it, and only then can
        // Localization choose a language from them.
        Folders::SetPersistentData(savedData);
        PlayerPrefs::Reload();
        Localization::Reload();
        EngineTest::TearDown();
    }
    TempDir content, data;
    std::string savedData;
};

TEST_F(LocalizationTest, ReadsEveryTableAndTheirLanguages) {
    ASSERT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "Chinese (Simplified)", "Korean"}));
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Localization::Translate("General/march"), "March");
    EXPECT_EQ(Localization::Translate("UI/ok"), "OK");
    EXPECT_EQ(Localization::Translate("UI/lines"), "one\ntwo");
    EXPECT_EQ(Localization::Translate("UI/ok", "Korean"), "확인");
    EXPECT_TRUE(Localization::ContentErrors().empty());
}

TEST_F(LocalizationTest, MissingTextReturnsTheKeyAndLogsOnce) {
    EXPECT_EQ(Localization::Translate("UI/nothing"), "UI/nothing");
    EXPECT_EQ(Localization::Translate("UI/nothing"), "UI/nothing");
    ASSERT_TRUE(Localization::SetCurrentLanguage("Chinese (Simplified)"));
    EXPECT_EQ(Localization::Translate("UI/onlyEnglish"), "UI/onlyEnglish");  // empty cell
    int warnings = 0;
    for (auto& l : logs)
        if (l.level == LogLevel::Warning && l.line.find("UI/nothing") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(LocalizationTest, LanguageComesFromOverrideThenPreference) {
    // The name matches in any case, but the preference stores it as the table spells it.
    ASSERT_TRUE(Localization::SetCurrentLanguage("chinese (simplified)"));
    EXPECT_EQ(Localization::Translate("General/march"), "三月");
    EXPECT_EQ(PlayerPrefs::GetString(Localization::kPreferenceKey), "Chinese (Simplified)");
    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));

    Localization::Reload();  // a new run reads the stored preference
    EXPECT_EQ(Localization::CurrentLanguage(), "Chinese (Simplified)");

    Application::SetLanguageOverride("korean");  // --language wins, by part of the name too
    Localization::Reload();
    EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
    // An override that matches no language falls back to the stored preference and leaves a
    // warning.
    Application::SetLanguageOverride("Klingon");
    Localization::Reload();
    EXPECT_EQ(Localization::CurrentLanguage(), "Chinese (Simplified)");
    EXPECT_TRUE(Logged("Klingon", LogLevel::Warning));
}

TEST_F(LocalizationTest, LowerCasedNamesAnswerTheLanguageTests) {
    auto lower = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    auto& l = Localization::Languages();
    EXPECT_NE(lower(l[0]).find("english"), std::string::npos);
    EXPECT_NE(lower(l[1]).find("chinese"), std::string::npos);
    EXPECT_NE(lower(l[2]).find("korean"), std::string::npos);
}

TEST_F(LocalizationTest, MalformedLinesAreReported) {
    // Each line after the heading has one fault: a key already in b.tsv, one cell where two are
    // due, and three cells under two headings.
    content.Write("terms/c.tsv", "Key\tEnglish\nUI/ok\tagain\nUI/short\nUI/x\ty\tz\n");
    Localization::Reload();
    auto& e = Localization::ContentErrors();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_NE(e[0].find("defined twice"), std::string::npos);
    EXPECT_NE(e[1].find("terms/c.tsv:3"), std::string::npos);
    EXPECT_EQ(Localization::Translate("UI/ok"), "OK");  // the first definition stays
}

}  // namespace
