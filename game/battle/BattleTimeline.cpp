// The speed-gauge timeline: turns handed out by full gauges, the forecast of both units' turns,
// the time skill's shift of the round, and the bar's marks.
#include "data/NumberConversion.h"
#include "data/ValueOperations.h"
#include "game/battle/BattleCore.h"

#include <algorithm>

namespace {

// Gauge spent by one turn; what is left over stays in the gauge for the next one.
inline constexpr int kTurnCost = 1000;

BattleUnit& FirstSide(BattleState& state)
{
    return state.units[state.firstSide];
}

BattleUnit& SecondSide(BattleState& state)
{
    return state.units[1 - state.firstSide];
}

struct Rates {
    int first;
    int second;
};

// Both rates come from the current speeds, so a speed change during the battle alters the gauges
// and the forecast from the next call on.
Rates GaugeRates(BattleState& state)
{
    const BattleUnit& first = FirstSide(state);
    const BattleUnit& second = SecondSide(state);
    return {first.GaugeRate(second.Current(kStatSpeed), state.params),
            second.GaugeRate(first.Current(kStatSpeed), state.params)};
}

// Adds in 64 bits so that the sum cannot overflow, then keeps it within 0 and INT32_MAX.
int32_t AddToGauge(int32_t gauge, int rate)
{
    return ClampTo(std::max<int64_t>(int64_t{gauge} + rate, 0), 0, INT32_MAX);
}

// The second side waits while the setting asks it to and the first side has not acted yet.
bool SecondWaits(BattleState& state)
{
    return state.params.secondWaitsForFirst != 0 && FirstSide(state).acted == 0;
}

// Spends a turn of the unit: the gauge, and its forecast entry of this round becomes taken.
void TakeTurn(BattleState& state, BattleUnit& unit)
{
    unit.gauge -= kTurnCost;
    for (TurnEntry& entry : unit.turns) {
        // The unit counts as having acted only when a pending entry of this very round is found,
        // so the forecast must be up to date before a turn is taken. SecondWaits depends on that
        // mark.
        if (entry.used == 0 && entry.round == state.round) {
            entry.used = 1;
            unit.acted = 1;
            break;
        }
    }
}

} // namespace

namespace {

// Counts a turn handed out; false once too many came without time moving on.
bool CountTurn(BattleState& state)
{
    // The time skill can set the round back. Only a round beyond the furthest one reached resets
    // the count, so replaying earlier rounds still uses up the limit.
    if (state.round > state.furthestRound) {
        state.furthestRound = state.round;
        state.stalledTurns = 0;
    }
    ++state.stalledTurns;
    if (state.stalledTurns <= kStalledTurnLimit)
        return true;
    // Moving the round to the limit makes every later NextTurn report the end as well, as long as
    // the round stays there.
    state.round = state.roundLimit;
    return false;
}

// Spends a gauge that is already full before time moves; otherwise moves on by a single round.
// Returns 0 when nobody acts in it, 1 for the friendly unit, 2 for the enemy and 3 at the round
// limit, where the gauges no longer grow.
int AdvanceRound(BattleState& state)
{
    if (const int taken = TakeTurnEntry(state); taken != 0)
        return taken;
    const Rates rates = GaugeRates(state);
    ++state.round;
    if (state.round >= state.roundLimit)
        return 3;
    BattleUnit& first = FirstSide(state);
    BattleUnit& second = SecondSide(state);
    const bool secondWaits = SecondWaits(state);
    first.gauge = AddToGauge(first.gauge, rates.first);
    if (!secondWaits)
        second.gauge = AddToGauge(second.gauge, rates.second);
    return TakeTurnEntry(state);
}

} // namespace

int NextTurn(BattleState& state)
{
    if (state.round >= state.roundLimit)
        return 3;
    const int result = AdvanceRound(state);
    if ((result == 1 || result == 2) && !CountTurn(state))
        return 3;
    return result;
}

// The first side goes before the second and may act repeatedly while its gauge lasts. Once it has
// acted, firstActed holds the second side back until a call finds no turn and clears the flag, so
// a second side with a full gauge acts one round later. BuildTurnSchedule forecasts the same
// delay.
int TakeTurnEntry(BattleState& state)
{
    BattleUnit& first = FirstSide(state);
    BattleUnit& second = SecondSide(state);
    int actor;
    if (first.gauge >= kTurnCost) {
        TakeTurn(state, first);
        state.firstActed = 1;
        actor = state.firstSide;
    } else if (second.gauge >= kTurnCost && state.firstActed == 0) {
        TakeTurn(state, second);
        actor = 1 - state.firstSide;
    } else {
        state.firstActed = 0;
        return 0;
    }
    state.playerTurn = actor == kFriendlyUnit ? 1 : 0;
    return actor == kFriendlyUnit ? 1 : 2;
}

// Leaves only the taken turns, ready for a new forecast. A refund also drops the unit's latest
// taken turn of the current round.
void PruneTurnList(BattleState& state, int unitIndex, int refund)
{
    std::vector<TurnEntry>& turns = state.units[unitIndex].turns;
    if (refund != 0) {
        for (auto it = turns.rbegin(); it != turns.rend(); ++it) {
            if (it->used != 0 && it->round == state.round) {
                // The base of a reverse iterator points one element further on, so the next one's
                // base is the entry found.
                turns.erase(std::next(it).base());
                break;
            }
        }
    }
    std::erase_if(turns, [](const TurnEntry& e) { return e.used == 0; });
}

// Simulates the gauges up to the round limit without changing them. The first side must be done
// before the second, whose waiting and delays are read from the first side's entries.
void BuildTurnSchedule(BattleState& state, int refund)
{
    const Rates rates = GaugeRates(state);
    PruneTurnList(state, kFriendlyUnit, refund);
    PruneTurnList(state, kEnemyUnit, refund);
    BattleUnit& first = FirstSide(state);
    BattleUnit& second = SecondSide(state);

    int64_t g = first.gauge;
    for (int32_t t = state.round; t < state.roundLimit; ++t) {
        // The gauge already holds the current round's growth. With gauge 700 and rate 100 the
        // first turn falls three rounds ahead.
        if (t != state.round) {
            g += rates.first;
            if (g < 0) {
                g = 0;
                continue;
            }
        }
        if (g >= kTurnCost) {
            // A gauge may pay for several turns at once: 2300 gives two entries in this round and
            // leaves 300.
            const int64_t n = g / kTurnCost;
            g -= kTurnCost * n;
            first.turns.insert(first.turns.end(), static_cast<std::size_t>(n), TurnEntry{t, 0});
        }
    }

    const bool secondWaits = SecondWaits(state);
    g = second.gauge;
    for (int32_t t = state.round; t < state.roundLimit; ++t) {
        if (t != state.round) {
            // A waiting second side starts to grow only after the round of the first side's
            // earliest entry, and not at all when there is none.
            const bool grows = !secondWaits || (!first.turns.empty() && t > first.turns.front().round);
            if (grows) {
                g += rates.second;
                if (g < 0) {
                    g = 0;
                    continue;
                }
            }
        }
        if (g >= kTurnCost) {
            const int64_t n = g / kTurnCost;
            g -= kTurnCost * n;
            for (int64_t i = 0; i < n; ++i) {
                // A turn that falls into a round the first side acts in shows a round later.
                int32_t p = t;
                // One pass is enough because the first side's entries are in ascending rounds:
                // with entries at 4 and 5, a turn due at 4 moves to 6.
                for (const TurnEntry& entry : first.turns) {
                    if (entry.round == p)
                        ++p;
                }
                if (p < state.roundLimit)
                    second.turns.push_back(TurnEntry{p, 0});
            }
        }
    }
}

// Steps count entries of this unit's list, not rounds, starting from its latest taken turn of the
// current round. With turns at rounds 3 (current), 7 and 11, two steps lead to 11 and minus one to
// 0; past the end leads to the round limit. Without a taken turn in this round nothing changes and
// the result is false.
bool ShiftTurnList(BattleState& state, int steps, int unitIndex)
{
    const std::vector<TurnEntry>& turns = state.units[unitIndex].turns;
    int64_t current = -1;
    for (int64_t i = static_cast<int64_t>(turns.size()) - 1; i >= 0; --i) {
        if (turns[i].used != 0 && turns[i].round == state.round) {
            current = i;
            break;
        }
    }
    if (current < 0)
        return false;
    const int64_t j = current + steps;
    if (j <= -1)
        state.round = 0;
    else if (j >= static_cast<int64_t>(turns.size()))
        state.round = state.roundLimit;
    else
        state.round = turns[j].round;
    const int32_t round = state.round;
    // Taken turns at or after the new round are forgotten for both units. Pending entries stay as
    // they were until BuildTurnSchedule replaces them.
    for (BattleUnit& unit : state.units)
        std::erase_if(unit.turns, [round](const TurnEntry& e) { return e.used != 0 && e.round >= round; });
    return true;
}

std::vector<TimelineMark> TimelineMarks(const BattleState& state, int x, int pointerFrame)
{
    std::vector<TimelineMark> marks;
    // A limit of 0 would divide by zero in the scale below.
    if (state.roundLimit == 0)
        return marks;
    const double scale = static_cast<double>(kTimelineWidth) / state.roundLimit;
    const auto at = [&](int32_t round) { return CheckedFtol(x + round * scale); };
    const int cells[2][2] = {{528, 536}, {544, 552}}; // pending, used
    for (int u = 0; u < 2; ++u) {
        for (const TurnEntry& entry : state.units[u].turns)
            marks.push_back({at(entry.round), cells[u][entry.used != 0 ? 1 : 0]});
    }
    // The pointer comes last in the list, after the marks of both units.
    marks.push_back({at(state.round), 512 + pointerFrame});
    return marks;
}

// At a frame scale of 1, calls 1 to 20 give 0 and calls 21 to 40 give 4, then the cycle starts
// again.
int TimelineBlink::Step(double frameScale)
{
    ++counter;
    const int frame = counter <= 20 * frameScale ? 0 : 4;
    if (counter >= 40 * frameScale)
        counter = 0;
    return frame;
}
