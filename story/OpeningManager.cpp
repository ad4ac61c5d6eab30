/*
 * Shows a script of narration lines over a rising picture and then leaves for another scene.
 * TalkSetUp shows line talkIndex and NextDeckSelect times its fades; the last timed step calls
 * TalkSetUp again, so the lines follow one another without taps. Calling advanceIndex after a
 * showing keeps talkIndex on the next line, capped at the last, which stays up with the end button
 * live. sequence_ ties timed steps to the line that started them, while fading_ and ended_ shut
 * out taps once leaving has begun.
 */
#include "story/OpeningManager.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/ZDatabase.h"
#include "shell/BGMListener.h"
#include "shell/Flavour.h"
#include "shell/MGDialogView.h"
#include "shell/MGSceneManager.h"
#include "shell/SEListener.h"
#include "story/StoryManager.h"

#include <algorithm>

void OpeningManager::start() {
    StoryManager::BannerHide();
    talkScript = flavour::openingTalkScript;
    talkMax = static_cast<int>(talkScript.size());

    Dialog = MGDialogView::Of(node());
    if (!Dialog) throw std::runtime_error("OpeningManager: the scene has no Canvas/Dialog");
    Dialog->InitDialog([this](int button) { talkSkip(button); });

    Tarot = &require("Tarot");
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
    next->addListener([this] { NextTalkButton(); });
    skip->addListener([this] { SkipTalkButton(); });
    end->addListener([this] { StartFade(); });
    // Must precede TalkSetUp: a script of a single line reaches its last line right there and
    // turns the end button on.
    setEndButton(false);

    TalkSetUp();
    advanceIndex();
    shell::playMusic(game(), "b_1");
}

void OpeningManager::update(float dt) {
    if (illustration) {
        // The line's picture comes and goes with its text.
        eng::Color c = illustration->color();
        c.a = message->node().alpha();
        illustration->setColor(c);
    }
    eng::Vec3 p = Tarot->localPosition();
    if (p.y >= kTarotEnd) return;
    // dt * 60 counts sixtieths of a second, so the speed doesn't hang on the frame rate: a frame
    // of 1/30 s moves two steps. The minimum makes the picture stop exactly at kTarotEnd.
    p.y = std::min(kTarotEnd, p.y + kTarotStep * dt * 60.0f);
    Tarot->setLocalPosition(p);
}

// With 5 lines the index stops at 4, so further calls show the last line again. An empty script
// gives -1, which does no harm because TalkSetUp returns before using it.
void OpeningManager::advanceIndex() {
    talkIndex = std::min(talkIndex + 1, talkMax - 1);
}

// ---- lines ----

void OpeningManager::TalkSetUp() {
    if (talkMax == 0) return;
    // Picture numbers start at 1: index 0 asks for "Opening/scene_1".
    if (illustration)
        if (auto* image = illustration->get<eng::Image>())
            image->setSprite("Opening/scene_" + std::to_string(std::min(talkIndex, talkMax - 1) + 1));
    if (talkIndex + 1 >= talkMax) {
        // The last line has to stay up. The flag bars new fades, the colour makes the text fully
        // opaque even if it was reached in the middle of a fade, and stopSequence disarms the
        // steps still waiting.
        update_stop = true;
        message->setText(talkScript[talkMax - 1]);
        message->node().setColor({1, 1, 1, 1});
        setEndButton(true);
        skipButton->setActive(false);
        stopSequence();
        return;
    }
    message->setText(talkScript[talkIndex]);
    NextDeckSelect();
}

void OpeningManager::NextDeckSelect() {
    stopSequence();
    // Each timed step compares this copy with sequence_. If the line began as 4 and a tap has
    // since made it 5, the old steps return without touching the new line.
    int self = sequence_;
    if (!update_stop) tween = eng::tween::fadeTo(message->node(), 1.0f, kFadeTime);
    steps()
        .wait(kFadeTime)
        .then([this, self] {
            if (self != sequence_) return;
            if (tween) tween->kill();
            if (!update_stop) tween = eng::tween::fadeTo(message->node(), 0.0f, kFadeTime);
        })
        .wait(kFadeTime)
        .then([this, self] {
            if (self != sequence_) return;
            TalkSetUp();
            advanceIndex();
        });
}

void OpeningManager::stopSequence() {
    ++sequence_;
    if (tween) tween->kill();
    tween.reset();
}

// A tap doesn't wait for the fade: TalkSetUp changes the text at once and the old line's timing is
// cancelled on the way.
void OpeningManager::NextTalkButton() {
    if (fading_ || ended_) return;
    TalkSetUp();
    advanceIndex();
}

// ---- skipping ----

void OpeningManager::SkipTalkButton() {
    if (fading_ || ended_) return;
    shell::playEffect(game(), "s_3");
    Dialog->SetDoubleDialog(kSkipQuestion, "いいえ", "はい");
    Dialog->Show();
}

void OpeningManager::talkSkip(int button) {
    Dialog->Hide();
    // Opening the question didn't stop the line timing, so a refusal has nothing to restart.
    if (button != MGDialogView::DIALOGBUTTONTYPE::RIGHT) {
        shell::playEffect(game(), "s_2");
        return;
    }
    eng::Vec3 p = Tarot->localPosition();
    // The picture jumps to its final height, where update leaves it alone.
    Tarot->setLocalPosition(p.x, kTarotEnd, p.z);
    shell::playEffect(game(), "s_1");
    // The maximum keeps the index at 0 for an empty script.
    talkIndex = std::max(talkMax - 1, 0);
    skip_flag = true;
    TalkSetUp();
}

// ---- ending ----

void OpeningManager::setEndButton(bool live) {
    auto* b = endButton->get<eng::Button>();
    b->interactable = live;
    b->setEnabled(live); // until then taps pass through to the next button below
}

bool OpeningManager::endButtonLive() const {
    // Before start has found the button the pointer is null, which counts as not live.
    auto* b = endButton ? endButton->get<eng::Button>() : nullptr;
    return b && b->interactable && b->enabled();
}

void OpeningManager::StartFade() {
    if (fading_ || ended_) return;
    // Set before the fade begins, so a second tap can't start another; the scene changes in
    // EndTalk when the half-second fade completes.
    fading_ = true;
    setEndButton(false);
    fade->node().setActive(true);
    eng::tween::fadeTo(fade->node(), 1.0f, 0.5f)->onComplete([this] { EndTalk(); });
}

void OpeningManager::EndTalk() {
    if (ended_) return;
    ended_ = true;
    // Zero means the opening ran on its own, and the main scene is loaded. Otherwise another scene
    // lies below, so the stored flag is cleared, the music handed back and just this scene
    // unloaded.
    int fromCollection = StoryManager::OpenedOver(node());
    StoryManager::BannerShow();
    if (fromCollection == 0) {
        MGSceneManager::LoadMainScene(MGSceneManager::RootScene);
        return;
    }
    ZDatabase::WriteEnc(prefkey::StoryOpenFromCollection, 0);
    StoryManager::RestoreBGM();
    game().scenes().unload(MGSceneManager::Opening);
}
