#pragma once

// The two services the renderer finds through the host at run time, both
// optional: the audio input ('AUIN') and the beat tracker ('BTRK').

#include "AudioInputServices.h"
#include "BeatServices.h"
