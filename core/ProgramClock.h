#pragma once

#include <QDateTime>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

// Milliseconds since program start: a monotonic microsecond count divided by 1000, truncated.
// It stamps timeLastDataCV / timeLastDataHPU and times the stale-data check.
class ProgramClock {
public:
    virtual ~ProgramClock() = default;
    virtual qint64 elapsedMs() const = 0;
    // The same count in microseconds, for what must keep the line's own timing (a capture).
    virtual qint64 elapsedUs() const { return elapsedMs() * 1000; }
    // Returns once elapsedUs() has reached us: a wait of a few milliseconds at most, for what a
    // timer's whole milliseconds cannot time (a command leaving at the gap's very end).
    virtual void waitUntilUs(qint64 us) const = 0;
};

// Local date and time, for the CSV log's file name and time column.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual QDateTime now() const = 0;
};

class SystemProgramClock : public ProgramClock {
public:
    SystemProgramClock() { started_.start(); }
    qint64 elapsedMs() const override { return (started_.nsecsElapsed() / 1000) / 1000; }
    qint64 elapsedUs() const override { return started_.nsecsElapsed() / 1000; }
    void waitUntilUs(qint64 us) const override {
        // Sleeps most of the way, then spins: a sleep may end some 50 µs late (the kernel's
        // timer slack).
        constexpr qint64 kSpinUs = 100;
        for (qint64 left = us - elapsedUs(); left > 0; left = us - elapsedUs()) {
            if (left > kSpinUs)
                std::this_thread::sleep_for(std::chrono::microseconds(left - kSpinUs));
        }
    }

private:
    QElapsedTimer started_;
};

class SystemWallClock : public WallClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
