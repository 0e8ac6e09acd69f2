#pragma once
// The window thread of a test: the real window procedure on a hidden SDL window (dummy driver),
// with every process flag and worker as at program start, and the scene manager driven by the
// test's own scenes.
#include "base/ProcessFlags.h"
#include "game/Scene.h"
#include "game/SceneManager.h"
#include "platform/CloseRequest.h"
#include "platform/WinConstants.h"
#include "platform/window/WindowThread.h"
#include "shell/MainWindow.h"
#include "shell/Thread.h"
#include "shell/WinMain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace test_support {

// A scene whose every frame runs a function of the test.
class FunctionScene final : public Scene {
public:
    explicit FunctionScene(std::function<void()> frame) : Scene(kSceneTitle), frame_(std::move(frame)) {}
    void Run() override { frame_(); }

private:
    std::function<void()> frame_;
};

class ProcessFixture : public ::testing::Test {
protected:
    static constexpr unsigned kMusicMessage = platform::WM_USER + 2;

    void SetUp() override
    {
        ResetProcessFlagsForTesting();
        platform::ResetCloseRequestForTesting();
        gSceneManager.DeleteScenes();
        gSceneManager.current = gSceneManager.next = gSceneManager.previous = gSceneManager.keep = 0;
        gSceneManager.SetFrameSteps(nullptr);
        window_ = std::make_unique<platform::WindowThread>();
        windowThreadId = std::this_thread::get_id();
        TheMainWindow.Bind(window_.get());
        window_->SetWindowProcedure([this](const platform::WindowMessage& message) {
            if (message.message == kMusicMessage) {
                ++sendsHandled;
                if (std::this_thread::get_id() != windowThreadId)
                    ++sendsOnOtherThreads;
            }
            return TheMainWindow.WndProc(message);
        });
        TheMainWindow.Setup(640, 480, 100, 100, 640, 480, MainWindow::kStyle, 0, 0, 0, 0, 0);
        std::string error;
        ASSERT_TRUE(TheMainWindow.Create(100, 100, error)) << error;
        MainHwnd = &window_->Queue();
    }

    void TearDown() override
    {
        GameThread.Exit();
        if (thEvent.HasHandle()) {
            thEvent.PostQuit();
            thEvent.Exit();
        }
        gSceneManager.DeleteScenes();
        gSceneManager.SetFactory(nullptr);
        TheMainWindow.Bind(nullptr);
        window_.reset();
        ResetProcessFlagsForTesting();
        platform::ResetCloseRequestForTesting();
    }

    // The window exists and is the close target; requests made earlier arrive now.
    void AttachWindow() { window_->AttachWindow(); }

    // Every frame of the game thread runs frame.
    void UseFrame(std::function<void()> frame)
    {
        gSceneManager.SetFactory([frame](SceneType) { return std::make_unique<FunctionScene>(frame); });
    }

    // Pumps the window thread until the window is destroyed; returns the WM_QUIT code.
    int RunUntilQuit() { return RunMessageLoop(*window_); }

    platform::WindowThread& Window() { return *window_; }

    std::thread::id windowThreadId;
    std::atomic<int> sendsHandled{0};
    std::atomic<int> sendsOnOtherThreads{0};

private:
    std::unique_ptr<platform::WindowThread> window_;
};

} // namespace test_support
