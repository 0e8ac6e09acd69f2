/*
 * Passes frames from the presenting thread to the window thread through three buffers and draws
 * them with an SDL renderer. PresentFrame swaps the filled buffer into the pending place and wakes
 * the window, whose next pump calls ShowPendingFrame to take it, upload it and render. The lock
 * guards the swaps, while the renderer and texture belong to the window thread and are made on
 * first need.
 */
#include "platform/window/WindowPresenter.h"

#include "platform/window/SdlWindow.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

std::unique_ptr<FrameCapture> FrameCaptureFromSetting(const char* text)
{
    if (text == nullptr || *text == '\0')
        return nullptr;
    char* end = nullptr;
    const unsigned long every = std::strtoul(text, &end, 10);
    // "10:shots" keeps every 10th frame in shots; "10", "0:shots", ":shots" and "10:" all mean no
    // capture.
    if (end == text || *end != ':' || every == 0 || end[1] == '\0')
        return nullptr;
    std::error_code error;
    std::filesystem::create_directories(end + 1, error);
    return std::make_unique<FrameCapture>(static_cast<unsigned>(every), std::filesystem::path(end + 1));
}

Rect FitPictureInto(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    // The largest 4:3 rectangle, centred; the rest stays black.
    int w = width;
    // Widened so the product cannot overflow. For 1920 x 1080 the height comes to 1440, too tall,
    // so the width becomes 1440 with 240 black on either side; 1280 x 1024 gives 1280 x 960 with
    // 32 above and below.
    int h = static_cast<int>(static_cast<long long>(width) * kFrameHeight / kFrameWidth);
    if (h > height) {
        h = height;
        w = static_cast<int>(static_cast<long long>(height) * kFrameWidth / kFrameHeight);
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}

WindowPresenter::WindowPresenter(SdlWindow& window)
    : window_(window), capture_(FrameCaptureFromSetting(std::getenv("PLAYER_FRAME_CAPTURE")))
{
    window_.SetPresenter(this);
}

WindowPresenter::~WindowPresenter()
{
    Release();
    window_.SetPresenter(nullptr); // the window may outlive its presenter
}

void WindowPresenter::PresentFrame(const XrgbFrame& frame)
{
    // Must come before the swap: frame may refer to filling_, which holds an older picture
    // afterwards.
    if (capture_)
        capture_->PresentFrame(frame);
    {
        std::lock_guard guard(lock_);
        if (&frame == &filling_) {
            std::swap(pending_, filling_); // the frame the window skipped, if any, is filled next
        } else {
            pending_.width = frame.width;
            pending_.height = frame.height;
            pending_.number = frame.number;
            pending_.pixels.assign(frame.pixels.begin(), frame.pixels.end());
        }
        hasPending_ = true;
    }
    window_.Wake();
}

void WindowPresenter::PresentUnchanged(std::uint64_t number)
{
    if (!capture_)
        return;
    // The capture still counts and keeps frames; the picture is the newest one handed over.
    std::lock_guard guard(lock_);
    // Once the window has taken the newest frame it lives in showing_. Holding the lock keeps the
    // window from swapping buffers during the capture.
    XrgbFrame& last = hasPending_ ? pending_ : showing_;
    last.number = number;
    capture_->PresentFrame(last);
}

bool WindowPresenter::EnsureRenderer()
{
    if (renderer_ != nullptr)
        return true;
    // A missing window is no lasting failure: the next call tries again.
    if (rendererFailed_ || window_.Handle() == nullptr)
        return false;
    renderer_ = SDL_CreateRenderer(window_.Handle(), -1, 0);
    if (renderer_ == nullptr)
        renderer_ = SDL_CreateRenderer(window_.Handle(), -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ != nullptr) {
        // SDL reads this hint when a texture is created, so it has to be set first.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
    }
    if (renderer_ == nullptr || texture_ == nullptr) {
        std::fprintf(stderr, "player: the window cannot show frames: %s\n", SDL_GetError());
        Release();
        rendererFailed_ = true; // asked once; the game goes on without a picture
        return false;
    }
    return true;
}

void WindowPresenter::ShowPendingFrame()
{
    bool fresh = false;
    bool anyShown = false;
    {
        std::lock_guard guard(lock_);
        if (hasPending_) {
            // The old shown buffer moves to pending_ and from there back to filling_, so the pixel
            // memory circulates.
            std::swap(showing_, pending_);
            hasPending_ = false;
            fresh = true;
            ++shown_;
        }
        anyShown = shown_ > 0;
    }
    // A repaint before the first frame would show a texture that holds nothing yet.
    if ((!fresh && !(redraw_ && anyShown)) || !EnsureRenderer())
        return;
    // Cleared only once a renderer exists. A frame of another size is not uploaded, and the
    // texture's earlier picture is drawn again.
    redraw_ = false;
    // Only this thread swaps showing_ out, so it is read here without the lock.
    if (fresh && showing_.width == kFrameWidth && showing_.height == kFrameHeight)
        SDL_UpdateTexture(texture_, nullptr, showing_.pixels.data(), kFrameWidth * 4);
    Render();
}

void WindowPresenter::Render()
{
    // SetVsync may run on any thread, so the wish is only noted there and applied here, where the
    // renderer is used.
    if (const bool want = wantVsync_.load(); want != vsync_) {
        SDL_RenderSetVSync(renderer_, want ? 1 : 0); // refused by renderers without it: no harm
        vsync_ = want;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (window_.IsFullScreen()) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        const Rect fitted = FitPictureInto(width, height);
        const SDL_Rect to{fitted.x, fitted.y, fitted.w, fitted.h};
        SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    } else {
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr); // a window shows the picture stretched
    }
    SDL_RenderPresent(renderer_);
}

void WindowPresenter::Release()
{
    // Destroying a renderer also frees its textures, so the texture goes first.
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
}

std::uint64_t WindowPresenter::FramesShown() const
{
    // Counts frames taken by the window, not those replaced while waiting.
    std::lock_guard guard(lock_);
    return shown_;
}

} // namespace platform
