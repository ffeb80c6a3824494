#pragma once

// The show of a large installation, written into a home as the program keeps
// it: the full Trell-Net node table with every window mapped ("Mapping.trn"),
// a device for each window ("localSettings.xml"), zones, sequences and an
// active sequence of thousands of videos, still images and patterns, with
// "Settings.xml" naming the project. Shared by the benchmark that opens it and
// the end-to-end story that plays it.

#include <string>
#include <vector>

struct LargeShowSize {
    int nodes = 512;
    int outputsPerNode = 32;
    int zones = 256;
    int sequences = 50;
    int visualsPerSequence = 100;
    int videoVisuals = 1000;
    int imageVisuals = 1000;
    int patternVisuals = 1000;
    int videoFiles = 20;
    int imageFiles = 20;
    // The sequences beside the active one hold pattern visuals only.
    bool patternSequences = false;

    // The full show with every count multiplied by the factor (a quarter: 0.25),
    // each at least one.
    static LargeShowSize scaled(double factor);
    int windows() const { return nodes * outputsPerNode; }
    int activeVisuals() const { return videoVisuals + imageVisuals + patternVisuals; }
};

// What the build provides for the show.
struct LargeShowSources {
    // Video files the show's own video files are copied from, in turn.
    std::vector<std::string> videos;
    // The shipped patterns folder; the show's pattern visuals name its scripts.
    std::string patternsFolder;

    // The videos the build makes for the resources archive and the shipped patterns.
    static LargeShowSources fromBuild();
};

namespace LargeShow {

inline constexpr const char* kProject = "Large show";
inline constexpr const char* kActiveSequence = "Everything";
// Layers the active sequence spreads its visuals over, and cells each lasts.
inline constexpr int kActiveLayers = 8;
inline constexpr int kCellsPerVisual = 2;

// "Sequence 01" ... : the sequences beside the active one, the first in deck
// bank 1 cell 1, the next ones in the cells after it.
std::string sequenceName(int index);
// The last cell at which a visual of the active sequence starts.
int lastActiveStartCell(const LargeShowSize& size);

// The project's folder in a home laid out as TempHome lays it (the XDG
// variables, when set, win as in the program).
std::string projectFolder(const std::string& home);

// Writes the show into the home; empty when done, else what failed.
std::string write(const std::string& home, const LargeShowSize& size, const LargeShowSources& sources);

}  // namespace LargeShow
