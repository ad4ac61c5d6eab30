// Scenes: named node trees built from layout files (data/Scenes/<Name>.json), loaded replacing all
// others or laid over them, and unloaded by name. Every change is a request applied at the end of
// the frame.
#pragma once

#include "engine/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

class Component;
class Game;

// A layout that cannot be used: names the file and the node path.
class LayoutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Component factories by name, as layout files name them.
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    void add(const std::string& name, Factory f) { factories_[name] = std::move(f); }
    template <class T> void add(const std::string& name) {
        factories_[name] = [] { return std::make_unique<T>(); };
    }
    bool has(const std::string& name) const { return factories_.count(name) > 0; }
    std::unique_ptr<Component> make(const std::string& name) const;

  private:
    std::map<std::string, Factory> factories_;
};

class Scene {
  public:
    Scene(Game& game, std::string name);
    ~Scene();
    const std::string& name() const { return name_; }
    Node& root() { return *root_; }
    const Node& root() const { return *root_; }
    Game& game() { return game_; }
    // Path lookup from the root ("Canvas/Headder/Coin").
    Node* find(std::string_view path) const { return root_->find(path); }
    // Builds a copy of a named template of this scene's layout under `parent`.
    Node* instantiate(const std::string& templateName, Node& parent);
    bool hasTemplate(const std::string& name) const { return templates_.count(name) > 0; }
    // Draw order among scenes: higher draws later (on top); equal keeps load order.
    int sortOrder = 0;
    bool unloading = false;

    // Internal.
    void setTemplatesInternal(std::map<std::string, nlohmann::json> t, std::string file) {
        templates_ = std::move(t);
        file_ = std::move(file);
    }

  private:
    Game& game_;
    std::string name_;
    std::shared_ptr<Node> root_;
    std::map<std::string, nlohmann::json> templates_;
    std::string file_;
};

// Builds node trees from layout JSON. Unknown keys, bad values and unknown components are errors
// naming the file and the node path.
class LayoutBuilder {
  public:
    LayoutBuilder(Game& game, std::string file) : game_(game), file_(std::move(file)) {}
    // Builds one node (and its children) under `parent`; components get configure() and awake().
    Node* build(const nlohmann::json& desc, Node& parent, Scene* scene,
                const std::map<std::string, nlohmann::json>* templates);

  private:
    std::shared_ptr<Node> buildNode(const nlohmann::json& desc, const std::string& path,
                                    const std::map<std::string, nlohmann::json>* templates,
                                    std::vector<Component*>& created);
    [[noreturn]] void fail(const std::string& path, const std::string& what) const;
    Game& game_;
    std::string file_;
};

class SceneManager {
  public:
    enum class Mode { Single, Additive };
    explicit SceneManager(Game& game) : game_(game) {}
    ~SceneManager();

    // Requests: applied at the end of the current frame, in order.
    void load(const std::string& name, Mode mode = Mode::Single);
    void unload(const std::string& name);
    // Applies the requests now (the frame loop calls this; tests may too between frames).
    void applyPending();
    bool hasPending() const { return !pending_.empty(); }
    // Unloads every scene now, topmost first (the game is ending).
    void clearAll() {
        pending_.clear();
        while (!scenes_.empty())
            scenes_.pop_back();
    }

    bool isLoaded(const std::string& name) const;
    Scene* get(const std::string& name) const;
    // Loaded scenes in draw order (bottom first).
    std::vector<Scene*> scenes() const;
    // The scene that was loaded last and is not being unloaded.
    Scene* top() const;
    // Resolves "Scene:Path" or a plain path searched in every loaded scene, topmost first.
    Node* findPath(const std::string& path) const;

    // Builds a shared node tree (data/Prefabs/<name>.json) under `parent`.
    Node* instantiatePrefab(const std::string& name, Node& parent);
    // Parses a layout file (cached), throwing LayoutError when it is unusable.
    const nlohmann::json& layout(const std::string& name);
    // Checks every layout in data/Scenes: parse, component names, template references.
    std::vector<std::string> validateAll();

  private:
    void buildScene(const std::string& name);
    Game& game_;
    struct Request {
        bool isLoad;
        std::string name;
        Mode mode;
    };
    std::vector<Request> pending_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::map<std::string, nlohmann::json> layouts_;
};

} // namespace eng
