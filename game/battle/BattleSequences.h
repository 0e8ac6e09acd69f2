#pragma once
// The battle's built-in animation sequences: the two poses of a battle unit (standing, acting) and
// the action effect. Their frame counts are those of 60 frames per second; start-up scales them
// once to the configured frame rate, so a pose or an effect lasts as long at every rate.
#include "media/graphics/AnimPattern.h"

#include <cstdint>

// The effect pattern stands on this value once its two frames have been shown.
inline constexpr std::int32_t kActionEffectEnd = -4;

// Sequence 0 stands on frame 0 without end; sequence 1 shows frames 0, 1, 2 and goes back to 0.
extern AnimFrame* BattleUnitSequences[2];
// One sequence: effect frame 0, then frame 1, then kActionEffectEnd.
extern AnimFrame* ActionEffectSequences[1];

// Every frame count := trunc(count at 60 frames per second × frameScale). The standing pose's
// endless hold stays endless, and the steps that switch or loop keep their meaning. Scaling again
// starts from the 60-frame counts.
void ScaleBattleSequences(double frameScale);
