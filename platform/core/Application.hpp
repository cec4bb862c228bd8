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
    // The game's name for its per-user folders, and its window's title: given once at start.
    static const std::string& folderName();
    static void SetFolderName(std::string name);
    static const std::string& windowTitle();
    static void SetWindowTitle(std::string title);
    static void Quit();  // the runner stops after the current frame
};
