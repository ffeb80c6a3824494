// Every test program runs in a temporary home of its own, so that no test
// (nor a service it starts before a test makes its own TempHome) writes into
// the real user's folders. Removed when the program ends.
#include "TempHome.h"

namespace {
TempHome processHome;
}
