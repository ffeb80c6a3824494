#pragma once

// Links a script context to the audio input and beat tracker services, found
// through the host each time the host initialises the script.

struct EffectCommunicator;
struct gfx_context;

void ScriptLinkServices(gfx_context* context, EffectCommunicator* communicator);
// The audio input's callback: copies one block into the context.
void AudioCallback(short* samples, int frames, int channels, int unused, void* context);
