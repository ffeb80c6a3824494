/*
 * Builds an immutable pair of id and display name; the name string is copied.
 */
#include "model/OptionsItem.h"

OptionsItem::OptionsItem(int id, const std::string& name) : id(id), name(name) {}
