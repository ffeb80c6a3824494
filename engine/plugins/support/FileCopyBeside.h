#pragma once

#include <string>

// Keeps the file at `path` under the first free name of path.bak, path.bak2 ..
// path.bak99, so that a file about to be written over survives whole. A second
// name for the same file is made where the file system allows (it cannot be
// half made); elsewhere the bytes are copied into a hidden file that gets the
// name once it is whole.
// Returns the name kept under, or an empty text with `error` set to the errno
// of the failure (EEXIST when every name is taken). The host and the Trell-Net
// plug-in both use it.
std::string keepFileCopyBeside(const std::string& path, int& error);
