#pragma once

// The device ids in Qt signal signatures: the engine's signed 64-bit ids.
typedef long long ID_TYPE;
