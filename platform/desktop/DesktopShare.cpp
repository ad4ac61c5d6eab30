/*
 * Takes a post through three steps: a copy on disk, a choice of address, and a hand-over to
 * whichever callback is set. share() calls write() first, because the path it returns replaces the
 * picture path in the post the view gets. An exception from write() is logged and goes no further,
 * so the address and the callbacks are still handled.
 */
#include "platform/desktop/DesktopShare.h"

#include "engine/Files.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace desktop {

namespace fs = std::filesystem;

DesktopShare::DesktopShare(std::string saveDir, const eng::Settings& settings, std::shared_ptr<eng::ILog> log,
                           std::shared_ptr<eng::IClock> clock)
    : saveDir_(std::move(saveDir)), guard_(settings), log_(std::move(log)), clock_(std::move(clock)) {}

void DesktopShare::share(const eng::SharePost& post, std::function<void()> done) {
    eng::SharePost shown = post;
    try {
        std::string kept = write(post);
        // An empty path leaves the caller's own picture path in place, so the view still gets it
        // when no copy was made.
        if (!kept.empty()) shown.imagePath = kept;
    } catch (const std::exception& e) {
        log_->error(std::string("share: cannot keep the post: ") + e.what());
    }
    std::string address = guard_.shareAddress(post.text, post.url);
    if (show) {
        // Only the view falls back to the post's link; without a view an empty share address opens
        // nothing.
        if (address.empty() && guard_.allows(post.url)) address = post.url;
        show(shown, address);
    } else if (openAddress && !address.empty()) {
        openAddress(address);
    }
    if (done) done();
}

std::string DesktopShare::write(const eng::SharePost& post) {
    fs::path dir = fs::path(saveDir_) / "shares";
    eng::makePrivateSubfolder(dir.string());
    std::int64_t ms = clock_->unixMillis();
    // 5999 ms becomes 5 s, so posts within one second get the same stamp.
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // A fresh name for every post, even several in one second.
    std::string stem;
    // A third post in one second gets the suffix -2; only the .json name is tested.
    for (int n = 0;; ++n) {
        stem = std::string("share-") + stamp + (n ? "-" + std::to_string(n) : "");
        if (!fs::exists(dir / (stem + ".json"))) break;
    }

    nlohmann::json record = {{"text", post.text}, {"url", post.url}, {"unixMillis", ms}, {"image", nullptr}};
    std::string keptImage;
    if (!post.imagePath.empty()) {
        fs::path image = dir / (stem + fs::path(post.imagePath).extension().string());
        // Neither the picture read nor the copy written through a link planted in the folder.
        try {
            eng::writeNewPrivateFile(image.string(), eng::readPrivateFile(post.imagePath, kMaxPictureBytes));
            record["image"] = image.filename().string();
            keptImage = image.string();
        } catch (const std::exception& e) {
            // Losing the picture does not lose the record, which then keeps its null image.
            log_->warning("share: cannot copy the picture " + post.imagePath + ": " + e.what());
        }
    }
    fs::path file = dir / (stem + ".json");
    fs::path tmp = dir / (stem + ".json.tmp");
    // Created exclusively: a stale one (a killed game) is removed first, a link in its place
    // removed, never followed.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(tmp, ec))) fs::remove(tmp, ec);
    eng::writeNewPrivateFile(tmp.string(), record.dump(2) + "\n");
    // The rename comes last, so the .json name appears only once the record is fully written.
    fs::rename(tmp, file);
    lastRecord_ = file.string();
    log_->info("share: " + file.filename().string() + " text=\"" + post.text + "\" url=" + post.url +
               (record["image"].is_null() ? "" : " image=" + record["image"].get<std::string>()));
    return keptImage;
}

} // namespace desktop
