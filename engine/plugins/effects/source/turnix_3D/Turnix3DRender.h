#pragma once

#include <cstdint>

#include "BlitterServices.h"
#include "RenderInterface.h"

struct turnix_effect_datas {
    uint8_t header[8];
    float duration;
    int32_t zoomParameter;
    int32_t orbit;
    int32_t speed;
    int32_t turnA;
    int32_t turnB;
    int32_t orbitDirection;
    int32_t finalBlitFlag;
    uint8_t reserved[8];
    int32_t constantSpin;
    int32_t spinModeA;
    int32_t spinModeB;
};

struct CPoint {
    int16_t x;
    int16_t y;
};

struct CVertexF {
    float x, y, z;
};

struct CubeFace {
    int32_t corners[4];
    int32_t visibility[3];
};

// The source picture on the faces of a box that turns in space, seen in
// perspective: either flying in to rest over the destination, or spinning
// for ever. Each visible face is mapped onto its projected quadrilateral.
class CCube3D : public CRenderInterface {
public:
    CCube3D(CEffectBase* effect, const turnix_effect_datas* datas);
    void Render() override;
    void LoadSetUp(const turnix_effect_datas* datas);
    void RenderII();
    void DrawCube(CEffectBase*);
    void Rotation(float a, float b, int depthOffset, int distance);
    static CPoint RotateCenter(CPoint radius, CPoint centre, CPoint angle);

    uint8_t orbitAngle = 0;
    float angleA = 0, angleB = 0;
    int32_t finished = 0;
    int32_t orbitStep = 0;
    int32_t distance = 0;
    int32_t turnA = 0, turnB = 0, orbit = 0, orbitDirection = 0, zoomParameter = 0, speed = 0;
    int32_t spinParameterA = 0, spinParameterB = 0;
    int32_t finalBlitFlag = 0, constantSpin = 0, spinModeA = 0, spinModeB = 0;
    int32_t lastTick = 0;
    int32_t durationTicks = 0;
    int32_t startAngleA = 0, startAngleB = 0;
    float progress = 0;
    float duration = 0;
    CRect sourceRect{};
    CRect destinationRect{};
    CVertexF vertices[8]{};
    CPoint projected[8]{};
    CPoint screenCentre{};
    CPoint projectionCentre{};
    CPoint orbitAngles{};
    CPoint orbitRadius{};
    CubeFace faces[6]{};
    BlitParameters faceBlit{};
    CEffectBase* effect = nullptr;
    // Vertices in front of the camera; a face with one behind it is not drawn.
    bool inFront[8]{};

private:
    void fillFace(const CubeFace& face);
};

// The corner records after the standard fields of the blit record.
struct BlitCorner {
    int32_t destinationX;
    int32_t destinationY;
    int32_t sourceX;
    int32_t sourceY;
};

void UnitVect(CVertexF* v);
void CalcVector(CVertexF* a, CVertexF* b, CVertexF* out);
void CalcNormal(CVertexF* a, CVertexF* b, CVertexF* out);

void cubeRecordFor(turnix_effect_datas& record, bool constant);
