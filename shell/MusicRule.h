#pragma once
// How WM_USER+2 starts a scene's music on the window thread: which call the music manager gets
// depends on the current scene, the previous one and whether an event page runs. So the
// intermission and the world map (one track) do not restart a piece that plays, the title and the
// battle always restart, and the stage restarts when entered from the world map and continues after
// a battle.
class MusicControl {
public:
    virtual ~MusicControl() = default;
    virtual void Play(int channel, int track, int midiPause, int force) = 0;
    virtual void Resume(int channel, int track, int mode, int midiPause) = 0;
    virtual void Stop() = 0;
};

struct MusicCall {
    enum class Kind { None, Play, Resume };
    Kind kind = Kind::None;
    int first = 0; // midiPause (Play) or mode (Resume)
    int second = 0; // force (Play) or midiPause (Resume)

    bool operator==(const MusicCall&) const = default;
};

[[nodiscard]] MusicCall DecideSceneMusic(int currentScene, int previousScene, bool eventPageRunning);

// Makes the call on music; nothing when music is null (the manager was not initialised, Bgm = 0).
void StartSceneMusic(MusicControl* music, int channel, int track, int currentScene, int previousScene,
                     bool eventPageRunning);
