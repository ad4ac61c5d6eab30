// Platform services the game is written against. The engine only declares them; the desktop,
// SDL and headless platforms implement them, and the headless versions record every call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

// Debug log: progress and trouble, never shown to the player.
class ILog {
  public:
    virtual ~ILog() = default;
    virtual void info(const std::string& text) = 0;
    virtual void warning(const std::string& text) = 0;
    virtual void error(const std::string& text) = 0;
};

// Key-value preference storage of strings. `get` of an absent key returns "".
// Every implementation must be crash-safe: a process killed at any instant keeps either the old or
// the new value of each key, never a torn file.
class IPrefStorage {
  public:
    virtual ~IPrefStorage() = default;
    virtual bool has(const std::string& key) const = 0;
    virtual std::string get(const std::string& key) const = 0;
    virtual void set(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual void removeAll() = 0;
    // Makes every change so far durable.
    virtual void save() = 0;
    // Groups the changes of one game action: everything between beginGroup and the matching
    // commitGroup reaches the disk together or not at all (a group begun inside another joins
    // it; save() inside a group waits for its commit). rollbackGroup takes the whole group back.
    // A storage without groups saves at the commit and cannot take changes back.
    virtual void beginGroup() {}
    virtual void commitGroup() { save(); }
    virtual void rollbackGroup() noexcept {}
    // All keys present (for tools and tests; the game itself never enumerates).
    virtual std::vector<std::string> keys() const = 0;
};

// The save cannot be opened without risking it (its values were written with another cipher
// pair, say): the game does not start, nothing in the save folder is changed, and the process
// ends with kExitCode after printing the message.
class SaveRefused : public std::runtime_error {
  public:
    static constexpr int kExitCode = 2;
    using std::runtime_error::runtime_error;
};

// The build's settings that the platform's services use: the addresses the game may open or
// share, the main account's handle and whether rewarded videos are ready. A game keeps its own
// settings in a type of its own derived from this one (Game::settings() is that object).
struct Settings {
    virtual ~Settings() = default;
    // Where these settings came from, for messages ("the build's settings", a --settings file).
    std::string source;
    std::string web_url;
    std::string store_url;
    std::string main_account_url;
    std::string info_account_url;
    std::string main_account_handle;
    std::string share_url_template;
    bool video_ready = true;
};

// Application services: platform, addresses, quit, folders, screen capture.
class IApp {
  public:
    virtual ~IApp() = default;
    // Opens an external address. Implementations refuse anything that is not an https address
    // taken from the settings.
    virtual void openUrl(const std::string& url) = 0;
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    // Writable folder that holds the saves (created on first use).
    virtual std::string persistentDataPath() const = 0;
    // Captures the current frame into a PNG file; returns false when that is impossible.
    virtual bool captureScreen(const std::string& pngPath) = 0;
};

struct SharePost {
    std::string text;
    std::string url;
    std::string imagePath;
};

// The device's share sheet. The completion callback runs once the sheet is closed, shared or not.
class IShare {
  public:
    virtual ~IShare() = default;
    virtual void share(const SharePost& post, std::function<void()> done) = 0;
};

enum class VideoResult { Finished, Skipped, Failed };

// Rewarded video advertising.
class IRewardedVideo {
  public:
    virtual ~IRewardedVideo() = default;
    virtual void initialize(const std::string& gameId) = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    virtual void show(const std::string& placement, std::function<void(VideoResult)> done) = 0;
};

// Banner advertising: one strip at the bottom of the screen.
class IBanner {
  public:
    virtual ~IBanner() = default;
    virtual void request(const std::string& unitId) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;
};

// Usage statistics: named events with values.
class IAnalytics {
  public:
    virtual ~IAnalytics() = default;
    virtual void event(const std::string& name, const std::map<std::string, std::string>& values) = 0;
};

// Local notifications at an absolute time (Unix seconds). A new one with the same id replaces
// the old one.
class INotifications {
  public:
    virtual ~INotifications() = default;
    virtual void schedule(int id, std::int64_t unixSeconds, const std::string& title,
                          const std::string& text) = 0;
};

// Audio output. Clips are registered by id from encoded bytes (WAV or OGG); music plays one clip
// at a time with a readable and settable position, effects mix on top.
class IAudio {
  public:
    virtual ~IAudio() = default;
    virtual bool hasClip(const std::string& id) const = 0;
    virtual void loadClip(const std::string& id, std::vector<unsigned char> bytes) = 0;
    // Length of a loaded clip in seconds (0 when unknown).
    virtual double clipLength(const std::string& id) const = 0;
    virtual void playMusic(const std::string& id, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual std::string currentMusic() const = 0;
    virtual bool musicPlaying() const = 0;
    virtual double musicPosition() const = 0;
    virtual void setMusicPosition(double seconds) = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void playEffect(const std::string& id) = 0;
    // Called once per frame with the frame time (the headless player moves its position here).
    virtual void update(double dt) { (void)dt; }
};

} // namespace eng
