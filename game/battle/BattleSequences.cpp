#include "game/battle/BattleSequences.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr std::int32_t kForEver = std::numeric_limits<std::int32_t>::max();

// The counts at 60 frames per second.
constexpr std::array<AnimFrame, 2> kStanding{{{0, kForEver, 0}, {kAnimLoop, 0, 0}}};
constexpr std::array<AnimFrame, 4> kActing{{{0, 6, 0}, {1, 6, 0}, {2, 6, 0}, {kAnimSwitch, 0, 0}}};
// The effect stands on its end value until the scene, which stops at it, starts the next one.
constexpr std::array<AnimFrame, 3> kEffect{{{0, 11, 0}, {1, 18, 0}, {kActionEffectEnd, kForEver, 0}}};

std::array<AnimFrame, kStanding.size()> standing = kStanding;
std::array<AnimFrame, kActing.size()> acting = kActing;
std::array<AnimFrame, kEffect.size()> effect = kEffect;

template <std::size_t N>
void Scale(std::array<AnimFrame, N>& scaled, const std::array<AnimFrame, N>& base, double frameScale)
{
    for (std::size_t i = 0; i < N; ++i) {
        scaled[i] = base[i];
        // Control steps carry no frame count (a switch carries a sequence number).
        if (base[i].value < 0 || base[i].duration == kForEver)
            continue;
        const double frames = std::trunc(base[i].duration * frameScale);
        scaled[i].duration = static_cast<std::int32_t>(std::clamp(frames, 0.0, static_cast<double>(kForEver)));
    }
}

} // namespace

AnimFrame* BattleUnitSequences[2] = {standing.data(), acting.data()};
AnimFrame* ActionEffectSequences[1] = {effect.data()};

void ScaleBattleSequences(double frameScale)
{
    Scale(standing, kStanding, frameScale);
    Scale(acting, kActing, frameScale);
    Scale(effect, kEffect, frameScale);
}
