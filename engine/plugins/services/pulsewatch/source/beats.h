#pragma once

// The pending beat estimates of the tracker: predicted beat times (seconds on
// the tracker's time scale) with the support they gathered, in insertion order.
class beats {
public:
    static constexpr int kCapacity = 10;

    // The first estimate, in list order, due within (time, time + dt) with
    // enough support and far enough from the last reported beat: it is removed,
    // becomes the last beat and is answered. 0 when none qualifies.
    double beat(double time, double dt);
    // Adds an estimate at time now with the given support: merged into a close
    // one, otherwise appended; a full list gives up its weakest entry. Then
    // passed estimates go and the rest weaken and merge pairwise.
    void add_est(double now, double estimate, double weight);
    void remove(int i);
    // Forgets every estimate and the last beat.
    void clear();

    int size() const { return count; }
    double time(int i) const { return times[i]; }
    double weight(int i) const { return weights[i]; }
    double lastBeat() const { return last; }

private:
    double times[kCapacity] = {};
    double weights[kCapacity] = {};
    int count = 0;
    double last = 0.0;
};
