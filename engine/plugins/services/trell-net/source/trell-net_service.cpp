// Entry of the Trell-Net plug-in.

#include "PluginEntry.h"
#include "services.h"

namespace {

ServiceTable gEmptyServices = {};

// The network functions are not offered through the table yet: refusing the
// initialisation keeps the host from calling into an empty table, and the host
// reports the service as missing.
int initTrellNet(EffectCommunicator*) { return -1; }

const ServicePluginDefinition kDefinition = {kServiceTrellNet, &gEmptyServices, nullptr, initTrellNet};

}  // namespace

LUMIVANE_SERVICE_PLUGIN(kDefinition)
