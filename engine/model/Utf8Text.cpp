/*
 * Both constructors start at font index zero with an empty font name.
 */
#include "model/Utf8Text.h"

Utf8Text::Utf8Text() : fontIndex(0) {}

Utf8Text::Utf8Text(const std::string& text) : text(text), fontIndex(0) {}
