/*
 * Lists by bare name every regular, non-hidden file of the videos folder, with no suffix filter; a
 * double-click previews through InternalVideoSelected.
 */
#include "visuallistwidget/InternalFilesList.h"

#include "visuallistwidget/VisualSources.h"

InternalFilesList::InternalFilesList(QWidget* parent)
    : VisualFilesList(parent, "progamming/internal", VISUAL_TYPE_INTERNAL_VIDEO, MESSAGE_NO_VIDEO_SELECTED,
                      InternalVideoSelected) {}

void InternalFilesList::loadVideos() {
    const std::string folder = VisualSources::videosFolder();
    fill(VisualSources::filesIn(folder, std::string()), folder);
}
