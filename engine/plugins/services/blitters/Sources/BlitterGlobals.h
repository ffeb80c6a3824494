/*
 * Declares the service table and the two blitter objects that service start-up creates and
 * application end frees.
 */
#ifndef RASTRIX_BLITTERGLOBALS_H
#define RASTRIX_BLITTERGLOBALS_H

// The plug-in's process-wide objects.

#include "BlitterServices.h"

class BaseBlitter;
class LuminanceBlitter;

extern BlitterServices gBlittersService;
extern BaseBlitter* gBaseBlitter;
extern LuminanceBlitter* gLuminanceBlitter;

#endif
