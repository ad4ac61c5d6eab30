// The game context: platform services, scenes, tweens, delayed steps, input, resources and the
// process-wide objects of one running game. Everything a component needs is reachable from here,
// so a test can run two games side by side.
//
// Frame loop (frame()): input -> start() of new components -> update() -> delayed steps ->
// tweens -> audio -> removals and scene switches. Rendering is the platform's, after the frame.
#pragma once

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Tween.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace eng {

// Services handed to a game by the platform.
struct Platform {
    std::shared_ptr<ILog> log;
    std::shared_ptr<IPrefStorage> prefs;
    std::shared_ptr<IClock> clock;
    std::shared_ptr<IApp> app;
    std::shared_ptr<IAudio> audio;
    std::shared_ptr<IShare> share;
    std::shared_ptr<IRewardedVideo> video;
    std::shared_ptr<IBanner> banner;
    std::shared_ptr<IAnalytics> analytics;
    std::shared_ptr<INotifications> notifications;
    std::shared_ptr<ITextMeasurer> textMeasurer;
    // The build's settings (the game's own type, derived from Settings); none: all empty.
    std::shared_ptr<const Settings> settings;
    std::vector<std::string> dataDirs;
    // The data folders' subfolder that holds the game's archives ("@archive/entry" pictures).
    std::string archiveFolder;
};

// What escaped a frame, with where it happened.
class FrameError : public std::runtime_error {
  public:
    FrameError(const std::string& what, std::string scene, std::string component)
        : std::runtime_error(what), scene(std::move(scene)), component(std::move(component)) {}
    std::string scene, component;
};

// Delayed steps on frame time, each owned by a component's lifetime token.
class Scheduler {
  public:
    void add(std::weak_ptr<int> owner, std::vector<std::pair<float, std::function<void()>>> steps);
    void update(float dt);
    size_t count() const { return items_.size(); }

  private:
    struct Item {
        std::weak_ptr<int> owner;
        std::vector<std::pair<float, std::function<void()>>> steps; // cumulative times
        size_t next = 0;
        float elapsed = 0;
    };
    std::vector<Item> items_;
};

class Game {
  public:
    explicit Game(Platform platform);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- services ----
    ILog& log() { return *platform_.log; }
    IPrefStorage& prefs() { return *platform_.prefs; }
    IClock& clock() { return *platform_.clock; }
    IApp& app() { return *platform_.app; }
    IAudio& audio() { return *platform_.audio; }
    IShare& share() { return *platform_.share; }
    IRewardedVideo& video() { return *platform_.video; }
    IBanner& banner() { return *platform_.banner; }
    IAnalytics& analytics() { return *platform_.analytics; }
    INotifications& notifications() { return *platform_.notifications; }
    const ITextMeasurer& textMeasurer() const { return *platform_.textMeasurer; }
    const Settings& settings() const;
    Platform& platform() { return platform_; }

    // ---- engine parts ----
    SceneManager& scenes() { return scenes_; }
    TweenManager& tweens() { return tweens_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }
    Resources& resources() { return resources_; }
    Random& random() { return random_; }
    ComponentRegistry& registry() { return registry_; }
    // Nodes under this root survive scene changes.
    Node& persistentRoot() { return persistentScene_->root(); }

    // ---- process-wide objects of this game, by type ----
    template <class T> T* object() {
        auto it = objects_.find(std::type_index(typeid(T)));
        return it == objects_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T> T& setObject(std::shared_ptr<T> obj) {
        T& ref = *obj;
        objects_[std::type_index(typeid(T))] = std::move(obj);
        return ref;
    }
    template <class T> void clearObject() { objects_.erase(std::type_index(typeid(T))); }

    // ---- frame loop ----
    void frame(float dt);
    // Seconds of frame time since the game began, and frames run.
    double time() const { return time_; }
    long frameCount() const { return frames_; }
    // Whether the last frame ended by loading or unloading scenes: their components start only in
    // the next frame, so a window shows the screen after that one rather than a layout not set up.
    bool scenesChangedInLastFrame() const { return scenesChanged_; }
    // The button a tap at this point reaches (topmost first), if any.
    //
    // Pointer events reach buttons as a phone does it: a button fires on release only when the
    // press went down on that same button and the pointer has not moved beyond kDragThreshold
    // since; a press that moves further is a drag of the scroll view under it, if any.
    class Button* hitTest(Vec2 canvas) const;
    // The node that takes a tap at this point: the topmost enabled button, or a picture that
    // catches taps (a cover, a shade) above any button there; none when nothing takes it.
    Node* tapTarget(Vec2 canvas) const;
    // The topmost enabled, active scroll view whose rectangle holds the point (drags, the wheel).
    class ScrollView* scrollViewAt(Vec2 canvas) const;
    // Every node of loaded scenes and the persistent root, in draw order.
    void forEachNode(const std::function<void(Node&)>& fn) const;

    // Ends the game abruptly (a killed process): nothing of the game runs any more, not even
    // onDestroy, when it is destroyed.
    void abandon() { abandoned_ = true; }
    bool abandoned() const { return abandoned_; }

    // The game whose frame or set-up is running on this thread (static game classes use it).
    static Game* current();
    // Makes this game current for the scope of the object.
    class Activation {
      public:
        explicit Activation(Game& g);
        ~Activation();

      private:
        Game* previous_;
    };

  private:
    void runComponents(float dt);
    void deliverPointer(const PointerEvent& e);
    // The press of the primary pointer under way.
    struct Press {
        bool down = false;
        bool dragging = false;      // moved beyond kDragThreshold: no longer a tap
        Vec2 origin{}, last{};      // where it went down; where the drag was last applied
        std::weak_ptr<Node> button; // the button it went down on
        std::weak_ptr<Node> scroll; // the scroll view a drag moves
    };
    Press press_;
    Platform platform_;
    Resources resources_;
    Random random_;
    ComponentRegistry registry_;
    Input input_;
    Scheduler scheduler_;
    TweenManager tweens_;
    SceneManager scenes_;
    std::unique_ptr<Scene> persistentScene_;
    std::map<std::type_index, std::shared_ptr<void>> objects_;
    double time_ = 0;
    long frames_ = 0;
    bool scenesChanged_ = false;
    bool abandoned_ = false;
};

// The current game; throws when none is current.
Game& currentGame();

// Calls onDestroy of every component in a subtree (children first).
void destroyTree(Node& n);
// Removes destroyed nodes below `n`, calling their onDestroy.
void sweepDestroyed(Node& n);

} // namespace eng
