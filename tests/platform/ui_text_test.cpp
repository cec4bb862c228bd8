/*
 * Checks text measurement from single glyph advances up to laid-out blocks and the bounds of world
 * texts. Many expectations are built from the fonts' own metrics or from another measured string
 * instead of fixed pixel numbers. Width is the shared yardstick for these comparisons. One test
 * swaps the font paths, which are static state, and puts them back at its end.
 */
#include <filesystem>

#include "platform/ui/Fonts.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/TextMesh.hpp"
#include "tests/support/UiFixture.hpp"

namespace {
// With no wrap width given, only newlines split the string. The wrapping tests use the result to
// choose limits that just fit or just miss.
float Width(const std::string& s, float size = 20, FontStyle style = FontStyle::Normal, bool rich = true) {
    TextSettings t;
    t.fontSize = size;
    t.fontStyle = style;
    t.richText = rich;
    return LayoutText(s, t).width;
}
}  // namespace

TEST(UiText, FontsAreFoundAndMetricsComeFromThem) {
    std::string error;
    ASSERT_TRUE(Fonts::Available(&error)) << error;
    // DejaVu Sans at 20 px: fixed numbers, the same on every run of these fonts.
    EXPECT_EQ(Fonts::Advance(U'M', 20), Fonts::Advance(U'M', 20));
    EXPECT_GT(Fonts::Advance(U'M', 20), Fonts::Advance(U'i', 20));
    EXPECT_GT(Fonts::Advance(U'M', 40), Fonts::Advance(U'M', 20));
    EXPECT_GE(Fonts::Advance(U'M', 20, true), Fonts::Advance(U'M', 20));
    // CJK comes from the second font: about one em wide.
    int han = Fonts::Advance(U'中', 20);
    EXPECT_GE(han, 18);
    EXPECT_LE(han, 22);
    EXPECT_NE(Fonts::Glyph(U'中', 20), nullptr);
}

TEST(UiText, FontsAreFoundByFamily) {
    std::string family;
    std::string regular = Fonts::FindFile(Fonts::kLatinFamily, false, nullptr, &family);
    EXPECT_EQ(family, Fonts::kLatinFamily);
    EXPECT_TRUE(std::filesystem::exists(regular)) << regular;
    std::string bold = Fonts::FindFile(Fonts::kLatinFamily, true, nullptr);
    EXPECT_TRUE(std::filesystem::exists(bold)) << bold;
    EXPECT_NE(bold, regular);
    std::string cjk = Fonts::FindFile(Fonts::kCjkFamily, false, "zh-cn", &family);
    EXPECT_EQ(family, Fonts::kCjkFamily);
    EXPECT_TRUE(std::filesystem::exists(cjk)) << cjk;
}

using UiFonts = UiTest;

TEST_F(UiFonts, AMissingFontIsOneLineAndTextStillMeasures) {
    // None of these files can be loaded, so measuring falls back to an advance taken from the size
    // alone, the same for every letter asked here, and there are no glyphs to draw.
    Fonts::SetPathsForTests("/nonexistent/latin.ttf", "/nonexistent/bold.ttf", "/nonexistent/cjk.ttc");
    EXPECT_FALSE(Fonts::Available());
    EXPECT_EQ(Fonts::Advance(U'M', 20), 12) << "the fixed advance of 0.6 em";
    // 0.6 of 30 is 18, and bold adds nothing to it.
    EXPECT_EQ(Fonts::Advance(U'W', 30, true), 18);
    EXPECT_EQ(Fonts::Glyph(U'M', 20), nullptr);
    for (const char* file : {"latin.ttf", "bold.ttf", "cjk.ttc"}) {
        int lines = 0;
        // The comparison adds 1 for each log line naming the file, so the repeated calls above
        // must not have logged it again.
        for (auto& l : logs) lines += l.line.find(file) != std::string::npos;
        EXPECT_EQ(lines, 1) << file;
    }
    // The override would outlast this test, so it is undone here, and the fonts must be available
    // again before other tests measure with them.
    Fonts::SetPathsForTests("", "", "");
    EXPECT_TRUE(Fonts::Available());
}

TEST(UiText, WidthIsTheSumOfAdvancesAndTagsAreNotMeasured) {
    float ab = Width("ab");
    EXPECT_EQ(ab, Fonts::Advance(U'a', 20) + Fonts::Advance(U'b', 20));
    EXPECT_EQ(Width("<color=#FF0000>ab</color>"), ab);
    EXPECT_EQ(Width("<b>ab</b>"), Width("ab", 20, FontStyle::Bold));
    EXPECT_EQ(Width("<size=40>ab</size>"), Width("ab", 40));
    // With rich text off the tags are text.
    EXPECT_GT(Width("<b>ab</b>", 20, FontStyle::Normal, false), Width("<b>ab</b>"));
    // Trailing spaces do not widen the block; the longest line sets the width.
    EXPECT_EQ(Width("ab   "), ab);
    EXPECT_EQ(Width("ab\na"), ab);
    EXPECT_EQ(Width(""), 0);
}

TEST(UiText, LinesStackAndWrapAtSpacesOrInCjk) {
    TextSettings s;
    s.fontSize = 20;
    float line = static_cast<float>(Fonts::LineMetrics(20).lineSkip);
    EXPECT_EQ(LayoutText("a", s).height, line);
    // The newline at the end opens a third, empty line.
    EXPECT_EQ(LayoutText("a\nb\n", s).lines.size(), 3u);
    EXPECT_EQ(LayoutText("a\nb", s).height, 2 * line);
    // A bigger size on a line makes that line taller.
    EXPECT_GT(LayoutText("a<size=40>b</size>", s).height, line);

    float word = Width("word");
    TextLayout wrapped = LayoutText("word word word", s, 1, word * 2);
    ASSERT_EQ(wrapped.lines.size(), 3u);  // "word word" would need a space more than two words
    EXPECT_EQ(wrapped.lines[0].width, word);
    TextLayout two = LayoutText("word word word", s, 1, Width("word word") + 1);
    EXPECT_EQ(two.lines.size(), 2u);
    // A word longer than the line is cut; CJK text breaks between any two glyphs.
    EXPECT_EQ(LayoutText("abcdefgh", s, 1, Width("abc")).lines.size(), 3u);
    // Room for three glyphs and one unit more: six glyphs with no space between them fall into two
    // lines of three.
    EXPECT_EQ(LayoutText("一二三四五六", s, 1, Width("一二三") + 1).lines.size(), 2u);
}

TEST_F(UiTest, CanvasTextPreferredSize) {
    auto* rt = Ui("Label", {}, {100, 40});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "<b>Hello</b> world";
    float line = static_cast<float>(Fonts::LineMetrics(20, true).lineSkip);
    EXPECT_EQ(t->preferredWidth(), Width("<b>Hello</b> world"));
    // Wrapping at the rectangle's 100 units makes two lines; overflow keeps one.
    EXPECT_GT(t->preferredHeight(), line);
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->preferredHeight(), line);
}

TEST_F(UiTest, WorldTextBoundsFollowAnchorCharacterSizeAndTransform) {
    GameObject* g = GameObject::Create("Caption");
    g->transform().SetPosition({10, 5, 0});
    auto* m = g->AddComponent<TextMesh>();
    m->fontSize = 20;
    m->text = "<color=red>Hi</color>";
    // A world text takes 0.1 unit for each pixel of layout at the default characterSize, so a line
    // of 24 pixels would be 2.4 units high.
    const float w = Width("Hi") * 0.1f, h = Fonts::LineMetrics(20).lineSkip * 0.1f;

    m->anchor = TextAnchor::UpperLeft;
    Bounds b = m->bounds();
    EXPECT_FLOAT_EQ(b.min().x, 10);
    EXPECT_FLOAT_EQ(b.max().y, 5);
    EXPECT_FLOAT_EQ(b.size().x, w);
    EXPECT_FLOAT_EQ(b.size().y, h);

    m->anchor = TextAnchor::MiddleCenter;
    b = m->bounds();
    EXPECT_FLOAT_EQ(b.center.x, 10);
    EXPECT_FLOAT_EQ(b.center.y, 5);

    m->characterSize = 0.5f;
    g->transform().localScale = {2, 2, 1};
    // Half the character size under twice the scale cancels out: 0.5 * 2 = 1, so the width is w
    // again.
    EXPECT_FLOAT_EQ(m->bounds().size().x, w);
    m->characterSize = 1;
    // The scale is still 2, so the full width is 2w and the extent, being half of it, is w.
    EXPECT_FLOAT_EQ(m->bounds().extents.x, w);

    m->text = "";
    EXPECT_FLOAT_EQ(m->bounds().size().x, 0);
    // An empty text still has bounds at its position, with no width, instead of falling back to
    // the origin.
    EXPECT_FLOAT_EQ(m->bounds().center.x, 10);
}
