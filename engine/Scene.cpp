/*
 * Builds node trees from JSON layouts and keeps the list of loaded scenes. Loads and unloads are
 * only queued; applyPending carries them out, reading a layout through a cache, creating the scene
 * and passing its nodes to LayoutBuilder. The builder makes a whole tree detached, hangs it under
 * its parent, settles sizes and only then wakes the components. Templates and prefabs are merged
 * into a node's description before it is read, so they follow the same path. Layout mistakes
 * surface as LayoutError with file and node, while validateAll collects problems without building
 * anything.
 */
#include "engine/Scene.h"

#include "engine/LayoutMarks.h"

#include "engine/Component.h"
#include "engine/Game.h"
#include "engine/Widgets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace eng {

using nlohmann::json;

// An unknown name gives null, which buildNode turns into an error naming the node.
std::unique_ptr<Component> ComponentRegistry::make(const std::string& name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    return it->second();
}

// ---- Scene ----

Scene::Scene(Game& game, std::string name) : game_(game), name_(std::move(name)), root_(Node::create(name_)) {
    // Top-level nodes with size "fill" take this size, since the root is their parent.
    root_->setSize(kCanvasWidth, kCanvasHeight);
    root_->setSceneInternal(this);
}

Scene::~Scene() {
    // An abandoned game skips the orderly teardown. Otherwise the Activation stays in scope for
    // the whole of destroyTree, just as build holds one around awake and onEnable.
    if (game_.abandoned()) return;
    Game::Activation a(game_);
    destroyTree(*root_);
}

// Builds a template of this scene at run time. The full template map is passed along so that nodes
// inside the template can use other templates. The returned node has already been through awake
// and, if active, onEnable.
Node* Scene::instantiate(const std::string& templateName, Node& parent) {
    auto it = templates_.find(templateName);
    if (it == templates_.end())
        throw LayoutError(file_ + ": scene " + name_ + " has no template \"" + templateName + "\"");
    LayoutBuilder b(game_, file_);
    return b.build(it->second, parent, this, &templates_);
}

// ---- LayoutBuilder ----

namespace {

// Both buildNode and validateAll check against this list, so a new node key must be added here
// before either accepts it. "comment" is accepted and has no effect.
const std::set<std::string> kNodeKeys = {
    "name",     "active",     "pos",        "size",     "pivot",  "anchor",  "scale",  "rotation",
    "color",    "alpha",      "groupAlpha", "clip",     "image",  "text",    "button", "scroll",
    "animator", "components", "children",   "template", "prefab", "comment", "bleed",  "seeThrough"};

// A missing third number comes from def, which differs by use: [10, 20] becomes (10, 20, 0) as a
// position but (10, 20, 1) as a scale. A single number scales both axes, so 2 gives (2, 2, 1).
Vec3 vec3Of(const json& j, Vec3 def) {
    if (j.is_number()) return {j.get<float>(), j.get<float>(), 1};
    if (!j.is_array() || j.size() < 2) throw std::runtime_error("expected [x, y] or [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : def.z};
}
Vec2 vec2Of(const json& j) {
    if (!j.is_array() || j.size() != 2) throw std::runtime_error("expected [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}
// A value that is not a string throws from the JSON library, and buildNode reports it with the
// node's path like the error below.
Color colorOf(const json& j) {
    auto c = Color::parseHex(j.get<std::string>());
    if (!c)
        throw std::runtime_error("bad colour \"" + j.get<std::string>() + "\" (use #RRGGBB or #RRGGBBAA)");
    return *c;
}

void applyImage(Image& img, const json& j, Game& game, Node& n) {
    for (auto& [k, v] : j.items()) {
        if (k == "sprite") {
            std::string key = v.get<std::string>();
            // Refused while the layout is being built, so the sprite is never set. validateAll
            // makes the same test ahead of time.
            if (!Resources::spriteKeyStaysInside(key))
                throw std::runtime_error("sprite \"" + key + "\" points outside the data folders");
            img.setSprite(key);
        } else if (k == "slice") {
            if (!v.is_array() || v.size() != 4) throw std::runtime_error("image.slice needs 4 numbers");
            for (int i = 0; i < 4; ++i)
                img.slice[i] = v[i].get<float>();
        } else if (k == "fill")
            img.fillAmount = v.get<float>();
        else if (k == "raycast")
            img.raycastTarget = v.get<bool>();
        else if (k == "flipX")
            img.flipX = v.get<bool>();
        else if (k == "preserveAspect")
            img.preserveAspect = v.get<bool>();
        else if (k != "native")
            throw std::runtime_error("unknown image key \"" + k + "\"");
    }
    // Left until after the loop because it needs the sprite, and the JSON library walks keys in
    // sorted order, where "native" comes before "sprite". It replaces the node's "size", which was
    // applied earlier; with a missing picture that size stays.
    if (j.value("native", false)) {
        if (auto s = game.resources().spriteSize(img.sprite())) n.setSize(*s);
    }
}

void applyText(Text& t, const json& j) {
    for (auto& [k, v] : j.items()) {
        if (k == "text")
            t.setText(v.get<std::string>());
        else if (k == "size")
            t.fontSize = v.get<float>();
        else if (k == "color")
            t.textColor = colorOf(v);
        else if (k == "align") {
            // The words are searched for anywhere in the string, and a direction not mentioned
            // falls to the middle: "top-left" gives Left and Top, "bottom" gives Center and
            // Bottom.
            std::string a = v.get<std::string>();
            // "left", "center", "right", optionally with "top"/"bottom": "top-left", "bottom"
            t.hAlign = a.find("left") != std::string::npos    ? HAlign::Left
                       : a.find("right") != std::string::npos ? HAlign::Right
                                                              : HAlign::Center;
            t.vAlign = a.find("top") != std::string::npos      ? VAlign::Top
                       : a.find("bottom") != std::string::npos ? VAlign::Bottom
                                                               : VAlign::Middle;
        } else if (k == "wrap")
            t.wrap = v.get<bool>();
        else if (k == "lineSpacing")
            t.lineSpacing = v.get<float>();
        else if (k == "outline") {
            // An outline object without a width is 3 wide; without a colour the text keeps the
            // outline colour it had.
            t.outlineWidth = v.value("width", 3.0f);
            if (v.contains("color")) t.outlineColor = colorOf(v["color"]);
        } else if (k == "bold")
            t.bold = v.get<bool>();
        else if (k == "role") {
            std::string r = v.get<std::string>();
            if (r != "body" && r != "badge") throw std::runtime_error("text.role is \"body\" or \"badge\"");
            // Only "badge" leaves a mark on the node. "body" is accepted but adds nothing, so it
            // is the same as giving no role.
            if (r == "badge") t.node().add<TextRoleMark>()->role = TextRole::Badge;
        } else
            throw std::runtime_error("unknown text key \"" + k + "\"");
    }
}

} // namespace

// Does not return: callers go on to use the value they just tested, relying on the exception.
void LayoutBuilder::fail(const std::string& path, const std::string& what) const {
    throw LayoutError(file_ + ": node " + (path.empty() ? "<root>" : path) + ": " + what);
}

// The tree is built before it touches the parent, so a mistake in the description throws with the
// parent unchanged. The scene is set and "fill" sizes are resolved before the first awake, so
// components can rely on both.
Node* LayoutBuilder::build(const json& desc, Node& parent, Scene* scene,
                           const std::map<std::string, json>* templates) {
    std::vector<Component*> created;
    std::string base = parent.path();
    auto node = buildNode(desc, base, templates, created);
    Node* raw = parent.addChild(node);
    if (scene) raw->setSceneInternal(scene);
    // "fill" nodes take their parent's size, resolved top-down once the tree hangs in place.
    std::function<void(Node&)> resolveFill = [&](Node& n) {
        // A negative width is the mark buildNode leaves for "fill". The parent is settled before
        // its children, so a "fill" inside a "fill" gets the final size and not the mark.
        if (n.size().x < 0 && n.parent()) n.setSize(n.parent()->size());
        for (auto& c : n.children())
            resolveFill(*c);
    };
    resolveFill(*raw);
    Game::Activation a(game_);
    // Two passes: all components of this tree have had awake before the first onEnable runs.
    // Inactive nodes get awake too, but no onEnable here. A node switched off during an awake is
    // seen as inactive, because the state is read in the second pass.
    for (Component* c : created)
        c->awake();
    for (Component* c : created)
        if (c->node().activeInHierarchy()) c->onEnable();
    return raw;
}

std::shared_ptr<Node> LayoutBuilder::buildNode(const json& descIn, const std::string& parentPath,
                                               const std::map<std::string, json>* templates,
                                               std::vector<Component*>& created) {
    // Works on a copy, since merging rewrites the description while the original stays in the
    // layout cache or the template map for the next use.
    json desc = descIn;
    if (!desc.is_object()) fail(parentPath, "a node must be an object");
    if (desc.contains("template")) {
        std::string tname = desc["template"].get<std::string>();
        if (!templates || !templates->count(tname)) fail(parentPath, "unknown template \"" + tname + "\"");
        // The node's own keys replace the template's whole values, not parts of them: an "image"
        // with only "flipX" drops the template's sprite, and "children" replaces the template's
        // list. Prefabs are merged by the same rule, and after templates, so a template may itself
        // name a prefab.
        json merged = templates->at(tname);
        for (auto& [k, v] : desc.items())
            if (k != "template") merged[k] = v;
        desc = merged;
    }
    if (desc.contains("prefab")) {
        // A node tree shared by several scenes: data/Prefabs/<Name>.json, with this node's own keys on top.
        std::string pname = desc["prefab"].get<std::string>();
        // The file is read again at each use; unlike scene layouts, prefabs are not cached. A name
        // that leads outside the data folders finds no file and is reported as unknown.
        auto file = game_.resources().findFile("Prefabs/" + pname + ".json");
        if (!file) fail(parentPath, "unknown prefab \"" + pname + "\" (no Prefabs/" + pname + ".json)");
        json merged;
        try {
            std::ifstream in(*file);
            // The last two arguments make errors throw and allow comments in the JSON.
            merged = json::parse(in, nullptr, true, true);
        } catch (const std::exception& e) {
            // Names the prefab file, because the parse error's position refers to it and not to
            // the layout being built.
            throw LayoutError(*file + ": " + e.what());
        }
        for (auto& [k, v] : desc.items())
            if (k != "prefab") merged[k] = v;
        desc = merged;
    }
    if (!desc.contains("name") || !desc["name"].is_string()) fail(parentPath, "node without a \"name\"");
    std::string name = desc["name"].get<std::string>();
    // The path serves the error messages and is handed down to the children as their base.
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    auto node = Node::create(name);
    try {
        // Runs after the merges, so keys that came from a template or prefab are checked as well.
        // A misspelt key stops the build instead of being ignored.
        for (auto& [k, v] : desc.items())
            if (!kNodeKeys.count(k)) throw std::runtime_error("unknown key \"" + k + "\"");
        if (desc.contains("pos")) node->setLocalPosition(vec3Of(desc["pos"], {0, 0, 0}));
        if (desc.contains("size")) {
            if (desc["size"].is_string()) {
                if (desc["size"] != "fill") throw std::runtime_error("size must be [w, h] or \"fill\"");
                node->setSize(-1, -1); // resolved against the parent below
            } else {
                node->setSize(vec2Of(desc["size"]));
            }
        }
        if (desc.contains("pivot")) node->setPivot(vec2Of(desc["pivot"]));
        if (desc.contains("anchor")) node->setAnchor(vec2Of(desc["anchor"]));
        if (desc.contains("scale")) node->setLocalScale(vec3Of(desc["scale"], {1, 1, 1}));
        if (desc.contains("rotation")) node->setRotation(desc["rotation"].get<float>());
        if (desc.contains("color")) node->setColor(colorOf(desc["color"]));
        if (desc.contains("alpha")) node->setAlpha(desc["alpha"].get<float>());
        if (desc.contains("groupAlpha")) node->setGroupAlpha(desc["groupAlpha"].get<float>());
        if (desc.contains("clip")) node->setClipsChildren(desc["clip"].get<bool>());
        // These two marks are not added to the created list, so build calls neither awake nor
        // onEnable on them.
        if (desc.contains("bleed") && desc["bleed"].get<bool>()) node->add<Bleeds>();
        if (desc.contains("seeThrough") && desc["seeThrough"].get<bool>()) node->add<SeeThrough>();
        if (desc.contains("image")) {
            auto* img = node->add<Image>();
            applyImage(*img, desc["image"], game_, *node);
            created.push_back(img);
        }
        if (desc.contains("text")) {
            auto* t = node->add<Text>();
            applyText(*t, desc["text"]);
            created.push_back(t);
        }
        if (desc.contains("button")) {
            auto* b = node->add<Button>();
            b->interactable = desc["button"].value("interactable", true);
            created.push_back(b);
        }
        if (desc.contains("scroll")) {
            auto* sv = node->add<ScrollView>();
            auto& j = desc["scroll"];
            sv->vertical = j.value("vertical", true);
            sv->horizontal = j.value("horizontal", false);
            sv->contentPath = j.value("content", std::string());
            // Comes after "clip" was applied, so a scroll node clips its children even when the
            // layout says "clip": false.
            node->setClipsChildren(true);
            created.push_back(sv);
        }
        if (desc.contains("animator")) {
            auto* an = node->add<Animator>();
            an->configure(desc["animator"]);
            created.push_back(an);
        }
        if (desc.contains("components")) {
            for (auto& c : desc["components"]) {
                // An entry is either a plain name or an object with "type" and optional "params".
                std::string type = c.is_string() ? c.get<std::string>() : c.value("type", std::string());
                auto comp = game_.registry().make(type);
                if (!comp) throw std::runtime_error("unknown component \"" + type + "\"");
                Component* raw = node->attach(std::move(comp));
                // Configured after it is attached and before build calls awake, so awake sees the
                // parameters.
                if (c.is_object() && c.contains("params")) raw->configure(c["params"]);
                created.push_back(raw);
            }
        }
        // Set before build tests activeInHierarchy, so a node that starts inactive gets no
        // onEnable from it.
        if (desc.contains("active")) node->setActive(desc["active"].get<bool>());
    } catch (const LayoutError&) {
        // A LayoutError already says where it happened; other exceptions are given this node's
        // path below.
        throw;
    } catch (const std::exception& e) {
        fail(path, e.what());
    }
    // A node's own components were listed before its children are built, so build wakes parents
    // before their descendants.
    if (desc.contains("children")) {
        for (auto& c : desc["children"]) {
            auto child = buildNode(c, path, templates, created);
            node->addChild(child);
        }
    }
    return node;
}

// ---- SceneManager ----

SceneManager::~SceneManager() {
    // Unload from the top down.
    while (!scenes_.empty())
        scenes_.pop_back();
}

// Only queues the request. Loading a name that is already loaded adds a second scene of that name.
void SceneManager::load(const std::string& name, Mode mode) {
    pending_.push_back({true, name, mode});
}
void SceneManager::unload(const std::string& name) {
    // The mode is a filler here: applyPending handles an unload without looking at it.
    pending_.push_back({false, name, Mode::Single});
    // Marked at once, so top() passes over the scene although it stays loaded until applyPending.
    if (Scene* s = get(name)) s->unloading = true;
}

// If scene A loads B from its awake, the first round builds A and the second builds B. The limit
// of 64 rounds keeps scenes that go on requesting each other from hanging the call; what is still
// queued then waits for the next call.
void SceneManager::applyPending() {
    // Requests made while applying (in awake) run in the same pass.
    for (size_t guard = 0; !pending_.empty() && guard < 64; ++guard) {
        // The queue is taken out first because an awake may add to pending_ while the requests are
        // being walked, which would invalidate the loop.
        auto requests = std::move(pending_);
        pending_.clear();
        for (auto& r : requests) {
            if (!r.isLoad) {
                auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                       [&](auto& s) { return s->name() == r.name; });
                if (it != scenes_.end()) scenes_.erase(it);
                continue;
            }
            if (r.mode == Mode::Single) {
                // One at a time from the back, so later scenes are destroyed before the ones they
                // were loaded over.
                while (!scenes_.empty())
                    scenes_.pop_back();
            }
            buildScene(r.name);
        }
    }
}

// A layout is parsed once per name and served from layouts_ afterwards, so later edits to the file
// are not picked up. One that fails is not stored and is read again at the next request.
const json& SceneManager::layout(const std::string& name) {
    auto it = layouts_.find(name);
    if (it != layouts_.end()) return it->second;
    std::string rel = "Scenes/" + name + ".json";
    auto file = game_.resources().findFile(rel);
    if (!file) throw LayoutError("no layout file " + rel + " for scene \"" + name + "\"");
    std::ifstream in(*file);
    json j;
    try {
        j = json::parse(in, nullptr, true, true);
    } catch (const std::exception& e) {
        throw LayoutError(*file + ": " + e.what());
    }
    if (!j.is_object()) throw LayoutError(*file + ": a layout must be an object");
    for (auto& [k, v] : j.items())
        if (k != "nodes" && k != "templates" && k != "sortOrder" && k != "comment")
            throw LayoutError(*file + ": unknown key \"" + k + "\"");
    // Stored with the cached layout so that later users can name the file in messages. It is added
    // after the key check, which would refuse it.
    j["__file"] = *file;
    return layouts_[name] = std::move(j);
}

void SceneManager::buildScene(const std::string& name) {
    const json& j = layout(name);
    std::string file = j["__file"].get<std::string>();
    auto scene = std::make_unique<Scene>(game_, name);
    scene->sortOrder = j.value("sortOrder", 0);
    std::map<std::string, json> templates;
    if (j.contains("templates"))
        for (auto& [k, v] : j["templates"].items())
            templates[k] = v;
    // Must come before the nodes are built, because a component's awake may already call
    // instantiate.
    scene->setTemplatesInternal(templates, file);
    Scene* raw = scene.get();
    // The scene is listed before its nodes exist, so code run from awake can find it through get
    // and findPath.
    scenes_.push_back(std::move(scene));
    LayoutBuilder b(game_, file);
    if (j.contains("nodes"))
        for (auto& n : j["nodes"])
            b.build(n, raw->root(), raw, &templates);
}

// Wraps the name in a one-key node so that buildNode does the reading and merging. No templates
// are passed, so a "template" inside the prefab is an error. The parent may be outside a scene, in
// which case none is set.
Node* SceneManager::instantiatePrefab(const std::string& name, Node& parent) {
    LayoutBuilder b(game_, "Prefabs/" + name + ".json");
    return b.build(json{{"prefab", name}}, parent, parent.scene(), nullptr);
}

bool SceneManager::isLoaded(const std::string& name) const {
    return get(name) != nullptr;
}

// Gives the earliest loaded scene of that name, the same one an unload removes. A scene waiting to
// be unloaded still counts, so isLoaded stays true until applyPending.
Scene* SceneManager::get(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Lowest first, the topmost scene last. The stable sort keeps load order among equals: A (0), B
// (10), C (0) come out as A, C, B.
std::vector<Scene*> SceneManager::scenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        out.push_back(s.get());
    std::stable_sort(out.begin(), out.end(), [](Scene* a, Scene* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

Scene* SceneManager::top() const {
    auto all = scenes();
    for (size_t i = all.size(); i-- > 0;)
        if (!all[i]->unloading) return all[i];
    return nullptr;
}

// "Name:path" looks in that scene only, and "Name:" alone gives its root. Without a colon the
// scenes are searched from the top down and the first match wins; unlike top(), this includes
// scenes waiting to be unloaded.
Node* SceneManager::findPath(const std::string& path) const {
    size_t colon = path.find(':');
    if (colon != std::string::npos) {
        Scene* s = get(path.substr(0, colon));
        if (!s) return nullptr;
        std::string rest = path.substr(colon + 1);
        return rest.empty() ? &s->root() : s->find(rest);
    }
    auto all = scenes();
    for (size_t i = all.size(); i-- > 0;)
        if (Node* n = all[i]->find(path)) return n;
    return nullptr;
}

std::vector<std::string> SceneManager::validateAll() {
    std::vector<std::string> problems;
    std::set<std::string> seen;
    for (auto& dir : game_.resources().dataDirs()) {
        std::filesystem::path sdir = std::filesystem::path(dir) / "Scenes";
        std::error_code ec;
        // The error code overload keeps a data folder without "Scenes" from throwing; it is simply
        // skipped.
        if (!std::filesystem::is_directory(sdir, ec)) continue;
        for (auto& e : std::filesystem::directory_iterator(sdir)) {
            if (e.path().extension() != ".json") continue;
            std::string name = e.path().stem().string();
            // Folders are visited in lookup order, and layout() takes the first file of a name, so
            // a later file of the same name would only repeat the check of the first.
            if (!seen.insert(name).second) continue;
            try {
                const json& j = layout(name);
                std::map<std::string, json> templates;
                if (j.contains("templates"))
                    for (auto& [k, v] : j["templates"].items())
                        templates[k] = v;
                std::string file = j["__file"].get<std::string>();
                // A std::function because the check calls itself for children. Problems are
                // collected rather than thrown, so one pass can report several in the same file.
                std::function<void(const json&, const std::string&)> check = [&](const json& n,
                                                                                 const std::string& base) {
                    // A node without a name shows up as "?" in the path.
                    std::string nm = n.value("name", std::string("?"));
                    std::string path = base.empty() ? nm : base + "/" + nm;
                    for (auto& [k, v] : n.items())
                        if (!kNodeKeys.count(k))
                            problems.push_back(file + ": node " + path + ": unknown key \"" + k + "\"");
                    if (n.contains("template") && !templates.count(n["template"].get<std::string>()))
                        problems.push_back(file + ": node " + path + ": unknown template");
                    if (n.contains("image") && n["image"].is_object() && n["image"].contains("sprite") &&
                        n["image"]["sprite"].is_string() &&
                        !Resources::spriteKeyStaysInside(n["image"]["sprite"].get<std::string>()))
                        problems.push_back(file + ": node " + path + ": sprite \"" +
                                           n["image"]["sprite"].get<std::string>() +
                                           "\" points outside the data folders");
                    if (n.contains("components"))
                        for (auto& c : n["components"]) {
                            std::string type =
                                c.is_string() ? c.get<std::string>() : c.value("type", std::string());
                            if (!game_.registry().has(type))
                                problems.push_back(file + ": node " + path + ": unknown component \"" + type +
                                                   "\"");
                        }
                    if (n.contains("children"))
                        for (auto& c : n["children"])
                            check(c, path);
                };
                if (j.contains("nodes"))
                    for (auto& n : j["nodes"])
                        check(n, "");
                // Templates are checked on their own, so mistakes in one that no node uses are
                // found too, and a faulty one is reported once and not for each use.
                for (auto& [tn, tv] : templates)
                    check(tv, "<template " + tn + ">");
            } catch (const std::exception& ex) {
                // An exception ends the check of this file only. Problems already found in it are
                // kept, and the next file is still checked.
                problems.push_back(ex.what());
            }
        }
    }
    return problems;
}

} // namespace eng
