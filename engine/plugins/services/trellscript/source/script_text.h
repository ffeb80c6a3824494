#pragma once

// UTF-8 helpers of the script language. A leading byte-order mark is skipped.

#include <cstddef>
#include <string>

int utf8_strlen(const char* text);
// The n-th character (from 1) into buffer. 1 found, 0 the text ended first
// (also n = 0), -1 a lead byte without its continuation, -2 buffer too small.
signed char utf8_get_nth_char(const char* text, char* buffer, size_t* offset, int* markSkipped, int n,
                              size_t bufferSize);
int utf8_strip_bom(const char* text, char* buffer, size_t bufferSize);
// 1 when the text is well-formed (a character cut by the end counts as well-formed), else -1.
int utf8_check_validity(const char* text);
int utf8_is_bom_present(const char* text);

// True when cairo can take the text: complete, well-formed UTF-8.
bool utf8_is_complete(const std::string& text);

// Script StringLength and StringGetChar.
int StringLength(const std::string& text);
std::string StringGetChar(const std::string& text, int n);
