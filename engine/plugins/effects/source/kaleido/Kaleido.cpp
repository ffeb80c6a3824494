// The four tile shapes: their spans, their maps onto the fundamental tile and
// the block of tiles each draws at the centre of the picture.

#include <algorithm>
#include <cmath>

#include "Kaleido.h"

namespace {

constexpr double kSqrt3 = 1.7320508075689;
constexpr double kSqrt2 = 1.4142135623731;
constexpr double kEpsilon = 3.4914813388431334e-15;

// Saturates at the int16 range before truncating toward zero, so very long spans do not wrap.
int16_t trunc16(double x) { return static_cast<int16_t>(std::clamp(x, -32768.0, 32767.0)); }

// The third pair, which callers shift afterward, is zeroed.
void identityScaled(Matrix m, double k) {
    m[0][0] = k, m[0][1] = 0, m[1][0] = 0, m[1][1] = k, m[2][0] = 0, m[2][1] = 0;
}

// Each linear part is a rotation or reflection by a multiple of 60 degrees. RenderOne uses entries
// 0..5 for bands drawn downward, 6..11 for bands drawn upward, and entry 0 for the central band.
const Matrix kTriangleMatrices[12] = {
    {{1, 0}, {0, 1}, {0, 0}},
    {{0.5, 0.866025}, {0.866025, -0.5}, {0, 1}},
    {{-0.5, 0.866025}, {-0.866025, -0.5}, {2.598076, 0.5}},
    {{-1, 0}, {0, 1}, {1.732051, 0}},
    {{-0.5, -0.866025}, {0.866025, -0.5}, {0.866025, 2.5}},
    {{0.5, -0.866025}, {-0.866025, -0.5}, {1.732051, 2}},
    {{1, 0}, {0, -1}, {0, 2}},
    {{0.5, -0.866025}, {0.866025, 0.5}, {0, 1}},
    {{-0.5, -0.866025}, {-0.866025, 0.5}, {2.598076, 1.5}},
    {{-1, 0}, {0, -1}, {1.732051, 2}},
    {{-0.5, 0.866025}, {0.866025, 0.5}, {0.866025, -0.5}},
    {{0.5, 0.866025}, {-0.866025, 0.5}, {1.732051, 0}},
};

// One placement per strip, in stripRanges order; again rotations or reflections by multiples of 60
// degrees.
const Matrix kHexagonMatrices[6] = {
    {{1, 0}, {0, 1}, {0, 0}},
    {{0.5, 0.86602540378445}, {0.86602540378445, -0.5}, {0, 1}},
    {{0.5, -0.86602540378445}, {0.86602540378445, 0.5}, {0, 1}},
    {{-0.5, 0.86602540378445}, {-0.86602540378445, -0.5}, {2.598076, 0.5}},
    {{-0.5, -0.86602540378445}, {-0.86602540378445, 0.5}, {2.598076, 1.5}},
    {{-1, 0}, {0, -1}, {1.7320508075689, 2}},
};

}  // namespace

CTriangleBase::CTriangleBase(CEffectBase* context, kaleido_effect_datas* record, TileShape tileShape)
    : CKaleido2Base(context, record, tileShape) {
    const int w = dstWidth, h = dstHeight;
    // Pictures at least height times root three wide take half the width. Example: 640 x 480 gives
    // (240 + 320 / 1.732) * 0.866, about 367.8.
    tileRadius = w >= h * kSqrt3 ? w / 2 : ((h / 2) + (w / 2) / kSqrt3) * kSqrt3 * 0.5;
}

// ---------------------------------------------------------------------------
// Triangle

CTriangleKaleido::CTriangleKaleido(CEffectBase* context, kaleido_effect_datas* record, TileShape tileShape)
    : CTriangleBase(context, record, tileShape) {}

void CTriangleKaleido::SetRanges() {
    const int t = tileRows, s = tileWidth;
    // Cleared first, so a failed allocation leaves both null.
    pointRightRanges = pointLeftRanges = nullptr;
    if (!newRanges(4 * t)) return;
    pointRightRanges = ranges;
    pointLeftRanges = ranges + 2 * t;
    // Rows i and 2t - 1 - i share a span growing by root three a row, so the strip widens to its
    // middle. Example, t = 4: ends 0, 1, 3, 5, 5, 3, 1, 0.
    for (int i = 0; i < t; ++i) {
        const Range r{0, trunc16(i * kSqrt3)};
        pointRightRanges[i] = r;
        pointRightRanges[2 * t - 1 - i] = r;
    }
    for (int i = 0; i < 2 * t; ++i)
        pointLeftRanges[i] = Range{pointRightRanges[i < t ? t + i : i - t].end, static_cast<int16_t>(s)};
    limitRanges(4 * t, std::min(s, centreX()));
}

void CTriangleKaleido::phase0_(int index, int firstRow, int rows, bool upward, double x0, double y0,
                               const Range* spans, double angle) {
    // Composed in order: base scale, placement, a fixed shift, shear only when its factor exists,
    // rotation, scaling by source height and magnification, offsets.
    Matrix m;
    identityScaled(m, kSqrt3 / tileScale);
    MulMatrix(m, kTriangleMatrices[index]);
    m[2][0] += -1.1547005383792668;
    m[2][1] += -1;
    if (shearFactor) shear(m, shearFactor->GetValue());
    rotate(m, angle);
    scaleAll(m, srcHeight * 0.433012701892225 * magnification);
    addOffsets(m);
    phase0(m, firstRow, rows, upward, x0, y0, spans);
}

int CTriangleKaleido::RenderOne(double angle) {
    const int t = tileRows, h = dstHeight / 2, cy = centreY();
    const int a = std::min(t, h);
    // The central band spans 2a rows around the centre with the middle left spans. Example, t = 4,
    // h = 3: rows cy - 3 to cy + 2, spans 1 to 6.
    phase0_(0, cy - a, 2 * a, false, 0, t - a, pointLeftRanges + (t - a), angle);
    // Band n starts n t rows out and runs up to 2t rows, overlapping the next by t; alternating
    // span kinds make those rows complementary. Placements cycle through six.
    for (int n = 0; n * t < h; ++n) {
        const int count = std::min(2 * t, h - n * t);
        const Range* spans = n % 2 == 0 ? pointRightRanges : pointLeftRanges;
        const int e = (n + 1) % 6;
        phase0_(e + 6, cy - 1 - n * t, count, true, 0, 0, spans, angle);
        phase0_(e, cy + n * t, count, false, 0, 0, spans, angle);
    }
    // Every band stops at the picture edge, so half the height is drawn on each side.
    return h;
}

// ---------------------------------------------------------------------------
// Hexagon

CHexagonKaleido::CHexagonKaleido(CEffectBase* context, kaleido_effect_datas* record, TileShape tileShape)
    : CTriangleBase(context, record, tileShape) {}

void CHexagonKaleido::SetRanges() {
    const int t = tileRows, s = tileWidth, half = t / 2;
    // Cleared first so all six stay null if allocation fails.
    for (Range*& strip : stripRanges) strip = nullptr;
    if (!newRanges(10 * t)) return;
    // Strips 0 and 5 have t rows, strips 1 to 4 have 2t, back to back: 10t spans.
    const int firsts[6] = {0, t, 3 * t, 5 * t, 7 * t, 9 * t};
    for (int k = 0; k < 6; ++k) stripRanges[k] = ranges + firsts[k];
    Range* const* st = stripRanges;
    auto r3 = [](double x) { return trunc16(x * kSqrt3); };
    auto d3 = [](double x) { return trunc16(x / kSqrt3); };
    const int16_t width = static_cast<int16_t>(s);
    // Strips 5 and 0 split each row at j times root three, before and after.
    for (int j = 0; j < t; ++j) {
        st[0][j] = Range{r3(j), width};
        st[5][j] = Range{0, r3(j)};
    }
    for (int j = 0; j < 2 * t; ++j) {
        if (j < t)
            st[1][j] = Range{d3(j), r3(j)};
        else if (j < t + half)
            st[1][j] = Range{d3(j), r3(2 * t - 1 - j)};
        else
            st[1][j] = Range{0, 0};
        // For its first t + t/2 rows strip 2 ends where strip 1 starts; strip 1 is empty after
        // that.
        st[2][j] = j < t + half ? Range{0, st[1][j].start} : Range{0, r3(2 * t - 1 - j)};
        st[3][j] = j < half ? Range{r3(t - 1 - j), width} : Range{d3(2 * t - j), width};
        if (j < half)
            st[4][j] = Range{0, 0};
        else if (j < t)
            st[4][j] = Range{r3(t - 1 - j), static_cast<int16_t>(s - d3(2 * t - 1 - j))};
        else
            st[4][j] = Range{r3(j - t), static_cast<int16_t>(s - d3(2 * t - 1 - j))};
    }
    limitRanges(10 * t, std::min(s, centreX()));
}

void CHexagonKaleido::phase0_(int index, int firstRow, int rows, bool upward, double x0, double y0,
                              const Range* spans, double angle) {
    Matrix m;
    identityScaled(m, kSqrt3 / tileScale);
    MulMatrix(m, kHexagonMatrices[index]);
    m[2][0] += -0.86602540378445;
    m[2][1] += -1.5;
    if (shearFactor) shear(m, shearFactor->GetValue());
    rotate(m, angle);
    scaleAll(m, (srcHeight / 2) * magnification);
    addOffsets(m);
    phase0(m, firstRow, rows, upward, x0, y0, spans);
}

int CHexagonKaleido::RenderOne(double angle) {
    const int t = tileRows, h = dstHeight / 2, cy = centreY();
    // Strips 0 to 2 start at the centre row, 3 and 4 t rows lower, 5 2t lower.
    int r1 = std::min(t, h), r2 = std::min(2 * t, h);
    phase0_(0, cy, r1, false, 0, t, stripRanges[0], angle);
    phase0_(1, cy, r2, false, 0, 0, stripRanges[1], angle);
    phase0_(2, cy, r2, false, 0, 0, stripRanges[2], angle);
    // Shortens both counts so strips 3 to 5 end at the half's last row. Example: t = 10, h = 25:
    // over 5, strips 3 and 4 draw 15 rows from cy + 10, strip 5 draws 5 from cy + 20.
    if (t + r2 > h) {
        const int over = t + r2 - h;
        r1 -= over;
        r2 -= over;
    }
    phase0_(3, cy + t, r2, false, 0, 0, stripRanges[3], angle);
    phase0_(4, cy + t, r2, false, 0, 0, stripRanges[4], angle);
    phase0_(5, cy + 2 * t, r1, false, 0, 0, stripRanges[5], angle);
    // Only rows below the centre are sampled; up to 3t of them are mirrored upward and that count
    // returned.
    const int n = std::min(3 * t, h);
    MirrorToTop(cy, centreX(), tileWidth, n);
    return n;
}

// ---------------------------------------------------------------------------
// Square and lozenge

void CSquareBase::baseMatrix(Matrix m, double scale) const {
    // Square pictures take the landscape branch; the translation is zeroed for the caller.
    if (dstWidth < dstHeight) {
        identityScaled(m, scale);
    } else {
        m[0][0] = -kEpsilon * scale, m[0][1] = scale;
        m[1][0] = scale, m[1][1] = kEpsilon * scale;
        m[2][0] = m[2][1] = 0;
    }
}

// Reflects the n x n block at (row, column) across its main diagonal, above to below; the diagonal
// stays.
void CSquareBase::mirror_rt2lb(int row, int column, int n) {
    for (int r = 1; r < n; ++r)
        for (int c = 0; c < r; ++c) copyPixel(row + r, column + c, row + c, column + r);
}

// Copies pixels below the main diagonal above it.
void CSquareBase::mirror_lb2rt(int row, int column, int n) {
    for (int r = 0; r < n; ++r)
        for (int c = r + 1; c < n; ++c) copyPixel(row + r, column + c, row + c, column + r);
}

// Only rows below limit, and only destinations with r + c at most n - 1.
void CSquareBase::mirror_rt2lb_h(int row, int column, int n, int limit) {
    for (int r = 1; r < std::min(n, limit); ++r)
        for (int c = 0; c < r && r + c <= n - 1; ++c) copyPixel(row + r, column + c, row + c, column + r);
}

// Only columns below limit, and only destinations with r + c at most n - 1.
void CSquareBase::mirror_lb2rt_h(int row, int column, int n, int limit) {
    for (int r = 0; r < n; ++r)
        for (int c = r + 1; c < std::min(n, limit) && r + c <= n - 1; ++c)
            copyPixel(row + r, column + c, row + c, column + r);
}

// Reflects across the anti-diagonal: pixels with r + c of at least n take (n - 1 - c, n - 1 - r).
// Example, n = 3: (2, 1) takes (1, 0).
void CSquareBase::mirror_lt2rb(int row, int column, int n) {
    for (int r = 0; r < n; ++r)
        for (int c = std::max(0, n - r); c < n; ++c)
            copyPixel(row + r, column + c, row + n - 1 - c, column + n - 1 - r);
}

// Pixels with r + c below n - 1 take their reflection; the anti-diagonal stays.
void CSquareBase::mirror_rb2lt(int row, int column, int n) {
    for (int r = 0; r < n; ++r)
        for (int c = 0; r + c < n - 1; ++c) copyPixel(row + r, column + c, row + n - 1 - c, column + n - 1 - r);
}

CSquareKaleido::CSquareKaleido(CEffectBase* context, kaleido_effect_datas* record, TileShape tileShape)
    : CSquareBase(context, record, tileShape) {
    tileRadius = std::max(dstWidth, dstHeight) / 2;
}

// The triangle shapes return size unchanged, and the lozenge omits root two.
double CSquareKaleido::GetScale(double size) { return srcHeight / (size * kSqrt2); }

void CSquareKaleido::SetRanges() {
    const int t = tileRows;
    if (!newRanges(t)) return;
    const int m = std::min(centreX(), t);
    // Portrait samples the lower-left triangle, landscape the upper-right; RenderOne mirrors the
    // other half. Example, t = 4, centre column 3: portrait ends 1, 2, 3, 3; landscape starts 0,
    // 1, 2, 3, ending at 3.
    for (int i = 0; i < t; ++i)
        ranges[i] = dstWidth < dstHeight ? Range{0, static_cast<int16_t>(std::min(i + 1, m))}
                                         : Range{static_cast<int16_t>(std::min(i, m)), static_cast<int16_t>(m)};
}

int CSquareKaleido::RenderOne(double angle) {
    const int t = tileRows, h = dstHeight / 2, cx = centreX(), cy = centreY();
    const int rows = std::min(h, t), cols = std::min(cx, t);
    const double g = tileScale * magnification;
    Matrix m;
    baseMatrix(m, g);
    // t / 2 is integer division: t = 5 gives -2g for both.
    m[2][0] = m[2][1] = -g * (t / 2);
    if (shearFactor) shear(m, shearFactor->GetValue());
    rotate(m, angle);
    addOffsets(m);
    phase0(m, cy, rows, false, 0, 0, ranges);
    // The diagonal copy stays within the square that both rows and columns cover.
    const int n = std::min(rows, cols);
    if (dstWidth < dstHeight)
        mirror_lb2rt(cy, cx, n);
    else
        mirror_rt2lb(cy, cx, n);
    MirrorToTop(cy, cx, cols, rows);
    return rows;
}

CLozengeKaleido::CLozengeKaleido(CEffectBase* context, kaleido_effect_datas* record, TileShape tileShape)
    : CSquareBase(context, record, tileShape) {
    tileRadius = (dstWidth / 2) + (dstHeight / 2);
}

double CLozengeKaleido::GetScale(double size) { return srcHeight / size; }

void CLozengeKaleido::SetRanges() {
    // half is t / 2 rounded up: t = 5 gives 3.
    const int t = tileRows, half = t / 2 + t % 2, w2 = centreX();
    if (!newRanges(t)) return;
    if (dstHeight > dstWidth) {
        const int m = std::min(w2, half);
        // Portrait spans grow to row half - 1, then repeat reversed: t = 5 with room gives ends 1,
        // 2, 3, 2, 1.
        for (int i = 0; i < half; ++i) ranges[i] = Range{0, static_cast<int16_t>(std::min(i + 1, m))};
        for (int i = half; i < t; ++i) ranges[i] = ranges[t - 1 - i];
    } else {
        const int m = std::min(w2, t);
        // Landscape sets only half rows, narrowing from both sides: t = 5 gives 0..5, 1..4, 2..3;
        // the rest stay empty from newRanges.
        for (int i = 0; i < half; ++i)
            ranges[i] = Range{static_cast<int16_t>(std::min(i, m)), static_cast<int16_t>(std::min(t - i, m))};
    }
}

int CLozengeKaleido::RenderOne(double angle) {
    const int t = tileRows, h = dstHeight / 2, w2 = centreX(), cx = centreX(), cy = centreY();
    const int half = t / 2 + t % 2;
    // Recomputed on every call from source height and rows, replacing any earlier value.
    tileScale = (srcHeight / 2) / (t * 0.5);
    const int rows = std::min(h, t), cols = std::min(w2, t);
    const double g = tileScale * magnification;
    Matrix m;
    baseMatrix(m, g);
    m[2][0] = 0;
    m[2][1] = -g * t * 0.5;
    if (shearFactor) shear(m, shearFactor->GetValue());
    rotate(m, angle);
    addOffsets(m);
    phase0(m, cy, rows, false, 0, 0, ranges);
    if (dstHeight > dstWidth) {
        // If half a tile reaches the centre column the whole w2 block is copied, else a copy cut
        // at w2 and the anti-diagonal. The second copy shrinks and shifts for large tiles.
        // Example, t = 10, w2 = 6, h = 8: mirror_lb2rt_h(cy, cx, 10, 6), then mirror_lt2rb(cy + 4,
        // cx + 2, 4).
        if (half >= w2)
            mirror_lb2rt(cy, cx, w2);
        else
            mirror_lb2rt_h(cy, cx, t, std::min(t, w2));
        if (t <= w2)
            mirror_lt2rb(cy, cx, t);
        else if (t <= h)
            mirror_lt2rb(cy + t - w2, cx, w2);
        else
            mirror_lt2rb(cy + t - w2, cx + t - h, h + w2 - t);
    } else {
        // Landscape makes the same choices with h and w2 exchanged and mirror_rt2lb.
        if (half >= h)
            mirror_rt2lb(cy, cx, h);
        else
            mirror_rt2lb_h(cy, cx, t, std::min(t, h));
        if (t <= h)
            mirror_lt2rb(cy, cx, t);
        else if (t <= w2)
            mirror_lt2rb(cy, cx + t - h, h);
        else
            mirror_lt2rb(cy + t - w2, cx + t - h, h + w2 - t);
    }
    MirrorToTop(cy, cx, cols, rows);
    return rows;
}
