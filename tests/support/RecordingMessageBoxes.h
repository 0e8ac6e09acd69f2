/*
 * Puts itself in as the presenter of message boxes for as long as the object lives, so code that
 * raises a box gets its answer at once. One mutex guards the recorded boxes and the waiting
 * answers, so calls from several threads cannot mix.
 */
#pragma once
// Records every message box instead of showing it, and answers from a queue.
#include "platform/MessageBoxService.h"
#include "platform/WinConstants.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace test_support {

class RecordingMessageBoxes final : public platform::MessageBoxPresenter {
public:
    struct Box {
        std::string text; // UTF-8
        std::string caption;
        unsigned type;
    };

    RecordingMessageBoxes() { platform::SetMessageBoxPresenter(this); }
    // Sets null, not the presenter that was there before, so two recorders must not overlap.
    ~RecordingMessageBoxes() override { platform::SetMessageBoxPresenter(nullptr); }

    int Present(const std::string& text, const std::string& caption, unsigned type) override
    {
        std::lock_guard guard(lock_);
        boxes_.push_back({text, caption, type});
        // Answers are used up in the order given; with none waiting, SafeAnswer picks one from the
        // type.
        if (answers_.empty())
            return platform::SafeAnswer(type);
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    void Answer(int answer)
    {
        std::lock_guard guard(lock_);
        answers_.push_back(answer);
    }
    std::vector<Box> Boxes()
    {
        std::lock_guard guard(lock_);
        return boxes_;
    }

private:
    std::mutex lock_;
    std::vector<Box> boxes_;
    std::deque<int> answers_;
};

} // namespace test_support
