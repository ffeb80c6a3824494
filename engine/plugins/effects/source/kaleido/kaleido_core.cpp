// What the four kaleidoscope shapes share: the record, the effect factors,
// the frame pipeline, the sampler and the mirror copies.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Kaleido.h"
#include "Pixels.h"

namespace {

constexpr double kPi = 3.1415926535898;
// A fifth of pi. The shear angle reaches plus or minus this much, whether it comes from a
// parameter or from a shear of plus or minus 100.
constexpr double kPiOverFive = 0.6283185307179601;
constexpr double kSqrt3 = 1.7320508075689;

// A real value as an int within [lo, hi]; NaN counts as lo.
int toBoundedInt(double x, int lo, int hi) {
    // The negated comparison also catches NaN, which fails every comparison. The cast truncates
    // toward zero, so 3.7 with bounds 1 and 8191 gives 3.
    if (!(x >= lo)) return lo;
    if (x > hi) return hi;
    return static_cast<int>(x);
}

// x modulo the period, in [0, period).
int64_t wrapped(double x, int64_t period) {
    double r = std::fmod(x, static_cast<double>(period));
    // fmod of an infinite or NaN input is NaN, the only value unequal to itself, and that case
    // maps to 0.
    if (!(r == r)) return 0;
    int64_t value = static_cast<int64_t>(r);
    // fmod keeps the sign of x, so a negative remainder is moved up one period: x of -5 with
    // period 8 gives 3.
    if (value < 0) value += period;
    if (value >= period) value -= period;
    return value;
}

}  // namespace

// Treats the record as new when every byte after the header is zero, and loads defaults then. It
// clamps on every call, so later code can rely on gridSize in 25 to 100, scalePercent in 25 to
// 400, and shear and both offsets in -100 to 100.
void kaleido_effect_datas::initializeIfFirst() {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(this);
    bool empty = true;
    for (size_t i = sizeof header; i < sizeof *this; ++i) empty = empty && bytes[i] == 0;
    if (empty) {
        gridSize = 100;
        gridMode = 4;
        rotationPeriod = 3000;
        rotationParameter = 7;
        gridParameter = 7;
        flags = 0x80;
        rotationFromParameter = 0;
        gridPeriod = 2000;
        scaleParameter = 0;
        scalePercent = 100;
        shearParameter = 0;
        offsetXParameter = offsetYParameter = 0;
        offsetX = offsetY = 0;
        scaleFromParameter = offsetFromParameters = shearFromParameter = 0;
        shear = 0;
    }
    gridSize = clampTo<uint8_t>(gridSize, 25, 100);
    scalePercent = clampTo<int16_t>(scalePercent, 25, 400);
    shear = clampTo<int16_t>(shear, -100, 100);
    offsetX = clampTo<int16_t>(offsetX, -100, 100);
    offsetY = clampTo<int16_t>(offsetY, -100, 100);
}

void kaleidoRecordFor(kaleido_effect_datas& record, bool followsParameters) {
    // Zeroing first makes initializeIfFirst see an empty record and load every default before the
    // parameter wiring below overrides part of it.
    std::memset(&record, 0, sizeof record);
    record.initializeIfFirst();
    if (!followsParameters) return;
    // When following parameters, rotation reads parameter 0, zoom switches to mode 2 on parameter
    // 1, scale reads parameter 2 and shear reads parameter 3. The offsets stay constant.
    record.rotationParameter = 0;
    record.rotationFromParameter = 1;
    record.gridParameter = 1;
    record.gridMode = 2;
    record.scaleFromParameter = 1;
    record.scaleParameter = 2;
    record.shearFromParameter = 1;
    record.shearParameter = 3;
}

// Normalises the grid settings, swaps in a small canvas for tiny destinations, builds one factor
// per transform input and fills the source row offset table. ready is set only after every step
// succeeds and stays false on any early return.
CKaleido2Base::CKaleido2Base(CEffectBase* context, kaleido_effect_datas* record, TileShape tileShape)
    : CRenderInterface(context), shape(tileShape) {
    int size;
    // Modes 3, 1 and 0 become mode 6 with a fixed grid size of 50, 75 or 100. Other modes keep
    // their size, capped at 100.
    switch (record->gridMode) {
    case 3: record->gridMode = 6, record->gridSize = 50; break;
    case 1: record->gridMode = 6, record->gridSize = 75; break;
    case 0: record->gridMode = 6, record->gridSize = 100; break;
    default: record->gridSize = std::min<uint8_t>(record->gridSize, 100); break;
    }
    size = std::max<int>(record->gridSize, 25);
    // Maps a size of 25 to 100 onto 0 to 127. Size 50 gives 127 * 25 / 75 = 42 in integer
    // division, which the constant zoom factor below turns into 42 * 1024 / 127 = 338.
    const int gridStep = 127 * (size - 25) / 75;
    // Only 2-byte and 4-byte pixels are sampled. Anything else returns here with ready still
    // false.
    if (!ok || !srcBitMap || (bytesPerPixel != 4 && bytesPerPixel != 2)) return;
    // A destination under two pixels on a side is replaced by a canvas at least 2 by 2. Render
    // draws into that canvas and copies the real destination's rows back out of it.
    if (dstWidth < 2 || dstHeight < 2) {
        const CRect canvas{0, 0, static_cast<int16_t>(std::max(dstHeight, 2)), static_cast<int16_t>(std::max(dstWidth, 2))};
        smallCanvas = com->comAllocBitmap(&canvas, dstBitMap->bitsPerPixel);
        if (!smallCanvas) return;
        realDestination = dstBitMap;
        // From here on, dstBitMap and its sizes describe the small canvas, while realDestination
        // keeps the caller's bitmap.
        dstBitMap = smallCanvas;
        dstWidth = bitmapWidth(*smallCanvas);
        dstHeight = bitmapHeight(*smallCanvas);
        dstRowBytes = smallCanvas->rowBytes;
    }
    zoomBase = 1.0016360795310193;
    // Rotation spans -pi to pi and comes from a parameter or from time over rotationPeriod. It is
    // fixed at 0 when the period is 0.
    if (record->rotationFromParameter == 1)
        rotationFactor = new (std::nothrow) CMidiEffectFactor(com, -kPi, kPi, record->rotationParameter);
    else if (record->rotationPeriod != 0)
        rotationFactor = new (std::nothrow) CTimeEffectFactor(com, -kPi, kPi, record->rotationPeriod);
    else
        rotationFactor = new (std::nothrow) CConstantEffectFactor(0.0);
    // The zoom factor runs 0 to 1024 and is the exponent of zoomBase in Render. Mode 4 follows
    // time, mode 2 follows a parameter, and other modes use the constant from gridStep.
    if (record->gridMode == 4)
        zoomFactor = new (std::nothrow) CTimeEffectFactor(com, 0.0, 1024.0, record->gridPeriod);
    else if (record->gridMode == 2)
        zoomFactor = new (std::nothrow) CMidiEffectFactor(com, 0.0, 1024.0, record->gridParameter);
    else
        zoomFactor = new (std::nothrow) CConstantEffectFactor(static_cast<double>(gridStep * 1024 / 127));
    // The scale factor is a base-2 logarithm, undone in Render as 0.5 to its power. scalePercent
    // 200 gives 1 and a magnification of 0.5; scalePercent 25 gives -2 and a magnification of 4.
    if (record->scaleFromParameter == 1)
        scaleFactor = new (std::nothrow) CMidiEffectFactor(com, -2.0, 2.0, record->scaleParameter);
    else if (record->scaleFromParameter == 0)
        scaleFactor = new (std::nothrow) CConstantEffectFactor(std::log(record->scalePercent / 100.0) / 0.6931471805599453);
    // A shear of 100 maps to pi/5 and -100 to -pi/5, the same range a parameter gives.
    if (record->shearFromParameter == 1)
        shearFactor = new (std::nothrow) CMidiEffectFactor(com, -kPiOverFive, kPiOverFive, record->shearParameter);
    else
        shearFactor = new (std::nothrow) CConstantEffectFactor(record->shear * kPiOverFive / 100.0);
    // From parameters, the offsets span the source's columns and rows. Otherwise they are built
    // from the record's offsetX and offsetY around half the source size.
    if (record->offsetFromParameters == 1) {
        offsetXFactor = new (std::nothrow) CMidiEffectFactor(com, 0.0, srcWidth - 1.0, record->offsetXParameter);
        offsetYFactor = new (std::nothrow) CMidiEffectFactor(com, 0.0, srcHeight - 1.0, record->offsetYParameter);
    } else {
        offsetXFactor = new (std::nothrow) CConstantEffectFactor((srcWidth / 2) * record->offsetX + (srcWidth / 2));
        offsetYFactor = new (std::nothrow) CConstantEffectFactor((srcHeight / 2) * record->offsetY + (srcHeight / 2));
    }
    // scaleFactor is checked apart from the others. Any missing factor returns with ready false.
    const bool factors = rotationFactor && zoomFactor && shearFactor && offsetXFactor && offsetYFactor;
    if (!scaleFactor || !factors) return;
    // Holds the byte offset of each source row, so the sampler turns a row number into an address
    // with one lookup: row i starts at i times srcRowBytes.
    sourceRowOffsets = fxAllocArray<int64_t>(static_cast<size_t>(srcHeight));
    if (!sourceRowOffsets) return;
    for (int i = 0; i < srcHeight; ++i) sourceRowOffsets[i] = static_cast<int64_t>(i) * srcRowBytes;
    ready = true;
}

// Frees the span and row tables and every factor. The small canvas is released only when com is
// set.
CKaleido2Base::~CKaleido2Base() {
    fxFree(sourceRowOffsets);
    fxFree(ranges);
    delete zoomFactor;
    delete rotationFactor;
    delete scaleFactor;
    delete shearFactor;
    delete offsetXFactor;
    delete offsetYFactor;
    if (com) com->comReleaseBitmap(smallCanvas);
}

// Replaces the span table, allocating at least one entry even for a count of 0 or less. False
// means the allocation failed and ranges is left null.
bool CKaleido2Base::newRanges(int count) {
    fxFree(ranges);
    ranges = fxAllocArray<Range>(static_cast<size_t>(std::max(count, 1)));
    return ranges != nullptr;
}

// Caps both ends of each of the first count spans at limit. Values already below the limit are
// kept.
void CKaleido2Base::limitRanges(int count, int limit) {
    for (int i = 0; i < count; ++i) {
        ranges[i].start = static_cast<int16_t>(std::min<int>(ranges[i].start, limit));
        ranges[i].end = static_cast<int16_t>(std::min<int>(ranges[i].end, limit));
    }
}

// Each frame reads the factors, sizes the tile and lets SetRanges and RenderOne draw one tile.
// RenderOne returns how many rows it drew. The tile is then grown by mirror copies: vertically for
// shapes other than triangles, then horizontally across the picture.
void CKaleido2Base::Render() {
    if (!IsOK()) return;
    magnification = scaleFactor ? std::pow(0.5, scaleFactor->GetValue()) : 1.0;
    // The tile size grows exponentially with the zoom factor and linearly with tileRadius.
    const double size = std::pow(zoomBase, zoomFactor->GetValue()) * 0.1875 * tileRadius;
    tileScale = GetScale(size);
    // Tiles are at least one pixel, so every fill below advances even on
    // the smallest pictures; and never larger than a span can count.
    tileRows = toBoundedInt(shape == SquareTile ? size : size / kSqrt3, 1, 8191);
    tileWidth = toBoundedInt(size, 1, 16383);
    SetRanges();
    // If SetRanges could not allocate its span table, nothing is drawn this frame.
    if (!ranges) return;
    const int rows = RenderOne(rotationFactor->GetValue());
    if (shape != TriangleTile) fillVertically(rows);
    fillHorizontally();
    // The band covers H / 2 rows on each side of the centre: an odd last row
    // repeats the one above it.
    if (dstHeight % 2 == 1 && dstHeight >= 3)
        std::memcpy(rowOf(dstBitMap, dstHeight - 1), rowOf(dstBitMap, dstHeight - 2),
                    static_cast<size_t>(dstWidth) * bytesPerPixel);
    if (realDestination) {
        const int width = bitmapWidth(*realDestination), height = bitmapHeight(*realDestination);
        // The real destination is smaller than the canvas, so copying its width from each canvas
        // row stays inside both bitmaps.
        for (int y = 0; y < height; ++y)
            std::memcpy(rowOf(realDestination, y), rowOf(dstBitMap, y), static_cast<size_t>(width) * bytesPerPixel);
    }
}

// Grows the drawn band of rows above and below the centre by reflection, doubling each time. With
// rows 10 and h 100, copies of 10, 20 and 40 rows bring half to 80, then a last copy of 20 reaches
// 100.
void CKaleido2Base::fillVertically(int rows) {
    const int h = dstHeight / 2, cy = centreY(), cx = centreX();
    // There is nothing to do without drawn rows, or when they already cover half the height.
    if (rows < 1 || rows >= h) return;
    long c = rows;
    int half = rows;
    while (half + c <= h) {
        // Each copy reflects the band about its current outer edge, so the next copy may take
        // twice as many rows.
        MirrorToTop(cy - half, cx, tileWidth, c);
        MirrorToBottom(cy + half - 1, cx, tileWidth, c);
        half += static_cast<int>(c);
        c *= 2;
    }
    // The last step copies only what is left, so the band stops at exactly h rows on each side.
    const int rest = h - half;
    if (rest > 0) {
        MirrorToTop(cy - half, cx, tileWidth, rest);
        MirrorToBottom(cy + half - 1, cx, tileWidth, rest);
    }
}

// Reflects the tile rightwards in doubling steps to the right edge, then reflects the right half
// onto the left about the centre column.
void CKaleido2Base::fillHorizontally() {
    const int cx = centreX();
    long x = cx + tileWidth;
    // A block cut at the picture's half leaves the last column of an odd
    // width: it repeats the one beside it.
    if (tileWidth > cx && dstWidth % 2 == 1 && dstWidth >= 3) {
        for (int y = 0; y < dstHeight; ++y) {
            uint8_t* row = rowOf(dstBitMap, y);
            std::memcpy(row + static_cast<ptrdiff_t>(dstWidth - 1) * bytesPerPixel,
                        row + static_cast<ptrdiff_t>(dstWidth - 2) * bytesPerPixel, bytesPerPixel);
        }
    }
    // With cx 320, tileWidth 50 and width 640, the copies are 50 and 100 columns, then the last
    // 120 that fit.
    if (x <= dstWidth) {
        long n = tileWidth;
        while (x <= dstWidth) {
            if (x + n > dstWidth) {
                MirrorToRight(static_cast<int>(x), dstWidth - x);
                break;
            }
            MirrorToRight(static_cast<int>(x), n);
            x += n;
            n *= 2;
        }
    }
    // Copies cx columns, capped by the room on the right of the centre.
    MirrorToLeft(cx, cx);
}

// ---------------------------------------------------------------------------
// The sampler

template <typename Pixel>
void CKaleido2Base::sampleRow(uint8_t* out, int count, int64_t u, int64_t v, int64_t du, int64_t dv) {
    // Coordinates are 16.16 fixed point and wrap over twice the source size, so the picture
    // repeats as a mirrored pair; 131072 is 2 * 65536.
    const int64_t periodX = static_cast<int64_t>(srcWidth) * 131072, periodY = static_cast<int64_t>(srcHeight) * 131072;
    const uint8_t* source = static_cast<const uint8_t*>(srcBitMap->data);
    const int lastRow = 2 * srcHeight - 1, lastColumn = 2 * srcWidth - 1;
    Pixel* o = reinterpret_cast<Pixel*>(out);
    for (int i = 0; i < count; ++i) {
        int row = static_cast<int>(v >> 16), column = static_cast<int>(u >> 16);
        // The second copy is read backwards: with srcWidth 100, column 130 reads column 69.
        if (row >= srcHeight) row = lastRow - row;
        if (column >= srcWidth) column = lastColumn - column;
        o[i] = reinterpret_cast<const Pixel*>(source + sourceRowOffsets[row])[column];
        u += du;
        // u and du both lie in [0, period), so one subtraction keeps u in range. The caller must
        // pass starting values that are already wrapped.
        if (u >= periodX) u -= periodX;
        v += dv;
        if (v >= periodY) v -= periodY;
    }
}

// Samples tile rows straight into the destination from the centre column rightwards. Each row's
// first pixel maps (start + x0, i + y0) through the affine matrix m, and each next pixel adds the
// matrix's first row as a fixed step.
void CKaleido2Base::phase0(const Matrix m, int firstRow, int rows, bool upward, double x0, double y0,
                           const Range* spans) {
    const int64_t periodX = static_cast<int64_t>(srcWidth) * 131072, periodY = static_cast<int64_t>(srcHeight) * 131072;
    const int64_t du = wrapped(m[0][0] * 65536.0, periodX), dv = wrapped(m[0][1] * 65536.0, periodY);
    const int cx = centreX();
    const int room = dstWidth - cx;
    for (int i = 0; i < rows; ++i) {
        const int row = upward ? firstRow - i : firstRow + i;
        // Rows outside the picture are skipped but still counted, so spans[i] stays paired with
        // the i-th row.
        if (row < 0 || row >= dstHeight) continue;
        int start = 0, end = tileWidth;
        if (spans) {
            // A span ending past the tile width ends the whole call, leaving the remaining rows
            // unsampled.
            if (spans[i].end > tileWidth) return;
            start = spans[i].start;
            end = spans[i].end;
        }
        // Columns are written only from the centre to the right edge.
        end = std::min(end, room);
        if (end <= start) continue;
        const double x = start + x0, y = i + y0;
        const int64_t u = wrapped((x * m[0][0] + y * m[1][0] + m[2][0]) * 65536.0, periodX);
        const int64_t v = wrapped((x * m[0][1] + y * m[1][1] + m[2][1]) * 65536.0, periodY);
        uint8_t* out = rowOf(dstBitMap, row) + static_cast<ptrdiff_t>(cx + start) * bytesPerPixel;
        if (bytesPerPixel == 4)
            sampleRow<uint32_t>(out, end - start, u, v, du, dv);
        else
            sampleRow<uint16_t>(out, end - start, u, v, du, dv);
    }
}

// Composes two affine maps in row-vector form, where rows 0 and 1 are linear and row 2 is the
// translation. The result maps a point through a and then b, so b's linear part also moves a's
// translation.
void CKaleido2Base::MulMatrix(Matrix a, const Matrix b) {
    const double c00 = a[0][0] * b[0][0] + a[0][1] * b[1][0], c01 = a[0][0] * b[0][1] + a[0][1] * b[1][1];
    const double c10 = a[1][0] * b[0][0] + a[1][1] * b[1][0], c11 = a[1][0] * b[0][1] + a[1][1] * b[1][1];
    const double c20 = a[2][0] * b[0][0] + a[2][1] * b[1][0] + b[2][0];
    const double c21 = a[2][0] * b[0][1] + a[2][1] * b[1][1] + b[2][1];
    a[0][0] = c00, a[0][1] = c01, a[1][0] = c10, a[1][1] = c11, a[2][0] = c20, a[2][1] = c21;
}

// Builds a symmetric matrix that stretches by 2B along the (1,1) diagonal and by 2A along (1,-1);
// c and s are both close to sqrt(2)/2. At a = 0 both stretches are about 1.414, a uniform scale
// with no shear.
void CKaleido2Base::shear(Matrix m, double a) {
    constexpr double c = 0.7071067811865464, s = 0.7071067811865488, quarter = 0.78539816339745;
    // The branches trade A and B as the sign of a changes. At a = pi/5, 2A and 2B are about 1.98
    // and 0.31, and at -pi/5 they are the reverse.
    const double A = a >= 0 ? std::sin(a + quarter) : std::cos(quarter - a);
    const double B = a >= 0 ? std::cos(a + quarter) : std::sin(quarter - a);
    const Matrix S = {{2 * A * c * c + 2 * B * s * s, 2 * (B - A) * s * c},
                      {2 * (B - A) * s * c, 2 * B * c * c + 2 * A * s * s},
                      {0, 0}};
    MulMatrix(m, S);
}

void CKaleido2Base::rotate(Matrix m, double angle) {
    const Matrix R = {{std::cos(angle), std::sin(angle)}, {-std::sin(angle), std::cos(angle)}, {0, 0}};
    MulMatrix(m, R);
}

// Scales all three rows, the translation included.
void CKaleido2Base::scaleAll(Matrix m, double factor) {
    for (int r = 0; r < 3; ++r) m[r][0] *= factor, m[r][1] *= factor;
}

void CKaleido2Base::addOffsets(Matrix m) {
    m[2][0] += offsetXFactor->GetValue();
    m[2][1] += offsetYFactor->GetValue();
}

// ---------------------------------------------------------------------------
// Mirror copies

void CKaleido2Base::copyPixel(int row, int column, int sourceRow, int sourceColumn) {
    // Copies one pixel within the destination. An out-of-range target or source makes the call a
    // no-op.
    if (row < 0 || row >= dstHeight || column < 0 || column >= dstWidth) return;
    if (sourceRow < 0 || sourceRow >= dstHeight || sourceColumn < 0 || sourceColumn >= dstWidth) return;
    std::memcpy(rowOf(dstBitMap, row) + static_cast<ptrdiff_t>(column) * bytesPerPixel,
                rowOf(dstBitMap, sourceRow) + static_cast<ptrdiff_t>(sourceColumn) * bytesPerPixel, bytesPerPixel);
}

namespace {

// The halves never overlap: `count` pixels on one side of a column copied,
// mirrored, to the other side.
template <typename Pixel>
FX_PIXEL_LOOP void mirrorRight(Pixel* p, int column, int count) {
    // Column column + j receives column - 1 - j, so the pixel next to the axis on the left lands
    // next to it on the right.
    const Pixel* left = p + column - count;
    Pixel* __restrict right = p + column;
    for (int j = 0; j < count; ++j) right[j] = left[count - 1 - j];
}

template <typename Pixel>
FX_PIXEL_LOOP void mirrorLeft(Pixel* p, int column, int count) {
    const Pixel* right = p + column;
    Pixel* __restrict left = p + column - count;
    for (int j = 0; j < count; ++j) left[count - 1 - j] = right[j];
}

}  // namespace

void CKaleido2Base::MirrorToRight(int column, long count) {
    // The count is capped by the pixels left of the column and the room right of it, so both
    // halves stay inside the row.
    count = std::min<long>({count, column, dstWidth - column});
    if (count <= 0) return;
    for (int y = 0; y < dstHeight; ++y) {
        if (bytesPerPixel == 4)
            mirrorRight(reinterpret_cast<uint32_t*>(rowOf(dstBitMap, y)), column, static_cast<int>(count));
        else
            mirrorRight(reinterpret_cast<uint16_t*>(rowOf(dstBitMap, y)), column, static_cast<int>(count));
    }
}

void CKaleido2Base::MirrorToLeft(int column, long count) {
    count = std::min<long>({count, column, dstWidth - column});
    if (count <= 0) return;
    for (int y = 0; y < dstHeight; ++y) {
        if (bytesPerPixel == 4)
            mirrorLeft(reinterpret_cast<uint32_t*>(rowOf(dstBitMap, y)), column, static_cast<int>(count));
        else
            mirrorLeft(reinterpret_cast<uint16_t*>(rowOf(dstBitMap, y)), column, static_cast<int>(count));
    }
}

// Reflects count rows about the line above row: row + i is copied to row - 1 - i across width
// columns from column. The width is clipped at the right edge, and each row pair that falls
// outside the picture is skipped on its own.
void CKaleido2Base::MirrorToTop(int row, int column, long width, long count) {
    width = std::min<long>(width, dstWidth - column);
    if (width <= 0 || column < 0) return;
    const size_t bytes = static_cast<size_t>(width) * bytesPerPixel;
    for (long i = 0; i < count; ++i) {
        const long from = row + i, to = row - 1 - i;
        if (from < 0 || from >= dstHeight || to < 0 || to >= dstHeight) continue;
        std::memcpy(rowOf(dstBitMap, static_cast<int>(to)) + static_cast<ptrdiff_t>(column) * bytesPerPixel,
                    rowOf(dstBitMap, static_cast<int>(from)) + static_cast<ptrdiff_t>(column) * bytesPerPixel, bytes);
    }
}

// Mirror image of MirrorToTop: row - i is copied to row + 1 + i.
void CKaleido2Base::MirrorToBottom(int row, int column, long width, long count) {
    width = std::min<long>(width, dstWidth - column);
    if (width <= 0 || column < 0) return;
    const size_t bytes = static_cast<size_t>(width) * bytesPerPixel;
    for (long i = 0; i < count; ++i) {
        const long from = row - i, to = row + 1 + i;
        if (from < 0 || from >= dstHeight || to < 0 || to >= dstHeight) continue;
        std::memcpy(rowOf(dstBitMap, static_cast<int>(to)) + static_cast<ptrdiff_t>(column) * bytesPerPixel,
                    rowOf(dstBitMap, static_cast<int>(from)) + static_cast<ptrdiff_t>(column) * bytesPerPixel, bytes);
    }
}
