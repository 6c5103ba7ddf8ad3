/*
 * Drives the live view's logic with no window: LiveMachine takes one event at a time and answers
 * with an ordered list of actions for its caller to carry out. The sequence tests replay tables of
 * events through Check and compare the last answer and the state as words, and a long
 * pseudo-random run checks the rules that tie timer, exclusion and state together. ProofAtShow is
 * tested apart from the machine, as is LiveIntervalMs, which turns a cost in milliseconds and a
 * share of a core into a timer interval.
 */
#include "loupe/live_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using K = LiveEventKind;

// A kind without a name here comes out as "?", which no table expects, so a row whose last answer
// holds it fails.
const char* Name(LiveActionKind kind) {
    switch (kind) {
    case LiveActionKind::AskExclusion:
        return "AskExclusion";
    case LiveActionKind::DropExclusion:
        return "DropExclusion";
    case LiveActionKind::RepaintHiddenNow:
        return "RepaintHiddenNow";
    case LiveActionKind::StartTimer:
        return "StartTimer";
    case LiveActionKind::StopTimer:
        return "StopTimer";
    }
    return "?";
}

// The order of the actions is kept and so is part of what is compared: "StopTimer AskExclusion"
// does not match the same two swapped. No actions give an empty text.
std::string Describe(const LiveActions& actions) {
    std::ostringstream os;
    for (const LiveActionKind a : actions) {
        os << (os.tellp() > 0 ? " " : "") << Name(a);
    }
    return os.str();
}

// Only what is on is named, in a fixed order, and a Snapshot proof adds no word. "Excluding Shown"
// is thus a shown loupe whose proof is still open, and an empty text one that is hidden and not
// frozen, with no exclusion asked for.
std::string Describe(const LiveState& s) {
    std::ostringstream os;
    const auto flag = [&os](bool on, const char* name) {
        if (on) {
            os << (os.tellp() > 0 ? " " : "") << name;
        }
    };
    flag(s.Proof == LiveProof::Live, "Live");
    flag(s.Excluding, "Excluding");
    flag(s.Frozen, "Frozen");
    flag(s.Shown, "Shown");
    return os.str();
}

const LiveEvent Show = LiveEvent::Of(K::Show);
const LiveEvent Hide = LiveEvent::Of(K::Hide);
const LiveEvent ProbeCaught = LiveEvent::Of(K::ProbeCaught);
// The first flag says that the two captures were the same, the second that the probe was seen.
// ProbeSeen sets both, and seeing the probe outweighs the match.
const LiveEvent Identical = LiveEvent::ComparedAs({true, false});
const LiveEvent Different = LiveEvent::ComparedAs({false, false});
const LiveEvent ProbeSeen = LiveEvent::ComparedAs({true, true});
const LiveEvent Freeze = LiveEvent::FrozenAs(true);
const LiveEvent Unfreeze = LiveEvent::FrozenAs(false);

struct Sequence {
    const char* Name;
    std::vector<LiveEvent> Events;
    std::string LastActions; // what the last event asks the window to do
    std::string StateAfter;
};

// Each row gets a machine of its own, so no state passes between rows. Only the last event's
// actions are compared; a row that stops sooner, such as {Show} before {Show, Identical}, covers
// the earlier ones.
void Check(const Sequence& c, bool frozen = false) {
    LiveMachine machine(frozen);
    LiveActions last;
    for (const LiveEvent& e : c.Events) {
        last = machine.On(e);
    }
    EXPECT_EQ(Describe(last), c.LastActions) << c.Name;
    EXPECT_EQ(Describe(machine.State()), c.StateAfter) << c.Name;
    EXPECT_EQ(machine.Live(), machine.State().Proof == LiveProof::Live) << c.Name;
}

} // namespace

// Live needs everything at once: equal captures, no probe seen, not frozen, not hidden. Each row
// after the first breaks at least one of these and must fall back to Snapshot.
TEST(LiveView, TheProofIsLiveOnlyWhenTheCapturesProveIt) {
    struct Case {
        const char* Name;
        ShowCaptures Captures;
        bool Frozen, Hidden;
        LiveProof Proof;
    };
    const Case cases[] = {
        {"identical: left out", {true, false}, false, false, LiveProof::Live},
        // Captured, or the picture moved between the two captures.
        {"different", {false, false}, false, false, LiveProof::Snapshot},
        {"the probe seen", {false, true}, false, false, LiveProof::Snapshot},
        {"the probe seen in a comparison that missed it",
         {true, true},
         false,
         false,
         LiveProof::Snapshot},
        {"frozen", {true, false}, true, false, LiveProof::Snapshot},
        {"hidden or parked", {true, false}, false, true, LiveProof::Snapshot},
        {"frozen and hidden", {true, false}, true, true, LiveProof::Snapshot},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProofAtShow(c.Captures, c.Frozen, c.Hidden), c.Proof) << c.Name;
    }
}

// Exclusion is asked for first and judged by the comparison that follows. A show while live gives
// up the old proof, so the timer stops until a new comparison arrives. Identical captures while
// already live must not start the timer a second time.
TEST(LiveView, EachShowProvesExclusionFromItsCaptures) {
    const Sequence cases[] = {
        {"a show asks for exclusion", {Show}, "AskExclusion", "Excluding Shown"},
        {"identical captures: live, and the timer starts",
         {Show, Identical},
         "StartTimer",
         "Live Excluding Shown"},
        // The user's own captures show the loupe again.
        {"different captures: a snapshot", {Show, Different}, "DropExclusion", "Shown"},
        {"the probe seen: a snapshot", {Show, ProbeSeen}, "DropExclusion", "Shown"},
        {"the next show tries again", {Show, Different, Show}, "AskExclusion", "Excluding Shown"},
        {"and may prove it",
         {Show, Different, Show, Identical},
         "StartTimer",
         "Live Excluding Shown"},
        {"a show while live proves afresh",
         {Show, Identical, Show},
         "StopTimer AskExclusion",
         "Excluding Shown"},
        {"a second comparison while live",
         {Show, Identical, Identical},
         "",
         "Live Excluding Shown"},
        {"a comparison before any show", {Identical}, "", ""},
    };
    for (const Sequence& c : cases) {
        Check(c);
    }
}

// The probe in a capture ends something only while the view is live. After that a late Identical
// changes nothing, since exclusion is no longer asked for; the last row needs a new Show to get
// back to Live.
TEST(LiveView, ALiveCaptureHoldingTheProbeEndsTheLiveViewUntilAShowProvesItAgain) {
    const Sequence cases[] = {
        {"exclusion lost: the capture taken hidden at once",
         {Show, Identical, ProbeCaught},
         "StopTimer DropExclusion RepaintHiddenNow",
         "Shown"},
        {"lost only once", {Show, Identical, ProbeCaught, ProbeCaught}, "", "Shown"},
        // A snapshot's capture holding the probe is a late hide, which the paint handles.
        {"a snapshot's capture", {Show, Different, ProbeCaught}, "", "Shown"},
        {"a capture before the proof", {Show, ProbeCaught}, "", "Excluding Shown"},
        {"hidden captures until the next show",
         {Show, Identical, ProbeCaught, Identical},
         "",
         "Shown"},
        {"which proves it again",
         {Show, Identical, ProbeCaught, Show, Identical},
         "StartTimer",
         "Live Excluding Shown"},
    };
    for (const Sequence& c : cases) {
        Check(c);
    }
}

// A hide undoes just what is in force: timer and exclusion when live, exclusion alone while the
// proof is open, nothing for a snapshot. A comparison that arrives after the hide must not start a
// timer for a loupe no longer shown.
TEST(LiveView, NoTimerRunsWhileHiddenOrParked) {
    const Sequence cases[] = {
        {"hidden while live", {Show, Identical, Hide}, "StopTimer DropExclusion", ""},
        {"hidden before the proof", {Show, Hide}, "DropExclusion", ""},
        {"the proof of a show already hidden", {Show, Hide, Identical}, "", ""},
        {"hidden as a snapshot", {Show, Different, Hide}, "", ""},
        {"hidden twice", {Show, Identical, Hide, Hide}, "", ""},
        {"a hide before any show", {Hide}, "", ""},
    };
    for (const Sequence& c : cases) {
        Check(c);
    }
}

// Freezing leaves Shown as it is, and that decides what an unfreeze does: ask for exclusion at
// once, or leave it to the next show. An Unfreeze when not frozen must not disturb a live view.
TEST(LiveView, FrozenTheLoupeTakesSnapshotsAndUnfrozenItProvesExclusionAgain) {
    const Sequence cases[] = {
        {"freezing while live",
         {Show, Identical, Freeze},
         "StopTimer DropExclusion",
         "Frozen Shown"},
        {"freezing before the proof", {Show, Freeze}, "DropExclusion", "Frozen Shown"},
        {"the proof after the freeze", {Show, Freeze, Identical}, "", "Frozen Shown"},
        {"freezing a snapshot", {Show, Different, Freeze}, "", "Frozen Shown"},
        {"a frozen show asks nothing", {Freeze, Show}, "", "Frozen Shown"},
        {"unfreezing while shown proves it as a show does",
         {Show, Freeze, Unfreeze},
         "AskExclusion",
         "Excluding Shown"},
        {"and is live once proven",
         {Show, Freeze, Unfreeze, Identical},
         "StartTimer",
         "Live Excluding Shown"},
        // Ctrl + L changes the setting, and nothing on the screen.
        {"unfreezing where exclusion is not proven",
         {Show, Freeze, Unfreeze, Different},
         "DropExclusion",
         "Shown"},
        {"unfreezing while hidden waits for the show", {Freeze, Unfreeze}, "", ""},
        {"the same value again", {Show, Identical, Unfreeze}, "", "Live Excluding Shown"},
        {"frozen hidden, then shown", {Freeze, Show, Hide}, "", "Frozen"},
    };
    for (const Sequence& c : cases) {
        Check(c);
    }
    // LiveView 0 in the settings file.
    const Sequence frozenFromTheStart[] = {
        {"a show", {Show}, "", "Frozen Shown"},
        {"a comparison", {Show, Identical}, "", "Frozen Shown"},
        {"unfrozen while shown", {Show, Unfreeze}, "AskExclusion", "Excluding Shown"},
        {"unfrozen while hidden, then shown", {Unfreeze, Show}, "AskExclusion", "Excluding Shown"},
    };
    for (const Sequence& c : frozenFromTheStart) {
        // Here the machine is frozen before its first event. Exclusion is asked for once the loupe
        // is both shown and unfrozen, whichever comes first.
        Check(c, true);
    }
}

// Whatever comes in whatever order: the timer runs exactly while the view is live, each start
// has its stop, and exclusion stays asked for only while the loupe is shown and not frozen.
TEST(LiveView, AnyOrderOfEventsKeepsTheTimerAndTheExclusionInStep) {
    const LiveEvent events[] = {Show,      Hide,      ProbeCaught, Identical,
                                Different, ProbeSeen, Freeze,      Unfreeze};
    constexpr uint32_t EventCount = sizeof events / sizeof events[0];
    for (const bool frozen : {false, true}) {
        LiveMachine machine(frozen);
        // These two follow the actions alone, as a caller that simply obeys them would. Comparing
        // them with the machine's state after each event shows whether the two can drift apart.
        bool timer = false;
        bool excluding = false;
        // Fixed seeds give the same events on each run, so the step printed by a failure can be
        // reached again.
        uint32_t seed = frozen ? 7u : 1u;
        for (int step = 0; step < 20000; ++step) {
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a generator repeat quickly: the lowest three, which the
            // remainder by 8 would take, come round every 8 steps and would give one fixed order
            // of events. Hence the upper half.
            const LiveEvent& e = events[(seed >> 16) % EventCount];
            for (const LiveActionKind a : machine.On(e)) {
                switch (a) {
                case LiveActionKind::StartTimer:
                    ASSERT_FALSE(timer) << step;
                    timer = true;
                    break;
                case LiveActionKind::StopTimer:
                    ASSERT_TRUE(timer) << step;
                    timer = false;
                    break;
                case LiveActionKind::AskExclusion:
                    // No check that it was off: a show while live asks again with no drop in
                    // between.
                    excluding = true;
                    break;
                case LiveActionKind::DropExclusion:
                    ASSERT_TRUE(excluding) << step;
                    excluding = false;
                    break;
                case LiveActionKind::RepaintHiddenNow:
                    // Actions are applied in list order, so a running timer's stop has to come
                    // before the repaint in the same answer.
                    ASSERT_FALSE(timer) << step;
                    break;
                }
            }
            // Compared only after the whole answer is carried out, as the two sides may differ
            // between one action and the next.
            const LiveState& s = machine.State();
            ASSERT_EQ(timer, machine.Live()) << step;
            ASSERT_EQ(excluding, s.Excluding) << step;
            ASSERT_TRUE(!s.Excluding || (s.Shown && !s.Frozen)) << step << Describe(s);
            ASSERT_TRUE(!machine.Live() || s.Excluding) << step << Describe(s);
        }
    }
}

// The expected interval is cost divided by budget, rounded up to a whole millisecond, then held
// between the view's fastest (17 or 100) and 1000. With LiveBudget 3 ms come to 60: enlarged that
// is the answer, while plain stays at 100.
TEST(LiveView, TheRateIsTheViewsOwnLoweredToStayWithinTheBudget) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* Name;
        bool Enlarged;
        double CostMs, Budget;
        uint32_t IntervalMs;
    };
    // Bad input goes two ways: a cost that is negative or not a number counts as free and gives
    // the fastest interval, while a budget that is zero, negative or not a number gives the
    // longest, even at no cost.
    const Case cases[] = {
        // At most 60 Hz enlarged, 10 Hz plain.
        {"enlarged, free", true, 0, LiveBudget, 17},
        {"plain, free", false, 0, LiveBudget, 100},
        {"enlarged, cheap", true, 0.5, LiveBudget, 17},
        {"enlarged, filling the budget at 17 ms", true, 0.85, LiveBudget, 17},
        {"enlarged, just beyond it", true, 0.9, LiveBudget, 18},
        {"enlarged, 1 ms", true, 1, LiveBudget, 20},
        {"enlarged, 3 ms", true, 3, LiveBudget, 60},
        {"plain, 3 ms", false, 3, LiveBudget, 100},
        {"plain, filling the budget at 100 ms", false, 5, LiveBudget, 100},
        {"plain, just beyond it", false, 5.05, LiveBudget, 101},
        // A composed desktop's copy back from the graphics card at 500 x 500.
        {"plain, expensive", false, 12, LiveBudget, 240},
        {"enlarged, expensive", true, 12, LiveBudget, 240},
        {"just within the longest interval", true, 49.9, LiveBudget, 998},
        {"at the longest interval", false, 50, LiveBudget, 1000},
        {"beyond it", true, 80, LiveBudget, 1000},
        {"enormous", false, 1e300, LiveBudget, 1000},
        {"infinite", true, Inf, LiveBudget, 1000},
        // A measurement gone wrong costs nothing.
        {"not a number", true, NaN, LiveBudget, 17},
        {"not a number, plain", false, NaN, LiveBudget, 100},
        {"negative", true, -5, LiveBudget, 17},
        {"minus infinity", false, -Inf, LiveBudget, 100},
        // Other budgets.
        {"a tenth of a core", true, 5, 0.1, 50},
        // Rounding of cost / budget does not add a millisecond.
        {"a hundredth of a core, filled at 111 ms", false, 1.11, 0.01, 111},
        {"just beyond it", false, 1.12001, 0.01, 113},
        {"a whole core", true, 5, 1.0, 17},
        {"a tiny budget", true, 1, 1e-300, 1000},
        {"no budget", true, 0, 0, 1000},
        {"a negative budget", false, 0, -1, 1000},
        {"a budget that is not a number", true, 1, NaN, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LiveIntervalMs(c.Enlarged, c.CostMs, c.Budget), c.IntervalMs) << c.Name;
    }
    EXPECT_EQ(LiveIntervalMs(true, 1), 20u); // the budget is LiveBudget unless told
}

// Over the range of costs: never faster than the view's rate, within the budget wherever the
// longest interval allows, and no slower than the budget needs.
TEST(LiveView, TheIntervalIsTheShortestWithinTheBudget) {
    for (const bool enlarged : {true, false}) {
        const uint32_t fastest = enlarged ? 17 : 100;
        // The range runs to 60 ms, past the 50 ms at which the longest interval is reached, so
        // costs on both sides of that limit are tried.
        for (int hundredths = 0; hundredths <= 6000; ++hundredths) {
            const double cost = hundredths / 100.0;
            const uint32_t interval = LiveIntervalMs(enlarged, cost, LiveBudget);
            ASSERT_GE(interval, fastest) << cost;
            ASSERT_LE(interval, LiveMaxIntervalMs) << cost;
            // At the longest interval the budget may be exceeded: 60 ms in every 1000 is 0.06 of a
            // core, and the interval grows no further.
            if (interval < LiveMaxIntervalMs) {
                ASSERT_LE(cost / interval, LiveBudget + 1e-9) << cost;
            }
            // One millisecond less would go over the budget: a cost of 1 ms gives 20, and 1 / 19
            // is about 0.053. The 1e-9 leaves room for rounding in the division.
            if (interval > fastest) {
                ASSERT_GT(cost / (interval - 1), LiveBudget - 1e-9) << cost;
            }
        }
    }
    // Whole milliseconds cannot give 60 Hz exactly: 17 ms is about 58.8 Hz and 16 ms would be
    // 62.5, too fast. The plain view's 100 ms is exactly 10 Hz, so it is compared for equality.
    EXPECT_GE(1000.0 / LiveIntervalMs(true, 0), LiveEnlargedHz - 2.0);
    EXPECT_LE(1000.0 / LiveIntervalMs(true, 0), LiveEnlargedHz);
    EXPECT_EQ(1000 / LiveIntervalMs(false, 0), LivePlainHz);
}
