/*
 * Builds the card for a shared post as nodes under the persistent root and runs its buttons.
 * showPostsOf installs a callback on the DesktopShare that calls open for each post; open closes a
 * card still showing, lays out the new one and attaches the ShareView to the shade node that holds
 * it all. Button actions are kept twice, as listeners for taps the engine delivers and in buttons_
 * for those update finds itself. After close, the view ignores further updates.
 */
#include "platform/desktop/ShareView.h"

#include "engine/Game.h"
#include "engine/Resources.h"
#include "engine/Widgets.h"
#include "platform/desktop/DesktopShare.h"
#include "platform/desktop/OverlayParts.h"

namespace desktop {

namespace {

const eng::Color kInk{0.16f, 0.1f, 0.14f, 1};

} // namespace

ShareView& ShareView::open(eng::Game& game, const eng::SharePost& post, const std::string& address,
                           Actions actions) {
    eng::Node& root = game.persistentRoot();
    // The old card goes first, because both would carry the same node name and this lookup finds
    // the card by it.
    if (eng::Node* old = root.find(kNodeName))
        if (auto* view = old->get<ShareView>()) view->close();

    eng::Node* shade = panel(root, kNodeName, {0, 0, 0}, {eng::kCanvasWidth, eng::kCanvasHeight},
                             {0.05f, 0.04f, 0.08f, 0.82f});
    shade->get<eng::Image>()->raycastTarget = true;
    eng::Node* card = panel(*shade, "Card", {0, 40, 0}, {960, 1560}, {1, 0.97f, 0.92f, 1});
    panel(*card, "Band", {0, 715, 0}, {960, 130}, {0.95f, 0.42f, 0.45f, 1});
    eng::Text* title =
        label(*card, "Title", {0, 715, 0}, {900, 120}, "シェアした投稿", 60, eng::Color::white());
    title->outlineWidth = 4;
    title->outlineColor = kInk;

    // The screenshot as it was posted, or a note when the post has none.
    std::vector<unsigned char> png;
    // A file that cannot be read leaves png empty, just like a post without a picture, and the
    // note is shown instead.
    if (!post.imagePath.empty())
        if (auto bytes = eng::Resources::readFileBytes(post.imagePath)) png = std::move(*bytes);
    if (!png.empty()) {
        game.resources().putSprite(kPictureKey, std::move(png));
        eng::Node* frame = panel(*card, "PictureFrame", {0, 255, 0}, {820, 760}, {0.85f, 0.8f, 0.78f, 1});
        eng::Node* picture = frame->createChild("Picture");
        picture->setSize({800, 740});
        auto* image = picture->add<eng::Image>();
        image->setSprite(kPictureKey);
        image->preserveAspect = true;
    } else {
        label(*card, "NoPicture", {0, 255, 0}, {820, 200}, "(画像なし)", 44, {0.5f, 0.45f, 0.45f, 1});
    }

    eng::Text* text = label(*card, "Text", {0, -260, 0}, {880, 240}, post.text, 40, kInk);
    eng::Text* link = label(*card, "Address", {0, -425, 0}, {880, 70},
                            post.url.empty() ? "(リンクなし)" : post.url, 32, {0.15f, 0.35f, 0.8f, 1});

    // The component sits on the shade, the parent of the card, so destroying its own node in
    // close() takes the whole card along.
    auto* view = shade->add<ShareView>();
    view->actions_ = std::move(actions);
    view->address_ = address;
    view->copied_ = post.text;
    // "Hi" with a link becomes "Hi", a space and the link; without text the link stands alone,
    // with no leading space.
    if (!post.url.empty()) view->copied_ += (view->copied_.empty() ? "" : " ") + post.url;

    auto button = [&](const std::string& name, float x, const char* text, eng::Color c,
                      std::function<void()> fn) {
        eng::Node* b = panel(*card, name, {x, -585, 0}, {290, 120}, c);
        label(*b, "Label", {0, 0, 0}, {280, 110}, text, 34, kInk);
        auto* btn = b->add<eng::Button>();
        // The listener gets a copy of fn, since the original is moved into buttons_ on the next
        // line.
        btn->addListener(fn);
        view->buttons_.emplace_back(btn, std::move(fn));
        return b;
    };
    button("CopyButton", -310, kCopyLabel, {1, 0.85f, 0.3f, 1}, [view] { view->copyText(); });
    eng::Node* openButton =
        button("OpenButton", 0, kOpenLabel, {0.55f, 0.8f, 1, 1}, [view] { view->openAddress(); });
    // An inactive button is also passed over in update(), so a tap on its place does nothing.
    openButton->setActive(!address.empty());
    button("CloseButton", 310, kCloseLabel, {0.85f, 0.85f, 0.85f, 1}, [view] { view->close(); });
    view->note_ = label(*card, "Note", {0, -700, 0}, {880, 60}, "", 32, {0.2f, 0.55f, 0.3f, 1});
    return *view;
}

void ShareView::showPostsOf(DesktopShare& share, std::function<void(const std::string& text)> copy) {
    // share is held by reference and must outlive this callback. Its openAddress is read anew for
    // each post, so it may be set or changed after showPostsOf.
    share.show = [&share, copy](const eng::SharePost& post, const std::string& address) {
        eng::Game* game = eng::Game::current();
        if (!game) return;
        Actions actions{copy, share.openAddress};
        // Decided before actions is moved away. With no way to open an address the card gets an
        // empty one, which hides the open button.
        std::string offered = actions.open ? address : std::string();
        open(*game, post, offered, std::move(actions));
    };
}

void ShareView::update(float) {
    if (closed_) return;
    // Taps on the persistent root do not reach its buttons through the engine's hit test; take
    // those on the card's buttons here, unless the engine already delivered them.
    for (const eng::PointerEvent& e : game().input().events()) {
        if (e.type != eng::PointerEvent::Up) continue;
        for (auto& [button, action] : buttons_) {
            if (!button->node().activeInHierarchy()) continue;
            // When the engine's own hit test names this button its listener handles the tap;
            // acting here as well would run the action twice.
            if (!button->node().worldRect().contains(e.canvas) || game().hitTest(e.canvas) == button)
                continue;
            // The action may close the card, so the loop stops right after it and at most one tap
            // is handled per update.
            action();
            return;
        }
    }
}

void ShareView::copyText() {
    if (actions_.copy) actions_.copy(copied_);
    note_->setText(kCopiedNote);
}

void ShareView::openAddress() {
    if (!address_.empty() && actions_.open) actions_.open(address_);
}

void ShareView::close() {
    // Makes a second close harmless, for example from the close button and then from a new post in
    // open().
    if (closed_) return;
    closed_ = true;
    node().destroy();
}

} // namespace desktop
