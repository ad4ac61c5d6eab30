/*
 * Runs a one- or two-button dialog: awake() finds the parts and wires the buttons, the Set methods
 * choose the layout and its texts, and a press goes through fire() to the stored callback. The Set
 * methods use pointers that are null until awake() has run.
 */
#include "shell/MGDialogView.h"

#include "engine/Lookup.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"

void MGDialogView::awake() {
    MessageText = require("Window/MessageText").get<eng::Text>();
    SingleUI = &require("Window/SingleUI");
    DoubleUI = &require("Window/DoubleUI");
    SingleButton = require("Window/SingleUI/SingleButton").get<eng::Button>();
    RightButton = require("Window/DoubleUI/RightButton").get<eng::Button>();
    LeftButton = require("Window/DoubleUI/LeftButton").get<eng::Button>();
    // Failing here names the broken node at once, so the Set methods can use these pointers
    // unchecked.
    if (!MessageText || !SingleButton || !RightButton || !LeftButton)
        throw std::runtime_error("MGDialogView: " + node().path() + " lacks its message text or buttons");
    SingleButton->addListener([this] { SingleAction(); });
    RightButton->addListener([this] { RightAction(); });
    LeftButton->addListener([this] { LeftAction(); });
}

void MGDialogView::SetSingleDialog(const std::string& text, const std::string& buttonText) {
    // One dialog is reused for both forms, so each Set method must switch the other group off.
    SingleUI->setActive(true);
    DoubleUI->setActive(false);
    MessageText->setText(text);
    eng::setText(SingleButton->node().find("Text"), buttonText);
}

void MGDialogView::SetDoubleDialog(const std::string& text, const std::string& leftText,
                                   const std::string& rightText) {
    SingleUI->setActive(false);
    DoubleUI->setActive(true);
    MessageText->setText(text);
    eng::setText(LeftButton->node().find("Text"), leftText);
    eng::setText(RightButton->node().find("Text"), rightText);
}

void MGDialogView::SingleAction() {
    fire(DIALOGBUTTONTYPE::SINGLE);
}
void MGDialogView::RightAction() {
    fire(DIALOGBUTTONTYPE::RIGHT);
}
void MGDialogView::LeftAction() {
    fire(DIALOGBUTTONTYPE::LEFT);
}

// A press without a callback does nothing. The call runs on a copy because InitDialog() inside the
// callback replaces the stored function, which would otherwise be destroyed while still running.
void MGDialogView::fire(int button) {
    if (!callback) return;
    auto fn = callback; // the callback may set up the next dialog
    fn(button);
}

void MGDialogView::Show() {
    node().setActive(true);
    node().setAsLastSibling(); // above the rest of the canvas
}
void MGDialogView::Hide() {
    node().setActive(false);
}
bool MGDialogView::shown() const {
    return node().activeInHierarchy();
}

MGDialogView* MGDialogView::Of(const eng::Node& anyNode) {
    eng::Scene* s = anyNode.scene();
    if (!s) return nullptr;
    eng::Node* d = s->find("Canvas/Dialog");
    return d ? d->get<MGDialogView>() : nullptr;
}
