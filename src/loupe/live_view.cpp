#include "loupe/live_view.h"

#include <algorithm>
#include <cassert>
#include <cmath>

uint32_t LiveIntervalMs(bool enlarged, double costMs, double budget) {
    const uint32_t hz = enlarged ? LiveEnlargedHz : LivePlainHz;
    const uint32_t fastest = (1000 + hz - 1) / hz; // 17 ms keeps 60 Hz an upper bound
    if (!(budget > 0)) {
        return LiveMaxIntervalMs; // written so that a NaN budget lands here too
    }
    const double cost = costMs > 0 ? costMs : 0; // and a NaN cost here
    // A cost that fills the budget to within rounding fits it: 1.11 ms at 1 % is 111 ms, not
    // the 112 that 1.11 / 0.01 = 111.00000000000001 would round up to.
    const double needed = std::max(0.0, std::ceil(cost / budget - 1e-6));
    if (!(needed < LiveMaxIntervalMs)) {
        return LiveMaxIntervalMs; // an infinite cost too
    }
    return std::max(fastest, static_cast<uint32_t>(needed));
}

LiveProof ProofAtShow(const ShowCaptures& captures, bool frozen, bool hidden) {
    const bool proven = captures.Identical && !captures.ProbeSeen;
    return proven && !frozen && !hidden ? LiveProof::Live : LiveProof::Snapshot;
}

void LiveActions::Add(LiveActionKind kind) {
    assert(Count < Capacity);
    if (Count < Capacity) {
        Items[Count++] = kind;
    }
}

bool operator==(const LiveState& a, const LiveState& b) {
    return a.Proof == b.Proof && a.Excluding == b.Excluding && a.Frozen == b.Frozen &&
           a.Shown == b.Shown;
}

LiveActions LiveMachine::On(const LiveEvent& event) {
    using A = LiveActionKind;
    LiveActions out;
    switch (event.Kind) {
    case LiveEventKind::Show:
        // Each show proves exclusion afresh: the loupe may stand on another monitor, or the
        // desktop may have stopped composing while it was hidden.
        EndLive(out);
        Now.Shown = true;
        if (!Now.Frozen) {
            out.Add(A::AskExclusion);
            Now.Excluding = true;
        }
        break;
    case LiveEventKind::Compared:
        // Exclusion set back since it was asked for (a hide, a freeze) leaves nothing to prove.
        if (!Now.Excluding) {
            break;
        }
        if (ProofAtShow(event.Captures, Now.Frozen, !Now.Shown) == LiveProof::Live) {
            if (!Live()) {
                out.Add(A::StartTimer);
            }
            Now.Proof = LiveProof::Live;
        } else {
            // Not left out, or the picture moved between the two captures: a snapshot, and the
            // user's own captures show the loupe as before. The next show tries again.
            EndLive(out);
            out.Add(A::DropExclusion);
            Now.Excluding = false;
        }
        break;
    case LiveEventKind::ProbeCaught:
        // Composition stopped, or a remote session began. The capture is never shown; the view
        // shows at once what lies beneath now, captured hidden as before the proof.
        if (Live()) {
            EndLive(out);
            out.Add(A::DropExclusion);
            out.Add(A::RepaintHiddenNow);
            Now.Excluding = false;
        }
        break;
    case LiveEventKind::FrozenChange:
        if (event.Frozen == Now.Frozen) {
            break;
        }
        Now.Frozen = event.Frozen;
        if (Now.Frozen) {
            // Snapshots again, and captures show the loupe again.
            EndLive(out);
            if (Now.Excluding) {
                out.Add(A::DropExclusion);
                Now.Excluding = false;
            }
        } else if (Now.Shown) {
            // Proved again, as at a show; hidden, the next show proves it.
            out.Add(A::AskExclusion);
            Now.Excluding = true;
        }
        break;
    case LiveEventKind::Hide:
        EndLive(out);
        if (Now.Excluding) {
            out.Add(A::DropExclusion);
            Now.Excluding = false;
        }
        Now.Shown = false;
        break;
    }
    return out;
}

void LiveMachine::EndLive(LiveActions& out) {
    if (Live()) {
        out.Add(LiveActionKind::StopTimer);
        Now.Proof = LiveProof::Snapshot;
    }
}
