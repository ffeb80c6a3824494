/*
 * Gives effects the services of their shared context: bitmaps with 16-byte padded rows that the
 * caller owns and releases, and resource files found beside the application. comFillPath turns a
 * four-character code and a number into a path next to appStartupPath, and
 * comGetPlugInResourceData reads that file whole into a buffer that comDisposeResourceData frees.
 */
#include "EffectBaseCommunicator.h"

#include <cstdio>
#include <cstring>

#include "FxMemory.h"
#include "mixerlib.h"

CBitMap* CEffectBase::comAllocBitmap(const CRect* rectangle, int bitsPerPixel) {
    int width, height, bits, format;
    if (rectangle) {
        width = rectangle->right - rectangle->left;
        height = rectangle->bottom - rectangle->top;
        bits = bitsPerPixel;
    } else {
        if (!destination) return nullptr;
        width = bitmapWidth(*destination);
        height = bitmapHeight(*destination);
        bits = destination->bitsPerPixel;
    }
    // 32 bits always gets format 3; other depths copy the destination's format when they match its
    // depth, else 1 at 16 bits and 0 at any other depth.
    if (bits == 32) {
        format = 3;
    } else if (destination && destination->bitsPerPixel == bits) {
        // A 16-bit work bitmap keeps the layout of the pictures it stands for.
        format = destination->pixelFormat;
    } else {
        format = bits == 16 ? 1 : 0;
    }
    // Bounds are 16-bit; a depth the effects cannot walk is refused too.
    if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) return nullptr;
    if (bits != 8 && bits != 16 && bits != 32) return nullptr;
    const int unpadded = width * (bits / 8);
    // Rows are rounded up to a multiple of 16 bytes: width 10 at 16 bits gives 20 bytes of pixels
    // and rowBytes 32.
    const int rowBytes = (unpadded + 15) & ~15;
    CBitMap* bitmap = static_cast<CBitMap*>(fxAllocZeroed(1, sizeof(CBitMap)));
    if (!bitmap) return nullptr;
    bitmap->data = fxAlloc(static_cast<size_t>(rowBytes) * static_cast<size_t>(height));
    if (!bitmap->data) {
        fxFree(bitmap);
        return nullptr;
    }
    bitmap->bitsPerPixel = bits;
    bitmap->bounds = CRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    bitmap->rowBytes = rowBytes;
    bitmap->ownsData = 1;
    bitmap->pixelFormat = format;
    // Only the padding past each row's pixels is zeroed; the pixels themselves are left as fxAlloc
    // returns them.
    if (rowBytes != unpadded) {
        uint8_t* row = static_cast<uint8_t*>(bitmap->data);
        for (int y = 0; y < height; ++y, row += rowBytes) std::memset(row + unpadded, 0, rowBytes - unpadded);
    }
    return bitmap;
}

void CEffectBase::comReleaseBitmap(CBitMap* bitmap) {
    if (!bitmap) return;
    // A bitmap that does not own its pixels has only its record freed.
    if (bitmap->ownsData && bitmap->data) fxFree(bitmap->data);
    fxFree(bitmap);
}

int CEffectBase::comFillPath(int code, int number, char* buffer, int size) {
    if (!buffer || !appStartupPath || size <= 0) return -1;
    buffer[0] = '\0';
    const size_t length = std::strlen(appStartupPath);
    if (length == 0 || length >= static_cast<size_t>(size)) return -1;
    std::memcpy(buffer, appStartupPath, length + 1);
    int k = 0;
    // Finds the last slash at index 1 or later, and the resource path then replaces everything
    // after it: a startup path of /opt/app/bin with code letters ABCD and number 3 gives
    // /opt/app/mixer_rsrc/ABCD/gfx3.dat.
    for (int i = static_cast<int>(length) - 1; i >= 1; --i) {
        if (buffer[i] == '/') {
            k = i;
            break;
        }
    }
    if (k + 32 > size) return -1;
    // Only letters and digits make a folder name: a code can never lead the
    // path out of the resource folder.
    char folder[5];
    for (int i = 0; i < 4; ++i) {
        // Bytes are taken from the high byte of code down, so the first character comes from bits
        // 24 to 31.
        const unsigned char c = static_cast<unsigned char>((static_cast<uint32_t>(code) >> (24 - 8 * i)) & 0xFF);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!plain) return -1;
        folder[i] = static_cast<char>(c);
    }
    folder[4] = '\0';
    const int room = size - (k + 1);
    const int written = std::snprintf(buffer + k + 1, static_cast<size_t>(room), "mixer_rsrc/%s/gfx%d.dat", folder, number);
    // A truncated path is refused and leaves the buffer empty rather than holding a partial name.
    if (written < 0 || written >= room) {
        buffer[0] = '\0';
        return -1;
    }
    return 0;
}

void* CEffectBase::comGetPlugInResourceData(int code, int number, int& size) {
    size = 0;
    char path[4096];
    if (comFillPath(code, number, path, sizeof path) == -1) return nullptr;
    std::printf("Loading datas from %s\n", path);
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    // An empty file, a failed ftell (-1) and a file over kResourceSizeCap are all refused, with
    // size left 0.
    if (length <= 0 || length > kResourceSizeCap) {
        if (length > kResourceSizeCap) Lib_Log("Resource file %s is larger than %ld bytes: not read", path, kResourceSizeCap);
        std::fclose(file);
        return nullptr;
    }
    void* buffer = fxAlloc(static_cast<size_t>(length));
    if (!buffer) {
        std::fclose(file);
        return nullptr;
    }
    const bool whole = std::fseek(file, 0, SEEK_SET) == 0 &&
                       std::fread(buffer, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    std::fclose(file);
    if (!whole) {
        Lib_Log("Resource file %s could not be read whole", path);
        fxFree(buffer);
        return nullptr;
    }
    // size is written only once the whole file is in the buffer, and it fits an int because the
    // cap is 1 MiB.
    size = static_cast<int>(length);
    return buffer;
}

void CEffectBase::comDisposeResourceData(void* buffer) { fxFree(buffer); }
