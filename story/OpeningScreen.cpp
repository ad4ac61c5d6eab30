/*
 * Steps through the narration on a timer that taps can hurry along. setUpTalk puts up line
 * talkIndex, nextDeckSelect schedules its fade in, its fade out and the call for the following
 * line, and advanceIndex moves the cursor on after a showing. Reaching the last line ends that
 * loop and makes the end button live, which leads through startFade to endTalk. Steps that belong
 * to a replaced line recognise it by sequence_ and do nothing.
 */
#include "story/OpeningScreen.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/StoredValues.h"
#include "shell/DialogView.h"
#include "shell/EffectPlayer.h"
#include "shell/Flavour.h"
#include "shell/MusicPlayer.h"
#include "shell/SceneRouter.h"
#include "story/StoryScreen.h"

#include <algorithm>

void OpeningScreen::start() {
    StoryScreen::bannerHide(game());
    talkScript = flavour::openingTalkScript;
    talkMax = static_cast<int>(talkScript.size());

    dialogView = DialogView::of(node());
    if (!dialogView) throw std::runtime_error("OpeningManager: the scene has no Canvas/Dialog");
    dialogView->initDialog([this](int button) { talkSkip(button); });

    tarot = &require("Tarot");
    endButton = &require("EndButton");
    message = require("EndButton/Message").get<eng::Text>();
    skipButton = &require("SkipButton");
    fade = require("Fade").get<eng::Image>();
    illustration = node().find("Illustration");
    auto* next = require("NextButton").get<eng::Button>();
    auto* skip = skipButton->get<eng::Button>();
    auto* end = endButton->get<eng::Button>();
    if (!message || !fade || !next || !skip || !end)
        throw std::runtime_error("OpeningManager: the layout lacks the message text, the fade picture "
                                 "or one of the next, skip and end buttons");
    next->addListener([this] { nextTalkButton(); });
    skip->addListener([this] { skipTalkButton(); });
    end->addListener([this] { startFade(); });
    // Switched off before the first line is set up, because with a one-line script setUpTalk
    // switches it on straight away and a later call would undo that.
    setEndButton(false);

    setUpTalk();
    advanceIndex();
    shell::playMusic(game(), "b_1");
}

void OpeningScreen::update(float dt) {
    if (illustration) {
        // The line's picture comes and goes with its text.
        eng::Color c = illustration->color();
        // Copied each frame from the text, so the picture needs no tween of its own and also
        // follows when a fade is cut short.
        c.a = message->node().alpha();
        illustration->setColor(c);
    }
    eng::Vec3 p = tarot->localPosition();
    if (p.y >= kTarotEnd) return;
    // At 1.5 pixels per sixtieth of a second the picture climbs 90 pixels a second, whatever the
    // frame rate; a frame of 1/30 s adds 3. From y 0 it would need about 42 seconds to reach 3750.
    p.y = std::min(kTarotEnd, p.y + kTarotStep * dt * 60.0f);
    tarot->setLocalPosition(p);
}

// The cap holds the cursor on the last line, so a repeated call to setUpTalk shows the prompt
// again instead of reading past the script. For an empty script it yields -1, but setUpTalk
// returns first.
void OpeningScreen::advanceIndex() {
    talkIndex = std::min(talkIndex + 1, talkMax - 1);
}

// ---- lines ----

void OpeningScreen::setUpTalk() {
    if (talkMax == 0) return;
    if (illustration)
        if (auto* image = illustration->get<eng::Image>())
            image->setSprite("Opening/scene_" + std::to_string(std::min(talkIndex, talkMax - 1) + 1));
    if (talkIndex + 1 >= talkMax) {
        // From here no fade may start, and the text is set to full opacity because it may have
        // been partly faded. stopSequence then keeps the waiting steps from fading the prompt or
        // moving on.
        updateStop = true;
        message->setText(talkScript[talkMax - 1]);
        message->node().setColor({1, 1, 1, 1});
        setEndButton(true);
        skipButton->setActive(false);
        stopSequence();
        return;
    }
    message->setText(talkScript[talkIndex]);
    nextDeckSelect();
}

void OpeningScreen::nextDeckSelect() {
    // Ends the previous line's timing first, so two chains never drive the same text.
    stopSequence();
    // The captured number is this line's identity. With kFadeTime at 3, the fade out begins after
    // 3 seconds and the next line comes after 6, unless sequence_ has changed by then.
    int self = sequence_;
    if (!updateStop) tween = eng::tween::fadeTo(message->node(), 1.0f, kFadeTime);
    steps()
        .wait(kFadeTime)
        .then([this, self] {
            if (self != sequence_) return;
            if (tween) tween->kill();
            if (!updateStop) tween = eng::tween::fadeTo(message->node(), 0.0f, kFadeTime);
        })
        .wait(kFadeTime)
        .then([this, self] {
            if (self != sequence_) return;
            setUpTalk();
            advanceIndex();
        });
}

void OpeningScreen::stopSequence() {
    // Waiting steps aren't removed; raising the number makes them return when their time comes.
    ++sequence_;
    if (tween) tween->kill();
    tween.reset();
}

void OpeningScreen::nextTalkButton() {
    if (fading_ || ended_) return;
    setUpTalk();
    advanceIndex();
}

// ---- skipping ----

void OpeningScreen::skipTalkButton() {
    if (fading_ || ended_) return;
    shell::playEffect(game(), "s_3");
    dialogView->setDoubleDialog(kSkipQuestion, "いいえ", "はい");
    dialogView->show();
}

void OpeningScreen::talkSkip(int button) {
    dialogView->hide();
    // On a refusal the narration simply goes on, as its timing was not halted for the question.
    if (button != DialogView::DialogButtons::Right) {
        shell::playEffect(game(), "s_2");
        return;
    }
    eng::Vec3 p = tarot->localPosition();
    // Skipping also finishes the scroll, so the prompt appears with the picture at its resting
    // height.
    tarot->setLocalPosition(p.x, kTarotEnd, p.z);
    shell::playEffect(game(), "s_1");
    // No advanceIndex is needed after this, as the cursor already stands on the last line; an
    // empty script keeps 0.
    talkIndex = std::max(talkMax - 1, 0);
    skipFlag = true;
    setUpTalk();
}

// ---- ending ----

void OpeningScreen::setEndButton(bool live) {
    auto* b = endButton->get<eng::Button>();
    b->interactable = live;
    b->setEnabled(live); // until then taps pass through to the next button below
}

bool OpeningScreen::endButtonLive() const {
    // Can be asked before start, when the pointer is still null and the answer is false.
    auto* b = endButton ? endButton->get<eng::Button>() : nullptr;
    return b && b->interactable && b->enabled();
}

void OpeningScreen::startFade() {
    if (fading_ || ended_) return;
    // Blocks taps and a second fade for the half second until endTalk runs.
    fading_ = true;
    setEndButton(false);
    fade->node().setActive(true);
    eng::tween::fadeTo(fade->node(), 1.0f, 0.5f)->onComplete([this] { endTalk(); });
}

void OpeningScreen::endTalk() {
    if (ended_) return;
    ended_ = true;
    // Read before the flag is cleared below. Zero leads to the main scene and returns early;
    // another value means a scene underneath, which gets its music back while this one unloads.
    int fromCollection = StoryScreen::openedOver(node());
    StoryScreen::bannerShow(game());
    if (fromCollection == 0) {
        SceneRouter::loadMainScene(game(), SceneRouter::RootScene);
        return;
    }
    StoredValues::of(game()).writeEnc(prefkey::StoryOpenFromCollection, 0);
    StoryScreen::restoreBGM(game());
    game().scenes().unload(SceneRouter::Opening);
}
