// The live view's decisions, free of Windows. Where the window system leaves the loupe out of
// its own captures, the loupe can capture beneath itself without hiding, and so follow a
// changing picture on a timer. The window asks for that exclusion at each show, but the call's
// answer proves nothing (Wine answers FALSE, an old Windows may answer TRUE and still capture
// the window, as a black box): only the captures themselves prove it. This machine keeps what
// has been proven, and answers each event with what the window is to do.
#pragma once

#include <array>
#include <cstdint>

// The live view's rates: at most 60 captures a second in the enlarged view, at most 10 in the
// plain view, which may stand on the screen for hours; and at most this share of one core for
// the captures and paints, the loop's measured cost.
constexpr uint32_t LiveEnlargedHz = 60;
constexpr uint32_t LivePlainHz = 10;
constexpr double LiveBudget = 0.05;
// The longest interval the rate is lowered to, however costly the loop: a view that lags more
// than a second behind reads as frozen.
constexpr uint32_t LiveMaxIntervalMs = 1000;

// The interval between the live loop's captures, in milliseconds: the view's own rate, lowered
// so that costMs (a capture and a paint, as measured) stays within budget of the interval,
// and never beyond LiveMaxIntervalMs. A cost that is not a number or below 0 counts as 0; a
// budget that is not above 0 allows only the longest interval.
uint32_t LiveIntervalMs(bool enlarged, double costMs, double budget = LiveBudget);

enum class LiveProof {
    Live,     // the window system leaves the loupe out: captures need no hide
    Snapshot, // it does not, or it was not shown: captures hide the loupe, as they always did
};

// What a show, or an unfreeze, has seen: the capture taken hidden and the one taken shown.
struct ShowCaptures {
    bool Identical = false; // the two captures are the same, byte for byte
    bool ProbeSeen = false; // the capture taken shown holds the probe the loupe painted
};

// The proof's answer: live only when the two captures are identical and the one taken shown
// holds no probe, the live view is not frozen (LiveView off), and the loupe stands on the
// screen. A capture that holds the probe cannot match one taken hidden, whose area the probe
// never reaches; it is decided here all the same, so a comparison that missed it never makes
// the loupe show itself.
LiveProof ProofAtShow(const ShowCaptures& captures, bool frozen, bool hidden);

enum class LiveEventKind {
    Show,         // the loupe shows, at the mouse or after a hide
    Compared,     // a show's two captures have been compared (Captures)
    ProbeCaught,  // a live capture holds the probe: the window system shows the loupe again
    FrozenChange, // LiveView was set (Frozen: it is now 0)
    Hide,         // the loupe hides or is parked
};

struct LiveEvent {
    LiveEventKind Kind = LiveEventKind::Show;
    ShowCaptures Captures; // Compared
    bool Frozen = false;   // FrozenChange

    static LiveEvent Of(LiveEventKind kind) { return {kind, {}, false}; }
    static LiveEvent ComparedAs(ShowCaptures captures) {
        return {LiveEventKind::Compared, captures, false};
    }
    static LiveEvent FrozenAs(bool frozen) { return {LiveEventKind::FrozenChange, {}, frozen}; }
};

enum class LiveActionKind {
    AskExclusion,     // WDA_EXCLUDEFROMCAPTURE, then the proof's two captures (Compared)
    DropExclusion,    // WDA_NONE: the user's own captures show the loupe again
    RepaintHiddenNow, // paint at once from a capture taken hidden
    StartTimer,       // the live loop's timer, at LiveIntervalMs
    StopTimer,
};

// The actions of one event, in the order they are to be carried out.
class LiveActions {
public:
    static constexpr int Capacity = 4;

    void Add(LiveActionKind kind);
    const LiveActionKind* begin() const { return Items.data(); }
    const LiveActionKind* end() const { return Items.data() + Count; }
    int Size() const { return Count; }
    bool Empty() const { return Count == 0; }

private:
    std::array<LiveActionKind, Capacity> Items{};
    int Count = 0;
};

struct LiveState {
    LiveProof Proof = LiveProof::Snapshot;
    bool Excluding = false; // exclusion asked for and not yet set back
    bool Frozen = false;    // LiveView off
    bool Shown = false;     // the loupe stands on the screen
};
bool operator==(const LiveState& a, const LiveState& b);

class LiveMachine {
public:
    explicit LiveMachine(bool frozen = false) { Now.Frozen = frozen; }

    const LiveState& State() const { return Now; }
    // Captures take the picture beneath without hiding the loupe, and the timer runs.
    bool Live() const { return Now.Proof == LiveProof::Live; }

    LiveActions On(const LiveEvent& event);

private:
    void EndLive(LiveActions& out);

    LiveState Now;
};
