#pragma once

// The engine's interface to the Art-Net service ('ARTN').
class ArtNetServiceWrapper {
public:
    virtual ~ArtNetServiceWrapper() = default;

    virtual void setArtNetAddres(int subnet, int universe) = 0;
};
