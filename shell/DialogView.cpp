/*
 * Runs a message dialog with either one button or two, reporting each press as a DialogButtons
 * value through a single callback. awake() finds the widgets and wires the buttons once; after
 * that, a caller sets the texts and shows the dialog. The set-up methods use the pointers found by
 * awake(), so it must have run first.
 */
#include "shell/DialogView.h"

#include "engine/Lookup.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"

void DialogView::awake() {
    messageText = require("Window/MessageText").get<eng::Text>();
    singleUI = &require("Window/SingleUI");
    doubleUI = &require("Window/DoubleUI");
    singleButton = require("Window/SingleUI/SingleButton").get<eng::Button>();
    rightButton = require("Window/DoubleUI/RightButton").get<eng::Button>();
    leftButton = require("Window/DoubleUI/LeftButton").get<eng::Button>();
    if (!messageText || !singleButton || !rightButton || !leftButton)
        throw std::runtime_error("MGDialogView: " + node().path() + " lacks its message text or buttons");
    // The listeners look up `callback` at press time, so a new callback needs no rewiring.
    singleButton->addListener([this] { singleAction(); });
    rightButton->addListener([this] { rightAction(); });
    leftButton->addListener([this] { leftAction(); });
}

void DialogView::setSingleDialog(const std::string& text, const std::string& buttonText) {
    singleUI->setActive(true);
    doubleUI->setActive(false);
    messageText->setText(text);
    eng::setText(singleButton->node().find("Text"), buttonText);
}

// Texts are passed left first, then right.
void DialogView::setDoubleDialog(const std::string& text, const std::string& leftText,
                                 const std::string& rightText) {
    singleUI->setActive(false);
    doubleUI->setActive(true);
    messageText->setText(text);
    eng::setText(leftButton->node().find("Text"), leftText);
    eng::setText(rightButton->node().find("Text"), rightText);
}

void DialogView::singleAction() {
    fire(DialogButtons::Single);
}
void DialogView::rightAction() {
    fire(DialogButtons::Right);
}
void DialogView::leftAction() {
    fire(DialogButtons::Left);
}

// Without the copy, a callback that assigns a new `callback` would destroy the function still
// running. The dialog is not hidden here, and the callback stays set for later presses.
void DialogView::fire(int button) {
    if (!callback) return;
    auto fn = callback; // the callback may set up the next dialog
    fn(button);
}

void DialogView::show() {
    node().setActive(true);
    node().setAsLastSibling(); // above the rest of the canvas
}
void DialogView::hide() {
    node().setActive(false);
}
// False also when a parent is inactive, even after show().
bool DialogView::shown() const {
    return node().activeInHierarchy();
}

// Returns null when the node has no scene, or the scene lacks the dialog node or its component.
DialogView* DialogView::of(const eng::Node& anyNode) {
    eng::Scene* s = anyNode.scene();
    if (!s) return nullptr;
    eng::Node* d = s->find("Canvas/Dialog");
    return d ? d->get<DialogView>() : nullptr;
}
