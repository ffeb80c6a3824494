#pragma once

#include <cstdint>

#include "EffectFactor.h"
#include "RenderInterface.h"

enum TileShape : int32_t { TriangleTile = 1, SquareTile = 2, HexagonTile = 3 };

// One row span of a tile strip, counted from the first column of the block.
struct Range {
    int16_t start;
    int16_t end;
};

struct kaleido_effect_datas {
    uint8_t header[8];
    uint8_t gridSize;
    uint8_t gridMode;
    int16_t rotationPeriod;
    int16_t rotationParameter;
    int16_t gridParameter;
    uint8_t flags;
    uint8_t rotationFromParameter;
    int16_t gridPeriod;
    int16_t scaleParameter;
    int16_t scalePercent;
    int16_t shearParameter;
    int16_t offsetXParameter;
    int16_t offsetYParameter;
    int16_t offsetX;
    int16_t offsetY;
    uint8_t scaleFromParameter;
    uint8_t offsetFromParameters;
    uint8_t shearFromParameter;
    int16_t shear;

    // Loads the defaults into a record that is empty after its header, then
    // keeps every setting within its range.
    void initializeIfFirst();
};

using Matrix = double[3][2];

// Fills the whole destination with mirror copies of one tile-wide block of
// tiles sampled from the input, which is read as a plane in which the input
// repeats mirrored in both directions.
class CKaleido2Base : public CRenderInterface {
public:
    CKaleido2Base(CEffectBase* context, kaleido_effect_datas* record, TileShape shape);
    ~CKaleido2Base() override;
    bool IsOK() override { return ok && srcBitMap && ready; }
    void Render() override;

    virtual int RenderOne(double angle) = 0;
    virtual void SetRanges() = 0;
    virtual double GetScale(double size) = 0;

    Range* ranges = nullptr;
    int32_t tileRows = 0;
    int32_t tileWidth = 0;
    CEffectFactor* zoomFactor = nullptr;
    CEffectFactor* rotationFactor = nullptr;
    CEffectFactor* scaleFactor = nullptr;
    CEffectFactor* shearFactor = nullptr;
    CEffectFactor* offsetXFactor = nullptr;
    CEffectFactor* offsetYFactor = nullptr;
    double tileScale = 0.0;
    double zoomBase = 0.0;
    double tileRadius = 0.0;
    double magnification = 1.0;
    TileShape shape;
    bool ready = false;
    int64_t* sourceRowOffsets = nullptr;

protected:
    // A fresh zeroed span array of `count` entries; false without memory.
    bool newRanges(int count);
    // Lowers every start and end above the limit to it.
    void limitRanges(int count, int limit);

    // Samples `rows` rows of the block through the affine map m, from row
    // `firstRow` downward (or upward), starting each row at the span's start.
    void phase0(const Matrix m, int firstRow, int rows, bool upward, double x0, double y0, const Range* spans);
    static void MulMatrix(Matrix a, const Matrix b);
    void shear(Matrix m, double angle);
    static void rotate(Matrix m, double angle);
    static void scaleAll(Matrix m, double factor);
    void addOffsets(Matrix m);

    // Mirror copies on the output; every one keeps within the picture.
    void MirrorToRight(int column, long count);
    void MirrorToLeft(int column, long count);
    void MirrorToTop(int row, int column, long width, long count);
    void MirrorToBottom(int row, int column, long width, long count);
    // Copies pixel (sourceRow, sourceColumn) to (row, column) when both lie inside.
    void copyPixel(int row, int column, int sourceRow, int sourceColumn);

    int centreX() const { return dstWidth / 2; }
    int centreY() const { return dstHeight / 2; }

private:
    template <typename Pixel>
    void sampleRow(uint8_t* out, int count, int64_t u, int64_t v, int64_t du, int64_t dv);
    void fillVertically(int rows);
    void fillHorizontally();

    // Pictures narrower or lower than two pixels are drawn on a canvas of at
    // least 2 x 2 and their part of it copied out.
    CBitMap* smallCanvas = nullptr;
    CBitMap* realDestination = nullptr;
};

class CTriangleBase : public CKaleido2Base {
public:
    CTriangleBase(CEffectBase* context, kaleido_effect_datas* record, TileShape shape);
};

class CSquareBase : public CKaleido2Base {
public:
    using CKaleido2Base::CKaleido2Base;

    void mirror_rt2lb(int row, int column, int n);
    void mirror_lb2rt(int row, int column, int n);
    void mirror_rt2lb_h(int row, int column, int n, int limit);
    void mirror_lb2rt_h(int row, int column, int n, int limit);
    void mirror_lt2rb(int row, int column, int n);
    void mirror_rb2lt(int row, int column, int n);

protected:
    // The axes exchanged in landscape pictures, the identity in portrait ones.
    void baseMatrix(Matrix m, double scale) const;
};

class CTriangleKaleido : public CTriangleBase {
public:
    CTriangleKaleido(CEffectBase* context, kaleido_effect_datas* record, TileShape shape);
    int RenderOne(double angle) override;
    void SetRanges() override;
    double GetScale(double size) override { return size; }

    Range* pointRightRanges = nullptr;
    Range* pointLeftRanges = nullptr;

private:
    void phase0_(int index, int firstRow, int rows, bool upward, double x0, double y0, const Range* spans, double angle);
};

class CHexagonKaleido : public CTriangleBase {
public:
    CHexagonKaleido(CEffectBase* context, kaleido_effect_datas* record, TileShape shape);
    int RenderOne(double angle) override;
    void SetRanges() override;
    double GetScale(double size) override { return size; }

    Range* stripRanges[6] = {};

private:
    void phase0_(int index, int firstRow, int rows, bool upward, double x0, double y0, const Range* spans, double angle);
};

class CSquareKaleido : public CSquareBase {
public:
    CSquareKaleido(CEffectBase* context, kaleido_effect_datas* record, TileShape shape);
    int RenderOne(double angle) override;
    void SetRanges() override;
    double GetScale(double size) override;
};

class CLozengeKaleido : public CSquareBase {
public:
    CLozengeKaleido(CEffectBase* context, kaleido_effect_datas* record, TileShape shape);
    int RenderOne(double angle) override;
    void SetRanges() override;
    double GetScale(double size) override;
};

// The record each kaleidoscope name starts with.
void kaleidoRecordFor(kaleido_effect_datas& record, bool followsParameters);
