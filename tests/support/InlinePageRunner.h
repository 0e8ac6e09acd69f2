#pragma once
// A page runner for tests: the page runs on the calling thread, one step per call of BeginStep,
// with the input of each step given by a script, and its requests are served after it ends, in
// order. A page still running after stepLimit steps ends as at a shut-down, so no script hangs.
#include "game/EventPageRunner.h"
#include "media/input/InputState.h"

#include <functional>
#include <vector>

namespace test_support {

class InlinePageRunner : public EventPageRunner {
public:
    InlinePageRunner() { SetEventPageRunner(this); }
    ~InlinePageRunner() override { SetEventPageRunner(nullptr); }
    InlinePageRunner(const InlinePageRunner&) = delete;
    InlinePageRunner& operator=(const InlinePageRunner&) = delete;

    // Sets the input of step n of the page, after the trigger (no direction and no button when
    // none is given).
    std::function<void(int step, InputState& input)> input;
    // Called as each page starts (the stage's current page is set then).
    std::function<void()> onPage;
    int stepLimit = 100000;

    // What happened, over all pages.
    int pagesRun = 0;
    int steps = 0;
    int presents = 0;
    std::vector<EventRequest> served;

    bool RunPage(const std::function<void()>& page, const std::function<void(const EventRequest&)>& serve) override
    {
        ++pagesRun;
        if (onPage)
            onPage();
        pageSteps_ = 0;
        inPage_ = true;
        page();
        inPage_ = false;
        for (const EventRequest& request : pending_) {
            served.push_back(request);
            serve(request);
        }
        pending_.clear();
        return true;
    }

    PageStep BeginStep() override
    {
        if (pageSteps_ >= stepLimit)
            return PageStep::kEnd;
        if (!InputStates.empty()) {
            InputStates[0].dirBits = 0;
            InputStates[0].buttonBits = 0;
            if (input)
                input(pageSteps_, InputStates[0]);
        }
        ++pageSteps_;
        ++steps;
        return PageStep::kRun;
    }

    void EndStep() override { ++presents; }
    void PostRequest(int kind, int value, int extra) override { pending_.push_back({kind, value, extra}); }
    [[nodiscard]] bool OnPageThread() const override { return inPage_; }

    // Decide pressed in step n only.
    void PressDecideAt(int n)
    {
        input = [n](int step, InputState& state) { state.buttonBits = step == n ? 1 : 0; };
    }

    // The values of the served requests of one kind.
    [[nodiscard]] std::vector<int> Served(int kind) const
    {
        std::vector<int> values;
        for (const EventRequest& request : served)
            if (request.kind == kind)
                values.push_back(request.value);
        return values;
    }

private:
    std::vector<EventRequest> pending_;
    int pageSteps_ = 0;
    bool inPage_ = false;
};

} // namespace test_support
