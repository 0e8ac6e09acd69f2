#include "shell/InitGame.h"

#include "base/MessageBoxes.h"
#include "base/TraceLog.h"
#include "data/Database.h"
#include "data/Event.h"
#include "data/FriendUnit.h"
#include "data/SaveFiles.h"
#include "data/SystemIni.h"
#include "data/WorldMap.h"
#include "game/FrameTiming.h"
#include "game/SceneFactory.h"
#include "game/SceneManager.h"
#include "game/battle/BattleScene.h"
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
#include "shell/FrameInput.h"
#include "shell/GraphicsStartup.h"
#include "shell/MainWindow.h"
#include "shell/SoundStartup.h"
#include "shell/StartDialog.h"
#include "shell/SystemInfo.h"
#include "shell/WindowPlacement.h"

#include <memory>

namespace {

// What InitGame started and UnInitGame still has to release.
struct Started {
    StartupLayers layers;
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

// Step 5 and its mend: a frame rate the timing cannot use is replaced, with a report line.
void ReadIniSettings()
{
    const Vector<IniKeyRef> keys = GameSystem.IniKeyRefs();
    SetIniDefaults(IniValues.slots, keys);
    if (ReadSystemIni(kSystemIniPath, IniValues.slots, keys) == 0) {
        ReportErrorBox("%s", platform::Sjis("System.ini の読み込みに失敗しました！\nSystem.ini のバージョンが古い可能性があります。"));
        SetIniDefaults(IniValues.slots, keys);
    }
    const int frameRate = IniValues[kIniFrameRate];
    if (LimitFrameRate(frameRate) != frameRate) {
        IniValues[kIniFrameRate] = LimitFrameRate(frameRate);
        ReportPrintf(platform::Sjis("System.ini : FrameRate=%d は使えないため %d で動かします"), frameRate,
                     IniValues[kIniFrameRate]);
    }
}

// Step 17: the stored placement, kept wholly on the screen. True when the window is to be shown
// maximised.
bool RestorePlacement(bool direct3D)
{
    if (LoadWindowPlacement(TheWindowPlacement) != 1)
        return false;
    const platform::NativeWindow* native = TheMainWindow.Native();
    const platform::WindowSize screen = native != nullptr ? native->DesktopSize() : platform::WindowSize{640, 480};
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
    StartupLayers layers = StandInStartupLayers();
    UseGraphicsLayer(layers, TheMainWindow.BoundThread());
    UseSoundLayer(layers);
    if (!InitGame(showCommand, layers))
        return false;
    Scene::SetInputStep(SceneInputStep);
    SetEventPageRunner(&TheEventRunner());
    gSceneManager.SetFactory(MakeScene);
    // F6 in a battle restores the running battle's friendly unit instead of the party.
    TheMainWindow.testPlayKeys.restoreBattleUnit = RestoreRunningBattleUnit;
    return true;
}

bool InitGame(int, const StartupLayers& layers)
{
    Started& started = Running();
    started.layers = layers;
    cancelledByUser = false;

    // 1, 2: timer resolution (nothing to do here), the generator, the data version (fixed).
    started.timerPeriod = true;
    platform::SeedRandom(platform::NowMs());

    // 3
    for (const char* folder : kStandardFolders)
        platform::CreateGameFolder(folder);
    platform::GameFolder().Invalidate();

    // 4
    if (GameSystem.LoadFromFile(kSystemDataPath, 1) != 1)
        return LoadFailed(kSystemDataPath);

    // 5, 6
    ReadIniSettings();
    IniValues[kIniSeVolume] = AdjustSeVolume(IniValues[kIniSeVolume]);

    // 7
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

    // 8 to 11
    const bool windowed = AdjustForRenderer(IniValues, true);
    bool direct3D = IniValues[kIniDirect3D] != 0;
    const FrameTiming timing = ComputeFrameTiming(IniValues[kIniFrameRate]);
    gSceneManager.SetTiming(timing);
    InputStates[0].SetRepeat(timing.keyRepeatDelay, timing.keyRepeatInterval);
    layers.scaleBattleSequences(timing.frameScale);

    // 12, 13
    const int desktopDepth = windowed ? layers.desktopColourDepth() : 32;
    IniValues[kIniBpp] = ResolveColourDepth(IniValues[kIniBpp], windowed, desktopDepth);
    const ScreenModeError modeError = CheckScreenMode(direct3D, windowed, IniValues[kIniBpp], desktopDepth);
    if (modeError != ScreenModeError::None) {
        ErrorBox(ScreenModeErrorText(modeError));
        return false;
    }
    if (direct3D && windowed && IniValues[kIniWindowMode] == 2)
        TheMainWindow.AddStyle(platform::WS_THICKFRAME);

    // 14, 15: the window is already the close target (the entry point set it before start-up).
    GraphicsSetup setup;
    setup.direct3D = direct3D;
    setup.bitsPerPixel = IniValues[kIniBpp];
    setup.vsync = IniValues[kIniVSync] != 0;
    setup.windowed = windowed;
    setup.useRefreshRate = setup.vsync;
    // From here on shut-down releases the graphics layer, also what a failed start left behind.
    started.graphics = true;
    if (!layers.initGraphics(setup)) {
        if (!direct3D) {
            DebugLog(platform::Sjis("DDInit失敗"));
            return false;
        }
        layers.releaseGraphics();
        IniValues[kIniDirect3D] = 0;
        direct3D = false;
        setup.direct3D = false;
        ShowMainWindow(false, !windowed);
        if (!layers.initGraphics(setup)) {
            DebugLog(platform::Sjis("DDInit失敗"));
            return false;
        }
    }
    if (!direct3D && windowed)
        TheMainWindow.LimitTrackingSize(); // a window only: a full-screen one covers the display
    {
        FrameHooks hooks;
        auto input = std::make_shared<FrameInput>();
        hooks.pollInput = [input] { input->Poll(); };
        layers.fillFrameHooks(hooks, timing, direct3D);
        gSceneManager.SetFrameHooks(std::move(hooks));
    }

    // 17, 18
    bool maximised = false;
    if (IniValues[kIniWindowMode] != 0)
        maximised = RestorePlacement(direct3D);
    // Also after the fallback, which showed the window already: the stored placement may maximise it.
    ShowMainWindow(maximised, !windowed);

    // 19, 20
    ReportDisplayInfo(layers.displayReport(setup), 1);
    DebugLog(platform::Sjis("DDInit成功"));
    if (!layers.loadPalette(windowed))
        return false;
    DebugLog("1");

    // 21, 22
    if (!direct3D) {
        const bool flip = !windowed && setup.vsync && layers.monitorRefreshRate() >= timing.frameRate;
        layers.setPresentByBlit(!flip);
    }
    DebugLog("2");
    if (!layers.loadStartSurfaces())
        return false;
    DebugLog("2.5");

    // 23, 24
    if (!layers.createFonts(direct3D))
        return false;
    started.fonts = true;
    started.sound = true; // a failed sound start is released too
    if (!layers.initSoundEffects(IniValues[kIniSeVolume])) {
        DebugLog(platform::Sjis("DS_Init失敗！"));
        return false;
    }
    DebugLog("3");

    // 25
    if (IniValues[kIniBgm] != 0) {
        TheMainWindow.SetMusic(layers.initMusic());
        started.music = true;
    }

    // 26
    for (InputState& input : InputStates)
        input.InitJoyButtons();
    if (LoadKeyConfig(kCustomKeyPath, &KeyConfiguration) == 0)
        DefaultKeyConfig(&KeyConfiguration);

    // 27 to 29
    if (!LoadDatabaseTables())
        return false;
    SaveSlotList.assign(kSaveSlotCount, SaveSlotInfo{});

    // 30
    TheMainWindow.SetTitle(GameSystem.gameTitle.c_str());
    DebugLog("4");
    return true;
}

void UnInitGame()
{
    Started& started = Running();
    if (started.graphics && started.fonts) {
        const int glyphs = started.layers.fullWidthGlyphCount ? started.layers.fullWidthGlyphCount() : -1;
        if (glyphs >= 0)
            ReportPrintf("Font16 : %d", glyphs);
    }
    started.timerPeriod = false;
    if (started.sound) {
        started.layers.releaseSoundEffects();
        started.sound = false;
    }
    if (started.music) {
        TheMainWindow.SetMusic(nullptr);
        started.layers.releaseMusic();
        started.music = false;
    }
    gSceneManager.DeleteScenes();
    if (started.fonts) {
        started.layers.releaseFonts();
        started.fonts = false;
    }
    if (started.graphics) {
        started.layers.releaseGraphics();
        started.graphics = false;
    }
}
