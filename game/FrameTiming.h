#pragma once
// How the configured frame rate scales the game's counts, which are all given for 60 frames a
// second: computed once at start-up and handed to the scene manager and the input layer.

struct FrameTiming {
    int frameRate = 60;
    double frameScale = 1.0; // frame counts given for 60 fps are multiplied by this
    double frameStep = 1.0;  // per-frame distances are multiplied by this
    int fadeSpeed = 10;
    int keyRepeatDelay = 18;
    int keyRepeatInterval = 6;
};

// The frame rates the player runs at: below 1 (which would divide by zero; "FrameRate = 30" reads
// as 0) it is 60, above 600 (where the fade step would be 0 and no fade would ever end) 600.
inline constexpr int kMaxFrameRate = 600;
[[nodiscard]] int LimitFrameRate(int frameRate);

// The timing of a frame rate, limited as above.
[[nodiscard]] FrameTiming ComputeFrameTiming(int frameRate);
