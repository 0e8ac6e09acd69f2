// Device loss through the test hooks: DirectDraw restores lost surfaces at the start of a frame,
// so the frame after a lost one equals the frame before it; a lost Direct3D device is reset only
// when it can be, and until then nothing is released and nothing crashes.
#include "tests/support/EffectsGame.h"

#include "media/graphics/Blit.h"
#include "media/graphics/DeviceRecovery.h"
#include "media/graphics/Font.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "platform/Cp932.h"
#include "platform/WinConstants.h"
#include "platform/display/FaultPoints.h"

#include <gtest/gtest.h>

#include <vector>

namespace effects_test {
namespace {

using namespace gfx;

// A scene of sheets, a filled surface and text in every font.
void DrawScene()
{
    DDBoxFillAll(&BackBuffer, 16);
    DDBlt(&BackBuffer, 10, 10, 320, 200, &SurfaceTable[3], 0, 0, 0);
    DDDrawWindow(&BackBuffer, 350, 20, 200, 100, &SurfaceTable[2], 1, 189);
    DDBlt(&BackBuffer, 400, 300, 128, 96, &SurfaceTable[18], 0, 0, 0);
    Fonts[0].TextOut(&BackBuffer, 20, 240, platform::Sjis("ステータス　ＨＰ１２３\n攻撃力 abc"));
    Fonts[1].TextOut(&BackBuffer, 20, 300, platform::Sjis("魔法防御"));
    Fonts[2].TextOut(&BackBuffer, 20, 340, platform::Sjis("勝利！"));
}

class DirectDrawRecoveryTest : public ::testing::TestWithParam<Mode> {};

TEST_P(DirectDrawRecoveryTest, TheFrameAfterALostOneEqualsTheFrameBefore)
{
    EffectsGame game(GetParam());
    ASSERT_TRUE(game.Start());
    game.CreateFonts();
    DDBoxFillAll(&SurfaceTable[18], 70);
    ASSERT_TRUE(DDRestore());
    DrawScene();
    const platform::XrgbFrame before = game.Present();

    DDLoseSurfacesForTesting();
    EXPECT_FALSE(game.PresentSucceeded()); // the lost frame is not shown

    ASSERT_TRUE(DDRestore());
    DrawScene();
    const platform::XrgbFrame after = game.Present();
    EXPECT_EQ(after.pixels, before.pixels);
}

TEST_P(DirectDrawRecoveryTest, WithoutRestoreTheFrameShowsTheLoss)
{
    EffectsGame game(GetParam());
    ASSERT_TRUE(game.Start());
    game.CreateFonts();
    DrawScene();
    const platform::XrgbFrame before = game.Present();
    DDLoseSurfacesForTesting();
    for (ddraw::Surface* s : {SurfaceTable[3].lpDDData->Get(), BackBuffer.lpDDData->Get(), Primary.lpDDData->Get()})
        s->Restore(); // restored without refilling
    DrawScene();
    EXPECT_NE(game.Present().pixels, before.pixels);
}

INSTANTIATE_TEST_SUITE_P(Modes, DirectDrawRecoveryTest, ::testing::Values(kDirectDraw8, kDirectDraw16, kDirectDraw32),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DirectDrawRecoveryTest, AnEightBitPaletteMidFadeIsSetAgain)
{
    EffectsGame game(kDirectDraw8);
    ASSERT_TRUE(game.Start());
    game.CreateFonts();
    // Drawn under the tinted palette both times: GDI picks the text colour's nearest entry of the
    // palette on the display.
    for (int i = 0; i < 4; ++i)
        DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, 10, BasePalette);
    DrawScene();
    const PaletteTable tinted = WorkPalette;
    const platform::XrgbFrame before = game.Present();
    DDLoseSurfacesForTesting();
    lpDDPalette->SetEntries(0, 256, BasePalette.data()); // the display forgot the fade
    ASSERT_TRUE(DDRestore());
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(lpDDPalette->Entries()[i], tinted[static_cast<std::size_t>(i)]) << i;
    DrawScene();
    EXPECT_EQ(game.Present().pixels, before.pixels);
}

class Direct3DRecoveryTest : public ::testing::TestWithParam<Mode> {};

TEST_P(Direct3DRecoveryTest, ResetWaitsUntilTheDeviceCanBeResetAndThenRecreatesEverything)
{
    EffectsGame game(GetParam());
    ASSERT_TRUE(game.Start());
    game.CreateFonts();
    DDBoxFillAll(&SurfaceTable[18], 70); // the system-memory texture keeps its pixels
    DrawScene();
    const platform::XrgbFrame before = game.Present();

    std::vector<int> shown; // ShowWindow on the main window
    DDSetShowWindow([&shown](int command) { shown.push_back(command); });
    DDLoseDeviceForTesting(2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(game.PresentSucceeded());
        EXPECT_EQ(DDRestoreSurface(), 0);
        // Nothing was released: the next frame draws (skipped while lost) without crashing.
        ASSERT_NE(BackBuffer.lpDT->lpSurface, nullptr);
        ASSERT_NE(SurfaceTable[3].lpDT->lpTexture, nullptr);
        ASSERT_NE(Fonts[0].work.lpDT->lpTexture, nullptr);
        DrawScene();
        DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 10, BasePalette);
    }
    EXPECT_FALSE(game.PresentSucceeded());
    EXPECT_EQ(DDRestoreSurface(), 1);
    DDSetShowWindow(nullptr);
    // Full screen, every failed Present minimises the window and the reset shows it again.
    const std::vector<int> fullScreen{platform::SW_SHOWMINNOACTIVE, platform::SW_SHOWMINNOACTIVE,
                                      platform::SW_SHOWMINNOACTIVE, platform::SW_SHOWNORMAL};
    EXPECT_EQ(shown, GetParam().windowMode == 0 ? fullScreen : std::vector<int>{});
    EXPECT_EQ(lpDevice->LiveDefaultPoolTextures(), 5); // VirBackBuffer, WorkSD, three font work surfaces
    EXPECT_EQ(Fonts[0].work.bRecreated, 1);
    EXPECT_EQ(SurfaceTable[18].bRecreated, 1);
    DDResetFadesForTesting();
    DrawScene();
    EXPECT_EQ(game.Present().pixels, before.pixels);
}

INSTANTIATE_TEST_SUITE_P(Modes, Direct3DRecoveryTest, ::testing::Values(kDirect3D16, kDirect3D32),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Direct3DRecoveryTest, AResetThatFailsAfterTheReleaseLeavesFramesDrawableUntilTheNextAttempt)
{
    EffectsGame game(kDirect3D32);
    ASSERT_TRUE(game.Start());
    game.CreateFonts();
    DDBoxFillAll(&SurfaceTable[18], 70);
    DrawScene();
    const platform::XrgbFrame before = game.Present();

    DDLoseDeviceForTesting(0);
    EXPECT_FALSE(game.PresentSucceeded());
    platform::ArmDisplayFaultForTesting("Reset");
    EXPECT_EQ(DDRestoreSurface(), 0);
    platform::DisarmDisplayFaultsForTesting();
    // The textures are gone now; frames still draw (text into a system-memory texture, software
    // copies, a fade step) without touching a missing part.
    EXPECT_EQ(SurfaceTable[3].lpDT->lpTexture, nullptr);
    ASSERT_NE(BackBuffer.lpDT->lpSurface, nullptr);
    DrawScene();
    Fonts[0].TextOut(&SurfaceTable[18], 0, 0, platform::Sjis("攻撃"));
    DDBlt(&SurfaceTable[18], 0, 0, 64, 64, &SurfaceTable[3], 0, 0, 0);
    EXPECT_FALSE(DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 10, BasePalette));
    EXPECT_FALSE(game.PresentSucceeded());

    EXPECT_EQ(DDRestoreSurface(), 1);
    DDBoxFillAll(&SurfaceTable[18], 70);
    DDResetFadesForTesting();
    DrawScene();
    EXPECT_EQ(game.Present().pixels, before.pixels);
}

TEST(Direct3DDeviceTest, ResetIsRefusedWhileADefaultPoolTextureLives)
{
    EffectsGame game(kDirect3D32);
    ASSERT_TRUE(game.Start());
    lpDevice->LoseForTesting(0);
    EXPECT_EQ(lpDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_TRUE(FAILED(lpDevice->Reset())); // VirBackBuffer and WorkSD are still alive
    EXPECT_EQ(DDRestoreSurface(), 1);
    EXPECT_FALSE(lpDevice->IsLost());
    EXPECT_TRUE(game.PresentSucceeded());
}

TEST(RecoveryOnTheOtherBackEndTest, EachCallSucceedsWithoutDoingAnything)
{
    {
        EffectsGame game(kDirect3D32);
        ASSERT_TRUE(game.Start());
        EXPECT_TRUE(DDRestore());
    }
    EffectsGame game(kDirectDraw32);
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(DDRestoreSurface(), 1);
}

} // namespace
} // namespace effects_test
