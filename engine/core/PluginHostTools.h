#pragma once

// Small helpers of the plug-in host.

void SetBitField(int* words, int bit, int on);
int GetBitField(const int* words, int bit);
// True when name has a '.' and its text from the last '.' equals extension, ignoring case.
bool FileIsExtension(const char* name, const char* extension);
