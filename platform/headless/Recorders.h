// Headless platform services: each records what the game asked of it so tests and scenario
// scripts can assert on it. Nothing here touches a window, a sound card or the network.
#pragma once

#include "engine/Game.h"
#include "engine/Services.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace headless {

// Music and effects: remembers every request and moves the music position with frame time,
// looping at the clip's length (read from the WAV header).
class RecordingAudio : public eng::IAudio {
  public:
    bool hasClip(const std::string& id) const override { return clips_.count(id) > 0; }
    void loadClip(const std::string& id, std::vector<unsigned char> bytes) override;
    double clipLength(const std::string& id) const override;
    void playMusic(const std::string& id, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override { paused_ = true; }
    void resumeMusic() override { paused_ = false; }
    std::string currentMusic() const override { return music_; }
    bool musicPlaying() const override { return !music_.empty() && !paused_; }
    double musicPosition() const override { return position_; }
    void setMusicPosition(double s) override { position_ = s; }
    void setMusicVolume(float v) override { volume_ = v; }
    void playEffect(const std::string& id) override {
        effects.push_back(id);
        sounds.push_back(id);
    }
    void update(double dt) override;

    std::vector<std::string> effects;     // every effect played, in order
    std::vector<std::string> musicStarts; // every music start, in order
    std::vector<std::string> sounds;      // effects and music starts together
    float volume() const { return volume_; }

    // Length in seconds of a WAV file's or an Ogg Vorbis stream's samples; 0 for anything else.
    static double soundLength(const std::vector<unsigned char>& bytes);

  private:
    std::map<std::string, double> clips_;
    std::string music_;
    bool loop_ = true, paused_ = false;
    double position_ = 0;
    float volume_ = 1;
};

class RecordingShare : public eng::IShare {
  public:
    void share(const eng::SharePost& post, std::function<void()> done) override {
        posts.push_back(post);
        if (done) done();
    }
    std::vector<eng::SharePost> posts;
};

class RecordingVideo : public eng::IRewardedVideo {
  public:
    void initialize(const std::string& id) override { gameId = id; }
    bool isReady(const std::string&) const override { return ready; }
    void show(const std::string& placement, std::function<void(eng::VideoResult)> done) override {
        shown.push_back(placement);
        if (done) done(ready ? result : eng::VideoResult::Failed);
    }
    bool ready = true;
    eng::VideoResult result = eng::VideoResult::Finished;
    std::string gameId;
    std::vector<std::string> shown;
};

class RecordingBanner : public eng::IBanner {
  public:
    void request(const std::string& id) override { requests.push_back(id); }
    void show() override { visible_ = true; }
    void hide() override { visible_ = false; }
    bool visible() const override { return visible_; }
    std::vector<std::string> requests;

  private:
    bool visible_ = false;
};

class RecordingAnalytics : public eng::IAnalytics {
  public:
    struct Event {
        std::string name;
        std::map<std::string, std::string> values;
    };
    void event(const std::string& name, const std::map<std::string, std::string>& values) override {
        events.push_back({name, values});
    }
    std::vector<Event> events;
};

class RecordingNotifications : public eng::INotifications {
  public:
    struct Note {
        int id;
        std::int64_t unixSeconds;
        std::string title, text;
    };
    void schedule(int id, std::int64_t t, const std::string& title, const std::string& text) override;
    std::vector<Note> scheduled; // the pending one per id, newest last
    std::vector<Note> history;   // every call
};

class RecordingApp : public eng::IApp {
  public:
    explicit RecordingApp(std::string saveDir) : saveDir_(std::move(saveDir)) {}
    void openUrl(const std::string& url) override { opened.push_back(url); }
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    // A new launch is a new process: it has not asked to quit.
    void clearQuit() { quit_ = false; }
    std::string persistentDataPath() const override { return saveDir_; }
    bool captureScreen(const std::string& path) override {
        captures.push_back(path);
        return capture ? capture(path) : false;
    }
    std::function<bool(const std::string&)> capture;
    std::vector<std::string> opened;
    std::vector<std::string> captures;

  private:
    std::string saveDir_;
    bool quit_ = false;
};

// Log lines kept in memory (and echoed to stderr when verbose).
class RecordingLog : public eng::ILog {
  public:
    void info(const std::string& t) override { add("info", t); }
    void warning(const std::string& t) override { add("warning", t); }
    void error(const std::string& t) override { add("error", t); }
    bool contains(const std::string& text) const;
    std::vector<std::string> lines;
    bool verbose = false;
    std::shared_ptr<eng::ILog> forward; // also written here (e.g. the save folder's log file)

  private:
    void add(const char* level, const std::string& t);
};

// All recorders of one headless game, kept together so tests can reach them.
struct Recorders {
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    std::shared_ptr<RecordingShare> share = std::make_shared<RecordingShare>();
    std::shared_ptr<RecordingVideo> video = std::make_shared<RecordingVideo>();
    std::shared_ptr<RecordingBanner> banner = std::make_shared<RecordingBanner>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
    std::shared_ptr<RecordingApp> app;
};

} // namespace headless
