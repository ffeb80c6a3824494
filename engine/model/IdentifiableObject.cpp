/*
 * Gives each newly constructed object the next id from IDGenerator.
 */
#include "model/IdentifiableObject.h"

#include "model/IDGenerator.h"

IdentifiableObject::IdentifiableObject() : id(IDGenerator::Instance().getNextId()) {}
