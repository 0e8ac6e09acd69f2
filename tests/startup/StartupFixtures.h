/*
 * Runs the real InitGame on a minimal set of data files and lets a test see what it did. The
 * set-up resets the process-wide state, opens the report and saves the files from the global
 * tables. A test may then change System.ini or set a failure flag on a layer before it calls
 * Start. Afterwards it reads the layers' counters, the recorded boxes and the report. The
 * tear-down undoes the start before it resets the shared state again.
 */
#pragma once
// A small startable game folder written in the test's own temporary folder, the recorded boxes, and
// start-up layers that count what was started and released and can be made to fail.
#include "base/ProcessFlags.h"
#include "base/Report.h"
#include "data/ClassRecord.h"
#include "data/Database.h"
#include "data/Event.h"
#include "data/FriendUnit.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "data/SystemIni.h"
#include "data/WorldMap.h"
#include "game/SceneManager.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "shell/InitGame.h"
#include "shell/MainWindow.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace startup_test {

// The paths are written with backslashes, as the game writes them; GamePathToFile turns one into a
// path in the test's folder.
inline const char* const kDatabaseFiles[] = {
    "data\\database\\System.dat", "data\\database\\Land.dat",     "data\\database\\Skill.dat",
    "data\\database\\Item.dat",   "data\\database\\Class.dat",    "data\\database\\Friend.dat",
    "data\\database\\WorldMap.dat", "data\\database\\StartEvent.dat",
};

// The stand-in graphics layer without pacing, counting starts and releases; a renderer can be made
// to fail.
class CountingGraphicsLayer final : public StandInGraphicsLayer {
public:
    // The setup is noted before the answer is worked out, so starts also lists the attempts that
    // failed. With failDirect3D alone, a Direct3D start returns false and a DirectDraw start after
    // it returns true, which leaves two entries.
    bool Init(const GraphicsSetup& setup) override
    {
        starts.push_back(setup);
        return !(setup.direct3D && failDirect3D) && !(!setup.direct3D && failDirectDraw);
    }
    void Release() override { ++releases; }
    void ReleaseFonts() override { ++fontReleases; }
    [[nodiscard]] int FullWidthGlyphCount() override { return 7; }
    [[nodiscard]] int DesktopColourDepth() override { return 32; }
    void WaitFrameTime() override {}
    [[nodiscard]] bool Present() override
    {
        ++presents;
        return true;
    }

    std::vector<GraphicsSetup> starts;
    bool failDirect3D = false;
    bool failDirectDraw = false;
    int releases = 0;
    int fontReleases = 0;
    int presents = 0;
};

// The stand-in sound layer counting effect releases; the effects' start can be made to fail.
class CountingSoundLayer final : public StandInSoundLayer {
public:
    bool InitSoundEffects(int) override { return !failSoundEffects; }
    void ReleaseSoundEffects() override { ++releases; }

    bool failSoundEffects = false;
    int releases = 0;
};

// Takes the path by value because it is changed in place. For example "data\database\Item.dat"
// becomes data/database/Item.dat below root.
inline std::filesystem::path GamePathToFile(const std::filesystem::path& root, std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return root / path;
}

// Holds the folder, the boxes and both layers for one test, so the counters begin at zero and no
// file is carried over to the next.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProcessFlagsForTesting();
        platform::ResetCloseRequestForTesting();
        IniValues = {};
        ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
        // Comes last because its ASSERTs leave only WriteGame. After such a failure Google Test
        // skips the test body, so no start is tried on half a folder.
        WriteGame();
    }
    void TearDown() override
    {
        // Must come first, while the layers and the folder still exist and before the flags are
        // reset. It runs after each test, also where the start failed or was never tried.
        UnInitGame();
        IniValues = {};
        // Takes back frame steps a test may have set, since the scene manager outlives the test.
        gSceneManager.SetFrameSteps(nullptr);
        platform::ResetCloseRequestForTesting();
        ResetProcessFlagsForTesting();
        unsetenv("PLAYER_DIALOG_SCRIPT");
    }

    // Fills the global tables with default records and saves them through the game's own
    // functions, so the files follow the current format without stored samples. The tables keep
    // these contents afterwards.
    void WriteGame()
    {
        // Makes the database directory before the first save into it.
        folder.WriteFile("data/database/.keep", "");
        GameSystem.SetDefaults();
        GameSystem.gameTitle = platform::Sjis("試験の城");
        ASSERT_EQ(GameSystem.SaveToFile(kSystemDataPath), 1);
        LandTable.assign(1, LandRecord{});
        SkillTable.assign(1, SkillRecord{});
        ItemTable.assign(1, ItemRecord{});
        ClassTable.assign(2, ClassRecord{});
        ASSERT_EQ(SaveCatalogueFile(kLandDataPath, LandTable), 1);
        ASSERT_EQ(SaveCatalogueFile(kSkillDataPath, SkillTable), 1);
        ASSERT_EQ(SaveCatalogueFile(kItemDataPath, ItemTable), 1);
        ASSERT_EQ(SaveCatalogueFile(kClassDataPath, ClassTable), 1);
        Vector<FriendUnit> friends(2);
        // The friend templates are written through an open stream, so the file has to be closed
        // before the game can load it, and the close is checked like the other saves.
        DataStream file = CreateDataFile(kFriendDataPath);
        ASSERT_TRUE(file);
        SaveFriendTemplates(*file, friends);
        ASSERT_EQ(CloseDataFile(file), 1);
        WorldMap map;
        ASSERT_EQ(map.SaveToFile(kWorldMapPath), 1);
        Event start;
        // One page without acts is enough: the start event exists but does nothing.
        start.pages.resize(1);
        ASSERT_EQ(start.SaveToFile(kStartEventPath), 1);
        folder.WriteFile("user_data/.keep", "");
        WriteIni("Exit\n");
        platform::GameFolder().Invalidate();
    }

    void WriteIni(const std::string& text) { folder.WriteFile("System.ini", text); }

    // Uses the fixture's own layers, so failure flags have to be set before this call.
    bool Start() { return InitGame(1, StartupLayers{graphics, sound}); }

    // Joins caption and text with a tab, so one comparison covers both and the order of the boxes.
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Boxes())
            texts.push_back(box.caption + "\t" + box.text);
        return texts;
    }

    std::string Report() { return folder.ReadFile("Report_Game.txt"); }

    // Declared first and therefore destroyed last, after the boxes and the layers.
    test_support::TempGameFolder folder;
    test_support::RecordingMessageBoxes boxes;
    CountingGraphicsLayer graphics;
    CountingSoundLayer sound;
};

} // namespace startup_test
