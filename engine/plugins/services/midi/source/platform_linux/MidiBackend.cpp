/*
 * Chooses the loopback backend when a test switched it on, otherwise ALSA.
 */
#include "MidiBackend.h"

std::unique_ptr<MidiBackend> createMidiBackend(EffectCommunicator* communicator) {
    if (loopbackInUse()) return createLoopbackBackend();
    return createAlsaBackend(communicator);
}
