/*
 * Declares the lines with their times and the view that shows them, driven by song time through
 * UpdateTime, either called directly or sent as a message.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Text.hpp"

struct SongLyricLine {
    std::string line;
    float startTime = 0, endTime = 0;  // song seconds
    void Fields(Archive& a);
};

// Timed song lyrics in a plate. It only moves forward through its lines.
class SongLyricText : public Component {
    VOVIV_COMPONENT(SongLyricText, Component)
public:
    Ref<Image> immm;
    Ref<Text> text;
    Ref<RawImage> textBackground;
    std::vector<SongLyricLine> lines;
    std::vector<int> lineStates;
    // The text last asked for, empty while nothing is shown.
    std::string lastLine;
    // Stays -1 until the first line starts; UpdateTime then only raises it.
    int currentLineId = -1;

    void SetText(const std::string& line);
    void UpdateTime(float time);

    static void DeclareMessages(MessageBinder<SongLyricText>& m) { m("UpdateTime", &SongLyricText::UpdateTime); }

    void Awake() override;
    void Start() override;
    void Fields(Archive& a) override;
};
