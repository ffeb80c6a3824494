#pragma once

#include "BeatServices.h"
#include "services/BeatServiceWrapper.h"

// BeatServiceWrapper over the 'BTRK' table (not owned). The tracker takes its
// calls from any thread, so the wrapper holds no lock; a missing entry makes
// its call answer "nothing" (false, -1 or zeroed outputs).
class BeatServiceImpl : public BeatServiceWrapper {
public:
    explicit BeatServiceImpl(BeatService* table);
    ~BeatServiceImpl() override = default;

    bool init(int sampleRate) override;
    bool analyze(short* samples, int frames) override;
    void close() override;
    int getBeatTime(int now) override;
    void setBeatTime(int beats, int time) override;
    int getBeatsPerMinutes() override;
    void getResonatorInfo(int* count, double** values, int* selected) override;
    void getBeatInfo(int* size, double** ring, int* index) override;

private:
    BeatService* table;
};
