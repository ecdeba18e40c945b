/*
 * Checks the queueing prediction system by replaying event tables with SPH 6 and SOP 18. Each
 * accepted alarm after the first horizon queues a warning of its own, and the queue size, bookings
 * and side values are compared per case. A warning that runs out is booked as incorrect. A seizure
 * confirms the oldest warning covering it, books those already run out as incorrect and empties
 * the queue. Order errors shared with the chaining variant must end the run with an error.
 */
#include "evaluation/PredictionSystemQuandel.h"

#include "evaluation/PredictionSystemReplay.h"

namespace {

using Times = AlarmList;
using State = PredictionSystem::PredictionState;
using Replayed = ReplayedSystem<PredictionSystemQuandel, Parameter>;

// Serves only to name the tests; the base fixture sets and restores the time after a seizure of
// 36.
class PredictionSystemQuandelTest : public PredictionSystemEvents {};

// The first alarm at 100 warns until 124 after its horizon; every alarm b after the
// horizon queues a warning of its own until b + 18.
TEST_F(PredictionSystemQuandelTest, EventSequences) {
    struct Case {
        const char* what;
        std::vector<SystemEvent> events;
        Times corrects, incorrects;
        State state;
        time_t lastAlarmTime;
        // queued is the expected size of m_sopQueue after the last event; the side lists default
        // to empty for rows without side values.
        size_t queued;
        Times correctSides = {}, incorrectSides = {};
    };
    // An alarm at 106 lies in the first horizon and is not queued: only the first warning waits
    // and lastAlarmTime stays 100. An alarm at 110 queues a warning to 128, still on at 128 and
    // booked at 129. After a seizure within the horizon, 100 is booked and the queue emptied. The
    // alarm at 147 then lies past 110 + 36 = 146 and starts anew, running out at 147 + 6 + 18 + 1
    // = 172.
    const Case cases[] = {
        {"seizure one second before the end of the horizon", {Alarm(100), Seizure(105, 115)}, {}, {100},
         State::PostIctal, 100, 0},
        {"seizure at the end of the horizon", {Alarm(100), Seizure(106, 116)}, {100}, {}, State::PostIctal, 100, 0},
        {"... also after an alarm in its own second", {Alarm(100), Alarm(106), Seizure(106, 116)},
         {100}, {}, State::PostIctal, 100, 0},
        {"seizure one second later", {Alarm(100), Seizure(107, 117)}, {100}, {}, State::PostIctal, 100, 0},
        {"seizure at the end of the warning", {Alarm(100), Seizure(124, 130)}, {100}, {}, State::PostIctal, 100, 0},
        {"seizure one second later", {Alarm(100), Seizure(125, 130)}, {}, {100}, State::PostIctal, 100, 0},
        {"alarm during the horizon", {Alarm(100), Alarm(106), Check(124)}, {}, {}, State::PreIctalSOP, 100, 1},
        {"... the warning runs out alone", {Alarm(100), Alarm(106), Check(125)}, {}, {100}, State::InterIctal, 100, 0},
        {"second warning queued", {Alarm(100), Alarm(110), Check(124)}, {}, {}, State::PreIctalSOP, 110, 2},
        {"first runs out, second still on", {Alarm(100), Alarm(110), Check(125)}, {}, {100}, State::PreIctalSOP, 110, 1},
        {"second still on at its end", {Alarm(100), Alarm(110), Check(128)}, {}, {100}, State::PreIctalSOP, 110, 1},
        {"second run out one second later", {Alarm(100), Alarm(110), Check(129)}, {}, {100, 110}, State::InterIctal,
         110, 0},
        {"alarm just after the horizon", {Alarm(100), Alarm(107), Check(125)}, {}, {100}, State::PreIctalSOP, 107, 1},
        {"... runs out one SOP after it", {Alarm(100), Alarm(107), Check(126)}, {}, {100, 107}, State::InterIctal, 107, 0},
        {"alarm at the end of the first warning", {Alarm(100), Alarm(124), Check(142)}, {}, {100}, State::PreIctalSOP,
         124, 1},
        {"... runs out one second after its own", {Alarm(100), Alarm(124), Check(143)}, {}, {100, 124},
         State::InterIctal, 124, 0},
        {"seizure confirms the oldest and drops the rest", {Alarm(100), Alarm(110), Seizure(120, 130)}, {100}, {},
         State::PostIctal, 110, 0},
        {"seizure at the end of the second warning", {Alarm(100), Alarm(110), Seizure(128, 130)}, {110}, {100},
         State::PostIctal, 110, 0},
        {"seizure one second later", {Alarm(100), Alarm(110), Seizure(129, 130)}, {}, {100, 110}, State::PostIctal,
         110, 0},
        {"a seizure within the horizon empties the queue",
         {Alarm(100), Seizure(104, 110), Alarm(147), Check(172)}, {}, {100, 147}, State::InterIctal, 147, 0},
        {"alarm at the end of the time after a seizure", {Seizure(150, 200), Alarm(236)}, {}, {}, State::PostIctal, -1, 0},
        {"alarm one second later", {Seizure(150, 200), Alarm(237)}, {}, {}, State::PreIctalSPH, 237, 1},
        {"every booking carries the first alarm's side value", {Alarm(100, 7), Alarm(110, 9), Check(129)}, {},
         {100, 110}, State::InterIctal, 110, 0, {}, {7, 7}},
        {"... also the confirmed one", {Alarm(100, 7), Alarm(110, 9), Seizure(128, 130)}, {110}, {100},
         State::PostIctal, 110, 0, {7}, {7}},
    };
    for (const Case& c : cases) {
        Replayed r(c.events);
        EXPECT_EQ(r.parameter.corrects, c.corrects) << c.what;
        EXPECT_EQ(r.parameter.incorrects, c.incorrects) << c.what;
        // Each booked alarm gets a side value, but all carry the first alarm's: 7 for both 100 and
        // 110, never the 9 given with 110.
        EXPECT_EQ(r.parameter.correctsAndCombDiffs, c.correctSides) << c.what;
        EXPECT_EQ(r.parameter.incorrectsAndCombDiffs, c.incorrectSides) << c.what;
        EXPECT_EQ(r.system.state, c.state) << c.what;
        EXPECT_EQ(r.system.GetLastAlarmTime(), c.lastAlarmTime) << c.what;
        // A seizure leaves the queue empty even when a later warning is still on, as with 100
        // confirmed and 110 dropped at a seizure at 120.
        EXPECT_EQ(r.system.m_sopQueue.size(), c.queued) << c.what;
    }
}

TEST_F(PredictionSystemQuandelTest, Messages) {
    // Each shared order error must end the child with exit status 1 and the expected line.
    for (const ExpectedMessage& c : OrderErrorsOfStrictVariants()) ExpectMessage<PredictionSystemQuandel, Parameter>(c.events, c.line, true);
}

}  // namespace
