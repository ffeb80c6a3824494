/*
 * Declares how a visual is blended: a copy mode and transparency, a luminance or chrominance key
 * described by a filter type, centre, width, slope and offset, and RGB gains. The gains are
 * parameters 0, 1 and 2 of one VisualEffect. Only the copy mode, mask mode and transparency
 * setters check their input; the mask numbers and gains are stored as given. Copies are
 * member-wise, which MixingSettingsDto relies on.
 */
#pragma once

#include "model/TransfertModes.h"
#include "model/VisualEffect.h"

// How a visual is blended into the layers below it, with its per-channel gain.
class MixingSettings {
public:
    MixingSettings();
    virtual ~MixingSettings() = default;

    Transfert_modes getCopyMode() const { return copyMode; }
    // An operation the blitter does not know (from a file) mixes.
    void setCopyMode(Transfert_modes mode);
    int getTransparency() const { return transparency; }
    void setTransparency(int value);
    Mask_modes getMaskMode() const { return maskMode; }
    // An unknown keying mode keys nothing.
    void setMaskMode(Mask_modes mode);
    int getMaskFilterType() const { return maskFilterType; }
    // There is no range check, unlike the mode setters.
    void setMaskFilterType(int type) { maskFilterType = type; }
    int getMaskCenter() const { return maskCenter; }
    void setMaskCenter(int value) { maskCenter = value; }
    int getMaskWidth() const { return maskWidth; }
    void setMaskWidth(int value) { maskWidth = value; }
    int getMaskSlope() const { return maskSlope; }
    void setMaskSlope(int value) { maskSlope = value; }
    int getMaskOffset() const { return maskOffset; }
    // Unlike the other mask numbers, this one starts at -1.
    void setMaskOffset(int value) { maskOffset = value; }

    VisualEffect& getRGBEffect() { return rgbEffect; }
    const VisualEffect& getRGBEffect() const { return rgbEffect; }
    // Red, green and blue are effect parameters 0, 1 and 2, so these accessors and getRGBEffect
    // reach the same values.
    int getEffectR() const { return rgbEffect.getParam(0); }
    void setEffectR(int value) { rgbEffect.setParam(0, value); }
    int getEffectG() const { return rgbEffect.getParam(1); }
    void setEffectG(int value) { rgbEffect.setParam(1, value); }
    int getEffectB() const { return rgbEffect.getParam(2); }
    void setEffectB(int value) { rgbEffect.setParam(2, value); }

private:
    Transfert_modes copyMode;
    int transparency;
    Mask_modes maskMode;
    int maskFilterType;
    int maskCenter;
    int maskWidth;
    int maskSlope;
    int maskOffset;
    VisualEffect rgbEffect;
};
