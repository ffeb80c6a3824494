#pragma once

#include <cstdint>

#include "EffectBaseCommunicator.h"
#include "FxMemory.h"
#include "bitmap.h"

// The base of every effect object: binds the object to the context's source
// and destination at construction, keeps their measurements, and offers the
// work bitmaps an effect needs when source and destination differ in size.
class CRenderInterface : public FxAllocated {
public:
    explicit CRenderInterface(CEffectBase* com);
    virtual bool IsOK();
    virtual void Render() = 0;
    virtual ~CRenderInterface();

    CRenderInterface(const CRenderInterface&) = delete;
    CRenderInterface& operator=(const CRenderInterface&) = delete;

    void setSourceBitMap(CBitMap* bitmap);
    CBitMap* updateInputBitMap();
    CBitMap* getDefaultSourceBitMap() { return com ? com->source : nullptr; }
    CBitMap* getDefaultDestinationBitMap() { return com ? com->destination : nullptr; }
    bool noCurrentImage() const { return srcBitMap != nullptr; }
    bool needBackgroudRefresh() const { return backgroundRefresh; }
    int64_t getElapsedTime() const { return com ? com->time - startTime : 0; }
    static bool isSameSize(const CBitMap* first, const CBitMap* second);
    bool makeWorkBitMap();
    bool makeWorkBitMapIfNotSameSize();
    bool makeWorkBitMapIfSourceIsBigger();
    bool isWorkBitMapAllocated() const { return workBitMap != nullptr; }
    void copyToWorkBitMapIfNecessary();
    bool makeWorkOutputBitMap(const CRect* rectangle);
    bool makeOutputBitMapIfSourceIsSmaller();
    void copyBlit();
    void copyBlit(CBitMap* from, CBitMap* to, int mode);

    // Every input handed to one object must have the size and depth of the
    // source it started with; anything else is not read.
    bool acceptsInput(const CBitMap* input) const;
    // The area a pixel loop may walk: what source and output have in common.
    int walkWidth() const;
    int walkHeight() const;

    int64_t startTime;
    bool ok;
    int32_t dstHeight, dstWidth;
    int32_t srcHeight, srcWidth;
    int32_t bytesPerPixel;
    int32_t pixelShift;
    int32_t srcRowBytes, dstRowBytes;
    int32_t srcRowPad, dstRowPad;
    int32_t pixelFormat;
    bool backgroundRefresh;
    CBitMap* dstBitMap;
    CBitMap* srcBitMap;
    CBitMap* firstFrameCopy;
    CEffectBase* com;
    CBitMap* workBitMap;
    CBitMap* inputBitMap;
    CBitMap* savedDstBitMap;

    // The shape of the source at construction, which every input must keep.
    int32_t inputWidth = 0, inputHeight = 0, inputBits = 0;
    // The row of the effect table the object was started for; -1 for names
    // the table does not list.
    int32_t tableRow = -1;
    // An input of the wrong shape is reported once per object.
    bool reportedBadInput = false;
};
