#pragma once

#include <string>

// The file under which the program and its plug-ins log by that name, for a
// home laid out as this class lays it (its state folder beneath the home).
inline std::string logFileInHome(const std::string& home, const std::string& name) {
    return home + "/.local/state/Zandrel/Lumivane/" + name;
}

// A fresh temporary HOME with its own XDG folders for the life of one test.
// The previous values of the variables are restored afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    // The temporary home folder, without a trailing separator.
    const std::string& path() const { return home; }

private:
    std::string home;
    struct Saved {
        const char* name;
        bool had;
        std::string value;
    };
    Saved saved[5];
};
