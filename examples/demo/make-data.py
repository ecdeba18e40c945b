#!/usr/bin/env python3
"""Writes the feature files and the seizure list of the example project.

Three days of one patient, one recording per day with ten minutes between them,
a sample every minute. Two data sources: EEG (energy and variance, the variance
file carrying one column before the value) and ECG (heart rate). Five seizures;
before some of them the energy, the variance or the heart rate climb during the
half hour before the onset, so that some thresholds announce them and others do
not. A few short bursts of high energy and heart rate without a seizure give false
alarms. The same seed always gives the same files.
"""
import math
import os
import random

START = 1262304000  # 01/01/2010 00:00:00 UTC
STEP = 60
DAY = 86400
RECORDING = DAY - 600
HERE = os.path.dirname(os.path.abspath(__file__))

# onset (seconds after START), duration, which features rise before it
SEIZURES = [
    (9 * 3600 + 1800, 90, {"energy", "hr"}),
    (20 * 3600 + 900, 60, {"variance"}),
    (DAY + 14 * 3600, 120, {"energy", "variance", "hr"}),
    (2 * DAY + 3 * 3600 + 1200, 75, {"energy"}),
    (2 * DAY + 16 * 3600 + 2700, 100, {"hr"}),
]
BURSTS = [5 * 3600, DAY + 2 * 3600 + 600, DAY + 19 * 3600, 2 * DAY + 9 * 3600 + 1800]  # no seizure follows

FEATURES = {  # name: (folder, extension, baseline, circadian swing, noise, pre-ictal rise, burst, columns before)
    "energy": ("eeg", ".eng.txt", 1.0, 0.15, 0.08, 1.9, 1.3, ""),
    "variance": ("eeg", ".var.txt", 0.8, 0.05, 0.05, 1.2, 0.0, "0.5\t"),
    "hr": ("ecg", ".hr", 68.0, 5.0, 2.0, 30.0, 18.0, ""),
}


def value(rng, name, t):
    _, _, base, swing, noise, rise, burst, _ = FEATURES[name]
    v = base + swing * math.sin(2 * math.pi * (t % DAY) / DAY) + rng.gauss(0.0, noise)
    for onset, duration, rising in SEIZURES:
        before = onset - t
        if name in rising and 0 <= before <= 1800:
            v += rise * (1800 - before) / 1800
        if name in rising and onset <= t <= onset + duration:
            v += rise
    for b in BURSTS:
        if b <= t < b + 600:
            v += burst
    return max(v, 0.0)


def main():
    rng = random.Random(20100101)
    for name, (folder, ext, *_rest) in FEATURES.items():
        columns = FEATURES[name][7]
        out_dir = os.path.join(HERE, "features", folder, "pat1")
        os.makedirs(out_dir, exist_ok=True)
        for day in range(3):
            with open(os.path.join(out_dir, "rec%02d%s" % (day + 1, ext)), "w") as f:
                for t in range(day * DAY, day * DAY + RECORDING + 1, STEP):
                    f.write("%d\t%s%.4f\n" % (START + t, columns, value(rng, name, t)))
    with open(os.path.join(HERE, "info", "pat1.seizures"), "w") as f:
        for onset, duration, _ in SEIZURES:
            f.write("%d\t%d\n" % (START + onset, START + onset + duration))


if __name__ == "__main__":
    main()
