// Renders clips of the clip table to 16-bit stereo WAV files through the game's own mixer,
// the way the game plays them, and lists each with its kind and length.
//   voviv_render_audio [--content DIR] [--out DIR] [--no-soundfont] [NAME...]
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/ScoreSynth.hpp"
#include "platform/core/Content.hpp"

namespace {
constexpr int kRate = 44100;

// Low byte first, as WAV requires, whatever the host's byte order: 0x1234 goes out as 34 12.
void Put16(std::ofstream& f, uint16_t v) { f.put(char(v & 0xFF)).put(char(v >> 8)); }
void Put32(std::ofstream& f, uint32_t v) { Put16(f, uint16_t(v & 0xFFFF)), Put16(f, uint16_t(v >> 16)); }

bool WriteWav(const std::string& path, const std::vector<float>& stereo) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t bytes = static_cast<uint32_t>(stereo.size() * 2);
    // The RIFF size leaves out its own 8-byte header, so 36 covers "WAVE" (4), the format chunk (8
    // + 16) and the data chunk's header (8).
    f.write("RIFF", 4), Put32(f, 36 + bytes), f.write("WAVEfmt ", 8), Put32(f, 16), Put16(f, 1), Put16(f, 2);
    Put32(f, kRate), Put32(f, kRate * 4), Put16(f, 4), Put16(f, 16), f.write("data", 4), Put32(f, bytes);
    for (float x : stereo) {
        // Clamping comes before scaling so that a loud sample flattens instead of wrapping round:
        // 1.5 becomes 32767 and -1.5 becomes -32767.
        long v = std::lround(std::fmax(-1.f, std::fmin(1.f, x)) * 32767.f);
        Put16(f, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return static_cast<bool>(f);
}
}  // namespace

int main(int argc, char** argv) {
    std::string content = VOVIV_SOURCE_CONTENT, out = "build/audio";
    bool soundFont = true;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that needs a value but comes last fails this test and ends in the
        // unknown-option branch, with exit code 2.
        if (a == "--content" && i + 1 < argc) content = argv[++i];
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--no-soundfont") soundFont = false;
        else if (a.rfind("--", 0) == 0) return std::fprintf(stderr, "render_audio: unknown option %s\n", a.c_str()), 2;
        else names.push_back(a);
    }
    Content::SetRoot(content);
    std::string error;
    if (!AudioClip::ReloadTable(&error)) return std::fprintf(stderr, "render_audio: %s\n", error.c_str()), 1;
    if (names.empty()) names = AudioClip::Names();
    ScoreSynthPool pool;
    pool.Begin(soundFont ? DefaultSoundFonts() : std::vector<std::string>{}, kRate, 1, true);
    std::string mkdir = "mkdir -p '" + out + "'";
    // The folder's name sits between single quotes in the shell command, so one containing a quote
    // is refused before the command runs.
    if (out.find('\'') != std::string::npos || std::system(mkdir.c_str()) != 0)
        return std::fprintf(stderr, "render_audio: cannot make %s\n", out.c_str()), 1;
    int failed = 0;
    for (const std::string& name : names) {
        AudioClip clip = AudioClip::Find(name);
        if (!clip) {
            std::fprintf(stderr, "render_audio: no clip \"%s\"\n", name.c_str());
            ++failed;
            continue;
        }
        // Each clip gets a new mixer, so no voice carries over from the clip before; only the
        // score pool is shared.
        AudioMixer mixer(kRate);
        mixer.SetScorePool(&pool);
        MixVoice v;
        v.id = 1;
        v.generation = 1;
        v.clip = clip.data();
        mixer.Submit({v});
        // Rounded to the nearest frame, with two floats a frame: 0.5 s gives 22050 frames and
        // 44100 floats.
        const size_t frames = static_cast<size_t>(std::llround(clip.lengthExact() * kRate));
        std::vector<float> stereo(frames * 2);
        // The last block is cut to what remains: 22050 frames take 21 blocks of 1024, then one of
        // 546.
        for (size_t at = 0; at < frames; at += 1024)
            mixer.Render(stereo.data() + 2 * at, static_cast<int>(std::min<size_t>(1024, frames - at)));
        const std::string path = out + "/" + name + ".wav";
        if (!WriteWav(path, stereo)) {
            std::fprintf(stderr, "render_audio: cannot write %s\n", path.c_str());
            ++failed;
            continue;
        }
        std::printf("%s\t%s\t%.4f\n", name.c_str(), clip.data()->score ? "score" : "effect", clip.lengthExact());
    }
    // A missing or unwritable clip doesn't stop the others, but one is enough for exit code 1.
    return failed ? 1 : 0;
}
