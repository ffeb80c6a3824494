/*
 * Points HOME and four XDG folder variables into a fresh folder made by mkdtemp, after saving each
 * variable's prior value or its absence; the destructor restores them and deletes the folder.
 */
#include "TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {
const char* const kVariables[5] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME",
                                   "XDG_CACHE_HOME"};
}

// Throws when the folder cannot be made; then the destructor never runs and no variable has been
// changed yet.
TempHome::TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumivane-home-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary home");
    home = pattern;
    for (int i = 0; i < 5; ++i) {
        const char* old = std::getenv(kVariables[i]);
        saved[i] = {kVariables[i], old != nullptr, old ? old : ""};
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
}

// A variable that was absent before is unset rather than set empty; errors while removing the
// folder are ignored.
TempHome::~TempHome() {
    for (const Saved& s : saved) {
        if (s.had)
            setenv(s.name, s.value.c_str(), 1);
        else
            unsetenv(s.name);
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}
