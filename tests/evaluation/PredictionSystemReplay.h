// Replays event sequences into a prediction system, for the event tables of the
// three variants. Settings throughout: SPH 6, SOP 18, time after a seizure 36.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/AnalysisProject.h"
#include "base/Period.h"
#include "support/ChildProcess.h"

struct SystemEvent {
    enum Kind { Alarm, Seizure, Check, DataStart, DataEnd, ForceSOP, ForceInterrupted };
    Kind kind;
    time_t t;
    time_t u;  // the side value of an alarm, the end of a seizure
};

inline SystemEvent Alarm(time_t t, time_t side = -1) { return {SystemEvent::Alarm, t, side}; }
inline SystemEvent Seizure(time_t start, time_t end) { return {SystemEvent::Seizure, start, end}; }
inline SystemEvent Check(time_t t) { return {SystemEvent::Check, t, 0}; }
inline SystemEvent DataStart(time_t t) { return {SystemEvent::DataStart, t, 0}; }
inline SystemEvent DataEnd(time_t t) { return {SystemEvent::DataEnd, t, 0}; }
// States that no event reaches when the calling order holds.
inline SystemEvent ForceSOP() { return {SystemEvent::ForceSOP, 0, 0}; }
inline SystemEvent ForceInterrupted() { return {SystemEvent::ForceInterrupted, 0, 0}; }

template <class S, class P>
struct ReplayedSystem {
    P parameter;
    S system;

    explicit ReplayedSystem(const std::vector<SystemEvent>& events) {
        parameter.SetSPH(6);
        parameter.SetSOP(18);
        system.SetParameter(&parameter);
        for (const SystemEvent& e : events) {
            switch (e.kind) {
                case SystemEvent::Alarm: system.SignalAlarm(e.t, e.u); break;
                case SystemEvent::Seizure: system.SignalSeizure(TimePeriod(e.t, e.u)); break;
                case SystemEvent::Check: system.CheckTimeouts(e.t); break;
                case SystemEvent::DataStart: system.SignalDataStart(e.t); break;
                case SystemEvent::DataEnd: system.SignalDataEnd(e.t); break;
                case SystemEvent::ForceSOP: system.setStatePreIctalSOP(); break;
                case SystemEvent::ForceInterrupted: system.setStateInterrupted(); break;
            }
        }
    }
};

struct ExpectedMessage {
    std::vector<SystemEvent> events;
    std::string line;
};

// The chaining and the queueing variant end the run alike for these sequences: an
// alarm at or before the last accepted one (the chain end, the newest queued), a
// seizure before it or touching the previous seizure, a seizure outside the window.
inline std::vector<ExpectedMessage> OrderErrorsOfStrictVariants() {
    return {
        {{Alarm(100), Alarm(100)}, "The alarm at 100 already happened!"},
        {{Alarm(100), Alarm(110), Alarm(105)}, "The alarm at 105 already happened!"},
        {{Alarm(100), Alarm(110), Seizure(105, 120)}, "The seizure 105 already happened!"},
        {{Seizure(50, 60), Seizure(60, 70)}, "The seizure 60 already happened!"},
        {{Alarm(100), ForceSOP(), Seizure(103, 110)}, "(In)Correct alarm at100, seizureStart: 103"},
    };
}

class PredictionSystemEvents : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedTimeAfterSeizure = project.timeAfterSeizure;
        project.timeAfterSeizure = 36;
    }
    void TearDown() override { project.timeAfterSeizure = m_savedTimeAfterSeizure; }

    // Replays in a child process and checks the line that the log wrote on both
    // streams, and the exit status (1 after an error, 0 after a warning).
    template <class S, class P>
    static void ExpectMessage(const std::vector<SystemEvent>& events, const std::string& line, bool isError) {
        ChildResult r = RunInChild([&] { ReplayedSystem<S, P> replayed(events); });
        ExpectEnded(r, isError ? 1 : 0, isError ? "ERROR" : "WARNING", line, Shown::OnBoth);
    }

private:
    time_t m_savedTimeAfterSeizure = 0;
};
