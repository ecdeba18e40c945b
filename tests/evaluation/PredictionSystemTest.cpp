/*
 * Checks the plain prediction system, with SPH 6, SOP 18 and a time after a seizure of 36, by
 * replaying event tables. Each case compares the bookings, side values, end state and last
 * accepted alarm. It also checks the times the system keeps after a seizure and a data end. A
 * shared template runs the plain, chaining and queueing variants without a horizon, where a
 * seizure in the alarm's own second leaves the alarm false. A message table fixes which order
 * problems only warn (exit 0) and which end the run with an error (exit 1).
 */
#include "evaluation/PredictionSystem.h"

#include "evaluation/PredictionSystemDovid.h"
#include "evaluation/PredictionSystemQuandel.h"
#include "evaluation/PredictionSystemReplay.h"

namespace {

using Times = AlarmList;
using State = PredictionSystem::PredictionState;
using Replayed = ReplayedSystem<PredictionSystem, Parameter>;

class PredictionSystemTest : public PredictionSystemEvents {};

// An alarm at 100 warns after its horizon (100, 106] for the occurrence period
// (106, 124]; a seizure that starts at 106, the horizon's last second, is in time
// all the same. The time after a seizure ending at e lasts until e + 36.
TEST_F(PredictionSystemTest, EventSequences) {
    struct Case {
        const char* what;
        std::vector<SystemEvent> events;
        Times corrects, incorrects;
        State state;
        // lastAlarmTime is -1 when no alarm was accepted, as with a seizure alone or an alarm
        // still inside the time after a seizure.
        time_t lastAlarmTime;
        Times correctSides = {}, incorrectSides = {};
    };
    // Alarms during the horizon or the warning (103, 110, 124) leave lastAlarmTime at 100, and the
    // warning still ends at 125. An alarm at 125 books 100 and starts a new horizon. A second
    // seizure ending at 220 moves the end of the time after seizures to 220 + 36 = 256, so only an
    // alarm at 257 warns again.
    const Case cases[] = {
        {"seizure one second before the end of the horizon", {Alarm(100), Seizure(105, 115)}, {}, {100},
         State::PostIctal, 100},
        {"seizure at the end of the horizon", {Alarm(100, 7), Seizure(106, 116)}, {100}, {}, State::PostIctal, 100, {7}},
        {"... also after an alarm in its own second", {Alarm(100), Alarm(106), Seizure(106, 116)}, {100}, {},
         State::PostIctal, 100},
        {"seizure one second later", {Alarm(100), Seizure(107, 117)}, {100}, {}, State::PostIctal, 100},
        {"seizure at the end of the occurrence period", {Alarm(100), Seizure(124, 130)}, {100}, {}, State::PostIctal, 100},
        {"seizure one second later", {Alarm(100), Seizure(125, 130)}, {}, {100}, State::PostIctal, 100},
        {"horizon still running at its end", {Alarm(100), Check(106)}, {}, {}, State::PreIctalSPH, 100},
        {"horizon over one second later", {Alarm(100), Check(107)}, {}, {}, State::PreIctalSOP, 100},
        {"warning still running at its end", {Alarm(100), Check(124)}, {}, {}, State::PreIctalSOP, 100},
        {"warning run out one second later", {Alarm(100), Check(125)}, {}, {100}, State::InterIctal, 100},
        {"one check passes horizon and warning", {Alarm(100), Check(500)}, {}, {100}, State::InterIctal, 100},
        {"alarm during the horizon", {Alarm(100), Alarm(103), Check(125)}, {}, {100}, State::InterIctal, 100},
        {"alarm during the warning", {Alarm(100), Alarm(110), Check(125)}, {}, {100}, State::InterIctal, 100},
        {"alarm at the end of the warning", {Alarm(100), Alarm(124), Check(125)}, {}, {100}, State::InterIctal, 100},
        {"alarm after the warning books it and warns anew", {Alarm(100), Alarm(125)}, {}, {100}, State::PreIctalSPH, 125},
        {"seizure without warning", {Seizure(50, 60)}, {}, {}, State::PostIctal, -1},
        {"alarm at the end of the time after a seizure", {Seizure(150, 200), Alarm(236)}, {}, {}, State::PostIctal, -1},
        {"alarm one second later", {Seizure(150, 200), Alarm(237)}, {}, {}, State::PreIctalSPH, 237},
        {"a later seizure prolongs the time after seizures",
         {Seizure(150, 200), Seizure(201, 220), Alarm(256)}, {}, {}, State::PostIctal, -1},
        {"... until its own end", {Seizure(150, 200), Seizure(201, 220), Alarm(257)}, {}, {}, State::PreIctalSPH, 257},
        {"a seizure during the time after another", {Alarm(100), Seizure(110, 120), Seizure(130, 140), Check(176)},
         {100}, {}, State::PostIctal, 100},
        {"data start and end run the timeouts", {Alarm(100), DataStart(124), DataEnd(125)}, {}, {100},
         State::InterIctal, 100},
        {"interruption still on at its end", {DataEnd(100), ForceInterrupted(), Check(135)}, {}, {},
         State::Interrupted, -1},
        {"interruption over at its end", {DataEnd(100), ForceInterrupted(), Check(136)}, {}, {}, State::InterIctal, -1},
        {"interruption counted from the data start", {DataStart(200), ForceInterrupted(), Check(235)}, {}, {},
         State::Interrupted, -1},
        {"side value of a correct alarm", {Alarm(100, 7), Seizure(110, 120)}, {100}, {}, State::PostIctal, 100, {7}},
        {"side value of a false alarm", {Alarm(100, 7), Alarm(110, 9), Check(125)}, {}, {100}, State::InterIctal, 100,
         {}, {7}},
        {"alarm given twice", {Alarm(100), Alarm(100)}, {}, {}, State::PreIctalSPH, 100},
        {"alarm in the past", {Alarm(100), Alarm(90), Check(107)}, {}, {}, State::PreIctalSOP, 100},
    };
    for (const Case& c : cases) {
        Replayed r(c.events);
        EXPECT_EQ(r.parameter.corrects, c.corrects) << c.what;
        EXPECT_EQ(r.parameter.incorrects, c.incorrects) << c.what;
        EXPECT_EQ(r.parameter.correctsAndCombDiffs, c.correctSides) << c.what;
        EXPECT_EQ(r.parameter.incorrectsAndCombDiffs, c.incorrectSides) << c.what;
        // An interruption lasts up to 36 seconds after the last data start or end: still on at 100
        // + 35 = 135, over at 136, and counted from 200 when data started there.
        EXPECT_EQ(r.system.state, c.state) << c.what;
        EXPECT_EQ(r.system.GetLastAlarmTime(), c.lastAlarmTime) << c.what;
    }
}

TEST_F(PredictionSystemTest, RemembersSeizureAndDataTimes) {
    Replayed r({Alarm(100), Seizure(110, 120), DataEnd(300)});
    // The last seizure time is the seizure's end, 120, not its start.
    EXPECT_EQ(r.system.GetLastSeizureTime(), 120);
    // currentTime ends at the seizure end plus 36 (120 + 36 = 156) and is not moved by the later
    // data end at 300, which is kept in lastDataTime instead.
    EXPECT_EQ(r.system.currentTime, 156);
    EXPECT_EQ(r.system.lastDataTime, 300);
    // Replaying sets no seizure index: GetLastSeizure starts at -1 and then returns what
    // SetLastSeizure stored.
    EXPECT_EQ(r.system.GetLastSeizure(), -1);
    r.system.SetLastSeizure(4);
    EXPECT_EQ(r.system.GetLastSeizure(), 4);
    // A seizure at the end of the horizon confirms as one in the occurrence period does.
    EXPECT_EQ(Replayed({Alarm(100), Seizure(106, 116)}).system.currentTime, 152);
}

// Without a horizon the warning's last horizon second is the alarm's own: a seizure
// given after an alarm of its onset second (as alarm testing and the combined types
// give them) still makes it false, and only a later one confirms it.
template <class S, class P>
void ExpectOnsetAlarmFalseWithoutHorizon(const char* variant) {
    // Onset 100 is the alarm's own second and 101 the next. With SPH 0, the first books the alarm
    // as incorrect and the second as correct.
    for (time_t onset : {100, 101}) {
        P p;
        p.SetSPH(0);
        p.SetSOP(18);
        S s;
        s.SetParameter(&p);
        s.SignalAlarm(100, -1);
        s.SignalSeizure(TimePeriod(onset, onset + 10));
        EXPECT_EQ(p.corrects, onset == 100 ? Times{} : Times{100}) << variant << onset;
        EXPECT_EQ(p.incorrects, onset == 100 ? Times{100} : Times{}) << variant << onset;
    }
}

TEST_F(PredictionSystemTest, WithoutAHorizonAnAlarmAtTheOnsetSecondStaysFalse) {
    // The same rule must hold in all three variants, each bound to its own parameter type.
    ExpectOnsetAlarmFalseWithoutHorizon<PredictionSystem, Parameter>("plain, onset ");
    ExpectOnsetAlarmFalseWithoutHorizon<PredictionSystemDovid, ParameterDovid>("chaining, onset ");
    ExpectOnsetAlarmFalseWithoutHorizon<PredictionSystemQuandel, Parameter>("queueing, onset ");
}

TEST_F(PredictionSystemTest, Messages) {
    struct Case {
        std::vector<SystemEvent> events;
        std::string line;
        bool isError;
    };
    // Duplicate and past alarms only warn and let the run go on. A seizure before the last alarm,
    // one starting at the previous seizure's end, and one in the horizon of a forced warning are
    // errors. The alarm at 5000000000 checks that a time beyond 32-bit range is printed whole.
    const Case cases[] = {
        {{Alarm(100), Alarm(100)}, "The alarm at 100 already happened!", false},
        {{Alarm(5000000000), Alarm(5000000000)}, "The alarm at 5000000000 already happened!", false},
        {{Alarm(100), Alarm(90)}, "The alarm at 90 lies in the past!", false},
        {{Alarm(100), Seizure(99, 110)}, "The seizure 99 already happened!", true},
        {{Seizure(50, 60), Seizure(60, 70)}, "The seizure 60 already happened!", true},
        {{Alarm(100), ForceSOP(), Seizure(103, 110)}, "(In)Correct alarm at100, seizureStart: 103", true},
    };
    // Each case runs in a child process, since an error ends the process; isError picks the
    // expected exit status and log level.
    for (const Case& c : cases) ExpectMessage<PredictionSystem, Parameter>(c.events, c.line, c.isError);
}

}  // namespace
