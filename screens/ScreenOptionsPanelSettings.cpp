/*
 * Connects the rows of a settings panel to the language, display, quality and volume services.
 * Update turns key and axis input into a row change or a call of Act with step -1 or +1; clicks on
 * a row's left or right side use Act as well, while the OnChange handlers move the arrow and call
 * the setters directly. Row constants index `fields`. Refresh then reads the services back into
 * the rows, so what is shown follows their state and not the request.
 */
#include "screens/ScreenOptionsPanelSettings.hpp"

#include <cmath>
#include <cstdio>

#include "gameplay/BGMusicManager.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/core/Transform.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/QualitySettings.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Input.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/tween/NamedTween.hpp"
#include "screens/MenuInput.hpp"
#include "screens/SettingField.hpp"
#include "screens/UISound.hpp"
#include "state/MathUtil.hpp"
#include "state/ResolutionManager.hpp"

REGISTER_COMPONENT(ScreenOptionsPanelSettings);

namespace {
void TraceSetting(const char* name, const std::string& value) {
    if (!Trace::Enabled()) return;
    Trace::Event("setting").Str("name", name).Str("value", value);
}
// One decimal, as in 0.3; snprintf cuts a text that would not fit the buffer.
std::string VolumeText(float v) {
    char t[16];
    std::snprintf(t, sizeof t, "%.1f", v);
    return t;
}
// Turns a volume into a whole step: 0.3 gives 3. Rounding matters because repeated additions of
// 0.1f can end just under a tenth: 0.69999 times 10 would be cut to 6, but rounds to 7.
int VolumeStep(float v) { return int(std::lround(v * 10)); }
}  // namespace

void ScreenOptionsPanelSettings::Fields(Archive& a) {
    QAVGUITabsPanel::Fields(a);
    a("inputAxisThreshold", inputAxisThreshold)("fields", fields)("arrowField", arrowField)("rowFullscreen",
                                                                                             rowFullscreen)(
        "sectionGeneral", sectionGeneral)("sectionVideos", sectionVideos)("sectionAudios", sectionAudios);
}

void ScreenOptionsPanelSettings::DeclareMessages(MessageBinder<ScreenOptionsPanelSettings>& m) {
    m("OnChangeLanguage", &ScreenOptionsPanelSettings::OnChangeLanguage)(
        "OnChangeResolution", &ScreenOptionsPanelSettings::OnChangeResolution)(
        "OnChangeQuality", &ScreenOptionsPanelSettings::OnChangeQuality)("OnChangeBGM",
                                                                         &ScreenOptionsPanelSettings::OnChangeBGM)(
        "OnChangeSFX", &ScreenOptionsPanelSettings::OnChangeSFX)("OnChangeVsync",
                                                                 &ScreenOptionsPanelSettings::OnChangeVsync)(
        "OnClickField", &ScreenOptionsPanelSettings::OnClickField)(
        "OnClickFieldLeft", &ScreenOptionsPanelSettings::OnClickFieldLeft)(
        "OnClickFieldRight", &ScreenOptionsPanelSettings::OnClickFieldRight);
}

// Null when the row is out of range, empty or holds another kind of field. Callers skip the row in
// that case, so the panel still works with rows left out.
SettingFieldSelector* ScreenOptionsPanelSettings::Selector(int row) const {
    if (row < 0 || row >= int(fields.size()) || !fields[row]) return nullptr;
    return dynamic_cast<SettingFieldSelector*>(fields[row].get());
}

// Follows the same rule as Selector, for the on/off rows.
SettingFieldToggle* ScreenOptionsPanelSettings::Toggle(int row) const {
    if (row < 0 || row >= int(fields.size()) || !fields[row]) return nullptr;
    return dynamic_cast<SettingFieldToggle*>(fields[row].get());
}

void ScreenOptionsPanelSettings::Start() {
    QAVGUITabsPanel::Start();
    Init();
}

// The level count is stored even when the row is missing, because SetQuality needs it to wrap its
// index and does nothing while it is zero.
void ScreenOptionsPanelSettings::FillQuality() {
    numQualityLevels = int(QualitySettings::names().size());
    currentQualityIndex = QualitySettings::GetQualityLevel();
    if (SettingFieldSelector* row = Selector(QUALITY)) {
        // The texts go in before the value, which is an index into them.
        row->SetValueTexts(QualitySettings::names());
        row->SetValue(currentQualityIndex);
    }
}

void ScreenOptionsPanelSettings::FillResolutions() {
    ResolutionManager* resolutions = ResolutionManager::Instance();
    SettingFieldSelector* row = Selector(RESOLUTION);
    if (!row || !resolutions) return;
    std::vector<std::string> texts;
    // Texts are made in the order of FullscreenResolutions, so the manager's current index also
    // picks the right text. Each side is rounded to a whole number, giving a form such as
    // 1920x1080.
    for (const Vector2& r : resolutions->FullscreenResolutions)
        texts.push_back(std::to_string(int(std::lround(r.x))) + "x" + std::to_string(int(std::lround(r.y))));
    row->SetValueTexts(std::move(texts));
    row->SetValue(resolutions->currFullscreenRes);
}

// Called by both Start and Show, since either may come first; the flag makes the second call do
// nothing.
void ScreenOptionsPanelSettings::Init() {
    if (isInited) return;
    isInited = true;
    FillQuality();
}

void ScreenOptionsPanelSettings::Show() {
    QAVGUITabsPanel::Show();
    Init();
    languageNames = Localization::Languages();
    // Stays 0 when the current language is not in the list, so stepping then starts from the first
    // entry.
    currentLanguageId = 0;
    const std::string current = Localization::CurrentLanguage();
    for (int i = 0; i < int(languageNames.size()); ++i)
        if (languageNames[i] == current) currentLanguageId = i;
    FillResolutions();
    FillQuality();
    isFullScreen = Display::Get().fullScreen();
    isVSync = QualitySettings::vSyncCount() > 0;
    if (SettingFieldToggle* t = Toggle(FULLSCREEN)) t->SetValue(isFullScreen);
    if (SettingFieldToggle* t = Toggle(VSYNC)) t->SetValue(isVSync);
    // The dimming is only visual; the skips in Update and the test in Clickable keep the row from
    // being chosen.
    if (Display::Get().isMacOS() && rowFullscreen)
        NamedTween::FadeTo(rowFullscreen.get(), {{"alpha", 0.3f}, {"time", 0.01f}});
    // Runs after the lists are filled and adds the volume rows, which nothing above has set.
    Refresh();
    ChangeFieldIndex(0);
}

void ScreenOptionsPanelSettings::ChangeFieldIndex(int index) {
    // The index is stored before the checks, so the selection moves even when there is no arrow to
    // show it.
    currentFieldIndex = index;
    if (!arrowField || index < 0 || index >= int(fields.size()) || !fields[index]) return;
    // Only the height is taken from the row, so the arrow keeps its own x and z. World positions
    // are used, so arrow and row need not share a parent.
    Vector3 p = arrowField->transform().position();
    p.y = fields[index]->transform().position().y;
    arrowField->transform().SetPosition(p);
}

void ScreenOptionsPanelSettings::Refresh() {
    if (ResolutionManager* r = ResolutionManager::InstanceIfAny())
        if (SettingFieldSelector* row = Selector(RESOLUTION)) {
            // The list is made once the resolution manager has started.
            if (row->valueTexts.size() != r->FullscreenResolutions.size()) FillResolutions();
            row->SetValue(r->currFullscreenRes);
        }
    // Needed for more than display: Act and OnChangeQuality step from this index, so a level
    // changed elsewhere is picked up before the next step.
    currentQualityIndex = QualitySettings::GetQualityLevel();
    if (SettingFieldSelector* row = Selector(QUALITY)) row->SetValue(currentQualityIndex);
    isVSync = QualitySettings::vSyncCount() >= 1;
    if (SettingFieldToggle* t = Toggle(VSYNC)) t->SetValue(isVSync);
    isFullScreen = Display::Get().fullScreen();
    if (SettingFieldToggle* t = Toggle(FULLSCREEN)) t->SetValue(isFullScreen);
    if (BGMusicManager* music = BGMusicManager::Instance())
        if (SettingFieldSelector* row = Selector(BGM)) row->SetValue(VolumeStep(music->GetVolume()));
    if (SettingFieldSelector* row = Selector(SFX)) row->SetValue(VolumeStep(SoundManager::Instance()->EffectsVolume()));
}

void ScreenOptionsPanelSettings::SetLanguage(int id) {
    const int count = int(languageNames.size());
    // With no languages there is nothing to wrap around, and a modulo by zero is avoided.
    if (count == 0) return;
    // Wraps at both ends: with four languages, -1 becomes 3 and 4 becomes 0.
    currentLanguageId = MathUtil::PositiveMod(id, count);
    Localization::SetCurrentLanguage(languageNames[currentLanguageId]);
    TraceSetting("language", languageNames[currentLanguageId]);
}

void ScreenOptionsPanelSettings::SetResolutionIndex(int index) {
    ResolutionManager* r = ResolutionManager::Instance();
    if (!r || r->FullscreenResolutions.empty()) return;
    const int count = int(r->FullscreenResolutions.size());
    const int i = MathUtil::PositiveMod(index, count);
    // Passes on the full-screen state last read from the display, so changing the size does not
    // ask for another mode.
    r->SetResolution(i, isFullScreen);
    const Vector2 size = r->FullscreenResolutions[i];
    TraceSetting("resolution", std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
}

void ScreenOptionsPanelSettings::SetQuality(int index) {
    // Nonzero only after FillQuality has found quality levels; it also guards the modulo below.
    if (numQualityLevels <= 0) return;
    const int level = MathUtil::PositiveMod(index, numQualityLevels);
    QualitySettings::SetQualityLevel(level, true);
    TraceSetting("quality", QualitySettings::names()[level]);
}

void ScreenOptionsPanelSettings::ChangeBGM(float delta) {
    BGMusicManager* music = BGMusicManager::Instance();
    if (!music) return;
    music->SetVolume(music->GetVolume() + delta);
    // Read back after the set, so the stored and traced number is the one the manager holds and
    // not the sum that was asked for.
    PlayerPrefs::SetFloat("BGMVolume", music->GetVolume());
    TraceSetting("BGMVolume", VolumeText(music->GetVolume()));
}

// `delta` is added to the present level, so a negative one lowers it. As with the music, the saved
// number is read back from the manager.
void ScreenOptionsPanelSettings::ChangeSFX(float delta) {
    SoundManager* sounds = SoundManager::Instance();
    sounds->SetEffectsVolume(sounds->EffectsVolume() + delta);
    PlayerPrefs::SetFloat("SFXVolume", sounds->EffectsVolume());
    TraceSetting("SFXVolume", VolumeText(sounds->EffectsVolume()));
}

void ScreenOptionsPanelSettings::SetVSync(bool on) {
    isVSync = on;
    QualitySettings::SetVSyncCount(on ? 1 : 0);
    TraceSetting("vsync", on ? "on" : "off");
}

// step -1 for a left edge, +1 for a right edge or Space.
void ScreenOptionsPanelSettings::Act(int row, int step) {
    switch (row) {
        // Selector rows pass an index one off the current one and leave the wrapping to the
        // setter.
        case LANGUAGE: SetLanguage(currentLanguageId + step); break;
        case RESOLUTION:
            // Steps from the manager's own index, as no copy of it is kept in this panel.
            if (ResolutionManager* r = ResolutionManager::Instance()) SetResolutionIndex(r->currFullscreenRes + step);
            break;
        case QUALITY: SetQuality(currentQualityIndex + step); break;
        // Both toggle rows ignore `step`: either direction flips the value.
        case FULLSCREEN: {
            const bool on = !isFullScreen;
            // isFullScreen is not touched here. Refresh reads it back from the display, whereas
            // SetVSync stores its new value itself.
            Display::Get().SetFullScreen(on);
            TraceSetting("fullscreen", on ? "on" : "off");
            break;
        }
        case VSYNC: SetVSync(!isVSync); break;
        // One step is a tenth of the volume range unit: -1 turns 0.5 into 0.4.
        case BGM: ChangeBGM(0.1f * step); break;
        case SFX: ChangeSFX(0.1f * step); break;
        default: break;
    }
}

// Vertical input is handled first, so a left or right press in the same frame acts on the row just
// reached. Refresh comes last and shows the outcome in that frame.
void ScreenOptionsPanelSettings::Update() {
    if (!isShown()) return;
    const int count = int(fields.size());
    const bool mac = Display::Get().isMacOS();
    const float v = Input::GetAxis("Vertical");
    const bool up = (v > 0 && std::fabs(v) > inputAxisThreshold) || Input::GetKey(KeyCode::UpArrow);
    const bool down = (v < 0 && std::fabs(v) > inputAxisThreshold) || Input::GetKey(KeyCode::DownArrow);
    // Up wins when both directions are held. stateVertical holds the direction already acted on,
    // so holding it moves one row and not one row per frame.
    if (count > 0 && up && stateVertical != "Up") {
        stateVertical = "Up";
        // From row 0 of seven fields, (0 + 7 - 1) mod 7 = 6, so up wraps to the last row.
        int next = MathUtil::PositiveMod(currentFieldIndex + count - 1, count);
        // Steps over the row that cannot be used: with seven fields, (7 + 2) mod 7 = 2. This 2 and
        // the 4 in the downward branch are fixed neighbours of FULLSCREEN and must change with it
        // if the rows are reordered.
        if (mac && next == FULLSCREEN) next = MathUtil::PositiveMod(count + 2, count);
        ChangeFieldIndex(next);
        PlayUISound("sfx_ui_click_1");
    } else if (count > 0 && !up && down && stateVertical != "Down") {
        stateVertical = "Down";
        int next = MathUtil::PositiveMod(currentFieldIndex + 1, count);
        if (mac && next == FULLSCREEN) next = MathUtil::PositiveMod(4, count);
        ChangeFieldIndex(next);
        PlayUISound("sfx_ui_click_1");
    } else if (!up && !down) {
        // Reached with neither direction held, which lets the same direction act again on its next
        // press.
        stateVertical.clear();
    }

    const float h = Input::GetAxis("Horizontal");
    const bool left = (h < 0 && std::fabs(h) > inputAxisThreshold) || Input::GetKey(KeyCode::LeftArrow);
    const bool right = (h > 0 && std::fabs(h) > inputAxisThreshold) || Input::GetKey(KeyCode::RightArrow);
    // These are true only in the frame a direction begins, so holding left or right changes a
    // value once.
    bool leftEdge = false, rightEdge = false;
    if (left && stateHorizontal != "Left") {
        leftEdge = true;
        stateHorizontal = "Left";
    }
    if (right && stateHorizontal != "Right") {
        rightEdge = true;
        stateHorizontal = "Right";
    }
    if (!left && !right) stateHorizontal.clear();
    // Space counts as a step to the right: it flips a toggle row and moves a selector row on by
    // one. It does not go through stateHorizontal.
    if (MenuInput::KeyDown(KeyCode::Space)) rightEdge = true;
    if (leftEdge || rightEdge) {
        // Left wins if both edges arrive in one frame, so at most one step is made.
        Act(currentFieldIndex, leftEdge ? -1 : 1);
        PlayUISound("sfx_ui_click_2");
    }
    Refresh();
}

// `n` is a step from the current language, not an index. Moving the arrow first means that later
// key presses carry on from this row.
void ScreenOptionsPanelSettings::OnChangeLanguage(int n) {
    ChangeFieldIndex(LANGUAGE);
    SetLanguage(currentLanguageId + n);
    PlayUISound("sfx_ui_click_2");
}

void ScreenOptionsPanelSettings::OnChangeResolution(int n) {
    ChangeFieldIndex(RESOLUTION);
    // Without a manager the resolution stays as it is, though the arrow still moves and the sound
    // plays.
    if (ResolutionManager* r = ResolutionManager::Instance()) SetResolutionIndex(r->currFullscreenRes + n);
    PlayUISound("sfx_ui_click_2");
}

void ScreenOptionsPanelSettings::OnChangeQuality(int n) {
    ChangeFieldIndex(QUALITY);
    // The index is the one last read from the quality settings, and SetQuality wraps the sum.
    SetQuality(currentQualityIndex + n);
    PlayUISound("sfx_ui_click_2");
}

// `n` is the change in volume, added to the present level, not the new level.
void ScreenOptionsPanelSettings::OnChangeBGM(float n) {
    ChangeFieldIndex(BGM);
    ChangeBGM(n);
    PlayUISound("sfx_ui_click_2");
}

// Takes a change in volume too, applied to the effects instead of the music.
void ScreenOptionsPanelSettings::OnChangeSFX(float n) {
    ChangeFieldIndex(SFX);
    ChangeSFX(n);
    PlayUISound("sfx_ui_click_2");
}

// `isOn` is the wanted state itself, unlike Act, which flips the present one.
void ScreenOptionsPanelSettings::OnChangeVsync(bool isOn) {
    ChangeFieldIndex(VSYNC);
    SetVSync(isOn);
    PlayUISound("sfx_ui_click_2");
}

namespace {
// The full-screen row is greyed out and skipped on a Mac.
bool Clickable(int row, int count) {
    // The row number comes in with a message, so it is checked against the number of fields before
    // it is used as an index.
    return row >= 0 && row < count && !(Display::Get().isMacOS() && row == ScreenOptionsPanelSettings::FULLSCREEN);
}
}  // namespace

// Only selects the row and leaves its value alone. A click on the row already selected is silent.
void ScreenOptionsPanelSettings::OnClickField(int row) {
    if (!Clickable(row, int(fields.size())) || row == currentFieldIndex) return;
    ChangeFieldIndex(row);
    PlayUISound("sfx_ui_click_1");
}

void ScreenOptionsPanelSettings::OnClickFieldLeft(int row) {
    if (!Clickable(row, int(fields.size()))) return;
    ChangeFieldIndex(row);
    // Act works on the row that was clicked, with the same -1 that a left press gives in Update.
    Act(row, -1);
    PlayUISound("sfx_ui_click_2");
    // Brings the rows up to date at once instead of at the next Update.
    Refresh();
}

// Mirrors OnClickFieldLeft with a step of +1; on a toggle row both sides do the same thing.
void ScreenOptionsPanelSettings::OnClickFieldRight(int row) {
    if (!Clickable(row, int(fields.size()))) return;
    ChangeFieldIndex(row);
    Act(row, 1);
    PlayUISound("sfx_ui_click_2");
    Refresh();
}
