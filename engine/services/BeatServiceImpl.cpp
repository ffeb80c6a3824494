/*
 * Forwards each beat-tracker operation to its table entry, checking the table and the entry before
 * each call. A missing one gives a fixed answer: false from init and analyze, 0 beat time, -1
 * tempo, and from the two info queries a zero count, a null array and index -1.
 */
#include "services/BeatServiceImpl.h"

BeatServiceImpl::BeatServiceImpl(BeatService* table) : table(table) {}

bool BeatServiceImpl::init(int sampleRate) { return table && table->Init && table->Init(sampleRate); }

bool BeatServiceImpl::analyze(short* samples, int frames) {
    // analyze also rejects null samples and non-positive frame counts before it calls the tracker.
    return table && table->Analyze && samples && frames > 0 && table->Analyze(samples, frames);
}

void BeatServiceImpl::close() {
    if (table && table->Close) table->Close();
}

int BeatServiceImpl::getBeatTime(int now) { return table && table->GetBeatTime ? table->GetBeatTime(now) : 0; }

void BeatServiceImpl::setBeatTime(int beats, int time) {
    if (table && table->SetBeatTime) table->SetBeatTime(beats, time);
}

int BeatServiceImpl::getBeatsPerMinutes() {
    return table && table->GetBeatsPerMinutes ? table->GetBeatsPerMinutes() : -1;
}

namespace {

// What a table without the entry answers: nothing to read.
void answerNothing(int* count, double** values, int* index) {
    // An output pointer that is null is left alone.
    if (count) *count = 0;
    if (values) *values = nullptr;
    if (index) *index = -1;
}

}  // namespace

void BeatServiceImpl::getResonatorInfo(int* count, double** values, int* selected) {
    if (table && table->getResonatorInfo)
        table->getResonatorInfo(count, values, selected);
    else
        answerNothing(count, values, selected);
}

void BeatServiceImpl::getBeatInfo(int* size, double** ring, int* index) {
    if (table && table->GetBeatInfo)
        table->GetBeatInfo(size, ring, index);
    else
        answerNothing(size, ring, index);
}
