#pragma once
#include <string>

// What the running program is: set once by the runner at start.
class Application {
public:
    static bool isHeadless();
    static void SetHeadless(bool headless);
    // The language asked for on the command line; empty when none.
    static const std::string& languageOverride();
    static void SetLanguageOverride(std::string language);
    static void Quit();  // the runner stops after the current frame
};
