/*
 * Separates the choice of music call from making it: DecideSceneMusic works on plain values alone,
 * and StartSceneMusic passes its result to the manager.
 */
#include "shell/MusicRule.h"

#include "game/Scene.h"

MusicCall DecideSceneMusic(int currentScene, int previousScene, bool eventPageRunning)
{
    using Kind = MusicCall::Kind;
    switch (currentScene) {
    case kSceneTitle:
    case kSceneBattle:
        return {Kind::Play, 0, 1};
    case kSceneIntermission:
    case kSceneWorldMap:
        return {Kind::Play, 0, 0};
    case kSceneStage:
        // Tested before the battle case, so a stage entered from battle while an event page runs
        // plays anew instead of resuming.
        if (eventPageRunning || previousScene == kSceneWorldMap)
            return {Kind::Play, 1, 1};
        if (previousScene == kSceneBattle)
            return {Kind::Resume, 1, 1};
        // Coming from any other scene yields Kind::None, and StartSceneMusic then makes no call.
        return {};
    default:
        return {};
    }
}

void StartSceneMusic(MusicControl* music, int channel, int track, int currentScene, int previousScene,
                     bool eventPageRunning)
{
    if (music == nullptr)
        return;
    const MusicCall call = DecideSceneMusic(currentScene, previousScene, eventPageRunning);
    if (call.kind == MusicCall::Kind::Play)
        music->Play(channel, track, call.first, call.second);
    else if (call.kind == MusicCall::Kind::Resume)
        music->Resume(channel, track, call.first, call.second);
}
