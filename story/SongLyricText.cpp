/*
 * Shows the lyric line that fits the song time and fades its text and background plate. Awake
 * makes both invisible, UpdateTime picks a line or its end, and SetText turns a change of line
 * into fades, with lastLine keeping repeats out.
 */
#include "story/SongLyricText.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/RectTransform.hpp"

REGISTER_COMPONENT(SongLyricText);

void SongLyricLine::Fields(Archive& a) { a("line", line)("startTime", startTime)("endTime", endTime); }

void SongLyricText::Fields(Archive& a) {
    a("immm", immm)("text", text)("textBackground", textBackground)("lines", lines);
}

void SongLyricText::Awake() {
    for (size_t i = 0; i < lines.size(); ++i) lineStates.push_back(0);
    lastLine.clear();
    if (text) Tween::Fade(text.get(), 0, 0);
    if (textBackground) Tween::Fade(textBackground.get(), 0, 0);
}

void SongLyricText::Start() { SetText(""); }

void SongLyricText::SetText(const std::string& line) {
    if (line == lastLine) return;
    if (line.empty()) {
        // The old words stay in the text object, so they remain readable while they fade out.
        if (text) Tween::Fade(text.get(), 0, 0.4f);
        if (textBackground) Tween::Fade(textBackground.get(), 0, 0.4f);
    } else {
        if (text) {
            // The new words go in first, because the plate's width is measured from them.
            text->SetText(line);
            if (textBackground)
                if (RectTransform* rt = textBackground->rectTransform())
                    rt->SetSizeWithCurrentAnchors(0, text->preferredWidth() + 0.3f);
            Tween::Fade(text.get(), 1, 0.4f);
        }
        if (textBackground) Tween::Fade(textBackground.get(), 0.4f, 0.4f);
    }
    lastLine = line;
}

void SongLyricText::UpdateTime(float time) {
    int next = -1;
    // The last line already started wins: with starts 1, 3 and 5 and a first call at 5.2, next is
    // 2 and the earlier two are never shown.
    for (int i = currentLineId + 1; i < static_cast<int>(lines.size()); ++i)
        if (time >= lines[i].startTime) next = i;
    if (next >= 0) {
        currentLineId = next;
        Trace::Event("lyric").Int("line", next);
        SetText(lines[next].line);
    } else if (currentLineId >= 0 && time >= lines[currentLineId].endTime) {
        // This runs on each call until another line starts; SetText ignores the repeats.
        SetText("");
    }
}
