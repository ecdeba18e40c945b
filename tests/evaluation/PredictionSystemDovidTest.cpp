/*
 * Checks the chaining prediction system by replaying event tables with SPH 6 and SOP 18, and
 * comparing per case the booked alarms, the end state and the chain's last alarm. A chain's first
 * alarm is booked in corrects or incorrects, and its last alarm goes in the connected list of the
 * same kind. The side-value lists stay empty throughout. Further tests check that shared order
 * errors end the run with an error. They also check that binding the parameter through the derived
 * type or through the base gives the same pointers and bookings, and that a plain parameter ends
 * the run.
 */
#include "evaluation/PredictionSystemDovid.h"

#include "evaluation/PredictionSystemReplay.h"

namespace {

using Times = AlarmList;
using State = PredictionSystem::PredictionState;
using Replayed = ReplayedSystem<PredictionSystemDovid, ParameterDovid>;

// Serves only to name the tests; the base fixture sets the time after a seizure to 36 for each
// test and restores it afterwards.
class PredictionSystemDovidTest : public PredictionSystemEvents {};

// A one-alarm chain at 100 warns as the plain system does: correct for a seizure in
// [106, 124]. An alarm after the horizon prolongs the chain, which then ends one SOP
// after that alarm, without a horizon.
TEST_F(PredictionSystemDovidTest, EventSequences) {
    // One row gives the expected booked lists, end state and lastInChain. lastInChain stays -1
    // when no alarm started a chain, as with an alarm at 236, still inside the time after a
    // seizure ending at 200 (200 + 36).
    struct Case {
        const char* what;
        std::vector<SystemEvent> events;
        Times corrects, connectedCorrects, incorrects, connectedIncorrects;
        State state;
        time_t lastInChain;
    };
    const Case cases[] = {
        {"seizure one second before the end of the horizon", {Alarm(100), Seizure(105, 115)}, {}, {}, {100}, {100},
         State::PostIctal, 100},
        {"seizure at the end of the horizon", {Alarm(100), Seizure(106, 116)}, {100}, {100}, {}, {}, State::PostIctal, 100},
        {"... also after an alarm in its own second, which does not prolong",
         {Alarm(100), Alarm(106), Seizure(106, 116)}, {100}, {100}, {}, {}, State::PostIctal, 100},
        {"seizure one second later", {Alarm(100), Seizure(107, 117)}, {100}, {100}, {}, {}, State::PostIctal, 100},
        {"seizure at the end of the warning", {Alarm(100), Seizure(124, 130)}, {100}, {100}, {}, {}, State::PostIctal, 100},
        {"seizure one second later", {Alarm(100), Seizure(125, 130)}, {}, {}, {100}, {100}, State::PostIctal, 100},
        {"alarm at the end of the horizon does not prolong", {Alarm(100), Alarm(106), Check(124)}, {}, {}, {}, {},
         State::PreIctalSOP, 100},
        {"... and the warning runs out as usual", {Alarm(100), Alarm(106), Check(125)}, {}, {}, {100}, {100},
         State::InterIctal, 100},
        {"alarm one second later prolongs", {Alarm(100), Alarm(107), Check(125)}, {}, {}, {}, {}, State::PreIctalSOP, 107},
        {"... until one SOP after it", {Alarm(100), Alarm(107), Check(126)}, {}, {}, {100}, {107}, State::InterIctal, 107},
        {"prolonged chain still on at its end", {Alarm(100), Alarm(110), Check(128)}, {}, {}, {}, {},
         State::PreIctalSOP, 110},
        {"prolonged chain run out", {Alarm(100), Alarm(110), Check(129)}, {}, {}, {100}, {110}, State::InterIctal, 110},
        {"seizure at the end of a prolonged chain", {Alarm(100), Alarm(110), Seizure(128, 130)}, {100}, {110}, {}, {},
         State::PostIctal, 110},
        {"seizure one second later", {Alarm(100), Alarm(110), Seizure(129, 130)}, {}, {}, {100}, {110},
         State::PostIctal, 110},
        {"seizure at the last alarm of a chain", {Alarm(100), Alarm(110), Seizure(110, 120)}, {100}, {110}, {}, {},
         State::PostIctal, 110},
        {"chain of three", {Alarm(100), Alarm(110), Alarm(120), Check(139)}, {}, {}, {100}, {120}, State::InterIctal, 120},
        {"alarm at the end of a prolonged chain prolongs it", {Alarm(100), Alarm(110), Alarm(128), Check(146)}, {}, {},
         {}, {}, State::PreIctalSOP, 128},
        {"alarm after a chain books it and starts one with a horizon", {Alarm(100), Alarm(110), Alarm(129), Check(135)},
         {}, {}, {100}, {110}, State::PreIctalSPH, 129},
        {"... whose horizon ends as usual", {Alarm(100), Alarm(110), Alarm(129), Check(136)}, {}, {}, {100}, {110},
         State::PreIctalSOP, 129},
        {"... and whose last second a seizure may start in", {Alarm(100), Alarm(110), Alarm(129), Seizure(135, 140)},
         {129}, {129}, {100}, {110}, State::PostIctal, 129},
        {"alarm at the end of the time after a seizure", {Seizure(150, 200), Alarm(236)}, {}, {}, {}, {},
         State::PostIctal, -1},
        {"alarm one second later", {Seizure(150, 200), Alarm(237)}, {}, {}, {}, {}, State::PreIctalSPH, 237},
        {"side values are not used", {Alarm(100, 7), Seizure(110, 120)}, {100}, {100}, {}, {}, State::PostIctal, 100},
    };
    // Each row replays into a fresh system and parameter, so no booking carries over from one row
    // to the next; the row's text labels any failing check.
    for (const Case& c : cases) {
        Replayed r(c.events);
        EXPECT_EQ(r.parameter.corrects, c.corrects) << c.what;
        EXPECT_EQ(r.parameter.connectedCorrects, c.connectedCorrects) << c.what;
        EXPECT_EQ(r.parameter.incorrects, c.incorrects) << c.what;
        EXPECT_EQ(r.parameter.connectedIncorrects, c.connectedIncorrects) << c.what;
        // The chaining variant books no side values, so both combined lists stay empty in every
        // row, even the one whose alarm carries side value 7.
        EXPECT_TRUE(r.parameter.correctsAndCombDiffs.empty() && r.parameter.incorrectsAndCombDiffs.empty()) << c.what;
        EXPECT_EQ(r.system.state, c.state) << c.what;
        EXPECT_EQ(r.system.lastInChain, c.lastInChain) << c.what;
    }
}

TEST_F(PredictionSystemDovidTest, Messages) {
    // Each order error shared with the queueing variant must end the child with exit status 1 and
    // write the expected line.
    for (const ExpectedMessage& c : OrderErrorsOfStrictVariants()) ExpectMessage<PredictionSystemDovid, ParameterDovid>(c.events, c.line, true);
}

TEST_F(PredictionSystemDovidTest, BindsAlikeThroughItsOwnTypeAndThroughTheBase) {
    // The chain 100 then 110 ends at 110 + 18 = 128, so the check at 129 books 100 as incorrect
    // and 110 as its connected end, whichever way the parameter was bound.
    for (bool throughBase : {false, true}) {
        ParameterDovid p;
        p.SetSPH(6);
        p.SetSOP(18);
        PredictionSystemDovid s;
        if (throughBase)
            static_cast<PredictionSystem&>(s).SetParameter(&p);
        else
            s.SetParameter(&p);
        EXPECT_EQ(s.parameter, &p) << throughBase;
        // Both the derived and the base pointer must point to p after either kind of binding, and
        // the horizon is copied into localSPH as 6.
        EXPECT_EQ(s.PredictionSystem::parameter, &p) << throughBase;
        EXPECT_EQ(s.localSPH, 6) << throughBase;
        s.SignalAlarm(100, -1);
        s.SignalAlarm(110, -1);
        s.CheckTimeouts(129);
        EXPECT_EQ(p.incorrects, Times{100}) << throughBase;
        EXPECT_EQ(p.connectedIncorrects, Times{110}) << throughBase;
    }
    // A parameter without chain ends would leave nowhere to book them.
    ExpectError(RunInChild([] {
                    Parameter plain;
                    PredictionSystemDovid s;
                    // Only the binding runs here, with no event replayed, so the expected error
                    // can come only from SetParameter.
                    static_cast<PredictionSystem&>(s).SetParameter(&plain);
                }),
                "A chaining prediction system needs a parameter with chain ends!", Shown::AloneOnBoth);
}

}  // namespace
