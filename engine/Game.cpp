/*
 * Runs one game: fills in the services the platform left out, then drives frames in which input,
 * component code, delayed steps and tweens come before any removal. Pointer events are resolved by
 * searching the node trees for what is drawn on top, and end in a click or a scroll. frame() makes
 * its game current for the thread, so code without a reference reaches it through currentGame().
 * Flagged nodes are swept and scenes switched only after the frame's component code is done;
 * runComponents relies on this, since it holds raw component pointers.
 */
#include "engine/Game.h"

#include "engine/Component.h"
#include "engine/PhraseBreaks.h"
#include "engine/Widgets.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace eng {

namespace {

// One slot per thread, so an Activation on one thread leaves the current game of another
// untouched.
thread_local Game* g_current = nullptr;

// Harmless stand-ins for services a platform does not provide.
class NullLog : public ILog {
  public:
    void info(const std::string&) override {}
    void warning(const std::string& t) override { std::cerr << "warning: " << t << "\n"; }
    void error(const std::string& t) override { std::cerr << "error: " << t << "\n"; }
};
// Values last only as long as this object, so save() has nothing to do. keys() come out in the
// map's ascending order.
class MemoryPrefs : public IPrefStorage {
  public:
    bool has(const std::string& k) const override { return values_.count(k) > 0; }
    std::string get(const std::string& k) const override {
        auto it = values_.find(k);
        return it == values_.end() ? "" : it->second;
    }
    void set(const std::string& k, const std::string& v) override { values_[k] = v; }
    void remove(const std::string& k) override { values_.erase(k); }
    void removeAll() override { values_.clear(); }
    void save() override {}
    std::vector<std::string> keys() const override {
        std::vector<std::string> out;
        for (auto& [k, v] : values_)
            out.push_back(k);
        return out;
    }

  private:
    std::map<std::string, std::string> values_;
};
class NullApp : public IApp {
  public:
    void openUrl(const std::string&) override {}
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    std::string persistentDataPath() const override { return "."; }
    bool captureScreen(const std::string&) override { return false; }

  private:
    bool quit_ = false;
};
// Keeps state without sound: loadClip drops the bytes and remembers the id, and musicPlaying()
// depends on playMusic and stopMusic alone, so pausing does not change it.
class NullAudio : public IAudio {
  public:
    bool hasClip(const std::string& id) const override { return clips_.count(id) > 0; }
    void loadClip(const std::string& id, std::vector<unsigned char>) override { clips_[id] = 1; }
    double clipLength(const std::string&) const override { return 0; }
    void playMusic(const std::string& id, bool) override { music_ = id; }
    void stopMusic() override { music_.clear(); }
    void pauseMusic() override {}
    void resumeMusic() override {}
    std::string currentMusic() const override { return music_; }
    bool musicPlaying() const override { return !music_.empty(); }
    double musicPosition() const override { return 0; }
    void setMusicPosition(double) override {}
    void setMusicVolume(float) override {}
    void playEffect(const std::string&) override {}

  private:
    std::map<std::string, int> clips_;
    std::string music_;
};
class NullShare : public IShare {
  public:
    // Calls back before share() returns, so a caller that waits for `done` still carries on.
    void share(const SharePost&, std::function<void()> done) override {
        if (done) done();
    }
};
class NullVideo : public IRewardedVideo {
  public:
    void initialize(const std::string&) override {}
    bool isReady(const std::string&) const override { return false; }
    // Answers Failed at once, in line with isReady(), so that the caller's failure path runs
    // instead of waiting.
    void show(const std::string&, std::function<void(VideoResult)> done) override {
        if (done) done(VideoResult::Failed);
    }
};
class NullBanner : public IBanner {
  public:
    void request(const std::string&) override {}
    void show() override { visible_ = true; }
    void hide() override { visible_ = false; }
    bool visible() const override { return visible_; }

  private:
    bool visible_ = false;
};
class NullAnalytics : public IAnalytics {
  public:
    void event(const std::string&, const std::map<std::string, std::string>&) override {}
};
class NullNotifications : public INotifications {
  public:
    void schedule(int, std::int64_t, const std::string&, const std::string&) override {}
};

// Replaces only null pointers. Game's accessors dereference these services unchecked, so a service
// added to Platform needs a default here too.
Platform withDefaults(Platform p) {
    if (!p.log) p.log = std::make_shared<NullLog>();
    if (!p.prefs) p.prefs = std::make_shared<MemoryPrefs>();
    if (!p.clock) p.clock = std::make_shared<FakeClock>();
    if (!p.app) p.app = std::make_shared<NullApp>();
    if (!p.audio) p.audio = std::make_shared<NullAudio>();
    if (!p.share) p.share = std::make_shared<NullShare>();
    if (!p.video) p.video = std::make_shared<NullVideo>();
    if (!p.banner) p.banner = std::make_shared<NullBanner>();
    if (!p.analytics) p.analytics = std::make_shared<NullAnalytics>();
    if (!p.notifications) p.notifications = std::make_shared<NullNotifications>();
    if (!p.textMeasurer) p.textMeasurer = std::make_shared<ApproxTextMeasurer>();
    if (!p.settings) p.settings = std::make_shared<Settings>();
    return p;
}

} // namespace

// Runs the handlers only: the nodes stay linked, and sweepDestroyed detaches the top one
// afterwards.
void destroyTree(Node& n) {
    for (auto& c : n.children())
        destroyTree(*c);
    for (auto& c : n.components())
        c->onDestroy();
}

void sweepDestroyed(Node& n) {
    // Copy: onDestroy may touch the tree.
    auto kids = n.children();
    for (auto& c : kids) {
        // A flagged node takes its whole subtree with it, flagged or not. The handlers run before
        // the detach, while the node still hangs in its tree.
        if (c->destroyed()) {
            destroyTree(*c);
            c->detachInternal();
        } else {
            sweepDestroyed(*c);
        }
    }
}

// ---- Scheduler ----

void Scheduler::add(std::weak_ptr<int> owner, std::vector<std::pair<float, std::function<void()>>> steps) {
    items_.push_back({std::move(owner), std::move(steps), 0, 0});
}

void Scheduler::update(float dt) {
    // Steps added while running wait for the next frame.
    size_t n = items_.size();
    for (size_t i = 0; i < n; ++i) {
        if (items_[i].owner.expired()) continue;
        // Step times count from the item's start, not from the step before. With steps at 0.5 and
        // 1.0 and frames of 0.6, the first runs at 0.6 and the second at 1.2; one frame of 1.2
        // runs both. The small tolerance in the test absorbs rounding in the summed times.
        items_[i].elapsed += dt;
        while (items_[i].next < items_[i].steps.size() && !items_[i].owner.expired() &&
               items_[i].steps[items_[i].next].first <= items_[i].elapsed + 1e-6f) {
            auto fn = std::move(items_[i].steps[items_[i].next].second);
            // Advanced before the call, so a step that throws is not run again in the next frame.
            items_[i].next++;
            if (fn) fn(); // may add items: index access only
        }
    }
    // Removal waits until the loop is over, because the indices above must stay valid. An expired
    // owner takes its remaining steps with it.
    items_.erase(
        std::remove_if(items_.begin(), items_.end(),
                       [](const Item& it) { return it.owner.expired() || it.next >= it.steps.size(); }),
        items_.end());
}

// ---- Game ----

Game::Game(Platform platform)
    : platform_(withDefaults(std::move(platform))),
      resources_(platform_.dataDirs, platform_.archiveFolder, platform_.log.get()),
      random_(static_cast<std::uint64_t>(platform_.clock->tickCountMillis())), tweens_(*this),
      scenes_(*this) {
    // The initialisers above run in member order: platform_ must stay declared before resources_
    // and random_, which read its log and clock.
    persistentScene_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    // Japanese lines break at phrase boundaries by the shipped model (read once per process).
    if (PhraseBreaks::shared().empty())
        if (auto model = resources_.readText("Text/phrase_breaks"))
            PhraseBreaks::install(PhraseBreaks::parse(*model, "Text/phrase_breaks.txt"));
    persistentScene_->sortOrder = 1000;
}

const Settings& Game::settings() const {
    return *platform_.settings;
}

Game::~Game() {
    // Handlers run by the teardown may call currentGame(). The process-wide objects go last, so
    // they are still there while the scenes are cleared.
    Activation a(*this);
    scenes_.clearAll();
    persistentScene_.reset();
    objects_.clear();
}

Game* Game::current() {
    return g_current;
}
// Activations nest: if game A's frame runs a frame of game B, A is current again afterwards. The
// destructor restores it even when the frame throws.
Game::Activation::Activation(Game& g) : previous_(g_current) {
    g_current = &g;
}
Game::Activation::~Activation() {
    g_current = previous_;
}

Game& currentGame() {
    if (!g_current) throw std::logic_error("no game is running on this thread");
    return *g_current;
}

// Visits parents before children and includes inactive and destroyed nodes, so callers filter for
// themselves. `fn` must not add or remove siblings of its node, as the loop over them is still
// under way.
void Game::forEachNode(const std::function<void(Node&)>& fn) const {
    std::function<void(Node&)> walk = [&](Node& n) {
        fn(n);
        for (auto& c : n.children())
            walk(*c);
    };
    for (Scene* s : scenes_.scenes())
        walk(s->root());
    walk(persistentScene_->root());
}

Node* Game::tapTarget(Vec2 p) const {
    // Topmost first: walk scenes and children in reverse draw order.
    Node* result = nullptr;
    std::function<void(Node&)> walk = [&](Node& n) {
        if (result || !n.activeSelf() || n.destroyed()) return;
        bool inside = n.worldRect().contains(p);
        // A clipping node hides what sticks out of it, so its subtree is skipped. Under other
        // nodes, children are tested even outside the parent's rectangle.
        if (n.clipsChildren() && !inside) return;
        auto& kids = n.children();
        for (size_t i = kids.size(); i-- > 0 && !result;)
            walk(*kids[i]);
        // Children are drawn over their parent, so the node itself counts only when none of them
        // took the tap.
        if (result || !inside) return;
        if (auto* b = n.get<Button>(); b && b->enabled()) result = &n;
        if (auto* img = n.get<Image>(); img && img->raycastTarget) result = &n; // swallowed
    };
    std::vector<Scene*> order = scenes_.scenes();
    order.push_back(persistentScene_.get()); // the platform's overlays live there, on top
    for (size_t i = order.size(); i-- > 0 && !result;)
        walk(order[i]->root());
    return result;
}

// A target without an enabled button is a picture that swallowed the tap; the button beneath it
// must not be returned.
Button* Game::hitTest(Vec2 p) const {
    Node* n = tapTarget(p);
    if (!n) return nullptr;
    auto* b = n->get<Button>();
    return b && b->enabled() ? b : nullptr;
}

ScrollView* Game::scrollViewAt(Vec2 p) const {
    // The last match in draw order is the one on top.
    ScrollView* found = nullptr;
    // Inactive nodes are visited too, hence the activeInHierarchy test. Of nested scroll views the
    // inner one wins, being visited later.
    forEachNode([&](Node& n) {
        if (auto* sv = n.get<ScrollView>())
            if (sv->enabled() && n.activeInHierarchy() && !n.destroyed() && n.worldRect().contains(p))
                found = sv;
    });
    return found;
}

void Game::deliverPointer(const PointerEvent& e) {
    if (e.type == PointerEvent::Down) {
        press_ = Press{};
        press_.down = true;
        press_.origin = press_.last = e.canvas;
        // Nodes are held weakly, so one freed before the release just yields an empty pointer.
        if (Button* b = hitTest(e.canvas)) press_.button = b->node().shared_from_this();
        if (ScrollView* sv = scrollViewAt(e.canvas)) press_.scroll = sv->node().shared_from_this();
        return;
    }
    if (!press_.down) return; // a release of a press that went elsewhere (an overlay, off the window)
    // A release counts as the last move: it may arrive without moves before it.
    if (!press_.dragging &&
        std::hypot(e.canvas.x - press_.origin.x, e.canvas.y - press_.origin.y) > kDragThreshold) {
        // After a press at (0, 0), a move to (0, 20) stays within 24 and is still a tap. At (0,
        // 30) it becomes a drag, and the first scroll is the full (0, -30), because `last` is
        // still the origin. Moving back does not make it a tap again.
        press_.dragging = true;
        press_.button.reset();
    }
    if (press_.dragging) {
        // The content follows the pointer from where the press went down.
        if (auto node = press_.scroll.lock(); node && !node->destroyed())
            if (auto* sv = node->get<ScrollView>())
                sv->scrollBy({e.canvas.x - press_.last.x, -(e.canvas.y - press_.last.y)});
        press_.last = e.canvas;
    }
    if (e.type != PointerEvent::Up) return;
    // The locked pointer keeps the node alive while its click handler runs.
    std::shared_ptr<Node> pressed = press_.button.lock();
    // Cleared before the click, so a handler that throws leaves no press under way.
    press_ = Press{};
    if (!pressed || pressed->destroyed()) return;
    Button* b = hitTest(e.canvas);
    if (!b || &b->node() != pressed.get()) return; // released beside the button it went down on
    try {
        b->click();
    } catch (const std::exception& ex) {
        Scene* s = b->node().scene();
        throw FrameError(ex.what(), s ? s->name() : "", "Button " + b->node().path());
    }
}

void Game::runComponents(float dt) {
    std::vector<Scene*> order = scenes_.scenes();
    order.push_back(persistentScene_.get());
    std::vector<Component*> all;
    std::function<void(Node&)> collect = [&](Node& n) {
        if (!n.activeSelf() || n.destroyed()) return;
        for (auto& c : n.components())
            all.push_back(c.get());
        for (auto& c : n.children())
            collect(*c);
    };
    auto runGuarded = [&](Component* c, auto&& fn) {
        try {
            fn();
        } catch (const FrameError&) {
            // Already names where it happened, so it passes unchanged instead of being wrapped a
            // second time.
            throw;
        } catch (const std::exception& e) {
            Scene* s = c->node().scene();
            throw FrameError(e.what(), s ? s->name() : "", c->typeName());
        }
    };
    // Start: repeat while starting creates new components, so they start in the same frame.
    for (int round = 0; round < 8; ++round) {
        // Collected afresh each round, since the last round's start() calls may have added
        // components. After eight rounds, any still not started wait for the next frame.
        all.clear();
        for (Scene* s : order)
            collect(s->root());
        bool any = false;
        for (Component* c : all) {
            // Checked again here because an earlier start() in this round may have disabled the
            // component or hidden its node.
            if (c->started() || !c->enabled() || !c->node().activeInHierarchy()) continue;
            // Marked before the call, so a start() that throws is not repeated in the next frame.
            c->markStartedInternal();
            any = true;
            runGuarded(c, [&] { c->start(); });
        }
        if (!any) break;
    }
    // Update: components removed meanwhile are skipped by their destroyed flag; the snapshot
    // keeps the objects alive until removal, which happens only after the frame.
    for (Component* c : all) {
        if (!c->started() || !c->enabled() || !c->node().activeInHierarchy()) continue;
        runGuarded(c, [&] { c->update(dt); });
    }
}

void Game::frame(float dt) {
    Activation active(*this);
    input_.beginFrame();
    for (const PointerEvent& e : input_.events())
        deliverPointer(e);
    runComponents(dt);
    scheduler_.update(dt);
    tweens_.update(dt);
    audio().update(dt);
    for (Scene* s : scenes_.scenes())
        sweepDestroyed(s->root());
    sweepDestroyed(persistentScene_->root());
    // Must be read before applyPending() works off the pending changes.
    scenesChanged_ = scenes_.hasPending();
    scenes_.applyPending();
    input_.endFrame();
    // Advanced last, so code running in the frame sees the time at which the frame began.
    time_ += dt;
    ++frames_;
}

} // namespace eng
