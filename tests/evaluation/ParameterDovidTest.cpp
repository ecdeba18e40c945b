/*
 * Tests ParameterDovid, which keeps a chain end beside each booked alarm. Booking fills both the
 * plain and the connected lists, CopyInfoFrom carries the connected lists over and ResetData
 * clears them. The pruning step ends the run with an error. ExtraDataLine writes the prolonged
 * chain ends of the best-features set.
 */
#include <gtest/gtest.h>

#include "evaluation/ParameterDovid.h"
#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

namespace {

using Times = AlarmList;

TEST(ParameterDovid, BookingsCarryTheChainEndAndLeaveTheSideListsAlone) {
    ParameterDovid p;
    // The first argument goes to incorrects or corrects and the second to the matching connected
    // list. The comb-difference lists are left empty.
    p.AddIncorrectAlarm(100, 100);
    p.AddIncorrectAlarm(200, 230);
    p.AddCorrectAlarm(300, -1);
    EXPECT_EQ(p.incorrects, Times({100, 200}));
    EXPECT_EQ(p.connectedIncorrects, Times({100, 230}));
    EXPECT_EQ(p.corrects, Times({300}));
    EXPECT_EQ(p.connectedCorrects, Times({-1}));
    EXPECT_TRUE(p.correctsAndCombDiffs.empty() && p.incorrectsAndCombDiffs.empty());

    ParameterDovid copy;
    copy.AddCorrectAlarm(1, 2);
    // The copy's own booking of (1, 2) is replaced by p's connected lists, not added to.
    copy.CopyInfoFrom(&p);
    EXPECT_EQ(copy.connectedIncorrects, Times({100, 230}));
    EXPECT_EQ(copy.connectedCorrects, Times({-1}));

    copy.ResetData();  // clears the chain ends through the overridden ClearAlarms
    EXPECT_TRUE(copy.connectedCorrects.empty() && copy.connectedIncorrects.empty());
    EXPECT_EQ(copy.FPR, 1.0);
}

TEST(ParameterDovid, PruningEndsTheRun) {
    // The call ends the process, so it runs in a child, and its output is checked for the message
    // below.
    auto r = RunInChild([] {
        ParameterDovid p;
        p.SetSPH(60);
        p.SetSOP(180);
        p.AddCorrectAlarm(1000, 1000);
        p.AddIncorrectAlarm(2000, 2010);
        p.RemoveUnpredictableSeizuresAndFalseFalseAlarms({{1100, 1200}}, {}, {});
    });
    ExpectError(r, "Remove falseFalsealarms not implemented!", Shown::AloneOnBoth);
}

TEST(ParameterDovid, ExtraDataLineListsTheEndsOfProlongedChainsOfTheBestFeatures) {
    ScratchDir scratch;
    struct Case {
        ParameterSetType type;
        size_t num;
        Times corrects, connectedCorrects, incorrects, connectedIncorrects;
        std::string line;
    };
    // Only BestFeaturesSet writes a line. An alarm whose chain end equals its own time is not
    // prolonged, which is why 300 is left out while 110, 750 and 530 are listed. A side with no
    // prolonged alarm reads -1, and num 1 writes an empty list.
    const Case cases[] = {
        {EntireSet, 0, {100}, {110}, {}, {}, ""},
        {BestThresholdsSet, 0, {100}, {110}, {}, {}, ""},
        {BestFeaturesSet, 0, {}, {}, {}, {}, "600\t1800\t0.5\t-1 -1\n"},
        {BestFeaturesSet, 0, {100, 300}, {100, 300}, {500}, {500}, "600\t1800\t0.5\t-1 -1\n"},
        {BestFeaturesSet, 0, {100, 300, 700}, {110, 300, 750}, {500}, {530}, "600\t1800\t0.5\t110;750; 530;\n"},
        {BestFeaturesSet, 1, {100}, {110}, {}, {}, "600\t1800\t0.5\t\n"},
    };
    for (const Case& c : cases) {
        ParameterDovid p;
        p.SetSPH(600);
        p.SetSOP(1800);
        p.SetFPRmax(0.5);
        p.corrects = c.corrects;
        p.connectedCorrects = c.connectedCorrects;
        p.incorrects = c.incorrects;
        p.connectedIncorrects = c.connectedIncorrects;
        {
            std::ofstream file(scratch.File("extra.txt"));
            p.ExtraDataLine(c.type, c.num, file);
        }
        EXPECT_EQ(ScratchDir::Read(scratch.File("extra.txt")), c.line) << c.type << " " << c.num;
    }
    EXPECT_EQ(ParameterDovid::ExtraDataFiles, 1u);
    EXPECT_EQ(ParameterDovid::ExtraDataFileNames, vec<std::string>({"connectedAlarms"}));
    EXPECT_TRUE(ParameterDovid::ShouldWriteExtraData(BestFeaturesSet));
    for (ParameterSetType t : {EntireSet, BestThresholdsSet, Undefined})
        EXPECT_FALSE(ParameterDovid::ShouldWriteExtraData(t));
}

}  // namespace
