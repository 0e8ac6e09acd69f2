#include "shell/InitGame.h"

#include "base/MessageBoxes.h"
#include "base/Report.h"
#include "base/TraceLog.h"
#include "data/ClassRecord.h"
#include "data/Database.h"
#include "data/Event.h"
#include "data/FriendUnit.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SaveFiles.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "data/SystemIni.h"
#include "data/WorldMap.h"
#include "game/FrameTiming.h"
#include "game/SceneFactory.h"
#include "game/SceneManager.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleSequences.h"
#include "media/input/InputState.h"
#include "media/input/KeyConfig.h"
#include "platform/CRandom.h"
#include "platform/Clock.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "platform/window/WindowMessages.h"
#include "shell/BootSettings.h"
#include "shell/EventRunner.h"
#include "shell/GameFrameSteps.h"
#include "shell/GraphicsStartup.h"
#include "shell/MainWindow.h"
#include "shell/SoundStartup.h"
#include "shell/StartDialog.h"
#include "shell/StartupSettings.h"
#include "shell/SystemInfo.h"
#include "shell/WindowPlacement.h"

#include <memory>

namespace {

// What InitGame started and UnInitGame still has to release.
struct Started {
    GraphicsLayer* graphicsLayer = nullptr;
    SoundLayer* soundLayer = nullptr;
    // The player's own layers, when InitGame made them.
    std::unique_ptr<DeviceGraphicsLayer> deviceGraphics;
    std::unique_ptr<DeviceSoundLayer> deviceSound;
    std::unique_ptr<GameFrameSteps> frameSteps;
    bool graphics = false;
    bool fonts = false;
    bool sound = false;
    bool music = false;
    bool timerPeriod = false;
};

Started& Running()
{
    static Started started;
    return started;
}

// Set only when the dialog returns Cancel. The start sequence clears it first, so an earlier
// cancel does not show in a later start.
bool cancelledByUser = false;

bool LoadFailed(const char* path)
{
    ErrorBoxF(platform::Sjis("%s のロードに失敗！"), path);
    platform::RequestCloseAfterFailure();
    return false;
}

// Full screen takes the whole display (both back ends); a window is shown normally or maximised.
void ShowMainWindow(bool maximised, bool fullScreen)
{
    TheMainWindow.SetFullScreen(fullScreen);
    if (maximised && !fullScreen)
        TheMainWindow.ShowMaximized();
    else
        TheMainWindow.Show();
}

// "System.ini" over the defaults; a frame rate the timing cannot use is replaced, with a report
// line.
void ReadIniSettings()
{
    const Vector<IniKeyRef> keys = GameSystem.IniKeyRefs();
    SetIniDefaults(IniValues.slots, keys);
    // The read works directly on the live slots, so after a failure the defaults are set again and
    // nothing from the attempt remains. Start-up then goes on with the defaults instead of
    // stopping.
    if (ReadSystemIni(kSystemIniPath, IniValues.slots, keys) == 0) {
        ReportErrorBox("%s", platform::Sjis("System.ini の読み込みに失敗しました！\nSystem.ini のバージョンが古い可能性があります。"));
        SetIniDefaults(IniValues.slots, keys);
    }
    const int frameRate = IniValues[kIniFrameRate];
    // LimitFrameRate hands a usable rate back unchanged, so a difference means the setting was
    // replaced. ComputeFrameTiming later gets the corrected value.
    if (LimitFrameRate(frameRate) != frameRate) {
        IniValues[kIniFrameRate] = LimitFrameRate(frameRate);
        ReportPrintf(platform::Sjis("System.ini : FrameRate=%d は使えないため %d で動かします"), frameRate,
                     IniValues[kIniFrameRate]);
    }
}

// The stored placement, kept wholly on the screen. True when the window is to be shown
// maximised.
bool RestorePlacement(bool direct3D)
{
    if (LoadWindowPlacement(TheWindowPlacement) != 1)
        return false;
    const platform::NativeWindow* native = TheMainWindow.Native();
    // Without a native window there is no desktop to ask, so 640 by 480 is assumed.
    const platform::WindowSize screen = native != nullptr ? native->DesktopSize() : platform::WindowSize{640, 480};
    // A stored size is applied only for window mode 2 under Direct3D, the combination for which
    // InitGame adds the sizing border. Otherwise only the position can be restored.
    const bool resizable = direct3D && IniValues[kIniWindowMode] == 2;
    const FittedPlacement fitted =
        FitToScreen(TheWindowPlacement, screen.width, screen.height, TheMainWindow.clientRect.right,
                    TheMainWindow.clientRect.bottom, TheMainWindow.frameLeft + TheMainWindow.frameRight,
                    TheMainWindow.frameTop + TheMainWindow.frameBottom, resizable);
    TheMainWindow.Move(fitted.x, fitted.y);
    if (fitted.resize)
        TheMainWindow.Resize(fitted.width, fitted.height);
    return TheWindowPlacement.maximised != 0;
}

// Stops at the first file that fails, so the user sees one box and the files after it are not
// read.
bool LoadDatabaseTables()
{
    if (LoadCatalogueFile(kLandDataPath, LandTable) != 1)
        return LoadFailed(kLandDataPath);
    if (LoadCatalogueFile(kSkillDataPath, SkillTable) != 1)
        return LoadFailed(kSkillDataPath);
    if (LoadCatalogueFile(kItemDataPath, ItemTable) != 1)
        return LoadFailed(kItemDataPath);
    if (LoadCatalogueFile(kClassDataPath, ClassTable) != 1)
        return LoadFailed(kClassDataPath);
    if (LoadFriendTemplatesFile(FriendTemplates) != 1)
        return LoadFailed(kFriendDataPath);
    if (GameWorldMap.LoadFromFile(kWorldMapPath, 1) != 1)
        return LoadFailed(kWorldMapPath);
    if (StartEvent.LoadFromFile(kStartEventPath, 1) != 1)
        return LoadFailed(kStartEventPath);
    return true;
}

} // namespace

bool StartCancelledByUser()
{
    return cancelledByUser;
}

bool InitGame(int showCommand)
{
    Started& started = Running();
    started.deviceGraphics = std::make_unique<DeviceGraphicsLayer>(TheMainWindow.BoundThread());
    started.deviceSound = std::make_unique<DeviceSoundLayer>();
    if (!InitGame(showCommand, StartupLayers{*started.deviceGraphics, *started.deviceSound}))
        return false;
    SetEventPageRunner(&TheEventRunner());
    gSceneManager.SetFactory(MakeScene);
    // F6 in a battle restores the running battle's friendly unit instead of the party.
    TheMainWindow.testPlayKeys.restoreBattleUnit = RestoreRunningBattleUnit;
    return true;
}

bool InitGame(int, const StartupLayers& layers)
{
    Started& started = Running();
    started.graphicsLayer = &layers.graphics;
    started.soundLayer = &layers.sound;
    cancelledByUser = false;
    GraphicsLayer& graphics = layers.graphics;
    SoundLayer& sound = layers.sound;

    // Timer resolution (nothing to do here) and the generator; the data version is fixed.
    started.timerPeriod = true;
    platform::SeedRandom(platform::NowMs());

    // The standard folders, then the system data.
    for (const char* folder : kStandardFolders)
        platform::CreateGameFolder(folder);
    platform::GameFolder().Invalidate();
    if (GameSystem.LoadFromFile(kSystemDataPath, 1) != 1)
        return LoadFailed(kSystemDataPath);

    ReadIniSettings();
    IniValues[kIniSeVolume] = AdjustSeVolume(IniValues[kIniSeVolume]);

    // Direct3D=2 and above: the start dialog chooses the renderer, unless told to skip it.
    if (IniValues[kIniDirect3D] >= 2) {
        LoadBootSettings(TheBootSettings);
        if (TheBootSettings.skipDialog == 0) {
            const StartDialogChoice choice = RunStartDialog(TheBootSettings, GameSystem.gameTitle.c_str());
            if (choice != StartDialogChoice::Start) {
                cancelledByUser = choice == StartDialogChoice::Cancel;
                return false;
            }
        }
        IniValues[kIniDirect3D] = TheBootSettings.renderer == 1 ? 1 : 0;
    } else if (IniValues[kIniDirect3D] < 0) {
        IniValues[kIniDirect3D] = 1;
    }

    // The renderer's screen settings, then the frame timing for the manager, key repeat and the
    // battle's built-in sequences.
    const bool windowed = AdjustForRenderer(IniValues, true);
    bool direct3D = IniValues[kIniDirect3D] != 0;
    const FrameTiming timing = ComputeFrameTiming(IniValues[kIniFrameRate]);
    gSceneManager.SetTiming(timing);
    InputStates[0].SetRepeat(timing.keyRepeatDelay, timing.keyRepeatInterval);
    ScaleBattleSequences(timing.frameScale);

    // The colour depth against the desktop's, and whether this screen mode can run.
    const int desktopDepth = windowed ? graphics.DesktopColourDepth() : 32;
    IniValues[kIniBpp] = ResolveColourDepth(IniValues[kIniBpp], windowed, desktopDepth);
    const ScreenModeError modeError = CheckScreenMode(direct3D, windowed, IniValues[kIniBpp], desktopDepth);
    if (modeError != ScreenModeError::None) {
        ErrorBox(ScreenModeErrorText(modeError));
        return false;
    }
    if (direct3D && windowed && IniValues[kIniWindowMode] == 2)
        TheMainWindow.AddStyle(platform::WS_THICKFRAME);

    // The graphics layer, falling back from Direct3D to DirectDraw. The window is already the close
    // target (the entry point set it before start-up).
    GraphicsSetup setup;
    setup.direct3D = direct3D;
    setup.bitsPerPixel = IniValues[kIniBpp];
    setup.vsync = IniValues[kIniVSync] != 0;
    setup.windowed = windowed;
    setup.useRefreshRate = setup.vsync;
    // From here on shut-down releases the graphics layer, also what a failed start left behind.
    started.graphics = true;
    if (!graphics.Init(setup)) {
        if (!direct3D) {
            DebugLog(platform::Sjis("DDInit失敗"));
            return false;
        }
        graphics.Release();
        IniValues[kIniDirect3D] = 0;
        direct3D = false;
        setup.direct3D = false;
        ShowMainWindow(false, !windowed);
        if (!graphics.Init(setup)) {
            DebugLog(platform::Sjis("DDInit失敗"));
            return false;
        }
    }
    if (!direct3D && windowed)
        TheMainWindow.LimitTrackingSize(); // a window only: a full-screen one covers the display
    graphics.ConfigureFrame(timing, direct3D);
    auto steps = std::make_unique<GameFrameSteps>(graphics);
    gSceneManager.SetFrameSteps(steps.get());
    started.frameSteps = std::move(steps);

    // The stored window placement, then the window shown.
    bool maximised = false;
    if (IniValues[kIniWindowMode] != 0)
        maximised = RestorePlacement(direct3D);
    // Also after the fallback, which showed the window already: the stored placement may maximise it.
    ShowMainWindow(maximised, !windowed);

    // The display's lines in the report, then the palette.
    ReportDisplayInfo(graphics.DisplayReport(setup), 1);
    DebugLog(platform::Sjis("DDInit成功"));
    if (!graphics.LoadPalette(windowed))
        return false;
    DebugLog("1");

    // DirectDraw flips in full screen with vsync when the display keeps up with the frame rate,
    // else it blits; then the first surfaces.
    if (!direct3D) {
        const bool flip = !windowed && setup.vsync && graphics.MonitorRefreshRate() >= timing.frameRate;
        graphics.SetPresentByBlit(!flip);
    }
    DebugLog("2");
    if (!graphics.LoadStartSurfaces())
        return false;
    DebugLog("2.5");

    // Fonts and sound effects.
    if (!graphics.CreateFonts(direct3D))
        return false;
    started.fonts = true;
    started.sound = true; // a failed sound start is released too
    if (!sound.InitSoundEffects(IniValues[kIniSeVolume])) {
        DebugLog(platform::Sjis("DS_Init失敗！"));
        return false;
    }
    DebugLog("3");

    // Music, when "System.ini" asks for it.
    if (IniValues[kIniBgm] != 0) {
        TheMainWindow.SetMusic(sound.InitMusic());
        started.music = true;
    }

    // Joystick buttons and the key configuration.
    for (InputState& input : InputStates)
        input.InitJoyButtons();
    if (LoadKeyConfig(kCustomKeyPath, &KeyConfiguration) == 0)
        DefaultKeyConfig(&KeyConfiguration);

    // The database, and empty save slots.
    if (!LoadDatabaseTables())
        return false;
    SaveSlotList.assign(kSaveSlotCount, SaveSlotInfo{});

    TheMainWindow.SetTitle(GameSystem.gameTitle.c_str());
    DebugLog("4");
    return true;
}

void UnInitGame()
{
    Started& started = Running();
    if (started.graphics && started.fonts) {
        const int glyphs = started.graphicsLayer->FullWidthGlyphCount();
        if (glyphs >= 0)
            ReportPrintf("Font16 : %d", glyphs);
    }
    started.timerPeriod = false;
    if (started.sound) {
        started.soundLayer->ReleaseSoundEffects();
        started.sound = false;
    }
    if (started.music) {
        TheMainWindow.SetMusic(nullptr);
        started.soundLayer->ReleaseMusic();
        started.music = false;
    }
    gSceneManager.DeleteScenes();
    // No frame runs after this; the steps go before the graphics layer they show frames through.
    gSceneManager.SetFrameSteps(nullptr);
    started.frameSteps.reset();
    if (started.fonts) {
        started.graphicsLayer->ReleaseFonts();
        started.fonts = false;
    }
    if (started.graphics) {
        started.graphicsLayer->Release();
        started.graphics = false;
    }
}
