#pragma once

#include <cstddef>
#include <string>
#include <vector>

// How reading a file for the scan and a parser went.
enum class XmlFileRead { Read, NotOpened, Unreadable, TooLarge };

// Reads the file at `path` whole into `text`, with zero bytes after it (the
// scan and the parsers may look a few bytes past the end), and sets `length`
// to the bytes read: one buffer that is scanned, then parsed. Reading stops
// once more than `maxBytes` have come (a file that grew since it was
// measured): TooLarge. After NotOpened, errno tells why.
XmlFileRead readXmlFileText(const std::string& path, size_t maxBytes, std::vector<char>& text, size_t& length);
