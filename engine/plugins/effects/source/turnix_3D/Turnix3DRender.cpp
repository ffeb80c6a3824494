/*
 * Draws the source picture on the visible faces of a box turning in perspective. The constructor
 * loads settings through LoadSetUp and builds the box from the destination size. Each Render
 * either advances a one-time fly-in or, in constant-spin mode, lets RenderII add turn each frame.
 * In the fly-in, the angles, camera distance and optional orbit of the projection centre shrink to
 * rest with elapsed ticks, and later frames blit the source straight. DrawCube projects the
 * vertices with Rotation, clears the destination, culls back faces by winding, and maps each
 * remaining face through quadToSquare and mapQuad.
 */
#include "Turnix3DRender.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Pixels.h"
#include "mixerlib.h"

namespace {

constexpr double kPi = 3.141592654;

// Whole ticks of 16.67 time units, 60 per 1000, the rate durationTicks = duration * 60 counts in;
// the result is truncated toward zero and clamped to int32, so 40 gives 2.
int32_t tick(int64_t time) {
    return static_cast<int32_t>(std::clamp(std::trunc(static_cast<double>(time) / 16.666666666666668), -2147483648.0, 2147483647.0));
}

int16_t toCoordinate(float x) {
    if (!(x == x)) return 0;
    return static_cast<int16_t>(std::clamp(x, -32768.0f, 32767.0f));
}

// Corner j of each face lies on source corner j of faceBlit, and quadToSquare sends corners 0 to 3
// to (0,0), (1,0), (1,1), (0,1). The visibility entries are each face's last three corners.
const CubeFace kFaces[6] = {
    {{1, 0, 3, 2}, {0, 3, 2}}, {{0, 4, 7, 3}, {4, 7, 3}}, {{4, 5, 6, 7}, {5, 6, 7}},
    {{5, 1, 2, 6}, {1, 2, 6}}, {{5, 4, 0, 1}, {4, 0, 1}}, {{2, 3, 7, 6}, {3, 7, 6}},
};

void setCorner(BlitParameters& parameters, int index, const BlitCorner& corner) {
    std::memcpy(parameters.reserved + 4 + index * sizeof(BlitCorner), &corner, sizeof corner);
}

BlitCorner corner(const BlitParameters& parameters, int index) {
    BlitCorner c;
    std::memcpy(&c, parameters.reserved + 4 + index * sizeof(BlitCorner), sizeof c);
    return c;
}

// The plane projection taking the face's quadrilateral onto the unit square:
// (u w, v w, w) = M (x, y, 1). False when the quadrilateral is degenerate.
bool quadToSquare(const double x[4], const double y[4], double m[3][3]) {
    const double dx1 = x[1] - x[2], dx2 = x[3] - x[2], dx3 = x[0] - x[1] + x[2] - x[3];
    const double dy1 = y[1] - y[2], dy2 = y[3] - y[2], dy3 = y[0] - y[1] + y[2] - y[3];
    const double den = dx1 * dy2 - dx2 * dy1;
    if (std::fabs(den) < 1e-9) return false;
    const double g = (dx3 * dy2 - dx2 * dy3) / den, h = (dx1 * dy3 - dx3 * dy1) / den;
    // Square to quadrilateral, then its inverse through the adjugate.
    const double a = x[1] - x[0] + g * x[1], b = x[3] - x[0] + h * x[3], c = x[0];
    const double d = y[1] - y[0] + g * y[1], e = y[3] - y[0] + h * y[3], f = y[0];
    // The adjugate inverts the square-to-quadrilateral matrix only up to scale, and that scale
    // cancels when mapQuad divides by w; for the unit square itself M comes out as the identity.
    m[0][0] = e - f * h, m[0][1] = c * h - b, m[0][2] = b * f - c * e;
    m[1][0] = f * g - d, m[1][1] = a - c * g, m[1][2] = c * d - a * f;
    m[2][0] = d * h - e * g, m[2][1] = b * g - a * h, m[2][2] = a * e - b * d;
    return std::fabs(m[2][2]) > 1e-12 || std::fabs(m[2][0]) > 1e-12 || std::fabs(m[2][1]) > 1e-12;
}

// Fills every pixel whose centre lies inside the quadrilateral from the source,
// nearest pixel, with an exact projection every 16 pixels and linear steps in
// between.
template <typename Pixel>
void mapQuad(CBitMap* source, CBitMap* destination, const double qx[4], const double qy[4], const double m[3][3]) {
    const int width = bitmapWidth(*destination), height = bitmapHeight(*destination);
    const int sw = bitmapWidth(*source), sh = bitmapHeight(*source);
    const double top = std::min({qy[0], qy[1], qy[2], qy[3]}), bottom = std::max({qy[0], qy[1], qy[2], qy[3]});
    const int y0 = std::max(0, static_cast<int>(std::floor(top))), y1 = std::min(height, static_cast<int>(std::ceil(bottom)) + 1);
    // Source pixel k covers [k, k + 1) of the face's width: a face at rest
    // shows the source pixel for pixel.
    const double su = sw * 65536.0, sv = sh * 65536.0;
    // Source positions in 16.16, kept inside the source at the ends of every
    // stretch, so the steps in between stay inside too.
    const int64_t lastX = (static_cast<int64_t>(sw) << 16) - 1, lastY = (static_cast<int64_t>(sh) << 16) - 1;
    // Clamps (u, v) to [0, 1] and scales them to 16.16 source positions: with sw = 640, u = 0.5
    // gives column 320, and u = 1 gives 640 << 16, which is cut to lastX, column 639.
    auto project = [&](double x, double y, int64_t& fx, int64_t& fy) {
        const double w = m[2][0] * x + m[2][1] * y + m[2][2];
        const double u = std::clamp((m[0][0] * x + m[0][1] * y + m[0][2]) / w, 0.0, 1.0);
        const double v = std::clamp((m[1][0] * x + m[1][1] * y + m[1][2]) / w, 0.0, 1.0);
        fx = std::min(static_cast<int64_t>(u * su), lastX);
        fy = std::min(static_cast<int64_t>(v * sv), lastY);
    };
    const uint8_t* const pixels = static_cast<const uint8_t*>(source->data);
    const ptrdiff_t stride = source->rowBytes;
    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5;
        double left = 1e30, right = -1e30;
        for (int k = 0; k < 4; ++k) {
            const double ax = qx[k], ay = qy[k], bx = qx[(k + 1) % 4], by = qy[(k + 1) % 4];
            // Half-open test on the edge's y range, so horizontal edges never pass and the
            // division below never divides by zero.
            if ((ay <= cy && by > cy) || (by <= cy && ay > cy)) {
                const double x = ax + (cy - ay) * (bx - ax) / (by - ay);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (left > right) continue;
        // Takes the pixels whose centre x + 0.5 lies in [left, right): left = 10.3 gives x0 = 10
        // and right = 20.5 gives x1 = 20, so pixel 20, centred on 20.5, is left out.
        const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5)));
        const int x1 = std::min(width, static_cast<int>(std::ceil(right - 0.5)));
        Pixel* out = reinterpret_cast<Pixel*>(rowOf(destination, y));
        for (int x = x0; x < x1;) {
            const int n = std::min(16, x1 - x);
            int64_t fx, fy, gx, gy;
            project(x + 0.5, cy, fx, fy);
            project(x + n - 0.5, cy, gx, gy);
            // Integer steps truncate toward zero, so the last pixel of a span lands at or before
            // the exact end and no step leaves the source.
            const int64_t dx = n > 1 ? (gx - fx) / (n - 1) : 0, dy = n > 1 ? (gy - fy) / (n - 1) : 0;
            for (int i = 0; i < n; ++i, fx += dx, fy += dy)
                out[x + i] = reinterpret_cast<const Pixel*>(pixels + (fy >> 16) * stride)[fx >> 16];
            x += n;
        }
    }
}

}  // namespace

void cubeRecordFor(turnix_effect_datas& record, bool constant) {
    std::memset(&record, 0, sizeof record);
    record.duration = 2.0f;
    record.speed = 10;
    record.turnA = 1;
    record.turnB = 2;
    if (constant) record.constantSpin = record.spinModeA = record.spinModeB = 1;
}

// An absent record is replaced by an all-zero one, so LoadSetUp supplies every default; the
// geometry below is set only when ok is set.
CCube3D::CCube3D(CEffectBase* context, const turnix_effect_datas* datas) : CRenderInterface(context) {
    effect = context;
    backgroundRefresh = true;
    turnix_effect_datas zero{};
    LoadSetUp(datas ? datas : &zero);
    startAngleA = 100 * turnA;
    startAngleB = 100 * turnB;
    orbitStep = orbitDirection ? speed : -speed;
    if (!ok) return;
    sourceRect = srcBitMap->bounds;
    destinationRect = dstBitMap->bounds;
    finished = 0;
    const int w = sourceRect.right, h = sourceRect.bottom;
    for (int j = 0; j < 4; ++j) {
        const int sx = j == 1 || j == 2 ? (w - 1) : 0, sy = j >= 2 ? (h - 1) : 0;
        setCorner(faceBlit, j, BlitCorner{0, 0, sx * 65536, sy * 65536});
    }
    screenCentre = CPoint{static_cast<int16_t>(destinationRect.right / 2), static_cast<int16_t>(destinationRect.bottom / 2)};
    projectionCentre = screenCentre;
    const float hw = screenCentre.x, hh = screenCentre.y;
    const float signs[8][3] = {{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}};
    for (int i = 0; i < 8; ++i) vertices[i] = CVertexF{signs[i][0] * hw, signs[i][1] * hh, signs[i][2] * hh};
    std::copy(kFaces, kFaces + 6, faces);
    angleA = angleB = 0;
    lastTick = tick(context->time);
}

void CCube3D::LoadSetUp(const turnix_effect_datas* datas) {
    duration = datas->duration == 0.0f ? 2.0f : datas->duration;
    durationTicks = static_cast<int32_t>(std::clamp(duration * 60.0f, -2.0e9f, 2.0e9f));
    turnA = datas->turnA;
    turnB = datas->turnB;
    if (turnA == 0 && turnB == 0) turnA = 1, turnB = 2;
    speed = datas->speed == 0 ? 10 : datas->speed;
    orbit = datas->orbit;
    orbitDirection = datas->orbitDirection;
    zoomParameter = datas->zoomParameter;
    finalBlitFlag = datas->finalBlitFlag;
    constantSpin = datas->constantSpin;
    spinModeA = datas->spinModeA;
    spinModeB = datas->spinModeB;
}

void CCube3D::Render() {
    if (!IsOK()) return;
    if (constantSpin == 1) {
        RenderII();
        return;
    }
    if (finished == 1) {
        Mixer_Blit(srcBitMap, dstBitMap, &sourceRect, &destinationRect, finalBlitFlag ? 4 : 1);
        return;
    }
    const int32_t n = tick(effect->time) - lastTick;
    // t is elapsed ticks over the duration, clamped to [0, 1]: 60 ticks of a 120-tick fly-in give
    // 0.5, and zero or fewer duration ticks finish at once. The frame reaching 1 still draws the
    // cube at rest.
    float t = durationTicks > 0 ? static_cast<float>(n) / durationTicks : 1.0f;
    if (t < 0) t = 0;
    if (t >= 1) {
        t = 1;
        finished = 1;
    }
    progress = t;
    if (orbit) {
        // The orbit angle is in 256ths of a turn and wraps modulo 256: speed 10 over 64 ticks
        // gives 64 * 10 / 5 = 128, half a turn, and a negative step wraps the other way.
        orbitAngle = static_cast<uint8_t>((static_cast<int64_t>(n) * orbitStep / 5) & 0xFF);
        orbitAngles = CPoint{orbitAngle, orbitAngle};
        const float hh = screenCentre.y;
        // The radius shrinks from half the destination height to 0, rounded half up: hh = 240 at t
        // = 0.25 gives 180, so the projection centre spirals in to the screen centre.
        const float h = hh - hh * t;
        const int r = static_cast<int>(h) + (h - std::trunc(h) >= 0.5f ? 1 : 0);
        orbitRadius = CPoint{static_cast<int16_t>(r), static_cast<int16_t>(r)};
        projectionCentre = RotateCenter(orbitRadius, screenCentre, orbitAngles);
    } else {
        orbitRadius = CPoint{0, 0};
    }
    angleA = startAngleA - startAngleA * t;
    angleB = startAngleB - startAngleB * t;
    distance = static_cast<int32_t>(8000 - t * 8000);
    DrawCube(effect);
}

void CCube3D::RenderII() {
    const int32_t k = tick(effect->time);
    progress = static_cast<float>(static_cast<int64_t>(k) - lastTick);
    lastTick = k;
    distance = 70 * speed;
    // Mode 1 turns by the fixed rate and mode 2 by a live parameter centred on 126, whose sign
    // sets the direction, each per five ticks; other modes leave that axis still. For example,
    // turnA = 1 in mode 1 over 3 ticks adds 0.6 degrees.
    auto turn = [&](int mode, int rate, int slot) -> float {
        if (mode == 1) return rate * progress / 5;
        if (mode == 2) return (effect->parameter(slot) - 126) * progress / 5;
        return 0.0f;
    };
    angleA += turn(spinModeA, turnA, spinParameterA);
    angleB += turn(spinModeB, turnB, spinParameterB);
    DrawCube(effect);
}

// Angles are in 256ths of a turn, 1.40625 degrees each: angle 64 is 90 degrees and gives
// (centre.x, centre.y + radius.y), truncated toward zero.
CPoint CCube3D::RotateCenter(CPoint radius, CPoint centre, CPoint angle) {
    const double x = centre.x + radius.x * std::cos(angle.x * 1.40625 * kPi / 180);
    const double y = centre.y + radius.y * std::sin(angle.y * 1.40625 * kPi / 180);
    return CPoint{static_cast<int16_t>(std::trunc(x)), static_cast<int16_t>(std::trunc(y))};
}

void CCube3D::Rotation(float a, float b, int depthOffset, int cameraDistance) {
    // a = b = 0 is the rest pose: alpha = 90 and beta = 180 degrees give sa = 1, ca = 0, sb = 0
    // and cb = -1, so D = K + Z, x = centre.x - X * s and y = centre.y + Y * s.
    const double alpha = static_cast<double>(a + 90.0f) * kPi / 180, beta = static_cast<double>(b + 180.0f) * kPi / 180;
    const float sa = static_cast<float>(std::sin(alpha)), ca = static_cast<float>(std::cos(alpha));
    const float sb = static_cast<float>(std::sin(beta)), cb = static_cast<float>(std::cos(beta));
    // DrawCube passes half the destination height as depthOffset, so at rest with distance 0 the
    // face z = -hh has D = 1000 and scale 1, and covers the destination from (0,0) to (2cx,2cy).
    const float K = 1000.0f + depthOffset + cameraDistance;
    for (int i = 0; i < 8; ++i) {
        const float X = std::trunc(vertices[i].x), Y = std::trunc(vertices[i].y), Z = std::trunc(vertices[i].z);
        const float D = K - ca * sb * X - sa * sb * Y - cb * Z;
        // Points behind the camera have no picture.
        inFront[i] = D > 1.0f;
        const float s = inFront[i] ? 1000.0f / D : 0.0f;
        projected[i].x = toCoordinate(projectionCentre.x + (ca * Y - sa * X) * s);
        projected[i].y = toCoordinate(projectionCentre.y + (sb * Z - ca * cb * X - sa * cb * Y) * s);
    }
}

void CCube3D::DrawCube(CEffectBase*) {
    Rotation(angleA, angleB, screenCentre.y, distance);
    // Around the box is black, not what an earlier frame left there.
    const int height = bitmapHeight(*dstBitMap), width = bitmapWidth(*dstBitMap);
    for (int y = 0; y < height; ++y) std::memset(rowOf(dstBitMap, y), 0, static_cast<size_t>(width) * bytesPerPixel);
    for (const CubeFace& face : faces) {
        const CPoint p0 = projected[face.visibility[0]], p1 = projected[face.visibility[1]], p2 = projected[face.visibility[2]];
        // Back-face test by the sign of the 2D cross product of p0 to p1 and p1 to p2. At rest,
        // with W = 2cx and H = 2cy, the facing face gives p0 = (W,0), p1 = (W,H), p2 = (0,H), and
        // 0 > -W*H draws it.
        const bool visible = (p1.x - p0.x) * (p2.y - p1.y) > (p1.y - p0.y) * (p2.x - p1.x);
        if (!visible) continue;
        for (int j = 0; j < 4; ++j) {
            BlitCorner c = corner(faceBlit, j);
            c.destinationX = projected[face.corners[j]].x;
            c.destinationY = projected[face.corners[j]].y;
            setCorner(faceBlit, j, c);
        }
        fillFace(face);
    }
}

void CCube3D::fillFace(const CubeFace& face) {
    double qx[4], qy[4];
    for (int j = 0; j < 4; ++j) {
        // A face with any corner behind the camera, or with a degenerate outline, is not drawn;
        // only 4- and 2-byte pixels are mapped.
        if (!inFront[face.corners[j]]) return;
        qx[j] = projected[face.corners[j]].x;
        qy[j] = projected[face.corners[j]].y;
    }
    double m[3][3];
    if (!quadToSquare(qx, qy, m)) return;
    if (bytesPerPixel == 4)
        mapQuad<uint32_t>(srcBitMap, dstBitMap, qx, qy, m);
    else if (bytesPerPixel == 2)
        mapQuad<uint16_t>(srcBitMap, dstBitMap, qx, qy, m);
}

// A zero vector is left unchanged rather than divided by zero.
void UnitVect(CVertexF* v) {
    const float length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    if (length == 0) return;
    v->x /= length, v->y /= length, v->z /= length;
}

void CalcVector(CVertexF* a, CVertexF* b, CVertexF* out) { *out = CVertexF{b->x - a->x, b->y - a->y, b->z - a->z}; }

void CalcNormal(CVertexF* a, CVertexF* b, CVertexF* out) {
    *out = CVertexF{a->y * b->z - b->y * a->z, a->z * b->x - b->z * a->x, a->x * b->y - b->x * a->y};
    UnitVect(out);
}
