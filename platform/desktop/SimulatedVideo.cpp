#include "platform/desktop/SimulatedVideo.h"

#include "engine/Game.h"
#include "platform/desktop/VideoOverlay.h"

namespace desktop {

SimulatedVideo::SimulatedVideo(bool ready, std::shared_ptr<eng::ILog> log, float seconds)
    : ready_(ready), log_(std::move(log)), seconds_(seconds) {}

void SimulatedVideo::initialize(const std::string& gameId) {
    log_->info("video: simulated adverts (game id " + (gameId.empty() ? std::string("none") : gameId) + ")");
}

bool SimulatedVideo::isReady(const std::string&) const {
    return ready_;
}

void SimulatedVideo::show(const std::string& placement, std::function<void(eng::VideoResult)> done) {
    eng::Game* game = eng::Game::current();
    // The first reason that applies is the one logged: a video that is not ready says so even when
    // no game is running.
    const char* why = !ready_     ? "not ready"
                      : !game     ? "no running game"
                      : *playing_ ? "a video is already playing"
                                  : nullptr;
    if (why) {
        log_->warning("video " + placement + ": cannot show (" + why + ")");
        if (done) done(eng::VideoResult::Failed);
        return;
    }
    *playing_ = true;
    log_->info("video " + placement + ": playing");
    // The callback holds its own shares of the flag and the log rather than this object, so it
    // still works if the overlay outlives it.
    auto playing = playing_;
    auto log = log_;
    // The flag is cleared before done runs, so done may start the next video itself.
    VideoOverlay::open(*game, seconds_, [playing, log, placement, done](eng::VideoResult r) {
        *playing = false;
        log->info("video " + placement + ": " + (r == eng::VideoResult::Finished ? "finished" : "skipped"));
        if (done) done(r);
    });
}

} // namespace desktop
