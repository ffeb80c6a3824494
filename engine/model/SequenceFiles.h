#pragma once

// The files of a sequence in its project's sequence folder, named after it:
// the sequence itself and its picture.
inline constexpr const char* kSequenceFileExtension = ".sxml";
inline constexpr const char* kThumbnailFileExtension = ".tmb";
