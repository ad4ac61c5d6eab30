// The scripted player. Sections: small helpers · the main loop · stories and the title · the
// world map · the standby screen · battle, result and rest · shop · collection · script commands.
#include "app/core/Autoplay.h"
#include "engine/Numbers.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/DataService.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <ostream>
#include <set>
#include <sstream>

namespace zarvok {

using driver::DriverError;

namespace {

// Paths read "Scene:path/to/node". The prefixes end in a slash, so a child's path is appended
// directly.
constexpr const char* kWorld = "WorldScene:Canvas/";
constexpr const char* kStandby = "StandbyScene:Canvas/";
constexpr const char* kShop = "ShopScene:Canvas/";
constexpr const char* kCollection = "CollectionScene:Canvas/Collection/";
constexpr int kLastRegion = 4; // the regions with stages

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The first number in a label ("× 300カルマ" → 300, "57.2%" → 57.2); nothing when it has none.
std::optional<double> firstNumber(const std::string& text) {
    // The scan starts at the first digit or minus sign and stops at the first character that is
    // neither digit nor point, which drops units such as "%". A minus sign with no digit behind it
    // fails to parse and gives nothing.
    size_t i = text.find_first_of("-0123456789");
    if (i == std::string::npos) return std::nullopt;
    size_t j = i + 1;
    while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.'))
        ++j;
    double v = 0;
    auto r = eng::fromChars(text.data() + i, text.data() + j, v);
    if (r.ec != std::errc()) return std::nullopt;
    return v;
}

int toInt(const std::string& s, const char* what) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word must be the number: "12x" parses as 12 but stops short of the end, so it is
    // refused.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw DriverError(std::string("expected ") + what + ", got \"" + s + "\"");
    return v;
}

} // namespace

Autoplay::Autoplay(driver::Session& session) : s_(session) {}

// ---- small helpers ----

void Autoplay::frames(int n) {
    // The player's frames are run here so that stats_.frames stays in step with the game; the
    // frame goal and the ten-minute limit in play both count on it. The afterFrames hook runs once
    // per call, not once per frame.
    s_.frames(n);
    stats_.frames += n;
    if (afterFrames) afterFrames();
}

bool Autoplay::loaded(const std::string& scene) {
    return s_.sceneLoaded(scene);
}

bool Autoplay::shown(const std::string& path) {
    auto* n = s_.find(path);
    return n && n->activeInHierarchy() && !n->destroyed();
}

// Stricter than shown: the node must also carry a button that accepts presses. The handlers use it
// to choose between buttons, because a visible button may still be disabled.
bool Autoplay::usable(const std::string& path) {
    auto* n = s_.find(path);
    if (!n || !n->activeInHierarchy() || n->destroyed()) return false;
    auto* b = n->get<eng::Button>();
    return b && b->interactable;
}

void Autoplay::tap(const std::string& path) {
    // Something may lie over the button for a moment (a loading cover, a fade): wait as a person
    // would, up to a second, then note it and press the button all the same.
    for (int i = 0; i < 60; ++i) {
        auto* n = s_.find(path);
        // A missing or inactive node ends the wait at once, since there is nothing to uncover. The
        // node is looked up again in each round because a frame may have removed or replaced it.
        if (!n || !n->activeInHierarchy() || reachable(*n)) break;
        frames(1);
    }
    if (auto* n = s_.find(path); n && n->activeInHierarchy()) checkReachable(*n);
    s_.tap(path, true);
}

void Autoplay::scrollTo(const std::string& path) {
    eng::Node* n = s_.find(path);
    eng::Node* view = n ? n->parent() : nullptr;
    // Climbs to the nearest ancestor with a scroll view. A node outside such a view needs no
    // scrolling and the method returns quietly.
    while (view && !view->get<eng::ScrollView>())
        view = view->parent();
    if (!view) return;
    auto* scroll = view->get<eng::ScrollView>();
    eng::Node* content = scroll->content();
    if (!content) return;
    eng::Rect v = view->worldRect(), c = content->worldRect(), r = n->worldRect();
    float room = c.h - v.h;
    // Content no taller than its view has no room to move, and dividing by that room below would
    // make no sense.
    if (room <= 0) return;
    // How far the node's middle lies below the content's top, less half the view.
    float below = (c.y + c.h) - (r.y + r.h / 2) - v.h / 2;
    // The position is 1 at the top and 0 at the bottom. With content 1000 high, a view of 400 and
    // a node whose middle lies 500 below the top, below is 300 and room 600, which gives 0.5. The
    // clamp holds nodes near either end within the range.
    scroll->setVerticalNormalized(1 - std::clamp(below / room, 0.0f, 1.0f));
    frames(1);
}

bool Autoplay::reachable(eng::Node& n) {
    return s_.coverOf(n).empty();
}

// For nodes found by walking a list instead of by path. The node must carry a button, as it is
// used without a test. Unlike tap, this does not wait for a cover to go away; it notes the cover
// and presses.
void Autoplay::click(eng::Node& n) {
    checkReachable(n);
    eng::Game::Activation a(s_.game());
    n.get<eng::Button>()->click();
}

void Autoplay::checkReachable(eng::Node& n) {
    std::string by = s_.coverOf(n);
    if (by.empty()) return;
    std::string finding = driver::Session::fullPath(n) + " cannot be tapped: a tap on it reaches " + by;
    // The set keeps a finding from being reported twice, however often the same button is pressed
    // under the same cover. A new one also goes into newFindings_ for the next report, so the
    // unreachable figure counts distinct findings, not taps. Nothing is thrown: play goes on.
    if (findings_.insert(finding).second) {
        newFindings_.push_back(finding);
        ++stats_.unreachable;
    }
}

// Reads the stored value through firstNumber, so a fraction is cut off and text without a number
// gives the default, as a missing key does.
int Autoplay::prefInt(const std::string& key, int def) {
    auto v = s_.readPref(key);
    if (!v) return def;
    auto n = firstNumber(*v);
    return n ? static_cast<int>(*n) : def;
}

// Tick counts go through this integer parse because prefInt passes through a double and then an
// int. A double holds whole numbers exactly only up to about 9e15, and an int far less.
long long Autoplay::prefLong(const std::string& key, long long def) {
    auto v = s_.readPref(key);
    if (!v) return def;
    long long n = 0;
    auto r = std::from_chars(v->data(), v->data() + v->size(), n);
    return r.ec == std::errc() ? n : def;
}

std::string Autoplay::topScene() {
    auto* top = s_.game().scenes().top();
    return top ? top->name() : "";
}

void Autoplay::waitUntil(const std::function<bool()>& cond, double maxSeconds, const std::string& what) {
    // Game time is counted at 60 frames a second, so 5 seconds allow 300 frames. The condition is
    // tested before each frame, so one that already holds costs none, and once more after the last
    // frame.
    int limit = static_cast<int>(std::ceil(maxSeconds * 60.0));
    for (int i = 0; i < limit; ++i) {
        if (cond()) return;
        frames(1);
    }
    if (!cond()) stuck("waited " + std::to_string(static_cast<int>(maxSeconds)) + " s for " + what);
}

// Ends in a throw, and callers rely on that: buyOnTab goes on to use the grid and onStandby the
// picked card without another test. The message gathers the scenes, the main preferences and the
// usable buttons, so a failed script can be understood from its output alone.
void Autoplay::stuck(const std::string& why) {
    std::ostringstream m;
    m << "the player is stuck: " << why << " (scenes:";
    for (auto* sc : s_.game().scenes().scenes())
        m << " " << sc->name();
    m << "; User_CurrentStage " << prefInt("User_CurrentStage", 0) << ", User_Tutorial "
      << prefInt("User_Tutorial", 0) << ", SceneState " << prefInt("SceneState", 0) << ", User_HP "
      << prefInt("User_HP", 0) << "; buttons:";
    if (auto* top = s_.game().scenes().top()) {
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            // An inactive node hides its whole subtree, so its children are not visited and their
            // buttons are not listed.
            if (!n.activeInHierarchy()) return;
            if (auto* b = n.get<eng::Button>(); b && b->interactable) m << " " << n.path();
            for (auto& c : n.children())
                walk(*c);
        };
        walk(top->root());
    }
    m << "; after " << summary() << ")";
    throw DriverError(m.str());
}

std::string Autoplay::summary() const {
    std::ostringstream m;
    m << stats_.sorties << " sorties (" << stats_.wins << " won, " << stats_.failures << " failed), "
      << stats_.rests << " rests, " << stats_.videos << " videos, " << stats_.shares << " shares, "
      << stats_.purchases << " purchases in " << stats_.shopVisits << " shop visits, "
      << stats_.collectionVisits << " collection visits, " << stats_.stories << " stories and "
      << stats_.miniStories << " short stories, " << stats_.frames << " frames";
    return m.str();
}

// ---- the main loop ----

Autoplay::Goal Autoplay::parseGoal(const std::vector<std::string>& words) {
    const std::string usage =
        "usage: play until story ID [MAXSORTIES] | play until stage ID [MAXSORTIES] | play "
        "sorties N | play frames N, then any of no-videos no-shop no-shares";
    // Starting at -1 and refusing negative values keeps counts and ids at zero or above; trailing
    // characters are refused as well.
    auto number = [&](const std::string& word) {
        int v = -1;
        auto r = std::from_chars(word.data(), word.data() + word.size(), v);
        if (r.ec != std::errc() || r.ptr != word.data() + word.size() || v < 0)
            throw DriverError("\"" + word + "\" is no count or id; " + usage);
        return v;
    };
    Goal g;
    // The habits a more casual player lacks come last.
    std::vector<std::string> w = words;
    // Habit words are taken off the end until another word turns up, so their order is free. "play
    // sorties 3 no-shop no-videos" shrinks to three words, which the exact size tests below depend
    // on. The command word itself is not removed.
    while (w.size() > 1) {
        const std::string& last = w.back();
        if (last == "no-videos")
            g.videos = false;
        else if (last == "no-shop")
            g.shop = false;
        else if (last == "no-shares")
            g.shares = false;
        else
            break;
        w.pop_back();
    }
    if (w.size() >= 4 && w.size() <= 5 && w[1] == "until" && (w[2] == "story" || w[2] == "stage")) {
        g.kind = w[2] == "story" ? Goal::Kind::Story : Goal::Kind::Stage;
        g.value = number(w[3]);
        if (w.size() == 5) g.maxSorties = number(w[4]);
    } else if (w.size() == 3 && w[1] == "sorties") {
        g.kind = Goal::Kind::Sorties;
        // The wanted count is also the limit: a run for 3 sorties may not begin a fourth.
        g.value = g.maxSorties = number(w[2]);
    } else if (w.size() == 3 && w[1] == "frames") {
        g.kind = Goal::Kind::Frames;
        g.value = number(w[2]);
    } else {
        throw DriverError(usage);
    }
    return g;
}

bool Autoplay::goalReached(const Goal& goal, int sortiesAtStart) {
    // A frame goal is met on any screen, even in the middle of a battle, so it is decided before
    // the world map is demanded. It counts from the start of this play call, not from the first
    // one.
    if (goal.kind == Goal::Kind::Frames) return stats_.frames - framesAtStart_ >= goal.value;
    // Only judged on the bare world map: every story, panel and dialog is done with.
    // A scene loaded in the last frame has not started yet: its layout is not what it shows.
    if (topScene() != "WorldScene" || lastScene_ != "WorldScene" || s_.game().scenes().scenes().size() != 1 ||
        s_.game().scenes().hasPending())
        return false;
    if (shown(std::string(kWorld) + "StageSelect") || shown(std::string(kWorld) + "TalkView") ||
        shown(std::string(kWorld) + "Dialog"))
        return false;
    switch (goal.kind) {
    case Goal::Kind::Frames:
        return false;
    case Goal::Kind::Sorties:
        return stats_.sorties - sortiesAtStart >= goal.value;
    case Goal::Kind::Stage:
        // Stage ids are region, area and number in one decimal value, so a later stage has the
        // greater id: 20101 lies beyond 10315. The goal is met once the current stage has reached
        // or passed the given one.
        return prefInt("User_CurrentStage", 10101) >= goal.value;
    case Goal::Kind::Story: {
        auto* db = s_.game().object<DataService>();
        // A database that is absent or closed counts as "not yet", so the run goes on until it can
        // be read or a limit stops it.
        if (!db || !db->isOpen()) return false;
        for (auto& r : db->read<UserStory>())
            if (r.StoryId == goal.value) return true;
        return false;
    }
    }
    return false;
}

void Autoplay::play(const Goal& goal) {
    if (!s_.running()) throw DriverError("play: the game is not running (use launch)");
    eng::Game::Activation active(s_.game());
    habits_ = goal;
    framesAtStart_ = stats_.frames;
    // The address alone cannot tell a relaunch, so the frame count is compared too: if the last
    // play ended at frame 5000 and the game now stands at 200, it is a new one even at the same
    // address.
    if (&s_.game() != game_ || static_cast<long long>(s_.game().frameCount()) < gameFrames_) {
        // Launched again since the last `play` (a new game may even sit where the old one was):
        // look at every screen afresh.
        game_ = &s_.game();
        // An empty name differs from that of a loaded scene, so the next act call treats the
        // screen as new and gives it its two frames.
        lastScene_.clear();
    }
    // Screen captures for share pictures are rendered offscreen, which costs more than all the
    // rest of a sortie: the player's captures are recorded but not drawn (the game then shares
    // without a fresh picture, as on a device that cannot capture).
    struct NoPictures {
        std::function<bool(const std::string&)>& slot;
        // Copies the callback while the struct is being set up, before the line below clears it;
        // slot must stay declared first because this initialiser reads it. The destructor puts the
        // callback back even when the run ends in a throw.
        std::function<bool(const std::string&)> saved = slot;
        ~NoPictures() { slot = saved; }
    } noPictures{s_.recorders().app->capture};
    noPictures.slot = nullptr;
    const int start = stats_.sorties;
    long framesAtLastSortie = stats_.frames;
    int lastSorties = stats_.sorties;
    while (!goalReached(goal, start)) {
        // Going over the limit stops the run anywhere. Being exactly at it stops the run only on a
        // settled world map with no story loaded, because a story after the last result may still
        // be the one that meets the goal.
        if (stats_.sorties - start > goal.maxSorties ||
            (stats_.sorties - start == goal.maxSorties && lastScene_ == "WorldScene" &&
             topScene() == "WorldScene" && !loaded("StoryScene") && !loaded("MiniStoryScene")))
            stuck("the goal was not reached within " + std::to_string(goal.maxSorties) + " sorties");
        if (stats_.sorties != lastSorties) {
            lastSorties = stats_.sorties;
            framesAtLastSortie = stats_.frames;
        }
        // Ten minutes of frames without a sortie ending: the screens go round in circles.
        if (stats_.frames - framesAtLastSortie > 60L * 600) stuck("no sortie ended for ten minutes of play");
        act();
    }
    gameFrames_ = static_cast<long long>(s_.game().frameCount());
}

// Takes one step for the screen in front and returns; the loop in play then tests the goal and
// calls again. Handlers therefore keep little state of their own and read the screen afresh on
// each call.
void Autoplay::act() {
    std::string top = topScene();
    if (top != lastScene_) {
        // A scene starts in the frame after it is loaded: let it set itself up before looking.
        lastScene_ = top;
        frames(2);
        return;
    }
    // Stories are looked for by whether they are loaded, ahead of the tests on the top scene,
    // because they can lie over another screen, which must not be played until they are done.
    if (loaded("MiniStoryScene"))
        onStory("MiniStoryScene");
    else if (loaded("StoryScene"))
        onStory("StoryScene");
    else if (top == "Opening")
        onOpening();
    else if (top == "RootScene")
        onTitle();
    else if (top == "WorldScene")
        onWorld();
    else if (top == "StandbyScene")
        onStandby();
    else if (top == "BattleScene")
        onBattle();
    else if (top == "ResultScene")
        onResult();
    else if (top == "RestScene")
        onRest();
    else if (top == "ShopScene")
        onShop();
    else if (top == "CollectionScene")
        onCollection();
    else if (top.empty())
        frames(1); // between scenes
    else
        leaveByHome();
}

// ---- stories and the title ----

void Autoplay::onStory(const std::string& scene) {
    const std::string p = scene + ":Canvas/";
    // Count each story once, by the id it plays.
    int id = prefInt("Load_StoryId", 101);
    if (seenStories_.insert(id).second) {
        // Ids from 1001 to 1999 are counted as short stories, the others as full ones. The set of
        // seen ids lives as long as the player, so a story played again is not counted again.
        if (id > 1000 && id < 2000)
            ++stats_.miniStories;
        else
            ++stats_.stories;
    }
    // An open dialog is answered before the story's own buttons are tried, since skipping may open
    // one. Both forms are handled, with two buttons or with one.
    if (shown(p + "Dialog")) {
        if (usable(p + "Dialog/Window/DoubleUI/RightButton"))
            tap(p + "Dialog/Window/DoubleUI/RightButton"); // "はい": skip to the last line
        else if (usable(p + "Dialog/Window/SingleUI/SingleButton"))
            tap(p + "Dialog/Window/SingleUI/SingleButton");
        frames(1);
        return;
    }
    if (usable(p + "SkipButton")) {
        tap(p + "SkipButton");
        frames(1);
        return;
    }
    // Reached when skipping is not on offer. The frames below run even if no button is usable, so
    // time passes and the scene can move on.
    if (usable(p + "NextButton")) tap(p + "NextButton");
    frames(2);
}

void Autoplay::onOpening() {
    const std::string p = "Opening:Canvas/";
    if (shown(p + "Dialog")) {
        if (usable(p + "Dialog/Window/DoubleUI/RightButton"))
            tap(p + "Dialog/Window/DoubleUI/RightButton");
        else if (usable(p + "Dialog/Window/SingleUI/SingleButton"))
            tap(p + "Dialog/Window/SingleUI/SingleButton");
    } else if (usable(p + "EndButton")) {
        tap(p + "EndButton");
        waitUntil([&] { return topScene() != "Opening"; }, 5, "the opening to end");
        return;
    } else if (usable(p + "SkipButton")) {
        tap(p + "SkipButton");
    } else if (usable(p + "NextButton")) {
        tap(p + "NextButton");
    }
    frames(2);
}

void Autoplay::onTitle() {
    const std::string start = "RootScene:Canvas/Title/StartButton";
    // The title may route on by itself (a sortie under way); give it its first frames.
    frames(2);
    // If the title has already moved on or a scene change is waiting, the tap is given up and the
    // next act call deals with the new screen.
    if (topScene() != "RootScene" || s_.game().scenes().hasPending()) return;
    // Either outcome ends the wait. Waiting for the button alone would report the player as stuck
    // whenever the title leaves by itself.
    waitUntil([&] { return topScene() != "RootScene" || usable(start); }, 5, "the title's start button");
    if (topScene() != "RootScene") return;
    tap(start);
    waitUntil([&] { return topScene() != "RootScene"; }, 5, "the title to move on");
}

void Autoplay::leaveByHome() {
    // The name is kept because the wait below compares with the scene being left, whatever scene
    // comes next.
    std::string top = topScene();
    std::string home = top + ":Canvas/TabBar/Item1";
    if (!usable(home)) stuck("no way out of " + top + " (its home tab is not usable)");
    tap(home);
    waitUntil([&] { return topScene() != top; }, 5, "the home tab to leave " + top);
}

// ---- the world map ----

bool Autoplay::wantVideo() {
    const std::string button = std::string(kWorld) + "WorldSelect/PresentButton";
    if (!habits_.videos || !usable(button)) return false;
    // Asks for a video at half health or less: 50 of 100 qualifies, 51 does not. Doubling the
    // health avoids the rounding that halving an odd maximum would bring.
    return prefInt("User_HP", 100) * 2 <= prefInt("User_MaxHP", 100);
}

bool Autoplay::wantShop() {
    if (!habits_.shop || !usable(std::string(kWorld) + "TabBar/Item3")) return false;
    if (prefInt("User_Tutorial", 1) < 5) return false;
    // The two thresholds are set by the last round through the shop. Coins must exceed a price,
    // matching buyOnTab, which treats a price equal to the purse as out of reach; stars need only
    // equal the requirement. Fifteen sorties without a visit bring the player back in any case.
    return prefInt("User_Coin", 0) > shopAtCoins_ || prefInt("User_Star", 0) >= shopAtStars_ ||
           sortiesSinceShop_ >= 15;
}

bool Autoplay::wantCollection() {
    if (!usable(std::string(kWorld) + "TabBar/Item4")) return false;
    if (prefInt("User_Tutorial", 1) < 4) return false;
    // Compares regions only, so the collection is visited again when the current stage moves into
    // another region: from 1 at stage 10312 to 2 at 20101.
    return prefInt("User_CurrentStage", 10101) / 10000 != collectionRegion_;
}

void Autoplay::onWorld() {
    const std::string w = kWorld;
    if (shown(w + "Dialog")) {
        // Nothing the player opened here: the update notice (one button) or the quit question.
        if (usable(w + "Dialog/Window/SingleUI/SingleButton"))
            tap(w + "Dialog/Window/SingleUI/SingleButton");
        else if (usable(w + "Dialog/Window/DoubleUI/LeftButton"))
            tap(w + "Dialog/Window/DoubleUI/LeftButton");
        frames(1);
        return;
    }
    // An open panel means a stage is already being chosen. The detours to video, shop, deck and
    // collection wait until it is closed, and goToStage carries on with it.
    bool panelOpen = shown(w + "StageSelect") || shown(w + "TalkView");
    if (!panelOpen && wantVideo()) {
        tap(w + "WorldSelect/PresentButton");
        frames(1);
        tap(w + "Dialog/Window/DoubleUI/RightButton"); // "みる！"
        frames(1);
        // The reward dialog is expected one frame after the choice, without a longer wait. The
        // reward must be accepted here, or onWorld would find the dialog open on its next call.
        if (!usable(w + "Dialog/Window/SingleUI/SingleButton"))
            stuck("the finished video gave no reward dialog");
        tap(w + "Dialog/Window/SingleUI/SingleButton");
        ++stats_.videos;
        frames(2);
        return;
    }
    if (!panelOpen && wantShop()) {
        tap(w + "TabBar/Item3");
        waitUntil([&] { return loaded("ShopScene"); }, 5, "the shop");
        ++stats_.shopVisits;
        // Reset on arrival, so that the fifteen-sortie rule does not send the player straight back
        // after leaving.
        sortiesSinceShop_ = 0;
        return;
    }
    if (!panelOpen && !deckVisited_ && prefInt("User_Tutorial", 1) >= 4 && usable(w + "TabBar/Item2")) {
        // The deck screen once, for its short story; the player keeps the deck it has.
        tap(w + "TabBar/Item2");
        waitUntil([&] { return loaded("BuildDeckScene"); }, 5, "the deck screen");
        // Set only once the deck screen has loaded. Without it the player would return to the deck
        // on each call here.
        deckVisited_ = true;
        return;
    }
    if (!panelOpen && wantCollection()) {
        tap(w + "TabBar/Item4");
        waitUntil([&] { return loaded("CollectionScene"); }, 5, "the collection");
        return;
    }
    int frontier = prefInt("User_CurrentStage", 10101);
    // The division gives the region, so a current stage of 50101 lies in region 5, past the last
    // one with stages. A frame goal may idle on the map from here; the other goals can no longer
    // be met by playing on.
    if (frontier / 10000 > kLastRegion) {
        // Every stage is won: nothing left but to look at the map.
        if (habits_.kind != Goal::Kind::Frames) stuck("every stage is won and the goal is still not reached");
        frames(30);
        return;
    }
    goToStage(frontier);
}

// Moves one step towards the stage per call: region, then area, then the area's list, then the
// stage's talk view. The tests run from the innermost panel outwards, so a panel already open is
// used or closed before the map beneath it is touched.
void Autoplay::goToStage(int stageId) {
    const std::string w = kWorld;
    // Stage 20315 splits into region 2, area 3 and number 15. Open_Area is compared with 203, the
    // region and area together.
    const int region = stageId / 10000, area = (stageId / 100) % 100, number = stageId % 100;
    // The point and space belong to the match: "1. " does not fit a label starting "11. ", where
    // the bare digit would.
    const std::string title = std::to_string(number) + ". ";
    if (shown(w + "TalkView")) {
        if (prefInt("Open_Area", 0) == stageId / 100 &&
            startsWith(s_.text(w + "TalkView/StageTip/TitleText"), title)) {
            tap(w + "TalkView/StartButton");
            waitUntil([&] { return loaded("StandbyScene"); }, 5, "the standby screen");
        } else {
            // The talk view belongs to another stage, so it is closed and the next call chooses
            // again. Pressing start here would send the player on the wrong sortie.
            tap(w + "TabBar/Item0");
            frames(1);
        }
        return;
    }
    if (shown(w + "StageSelect")) {
        if (prefInt("Open_Area", 0) != stageId / 100) {
            tap(w + "TabBar/Item0");
            frames(1);
            return;
        }
        auto* contents = s_.find(w + "StageSelect/Scroll/Contents");
        if (contents)
            for (auto& c : contents->children()) {
                auto* t = c->find("TitleText");
                auto* text = t ? t->get<eng::Text>() : nullptr;
                // Entries that are destroyed, hidden or without a title are passed over, so only a
                // visible stage whose label starts with the wanted number is clicked.
                if (c->destroyed() || !c->activeInHierarchy() || !text ||
                    !startsWith(text->plainText(), title))
                    continue;
                click(*c);
                frames(1);
                return;
            }
        stuck("stage " + std::to_string(stageId) + " is not in its area's list");
    }
    // The region on display is followed through this preference, one arrow per call: from region 1
    // to region 3 takes two. If the arrow is not usable, the steps below go on with the region
    // shown.
    int selected = prefInt("User_SelectStage", 10101);
    if (selected / 10000 < region && usable(w + "WorldSelect/RightArrow")) {
        tap(w + "WorldSelect/RightArrow");
        frames(1);
        return;
    }
    if (selected / 10000 > region && usable(w + "WorldSelect/LeftArrow")) {
        tap(w + "WorldSelect/LeftArrow");
        frames(1);
        return;
    }
    const std::string marker = w + "WorldSelect/MapScroll/Contents/Target/PlayerMapTip";
    // The marker's number tells which area the player stands on. A first call taps the area's tile
    // to bring the marker there, and a later one taps the marker to open the list.
    if (s_.text(marker + "/NumberText") != std::to_string(area)) {
        const std::string tile = w + "WorldSelect/MapScroll/Contents/Target/MapTip" + std::to_string(area);
        if (!usable(tile)) stuck("area " + std::to_string(stageId / 100) + " has no tile on the map");
        tap(tile);
        frames(1);
        return;
    }
    tap(marker);
    frames(1);
    if (!shown(w + "StageSelect"))
        stuck("the marker of area " + std::to_string(stageId / 100) + " opens nothing");
}

// ---- the standby screen ----

void Autoplay::onStandby() {
    const std::string p = kStandby;
    if (shown(p + "Dialog")) {
        if (usable(p + "Dialog/Window/SingleUI/SingleButton"))
            tap(p + "Dialog/Window/SingleUI/SingleButton");
        else if (usable(p + "Dialog/Window/DoubleUI/LeftButton"))
            tap(p + "Dialog/Window/DoubleUI/LeftButton");
        frames(1);
        return;
    }
    // The lecture sits inside the deck panel, so it is tested first; the deck branch below would
    // otherwise run while the lecture is still open.
    if (shown(p + "Deck/Lecture")) {
        tap(p + "Deck/Lecture"); // the tutorial says: the second card
        frames(1);
        return;
    }
    if (shown(p + "Deck")) {
        const int tutorial = prefInt("User_Tutorial", 1);
        const int hp = prefInt("User_HP", 100);
        struct Card {
            int slot;
            double rate;
            int cost;
        };
        std::vector<Card> cards;
        for (int slot = 1; slot <= 5; ++slot) {
            const std::string deck = p + "Deck/DeckSelector/Deck" + std::to_string(slot);
            if (!usable(deck)) continue;
            // The rate and cost labels are single fields shared by the cards, so a card must be
            // selected before its figures can be read.
            tap(deck);
            if (!usable(p + "Deck/GoAdventure")) continue; // not enough motivation
            double rate = firstNumber(s_.text(p + "Deck/Rate/PercentText")).value_or(0);
            // The bonus has a label of its own and counts only while shown: 85% with a bonus of 20
            // makes 105, enough for a certain win.
            if (shown(p + "Deck/Rate/PlusPowerText"))
                rate += firstNumber(s_.text(p + "Deck/Rate/PlusPowerText")).value_or(0);
            int cost = static_cast<int>(firstNumber(s_.text(p + "Deck/DeckInfo/Cost")).value_or(0));
            cards.push_back({slot, rate, cost});
        }
        // A rate of 100 wins for sure (the result adds 10): the cheapest such card; else the best.
        const Card* pick = nullptr;
        // Costs are handled as signed changes to health, so the greater value is the cheaper card:
        // -10 beats -30. The pointers stay valid because the list no longer grows.
        for (auto& c : cards)
            if (c.rate >= 100 && (!pick || c.cost > pick->cost)) pick = &c;
        // Has an effect only if no card reached 100. It then keeps the highest rate, 88 out of 62,
        // 88 and 75, and the earlier card on a tie.
        for (auto& c : cards)
            if (!pick || (pick->rate < 100 && c.rate > pick->rate)) pick = &c;
        // At this tutorial step the choice is fixed to the second slot, whatever the rates say.
        // The card is static because pick still points to it after the block ends.
        if (tutorial == 2) {
            static const Card second{2, 100, 0};
            pick = &second;
        }
        // The cost is added because it is negative: with 40 health a card of -30 leaves 10 and
        // calls for a rest, while one of -20 leaves 20 and may go. Having no playable card counts
        // as low too.
        const bool low = !pick || hp + pick->cost < 15;
        if (tutorial > 2 && low && usable(p + "Deck/RestButton")) {
            tap(p + "Deck/RestButton");
            ++stats_.rests;
            waitUntil([&] { return loaded("BattleScene"); }, 5, "the rest to start");
            return;
        }
        if (!pick) stuck("no card is affordable and there is no rest button");
        // The loop above left the last card it tried selected, so the chosen one must be tapped
        // again before setting out.
        tap(p + "Deck/DeckSelector/Deck" + std::to_string(pick->slot));
        tap(p + "Deck/GoAdventure");
        // The start may open the lecture instead of the battle. Accepting both lets the next call
        // answer the lecture rather than fail after five seconds.
        waitUntil([&] { return loaded("BattleScene") || shown(p + "Deck/Lecture"); }, 5,
                  "the sortie to start");
        return;
    }
    if (shown(p + "Gacha/Result")) {
        const std::string tweet = p + "Gacha/Result/TweetButton";
        // The label is tested as well as the button, so a share is made only while the text
        // carries the wording looked for, and only past tutorial step 3.
        if (habits_.shares && prefInt("User_Tutorial", 1) > 3 && usable(tweet) &&
            s_.text(tweet + "/Text").find("自慢すると") != std::string::npos) {
            tap(tweet);
            waitUntil([&] { return shown(p + "Dialog") || loaded("MiniStoryScene"); }, 5, "the share reward");
            ++stats_.shares;
            return;
        }
        if (usable(p + "Gacha/Result/NextButton")) {
            tap(p + "Gacha/Result/NextButton");
            waitUntil([&] { return shown(p + "Deck") || loaded("BattleScene"); }, 5,
                      "the deck after the draw");
            frames(2); // the panel starts (and may lay a short story over the screen)
        } else {
            frames(1);
        }
        return;
    }
    if (usable(p + "Gacha/TapArea")) {
        tap(p + "Gacha/TapArea");
        waitUntil([&] { return shown(p + "Gacha/Result"); }, 8, "the drawn weapon");
        frames(2);
        return;
    }
    // Nothing can be pressed at the moment. A frame must still run, or the loop in play would spin
    // without the game or its own limits moving on.
    frames(1);
}

// ---- battle, result and rest ----

void Autoplay::onBattle() {
    const std::string b = "BattleScene:Canvas/";
    if (shown(b + "Dialog")) {
        if (usable(b + "Dialog/Window/SingleUI/SingleButton"))
            tap(b + "Dialog/Window/SingleUI/SingleButton"); // the share's reward
        else if (usable(b + "Dialog/Window/DoubleUI/LeftButton"))
            tap(b + "Dialog/Window/DoubleUI/LeftButton");
        frames(1);
        return;
    }
    // The battle's share doubles the coins of an invasion or adds 30 to a rest's recovery.
    if (habits_.shares && usable(b + "BattleView/TweetButton") &&
        prefLong("Battle_FinishTime", 0) > s_.game().clock().localTicks()) {
        tap(b + "BattleView/TweetButton");
        waitUntil([&] { return shown(b + "Dialog") || !usable(b + "BattleView/TweetButton"); }, 3,
                  "the battle share's reward");
        ++stats_.shares;
        return;
    }
    // The sortie runs on the wall clock: jump it to the end instead of playing minutes of frames.
    long long finish = prefLong("Battle_FinishTime", 0);
    long long now = s_.game().clock().localTicks();
    // Ticks are ten-millionths of a second: 1,200,000,000 ticks left make 120 seconds. The extra
    // 0.1 lands just past the finish rather than right on it. A finish time already past needs no
    // jump.
    if (finish > now) s_.clockJump(static_cast<double>(finish - now) / 1e7 + 0.1);
    waitUntil([&] { return topScene() != "BattleScene" || loaded("MiniStoryScene"); }, 20,
              "the sortie to end");
}

void Autoplay::onResult() {
    const std::string tap_ = "ResultScene:Canvas/TapArea";
    waitUntil([&] { return usable(tap_); }, 10, "the result's tap area");
    // Counted once per result, because this method returns only after the scene has been left. The
    // win is judged before the tap, while the preference still describes this sortie; a missing
    // value reads as -1 and counts as a failure.
    ++stats_.sorties;
    // A won result clears the active stage; a failed one leaves it.
    if (prefInt("User_ActiveStage", -1) == 0)
        ++stats_.wins;
    else
        ++stats_.failures;
    tap(tap_);
    ++sortiesSinceShop_;
    waitUntil([&] { return topScene() != "ResultScene"; }, 5, "the result to move on");
}

// A rest ends here without touching the sortie figures; onStandby counted it when the rest button
// was pressed.
void Autoplay::onRest() {
    const std::string tap_ = "RestScene:Canvas/TapArea";
    waitUntil([&] { return usable(tap_); }, 10, "the rest's tap area");
    tap(tap_);
    waitUntil([&] { return topScene() != "RestScene"; }, 5, "the rest to move on");
}

// ---- shop ----

bool Autoplay::buyOnTab(const std::string& tab) {
    const std::string p = kShop;
    if (usable(p + "Shop/Tabs/" + tab)) {
        tap(p + "Shop/Tabs/" + tab);
        frames(1);
    }
    std::set<int> deckFamilies;
    if (auto* db = s_.game().object<DataService>())
        for (auto& d : db->read<UserDeck>())
            deckFamilies.insert(d.StrategyId / 100);
    const int coins = prefInt("User_Coin", 0);
    const int stars = prefInt("User_Star", 0);
    auto* content = s_.find(p + "Shop/ItemFrame/ItemList/ViewPort/Content");
    if (!content) stuck("the shop has no grid");
    // The names are copied before anything is tapped, because taps and frames may rebuild the grid
    // under a loop over its children. Each tile is then found again by its path.
    std::vector<std::string> names;
    for (auto& c : content->children())
        if (!c->destroyed()) names.push_back(c->name());
    for (auto& name : names) {
        const std::string tile = p + "Shop/ItemFrame/ItemList/ViewPort/Content/" + name;
        if (!usable(tile) || shown(tile + "/Soldout")) continue;
        scrollTo(tile);
        if (tab == "Strategy") {
            // Only higher levels of the deck's families: the deck takes them at once.
            auto* img = s_.find(tile)->get<eng::Image>();
            // The family is read from the number in the tile's picture name. A tile without one,
            // of a family not in the deck, or showing no level is passed over.
            auto family = img ? firstNumber(img->sprite()) : std::nullopt;
            if (!family || !deckFamilies.count(static_cast<int>(*family)) || !shown(tile + "/Level"))
                continue;
        }
        tap(tile);
        int price = static_cast<int>(firstNumber(s_.text(p + "Shop/Detail/Payment")).value_or(0));
        if (shown(p + "Shop/Detail/Lock")) {
            auto need = firstNumber(s_.text(p + "Shop/Detail/Lock/Text"));
            // Keeps the smallest requirement still out of reach: with 10 stars, tiles asking for
            // 40 and 25 leave 25, and the shop is worth a visit again from there.
            if (need && *need > stars) shopAtStars_ = std::min(shopAtStars_, static_cast<int>(*need));
            continue;
        }
        if (!usable(p + "Shop/Detail/BuyButton")) {
            // Only a price the purse cannot beat sets the coin threshold. A button disabled for
            // some other reason must not, since more coins would not change it.
            if (price >= coins) shopAtCoins_ = std::min<long long>(shopAtCoins_, price);
            continue;
        }
        tap(p + "Shop/Detail/BuyButton");
        frames(1);
        tap(p + "BuyPanel/Window/YesButton");
        ++stats_.purchases;
        frames(2);
        return true;
    }
    return false;
}

void Autoplay::onShop() {
    // One purchase per call: a special's story plays over the shop before the next.
    shopAtCoins_ = LLONG_MAX;
    shopAtStars_ = INT_MAX;
    for (const char* tab : {"Item", "Strategy", "Special"})
        if (buyOnTab(tab)) {
            // Zero makes wantShop true with any coins at all, so the player returns even if the
            // purchase leads out of the shop. While the shop stays on top, act simply calls this
            // method again for the next purchase.
            shopAtCoins_ = 0; // look again after this one
            return;
        }
    // Reached only when none of the three tabs sold anything, so the thresholds left behind come
    // from one full round.
    leaveByHome();
}

// ---- collection ----

void Autoplay::onCollection() {
    const std::string c = kCollection;
    // Loading cover and fade must both be gone before the first page button is pressed, or the
    // taps would be noted as covered.
    waitUntil([&] { return !shown(c + "Loading") && !shown(c + "Fade"); }, 6, "the collection to load");
    for (const char* page : {"ArmButton", "StrategyButton", "EnemyButton", "StageButton", "StoryButton"}) {
        tap(c + "Root/" + page);
        frames(2);
        tap("CollectionScene:Canvas/TabBar/Item0");
        frames(2);
        // Each page has to lead back to the root, because the next page's button is there.
        if (!shown(c + "Root")) stuck(std::string("the back button does not leave the collection's ") + page);
    }
    ++stats_.collectionVisits;
    // Remembers the region of this visit, which keeps wantCollection false until the current stage
    // enters another one.
    collectionRegion_ = prefInt("User_CurrentStage", 10101) / 10000;
    leaveByHome();
}

// ---- script commands ----

void registerAutoplayCommands(driver::Options& options) {
    // One player per session, so that its figures add up over the `play` lines of a script.
    auto players = std::make_shared<std::map<driver::Session*, std::unique_ptr<Autoplay>>>();
    options.commands["play"].usage =
        "play until story ID [MAX] | play until stage ID [MAX] | play sorties N | play frames N "
        "[no-videos] [no-shop] [no-shares]";
    options.commands["play"].help =
        "play on from wherever the game stands, as a person would, up to the goal";
    options.commands["play"].run = [players](driver::Session& s, const std::vector<std::string>& words,
                                             std::ostream& out) {
        Autoplay::Goal goal = Autoplay::parseGoal(words);
        // The first use for a session makes an empty entry, which the next line fills; later lines
        // find the player with its counts and memory intact.
        auto& player = (*players)[&s];
        if (!player) player = std::make_unique<Autoplay>(s);
        player->play(goal);
        out << "play: " << player->summary() << "\n";
        // Taking the findings rather than only reading them means a line reports what came up
        // since the last report.
        for (auto& f : player->takeFindings())
            out << "play: " << f << "\n";
    };
    // expect played sorties|wins|failures|rests|videos|shares|purchases|shopVisits|collectionVisits
    // |stories|miniStories MIN [MAX]: what the player has done so far in this session.
    options.expectations["played"].usage =
        "expect played sorties|wins|failures|rests|videos|shares|purchases|shopVisits|collectionVisits|"
        "stories|miniStories|unreachable MIN [MAX]";
    options.expectations["played"].help = "what the scripted player has done so far in this run";
    options.expectations["played"].run = [players](driver::Session& s, const std::vector<std::string>& w,
                                                   std::ostream&) {
        if (w.size() < 4 || w.size() > 5) throw DriverError("usage: expect played WHAT MIN [MAX]");
        auto it = players->find(&s);
        Autoplay::Stats none;
        // Before any play line there is no player and the zeros of none are used, so "expect
        // played sorties 0 0" holds then. The reference needs none to live as long as st.
        const Autoplay::Stats& st = it != players->end() && it->second ? it->second->stats() : none;
        const std::map<std::string, int> figures = {{"sorties", st.sorties},
                                                    {"wins", st.wins},
                                                    {"failures", st.failures},
                                                    {"rests", st.rests},
                                                    {"videos", st.videos},
                                                    {"shares", st.shares},
                                                    {"purchases", st.purchases},
                                                    {"shopVisits", st.shopVisits},
                                                    {"collectionVisits", st.collectionVisits},
                                                    {"stories", st.stories},
                                                    {"miniStories", st.miniStories},
                                                    {"unreachable", st.unreachable}};
        auto f = figures.find(w[2]);
        if (f == figures.end()) throw DriverError("expect played: nothing counted as \"" + w[2] + "\"");
        int min = toInt(w[3], "a minimum");
        // Without a maximum any count from the minimum up passes. To demand an exact figure, a
        // script gives the same number twice.
        int max = w.size() == 5 ? toInt(w[4], "a maximum") : INT_MAX;
        if (f->second < min || f->second > max)
            throw DriverError("the player counted " + std::to_string(f->second) + " " + w[2] + ", expected " +
                              w[3] + (w.size() == 5 ? " to " + w[4] : " or more"));
    };
    // expect db TABLE COLUMN VALUE [COUNT]: COUNT rows (default: at least one) have COLUMN = VALUE;
    // "expect db TABLE rows N": the table holds N rows.
    options.expectations["db"].usage = "expect db TABLE COLUMN VALUE [COUNT] | expect db TABLE rows N";
    options.expectations["db"].help =
        "COUNT rows (default: at least one) have COLUMN = VALUE; the table holds N rows";
    options.expectations["db"].run = [](driver::Session& s, const std::vector<std::string>& w,
                                        std::ostream&) {
        if (w.size() < 5 || w.size() > 6)
            throw DriverError("usage: expect db TABLE COLUMN VALUE [COUNT] | expect db TABLE rows N");
        std::istringstream dump(s.dumpDb(w[2]));
        std::string line;
        int rows = 0, matches = 0;
        std::string key = w[3];
        // The dump writes column names with a small first letter, so StoryId in a script is looked
        // up as storyId. An empty name is left alone, as it has no first letter.
        if (!key.empty()) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
        const std::string needle = key + ":" + w[4];
        while (std::getline(dump, line)) {
            if (line.empty()) continue;
            ++rows;
            // Rows read "id:1,storyId:101"; match a whole field.
            std::string fields = "," + line + ",";
            if (fields.find("," + needle + ",") != std::string::npos) ++matches;
        }
        // The word "rows" in the column's place asks for the size of the table, and the matches
        // counted above are ignored.
        if (w[3] == "rows") {
            if (rows != toInt(w[4], "a number of rows"))
                throw DriverError(w[2] + " holds " + std::to_string(rows) + " rows, expected " + w[4]);
            return;
        }
        // A given count must match exactly, so 0 demands that no such row exists. Without a count
        // one match is enough.
        if (w.size() == 6 ? matches != toInt(w[5], "a count") : matches == 0)
            throw DriverError(w[2] + " has " + std::to_string(matches) + " rows with " + w[3] + " " + w[4] +
                              (w.size() == 6 ? ", expected " + w[5] : ", expected at least one"));
    };
}

} // namespace zarvok
