#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "platform/render/ArtCache.hpp"
#include "platform/render/Labels.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteDrawing.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Template.hpp"
#include "platform/render/Animator.hpp"
#include "platform/ui/Fonts.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextMesh.hpp"
#include "tests/support/RenderFixture.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/TestPaths.hpp"

namespace fs = std::filesystem;

namespace {
// Keys whose text value names a sprite, in scenes, templates, records and animators.
bool NamesSprite(const std::string& key) {
    static const std::set<std::string> keys = {"sprite", "texture", "image"};
    if (keys.count(key)) return true;
    // a reference to a sprite renderer names an object, not a sprite
    if (key.find("Renderer") != std::string::npos) return false;
    return key.size() > 6 && (key.rfind("sprite", 0) == 0 || key.find("Sprite") != std::string::npos);
}

void Collect(const nlohmann::json& j, const std::string& file, std::map<std::string, std::string>& out) {
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            if (v.is_string() && NamesSprite(k) && !v.get<std::string>().empty()) out.emplace(v.get<std::string>(), file);
            Collect(v, file, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j) Collect(v, file, out);
    }
}

std::map<std::string, std::string> SpriteNamesInContent() {
    std::map<std::string, std::string> names;  // name -> a file naming it
    const fs::path root = VOVIV_SOURCE_CONTENT;
    for (const char* dir : {"scenes", "templates", "resources", "records", "animators"}) {
        if (!fs::exists(root / dir)) continue;
        for (auto& e : fs::recursive_directory_iterator(root / dir)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            auto j = nlohmann::json::parse(text.str(), nullptr, false);
            Collect(j, fs::relative(e.path(), root).string(), names);
        }
    }
    return names;
}

class ArtTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Content::SetRoot(VOVIV_SOURCE_CONTENT);
        SpriteTable::Reload();
    }
    void TearDown() override {
        ArtCache::Clear();
        SpriteTable::Reload();
        RenderTest::TearDown();
    }
};
}  // namespace

TEST_F(ArtTest, EverySpriteThatContentNamesHasItsDrawing) {
    auto names = SpriteNamesInContent();
    ASSERT_GT(names.size(), 20u);
    for (auto& [name, file] : names) {
        const SpriteArt* art = SpriteTable::Find(name);
        if (!art) {
            ADD_FAILURE() << file << " names sprite '" << name << "', which sprites.json lacks";
            continue;
        }
        EXPECT_FALSE(art->frames.empty()) << "sprite '" << name << "' (named in " << file << ") has no art file";
        for (auto& f : art->missing) ADD_FAILURE() << "sprite '" << name << "': art/" << f << " is missing";
    }
}

// Every sprite's every frame drawn into one sheet for review; an SVG that does not load fails.
TEST_F(ArtTest, ContactSheetOfEverySprite) {
    const auto names = SpriteTable::Names();
    struct Cell {
        std::string label, file;
        Vector2 size;
    };
    std::vector<Cell> cells;
    for (auto& n : names) {
        const SpriteArt* art = SpriteTable::Find(n);
        for (size_t i = 0; i < art->frames.size(); ++i)
            cells.push_back({art->frames.size() > 1 ? n + " " + std::to_string(i + 1) : n, art->frames[i], art->size});
        if (!art->edge.empty()) cells.push_back({n + " edge", art->edge, {art->size.x, art->edgeHeight}});
    }
    ASSERT_FALSE(cells.empty());
    constexpr int kCell = 160, kCols = 12, kLabel = 16;
    const int rows = static_cast<int>((cells.size() + kCols - 1) / kCols);
    RenderDevice& d = RenderDevice::Get();
    ASSERT_TRUE(d.Open(kCols * kCell, rows * (kCell + kLabel)));
    SDL_SetRenderDrawColor(d.renderer(), 128, 132, 140, 255);
    SDL_RenderClear(d.renderer());
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const float x0 = static_cast<float>(i % kCols) * kCell, y0 = static_cast<float>(i / kCols) * (kCell + kLabel);
        const float fit = (kCell - 12) / std::max(c.size.x, c.size.y);
        const int w = std::max(1, static_cast<int>(c.size.x * fit)), h = std::max(1, static_cast<int>(c.size.y * fit));
        std::string error;
        const ArtImage* img = ArtCache::Get(c.file, w, h, &error);
        if (!ArtCache::Exists(c.file)) continue;  // the coverage test names missing files
        EXPECT_NE(img, nullptr) << c.label << ": " << error;
        const float ox = x0 + (kCell - w) / 2.f, oy = y0 + (kCell - h) / 2.f;
        d.FillRect({x0 + 2, y0 + 2, kCell - 4.f, kCell - 4.f}, {0.72f, 0.74f, 0.78f, 1});
        if (img) {
            Vector2 q[4] = {{ox, oy}, {ox + w, oy}, {ox + w, oy + h}, {ox, oy + h}};
            d.DrawImage(*img, q, Color::white());
        }
        Labels::Draw(d, c.label, {x0 + kCell / 2.f, y0 + kCell + kLabel / 2.f}, 12, {0.05f, 0.05f, 0.08f, 1});
    }
    const std::string sheet = (fs::path(VOVIV_BINARY).parent_path() / "art-contact-sheet.png").string();
    std::string error;
    EXPECT_TRUE(d.SavePng(sheet, &error)) << error;
}

namespace {
std::string Dot(const char* colour) {
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
                       "<rect width=\"100\" height=\"100\" fill=\"") + colour + "\"/></svg>";
}

// A small content folder of drawings: 18 pixels a unit on the 320x180 target.
class ArtFiles : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        dir.Write("art/red.svg", Dot("#ff0000"));
        dir.Write("art/blue.svg", Dot("#0000ff"));
        dir.Write("art/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"></svg>");
        dir.Write("sprites.json", R"({"sprites": {
            "drawn": {"art": "red.svg", "size": [2, 2], "shape": "rect", "color": "#00ff00"},
            "lost": {"art": "nowhere.svg", "size": [2, 2], "shape": "rect", "color": "#00ff00"},
            "blinks": {"frames": ["red.svg", "blue.svg"], "size": [2, 2]},
            "floor": {"art": "red.svg", "tile": true, "size": [1, 1], "tileSize": [2, 1], "edge": "blue.svg", "edgeHeight": 0.5}}})");
        dir.Write("animators/blink.json", R"({"parameters": [], "entry": "On",
            "states": [{"name": "On", "length": 1, "loop": true, "sprite": "blinks"}]})");
        Content::SetRoot(dir.path());
        SpriteTable::Reload();
        SpriteDrawing::ResetFallbackDraws();
    }
    void TearDown() override {
        ArtCache::Clear();
        SpriteTable::Reload();
        RenderTest::TearDown();
    }
    void Draw() { RenderDevice::Get().RenderFrame(); }
    TempDir dir;
};
}  // namespace

TEST_F(ArtFiles, TheDrawingIsShownAndTheShapeOnlyForAMissingFile) {
    Sprite("drawn", {-3, 0, 0});
    Sprite("lost", {3, 0, 0});
    Draw();
    Draw();
    EXPECT_EQ(At(-3, 0), kRed);    // the drawing, not its green stand-in
    EXPECT_EQ(At(3, 0), kGreen);   // the stand-in for the missing file
    EXPECT_EQ(SpriteDrawing::fallbackDraws(), 2);  // once a frame
    int lines = 0;
    for (auto& l : logs) lines += l.line.find("sprite 'lost'") != std::string::npos;
    EXPECT_EQ(lines, 1) << "one line naming the sprite";
}

TEST_F(ArtFiles, FramesFollowTheAnimatorClip) {
    SpriteRenderer* r = Sprite("blinks", {0, 0, 0});
    auto* animator = r->gameObject()->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("animators/blink.json"));
    animator->Update(0.25f);
    Draw();
    EXPECT_EQ(At(0, 0), kRed);  // first half of the clip: the first frame
    animator->Update(0.5f);
    Draw();
    EXPECT_EQ(At(0, 0), kBlue);
    animator->Update(0.5f);  // the loop comes round again
    Draw();
    EXPECT_EQ(At(0, 0), kRed);
}

TEST_F(ArtFiles, ATiledSpriteRepeatsOverItsScaleWithItsEdgeOnTop) {
    SpriteRenderer* r = Sprite("floor", {0, 0, 0});
    r->transform().localScale = {6, 2, 1};  // 6 x 2 units: three tiles a row, two rows
    const ArtImage* before = nullptr;
    Draw();
    EXPECT_EQ(At(-2.9f, -0.9f), kRed);
    EXPECT_EQ(At(2.9f, -0.2f), kRed);
    EXPECT_EQ(At(0, 0.9f), kBlue);     // the edge strip along the top
    EXPECT_EQ(At(0, 1.05f), kBlue);    // a quarter of it above the surface
    EXPECT_EQ(At(0, 1.3f), kBlack);
    EXPECT_EQ(At(3.2f, 0), kBlack);    // nothing beyond the sides
    before = ArtCache::Get("red.svg", 36, 18);
    EXPECT_NE(before, nullptr) << "one tile rasterised at its own size";
}

// A tiled floor whose drawings fill their boxes, seen while the camera zooms: every size the
// tiles and the edge strip are made or reused at meets the next copy with no see-through seam.
TEST_F(ArtFiles, ATiledSpriteShowsNoSeamWhileTheCameraZooms) {
    // Two shades each, so that they are drawn as pictures and not as plain fills.
    dir.Write("art/slab.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"200\">"
                              "<rect width=\"400\" height=\"200\" fill=\"#ff0000\"/>"
                              "<rect x=\"100\" y=\"50\" width=\"200\" height=\"100\" fill=\"#d00000\"/></svg>");
    dir.Write("art/slab-edge.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"40\">"
                                   "<rect width=\"400\" height=\"40\" fill=\"#0000ff\"/>"
                                   "<rect x=\"100\" y=\"10\" width=\"200\" height=\"20\" fill=\"#0000d0\"/></svg>");
    dir.Write("sprites.json", R"({"sprites": {"slab": {"art": "slab.svg", "tile": true, "size": [1, 1],
        "tileSize": [4, 2], "edge": "slab-edge.svg", "edgeHeight": 0.4}}})");
    SpriteTable::Reload();
    SpriteRenderer* r = Sprite("slab", {0, 0, 0});
    r->transform().localScale = {16, 4, 1};  // from -8 to 8, its top at 2
    RenderDevice& d = RenderDevice::Get();
    int seams = 0;
    std::string first;
    for (float zoom = 5.f; zoom <= 8.f; zoom += 0.0125f) {
        camera->orthographicSize = zoom;
        Draw();
        // a row through the tiles and one through the edge strip, inside the floor's sides
        for (auto [y, colour] : {std::pair{-1.f, kRed}, std::pair{1.9f, kBlue}}) {
            const int x0 = static_cast<int>(d.WorldToPixel({-8, y, 0}).x) + 2;
            const int x1 = static_cast<int>(d.WorldToPixel({8, y, 0}).x) - 2;
            const int py = static_cast<int>(d.WorldToPixel({0, y, 0}).y);
            for (int x = std::max(0, x0); x <= std::min(d.width() - 1, x1); ++x) {
                const Color c = d.ReadPixel(x, py);
                const bool want = colour == kRed ? c.r > 0.8f && c.b < 0.01f : c.b > 0.8f && c.r < 0.01f;
                if (want) continue;
                if (seams++ == 0)
                    first = "zoom " + std::to_string(zoom) + ", pixel " + std::to_string(x) + "," + std::to_string(py);
            }
        }
    }
    EXPECT_EQ(seams, 0) << "the first at " << first;
}

TEST_F(ArtFiles, PicturesAreMadeOnceAndAgainForANewScreenSize) {
    std::string error;
    EXPECT_EQ(ArtCache::Get("broken.svg", 10, 10, &error), nullptr);
    EXPECT_NE(error.find("art/broken.svg"), std::string::npos) << error;
    EXPECT_EQ(ArtCache::Get("absent.svg", 10, 10, &error), nullptr);
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;

    ArtCache::ResetStats();
    const ArtImage* dot = ArtCache::Get("red.svg", 40, 40, &error);
    ASSERT_NE(dot, nullptr) << error;
    EXPECT_EQ(dot->width, 40);
    EXPECT_EQ(ArtCache::Get("red.svg", 42, 42), dot);  // near the size made: the same picture
    EXPECT_EQ(ArtCache::rasterised(), 1);
    EXPECT_NE(ArtCache::Get("red.svg", 80, 80), dot);  // twice as large: drawn again
    EXPECT_EQ(ArtCache::rasterised(), 2);
    // A PNG is read once at its own size.
    const unsigned char red[4 * 4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                          255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                          255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                          255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    ASSERT_TRUE(stbi_write_png((dir.path() + "/art/red.png").c_str(), 4, 4, 4, red, 16));
    const ArtImage* png = ArtCache::Get("red.png", 40, 40, &error);
    ASSERT_NE(png, nullptr) << error;
    EXPECT_EQ(png->width, 4);
    EXPECT_EQ(ArtCache::Get("red.png", 90, 90), png);
    ArtCache::ResetStats();
    ASSERT_TRUE(RenderDevice::Get().Open(640, 360));  // the window changed size
    EXPECT_NE(ArtCache::Get("red.svg", 40, 40), nullptr);
    EXPECT_EQ(ArtCache::rasterised(), 1) << "drawn again for the new renderer";
}

// A scaled copy of a large picture costs a window far more than one at its own size: a scene
// being loaded makes the sizes it asks for, and a window makes a size it keeps asking for.
TEST_F(ArtFiles, ALargePictureIsMadeAtTheSizeALoadAsksForOrAWindowKeepsAskingFor) {
    const ArtImage* big = ArtCache::Get("red.svg", 400, 300);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(ArtCache::Get("red.svg", 420, 315), big) << "drawn near the size made: the same picture";
    const ArtImage* loaded = ArtCache::Get("red.svg", 420, 315, nullptr, 1, true);
    ASSERT_NE(loaded, big) << "a load makes the size it asks for";
    EXPECT_EQ(loaded->width, 420);
    EXPECT_EQ(ArtCache::Get("red.svg", 420, 315, nullptr, 1, true), loaded) << "once";
    const ArtImage* small = ArtCache::Get("blue.svg", 40, 40);
    EXPECT_EQ(ArtCache::Get("blue.svg", 42, 42, nullptr, 1, true), small) << "a small one scaled costs little";

    // Frames asking for a near size, on the device's own surface and in a window.
    auto asked = [&](int frames, std::initializer_list<int> widths) {
        ArtCache::ResetStats();
        for (int f = 0; f < frames; ++f) {
            for (int w : widths) ArtCache::Get("red.svg", w, 300);
            Draw();
        }
        return ArtCache::rasterised();
    };
    EXPECT_EQ(asked(30, {410}), 0) << "headless frames stay as they were drawn";
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* window = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(RenderDevice::Get().OpenOn(window, 320, 180));
    ASSERT_NE(ArtCache::Get("red.svg", 400, 300), nullptr);
    EXPECT_EQ(asked(4, {410}), 0) << "a few frames: the near one";
    EXPECT_EQ(asked(8, {410}), 1) << "asked for frames running: made";
    EXPECT_EQ(ArtCache::Get("red.svg", 410, 300)->width, 410);
    EXPECT_EQ(asked(30, {403, 417}), 2) << "two sizes each asked for steadily";
    ArtCache::ResetStats();
    for (int f = 0; f < 30; ++f) {
        ArtCache::Get("red.svg", 390 + f % 2 * 30, 300);  // a size that keeps changing (a zoom)
        Draw();
    }
    EXPECT_EQ(ArtCache::rasterised(), 0);
    ArtCache::Clear();
    RenderDevice::Get().Close();
    SDL_DestroyRenderer(window);
    SDL_FreeSurface(target);
}

// A window draws a picture asked for at a size not made from a size that is, and makes the
// new size a few frames later if it is still drawn at it; headless, every size is made at once.
TEST_F(ArtFiles, AWindowDrawsASizeNotMadeFromAnotherUntilItIsMadeAFewFramesLater) {
    RenderDevice& d = RenderDevice::Get();
    ASSERT_NE(ArtCache::Get("red.svg", 40, 40), nullptr);
    ArtCache::ResetStats();
    EXPECT_EQ(ArtCache::Get("red.svg", 80, 80)->width, 80) << "headless: made at once";
    EXPECT_EQ(ArtCache::rasterised(), 1);

    d.SetDeferArt(true);
    ArtCache::ResetStats();
    // Frames asking for one size each, after the first; what each frame's ask was answered at.
    auto frames = [&](int n, int side) {
        std::vector<int> widths;
        for (int f = 0; f < n; ++f) {
            widths.push_back(ArtCache::Get("red.svg", side, side)->width);
            Draw();
        }
        return widths;
    };
    EXPECT_EQ(frames(6, 130), (std::vector<int>{80, 80, 80, 80, 130, 130})) << "the near one stands in, then made";
    EXPECT_EQ(ArtCache::rasterised(), 1);
    ArtCache::ResetStats();
    ArtCache::Get("red.svg", 200, 200);  // a pop through a size, drawn once
    EXPECT_EQ(frames(10, 40), (std::vector<int>(10, 40)));
    EXPECT_EQ(ArtCache::rasterised(), 0) << "a size no longer drawn is never made";
    std::vector<int> zoom;
    for (int f = 0; f < 8; ++f) {  // a size that keeps changing: the latest one is made
        zoom.push_back(ArtCache::Get("red.svg", 300 + 10 * f, 300 + 10 * f)->width);
        Draw();
    }
    EXPECT_EQ(zoom, (std::vector<int>{130, 130, 130, 130, 330, 330, 330, 330})) << "near enough to the one made";
    EXPECT_EQ(ArtCache::Get("blue.svg", 50, 50)->width, 50) << "a file with no size made yet is made at once";
    EXPECT_EQ(ArtCache::Get("blue.svg", 210, 210)->width, 210) << "and so is a size far larger than any made";
    EXPECT_NE(ArtCache::Get("red.svg", 60, 60, nullptr, 1, true)->width, 40) << "a load makes what it asks for";
    d.Close();
    EXPECT_FALSE(d.deferArt()) << "a closed device draws exactly again";
}

// A window's screenshot is drawn with every picture at its size, as a headless one is.
TEST_F(ArtFiles, AWindowsScreenshotDrawsEveryPictureAtItsSize) {
    dir.Write("art/red.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                             "<circle cx=\"50\" cy=\"50\" r=\"47\" fill=\"#ff0000\"/></svg>");
    SpriteRenderer* dot = Sprite("drawn", {0, 0, 0});
    Draw();  // made at 36 pixels
    RenderDevice& d = RenderDevice::Get();
    d.SetDeferArt(true);
    dot->transform().localScale = Vector3{2.5f, 2.5f, 1};
    auto pixels = [&] {
        SDL_Surface* s = d.surface();
        const auto* p = static_cast<const uint8_t*>(s->pixels);
        return std::vector<uint8_t>(p, p + static_cast<size_t>(s->pitch) * s->h);
    };
    Draw();
    const std::vector<uint8_t> scaled = pixels();
    TempDir out;
    ASSERT_TRUE(d.SavePng(out.path() + "/shot.png"));
    const std::vector<uint8_t> shot = pixels();
    EXPECT_TRUE(d.deferArt());
    d.SetDeferArt(false);
    Draw();
    EXPECT_NE(scaled, pixels()) << "the window's frame drew the dot scaled from 36 pixels";
    EXPECT_EQ(shot, pixels()) << "the screenshot's frame is the headless one";
}

// Two entries of one name: the second would silently replace the first one's drawing.
TEST_F(ArtFiles, ASpriteListedTwiceIsAContentError) {
    EXPECT_EQ(SpriteTable::errors().find("listed twice"), std::string::npos);
    dir.Write("sprites.json", R"({"sprites": {
        "gate": {"art": "red.svg", "size": [1, 4]},
        "other": {"art": "blue.svg", "size": [1, 1]},
        "gate": {"art": "blue.svg", "size": [1, 6]}}})");
    SpriteTable::Reload();
    EXPECT_NE(SpriteTable::errors().find("'gate' is listed twice"), std::string::npos) << SpriteTable::errors();
}

// The image loader kept 16 bytes or more of each of these (the sanitizer build's leak check
// sees it); each is refused with its file named, and a picture sized by its viewBox alone draws.
TEST_F(ArtFiles, AnSvgWithoutASizeIsRefusedAndNothingOfItIsKept) {
    const std::string rect = "<rect width=\"4\" height=\"4\"/>";
    const std::string ns = "xmlns=\"http://www.w3.org/2000/svg\"";
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "no <svg>"},
        {"not a picture", "hello", "no <svg>"},
        {"no size", "<svg " + ns + "></svg>", "no size"},
        {"zero size", "<svg " + ns + " width=\"0\" height=\"0\"></svg>", "no size"},
        {"negative width", "<svg " + ns + " width=\"-3\" height=\"4\">" + rect + "</svg>", "no size"},
        {"a percentage and no box", "<svg " + ns + " width=\"50%\" height=\"50%\">" + rect + "</svg>", "no size"},
        {"two roots", "<svg " + ns + " width=\"4\" height=\"4\">" + rect + "</svg><svg width=\"-1\"></svg>", "more than one"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("art/bad.svg", c.text);
        ArtCache::Clear();
        std::string error;
        EXPECT_EQ(ArtCache::Get("bad.svg", 10, 10, &error), nullptr);
        EXPECT_NE(error.find("art/bad.svg"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    dir.Write("art/boxed.svg", "<!-- <svg width=\"-1\"> --><svg " + ns + " viewBox=\"0 0 4 4\">" +
                                   "<rect width=\"4\" height=\"4\" fill=\"#ff0000\"/></svg>");
    std::string error;
    EXPECT_NE(ArtCache::Get("boxed.svg", 10, 10, &error), nullptr) << error;
}

TEST_F(ArtFiles, ADrawingAskedForAtASliverIsNoFaultOfItsFile) {
    // A wide bar run down to a pixel comes out empty; the file must still draw at full width.
    dir.Write("art/bar.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"36\" viewBox=\"0 0 960 36\">"
                             "<rect width=\"960\" height=\"36\" fill=\"#ff0000\"/></svg>");
    std::string error;
    EXPECT_NE(ArtCache::Get("bar.svg", 1, 18, &error), nullptr) << error;
    const ArtImage* full = ArtCache::Get("bar.svg", 240, 9, &error);
    ASSERT_NE(full, nullptr) << error;
    EXPECT_EQ(full->width, 240);
    EXPECT_EQ(ArtCache::Get("broken.svg", 10, 10), nullptr) << "an empty drawing at a real size is still refused";
}

namespace {
// Names a template, as a spawner does.
class ArtSpawner : public Component {
    VOVIV_COMPONENT(ArtSpawner, Component)
public:
    Template thing;
    void Fields(Archive& a) override { a("thing", thing); }
};
REGISTER_COMPONENT(ArtSpawner);
}  // namespace

// A camera's components may zoom it and scale what rides on it before the first frame: the
// art made while the scene loads is made for that view, for objects built hidden and for the
// other states of an animator too.
TEST_F(ArtFiles, ASceneLoadedBehindAnotherHasItsArtReadyAsItsFirstFrameShowsIt) {
    dir.Write("scenes/SceneFirstView.json", R"({"scene": "SceneFirstView", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 5}],
         "children": [{"name": "Sky", "scale": [3, 3, 1], "components": [{"type": "SpriteRenderer", "sprite": "drawn"}]},
                      {"name": "Screen", "active": false, "scale": [4, 4, 1], "components": [{"type": "SpriteRenderer", "sprite": "drawn"}]}]},
        {"name": "Big", "scale": [3, 3, 1], "components": [
            {"type": "SpriteRenderer", "sprite": "drawn"}, {"type": "Animator", "controller": "animators/two.json"}]}]})");
    dir.Write("animators/two.json", R"({"parameters": [], "entry": "Still",
        "states": [{"name": "Still", "length": 1, "sprite": "drawn"}, {"name": "Blink", "length": 1, "sprite": "blinks"}]})");
    // The camera's own settings draw 18 pixels a unit; its first frame 36, riders twice that.
    Camera::FirstViewGuess before = Camera::SetFirstViewGuess([](const GameObject& g, Camera::FirstView& view) {
        if (g.name != "Main Camera") return false;
        view.orthographicSize = 2.5f;
        view.scale = {2, 2, 1};
        return true;
    });
    ArtCache::Clear();
    auto op = SceneManager::LoadSceneAsync("SceneFirstView");
    for (int i = 0; i < 5 && SceneManager::ActiveSceneName() != "SceneFirstView"; ++i) Frames(1);
    Camera::SetFirstViewGuess(std::move(before));
    ASSERT_EQ(SceneManager::ActiveSceneName(), "SceneFirstView");
    GameObject* camera = GameObject::Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->transform().localScale.x, 1.f) << "the scene itself is as it was built";
    ArtCache::ResetStats();
    const struct {
        const char* what;
        const char* file;
        int side;
    } ready[] = {
        {"what rides on the camera: 6 units, at 36 pixels, scaled twice", "red.svg", 432},
        {"a screen built hidden, to be shown later: 8 units", "red.svg", 576},
        {"a sprite of the world: 6 units at 36 pixels", "red.svg", 216},
        {"the frames of the animator's other state", "blue.svg", 216},
    };
    for (auto& r : ready) {
        SCOPED_TRACE(r.what);
        EXPECT_NE(ArtCache::Get(r.file, r.side, r.side, nullptr, 1, true), nullptr);
        EXPECT_EQ(ArtCache::rasterised(), 0);
    }
}

TEST_F(ArtFiles, ASceneLoadedBehindAnotherHasTheArtOfItsTemplatesAndCanvasImagesReady) {
    // 18 pixels a unit with no camera of its own; the canvas draws a unit as a quarter pixel.
    dir.Write("scenes/SceneArtReady.json", R"({"scene": "SceneArtReady", "objects": [
        {"name": "Spawner", "components": [{"type": "ArtSpawner", "thing": "templates/Thing.json"}]},
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Dot", "components": [{"type": "RectTransform", "sizeDelta": [160, 80]}, {"type": "Image", "sprite": "drawn"}]}]}]})");
    // A template whose animator starts on another sprite, and that names a template in turn.
    dir.Write("templates/Thing.json", R"({"name": "Thing", "scale": [2, 1, 1], "components": [
        {"type": "SpriteRenderer", "sprite": "drawn"}, {"type": "Animator", "controller": "animators/blink.json"},
        {"type": "ArtSpawner", "thing": "templates/Inner.json"}]})");
    dir.Write("templates/Inner.json", R"({"name": "Inner", "components": [{"type": "SpriteRenderer", "sprite": "floor"}]})");
    ArtCache::Clear();
    auto op = SceneManager::LoadSceneAsync("SceneArtReady");
    for (int i = 0; i < 5 && SceneManager::ActiveSceneName() != "SceneArtReady"; ++i) Frames(1);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "SceneArtReady");
    ArtCache::ResetStats();
    const struct {
        const char* what;
        const char* file;
        int width, height;
    } ready[] = {
        {"the template's sprite, 2 x 2 units scaled 2 x 1", "red.svg", 72, 36},
        {"its animator's entry sprite", "blue.svg", 72, 36},
        {"the tile of the template it names", "red.svg", 36, 18},
        {"that tile's edge", "blue.svg", 36, 9},
        {"the canvas image, 160 x 80 canvas units", "red.svg", 40, 20},
    };
    for (auto& r : ready) {
        SCOPED_TRACE(r.what);
        EXPECT_NE(ArtCache::Get(r.file, r.width, r.height), nullptr);
        EXPECT_EQ(ArtCache::rasterised(), 0);
    }
}

// A text's glyphs are made while its scene loads, those of texts built hidden too, and the
// printable ASCII of each size for what the game writes into them once they start.
TEST_F(ArtFiles, ASceneLoadedBehindAnotherHasTheGlyphsOfItsTextsReady) {
    dir.Write("scenes/SceneGlyphs.json", R"({"scene": "SceneGlyphs", "objects": [
        {"name": "Sign", "components": [{"type": "TextMesh", "text": "Hello", "fontSize": 23}]},
        {"name": "Card", "children": [
            {"name": "Later", "active": false, "scale": [2, 2, 1], "components": [{"type": "TextMesh", "text": "Song", "fontSize": 17}]}]},
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Score", "components": [{"type": "RectTransform", "sizeDelta": [300, 60]}, {"type": "Text", "text": "", "fontSize": 29}]}]}]})");
    ASSERT_TRUE(Fonts::Available());
    auto op = SceneManager::LoadSceneAsync("SceneGlyphs");
    for (int i = 0; i < 5 && SceneManager::ActiveSceneName() != "SceneGlyphs"; ++i) Frames(1);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "SceneGlyphs");
    const size_t ready = Fonts::CachedGlyphs();
    GameObject* score = GameObject::Find("Score");
    ASSERT_NE(score, nullptr);
    score->GetComponent<Text>()->text = "Score: 1234";  // written once the game runs
    GameObject::Find("Sign")->GetComponent<TextMesh>()->text = "World!";
    Frames(1);
    Transform* later = GameObject::Find("Card")->transform().Find("Later");
    ASSERT_NE(later, nullptr);
    later->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(Fonts::CachedGlyphs(), ready) << "no glyph made as the texts are drawn";
}
