/*
 * Lists by bare name the regular files of the patterns folder ending in .ks in any case; a
 * double-click previews through PatternSelected.
 */
#include "visuallistwidget/PatternFilesList.h"

#include "visuallistwidget/VisualSources.h"

PatternFilesList::PatternFilesList(QWidget* parent)
    : VisualFilesList(parent, "progamming/pattern", VISUAL_TYPE_PATTERN, MESSAGE_NO_PATTERN_SELECTED, PatternSelected) {}

void PatternFilesList::loadPatterns() {
    const std::string folder = VisualSources::patternsFolder();
    fill(VisualSources::filesIn(folder, ".ks"), folder);
}
