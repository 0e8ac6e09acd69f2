#pragma once
// A small startable game folder written in the test's own temporary folder, the recorded boxes, and
// start-up layers that count what was started and released and can be made to fail.
#include "base/ProcessFlags.h"
#include "base/Report.h"
#include "data/Database.h"
#include "data/Event.h"
#include "data/FriendUnit.h"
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

inline const char* const kDatabaseFiles[] = {
    "data\\database\\System.dat", "data\\database\\Land.dat",     "data\\database\\Skill.dat",
    "data\\database\\Item.dat",   "data\\database\\Class.dat",    "data\\database\\Friend.dat",
    "data\\database\\WorldMap.dat", "data\\database\\StartEvent.dat",
};

inline std::filesystem::path GamePathToFile(const std::filesystem::path& root, std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return root / path;
}

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProcessFlagsForTesting();
        platform::ResetCloseRequestForTesting();
        IniValues = {};
        ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
        WriteGame();
        layers = StandInStartupLayers();
        layers.desktopColourDepth = [] { return 32; };
        layers.fillFrameHooks = [](FrameHooks&, const FrameTiming&, bool) {};
        layers.initGraphics = [this](const GraphicsSetup& setup) {
            graphicsStarts.push_back(setup);
            return !(setup.direct3D && failDirect3D) && !(!setup.direct3D && failDirectDraw);
        };
        layers.releaseGraphics = [this] { ++graphicsReleases; };
        layers.releaseFonts = [this] { ++fontReleases; };
        layers.releaseSoundEffects = [this] { ++soundReleases; };
        layers.fullWidthGlyphCount = [] { return 7; };
    }
    void TearDown() override
    {
        UnInitGame();
        IniValues = {};
        gSceneManager.SetFrameHooks({});
        platform::ResetCloseRequestForTesting();
        ResetProcessFlagsForTesting();
        unsetenv("PLAYER_DIALOG_SCRIPT");
    }

    void WriteGame()
    {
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
        DataStream file = CreateDataFile(kFriendDataPath);
        ASSERT_TRUE(file);
        SaveFriendTemplates(*file, friends);
        ASSERT_EQ(CloseDataFile(file), 1);
        WorldMap map;
        ASSERT_EQ(map.SaveToFile(kWorldMapPath), 1);
        Event start;
        start.pages.resize(1);
        ASSERT_EQ(start.SaveToFile(kStartEventPath), 1);
        folder.WriteFile("user_data/.keep", "");
        WriteIni("Exit\n");
        platform::GameFolder().Invalidate();
    }

    void WriteIni(const std::string& text) { folder.WriteFile("System.ini", text); }

    bool Start() { return InitGame(1, layers); }

    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Boxes())
            texts.push_back(box.caption + "\t" + box.text);
        return texts;
    }

    std::string Report() { return folder.ReadFile("Report_Game.txt"); }

    test_support::TempGameFolder folder;
    test_support::RecordingMessageBoxes boxes;
    StartupLayers layers;
    std::vector<GraphicsSetup> graphicsStarts;
    bool failDirect3D = false;
    bool failDirectDraw = false;
    int graphicsReleases = 0;
    int fontReleases = 0;
    int soundReleases = 0;
};

} // namespace startup_test
