#pragma once

#include <string>
#include <vector>

class QMimeData;
class QString;

// Where the visuals offered on the programming page come from, and what a
// name or path handed between widgets must be before it is used: built-in
// videos and pattern scripts by their bare file names in their folders,
// video files by absolute paths.
namespace VisualSources {

// The folders with a trailing separator, empty when unknown.
std::string videosFolder();
std::string patternsFolder();

// A file name without any folder part that names a regular file in the folder.
bool isNameInFolder(const std::string& name, const std::string& folder);
// The regular files of a folder, in the folder's own order, whose names end
// in the suffix (any case; an empty suffix takes every name). Hidden files
// and unreadable entries are left out; a missing folder lists nothing.
std::vector<std::string> filesIn(const std::string& folder, const std::string& suffix);
// A regular file the program may read.
bool isReadableFile(const QString& path);

// Drags between the program's own widgets carry a mark that no other program
// knows, so that their private keys are trusted only from here.
void markAsOwnDrag(QMimeData* data);
bool isOwnDrag(const QMimeData* data);

}  // namespace VisualSources
