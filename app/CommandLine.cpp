/*
 * Turns the argument list into an Options and holds the text that --help prints. ParseCommandLine
 * reads the arguments once from left to right: a switch sets its flag, a text option goes straight
 * into its field, and a number passes through ParseWhole or ParseReal and a range check first.
 * Rules that join two options are checked after the loop, so the order of the flags does not
 * matter. The first problem ends the parse with false and a message, and by then the Options may
 * be partly filled.
 */
#include "app/CommandLine.hpp"

#include "app/GameModeStart.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace {
// Accepts s only when all of it is one number that fits N. "12x", " 12", "+12" and an empty string
// fail, and so does "-1" for an unsigned N, since from_chars takes no minus sign there.
template <class N>
bool ParseWhole(const std::string& s, N& out) {
    // from_chars neither throws nor follows the locale, and it reports a number too large for N as
    // an error instead of wrapping it.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // For "3x" the conversion succeeds but stops at the x, so only the pointer test refuses it.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// Same whole-string rule for a double; forms such as "1e-2" pass.
bool ParseReal(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan". A NaN must stop here, because every range comparison
    // with it is false and the --dt check would let it through.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}
}  // namespace

// The defaults and ranges in this text are typed by hand, so a change to Options or to a check in
// ParseCommandLine has to be repeated here.
std::string HelpText() {
    return "usage: voviv [--headless] [--scene NAME] [--mode MODE] [--slot N] [--frames N] [--until-scene NAME]\n"
           "             [--input FILE] [--dt SECONDS] [--content DIR] [--data-dir DIR] [--app-dir DIR]\n"
           "             [--language NAME] [--trace FILE] [--seed N]\n"
           "             [--screenshot FILE [--at-frame N]] [--host desktop|none|FILE] [--dev-panel]\n"
           "             [--verbose] [--help]\n"
           "\n"
           "  --headless          no window and no audio device; each frame advances --dt of real time\n"
           "  --scene NAME        start at this scene instead of the first one of the scene list\n"
           "  --mode MODE         with --scene: play starts in this mode, as from the save selection or the\n"
           "                      world map: normal, goldfish, narrative, speedrun or reality\n"
           "  --slot N            with --scene and --mode: play in save slot N (0-2), selected as from\n"
           "                      the save selection (a new game when it is empty), so progress is saved\n"
           "  --frames N          run frames 1 to N, then stop\n"
           "  --until-scene NAME  stop once this scene has loaded\n"
           "  --input FILE        scripted input timeline (see README)\n"
           "  --dt SECONDS        real time of one headless frame, and of a window's frame with\n"
           "                      --screenshot (default 1/60)\n"
           "  --content DIR       folder of authored data (default: share/voviv beside the program's\n"
           "                      folder when installed, else the source tree's content/)\n"
           "  --data-dir DIR      persistent-data folder: save file, preferences\n"
           "  --app-dir DIR       application-data folder: config.txt\n"
           "  --language NAME     language of the texts, e.g. English or Chinese\n"
           "  --trace FILE        write notable events as JSON lines\n"
           "  --seed N            seed of the random numbers (default 1)\n"
           "  --screenshot FILE   write a PNG of one frame at the window's size (also headless)\n"
           "  --at-frame N        the frame of --screenshot, counted from 1 like --frames\n"
           "                      (default: the last frame)\n"
           "  --host HOST         the phone host: desktop (default: answers at once), none (every call\n"
           "                      fails) or a scripted host's timeline file (see README)\n"
           "  --dev-panel         the desktop host lets the developer test panel show\n"
           "  --verbose           every log line on standard error too, not only warnings and errors\n"
           "                      (the data folder's voviv.log has them all)\n"
           "  --help              this text\n";
}

// Expects args without the program name. Fields of flags that are not given keep what the caller
// put in o, and a flag given twice keeps its last value. `error` is written only on failure.
bool ParseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound before value() moves i, so the messages still name the flag and not its value.
        const std::string& a = args[i];
        // Takes the argument after the flag and moves i onto it, so the loop's own step then
        // passes it. With --slot 1 --help, i goes from 0 to 1 here and the loop goes on at 2.
        auto value = [&](std::string& out) {
            // A following "--" means the value was forgotten: --scene --headless is an error, not
            // a scene of that name. A single dash passes, so --slot -1 reaches the range check and
            // gets its clearer message.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            // An empty name or folder would fall back to a default the user did not ask for.
            if (out.empty()) {
                error = a + " needs a value that is not empty";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dev-panel") {
            o.devPanel = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still gives an error
            // instead of the help.
            o.help = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--mode") {
            if (!value(o.mode)) return false;
            // The comma form sets the message, then returns false. A new mode needs its name in
            // IsGameMode, StartGameMode, this message and the help text.
            if (!IsGameMode(o.mode))
                return error = "--mode expects normal, goldfish, narrative, speedrun or reality, got '" + o.mode + "'", false;
        } else if (a == "--slot") {
            if (!value(v)) return false;
            int n;
            // n has no value until ParseWhole succeeds; the short circuit keeps the range tests
            // from reading it before that.
            if (!ParseWhole(v, n) || n < 0 || n > 2) return error = "--slot expects 0, 1 or 2, got '" + v + "'", false;
            o.slot = n;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            int64_t n;
            if (!ParseWhole(v, n) || n < 1) return error = "--frames expects a whole number of 1 or more, got '" + v + "'", false;
            o.frames = n;
        } else if (a == "--until-scene") {
            if (!value(o.untilScene)) return false;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return false;
        } else if (a == "--dt") {
            if (!value(v)) return false;
            double d;
            // The lower bound is open and the upper one closed: 0 is refused, 1 is accepted.
            if (!ParseReal(v, d) || d <= 0 || d > 1) return error = "--dt expects seconds above 0 and at most 1, got '" + v + "'", false;
            o.dt = d;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--app-dir") {
            if (!value(o.appDir)) return false;
        } else if (a == "--language") {
            if (!value(o.language)) return false;
        } else if (a == "--trace") {
            if (!value(o.traceFile)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            uint64_t s;
            if (!ParseWhole(v, s)) return error = "--seed expects a whole number of 0 or more, got '" + v + "'", false;
            o.seed = s;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--host") {
            // Any text is accepted here; Run treats whatever is not "none" or "desktop" as the
            // path of a timeline file.
            if (!value(o.host)) return false;
        } else if (a == "--at-frame") {
            if (!value(v)) return false;
            int64_t n;
            // Frame 0 must not get through, because Run uses 0 to mean the last frame.
            if (!ParseWhole(v, n) || n < 1) return error = "--at-frame expects a whole number of 1 or more, got '" + v + "'", false;
            o.atFrame = n;
        } else {
            // Arguments that belong to no flag also end here, as there are no positional ones.
            error = "unknown argument '" + a + "' (see --help)";
            return false;
        }
    }
    if (!o.mode.empty() && o.scene.empty()) return error = "--mode needs --scene NAME", false;
    // Asking for the mode is enough, since the check above has already tied the mode to a scene.
    // The test is whether a slot was given, so slot 0 counts.
    if (o.slot && o.mode.empty()) return error = "--slot needs --scene NAME and --mode MODE", false;
    if (o.atFrame && o.screenshot.empty()) return error = "--at-frame needs --screenshot FILE", false;
    // Both count from 1 and the last frame is included: --at-frame 10 with --frames 10 passes, 11
    // does not. Without --frames there is no end to compare with, and Run reports a frame that was
    // not reached.
    if (o.atFrame && o.frames && *o.atFrame > *o.frames)
        return error = "--at-frame " + std::to_string(*o.atFrame) + " is after the last frame (--frames " +
                       std::to_string(*o.frames) + ")",
               false;
    return true;
}
