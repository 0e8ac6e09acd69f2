#pragma once
// A player of one frame-sequence animation (unit poses, action effects): each step shows a value
// for a number of frames; control steps hold, loop or switch to another sequence.
#include <cstdint>

inline constexpr std::int32_t kAnimHold = -1;   // stay on the step before this one
inline constexpr std::int32_t kAnimLoop = -2;   // back to step 0 of the same sequence
inline constexpr std::int32_t kAnimSwitch = -3; // to the sequence whose number is in duration

struct AnimFrame {
    std::int32_t value;    // the step's value, or a control code
    std::int32_t duration; // frames the step lasts; the sequence number for kAnimSwitch
    std::int32_t reserved;
};

struct AnimPattern {
    std::int32_t frame = 0;
    std::int32_t tick = 0;
    AnimFrame** sequences = nullptr;
    std::int32_t sequence = 0;

    // Starts the given sequence at its step 0.
    static void Set(AnimPattern* ap, int sequence);
    // Advances one frame; the value of the step current afterwards.
    static int Next(AnimPattern* ap);
    // The value of the current step.
    static int Get(AnimPattern* ap);
};
