#pragma once

// The engine's interface to the beat tracker ('BTRK'). Each operation forwards
// to one entry of the tracker's table; the program reads only the tempo, and
// feeds the tracker the audio input's blocks when both services are there.
class BeatServiceWrapper {
public:
    virtual ~BeatServiceWrapper() = default;

    // False when the tracker refuses the rate or has no such entry.
    virtual bool init(int sampleRate) = 0;
    // frames interleaved stereo 16-bit frames; true when a beat fell in them.
    virtual bool analyze(short* samples, int frames) = 0;
    virtual void close() = 0;
    virtual int getBeatTime(int now) = 0;
    virtual void setBeatTime(int beats, int time) = 0;
    // The tempo in tenths of beats per minute; -1 when the tracker cannot tell.
    virtual int getBeatsPerMinutes() = 0;
    virtual void getResonatorInfo(int* count, double** values, int* selected) = 0;
    // The entry after the resonators, which the beat plug-in leaves empty.
    virtual void getBeatInfo(int* size, double** ring, int* index) = 0;
};
