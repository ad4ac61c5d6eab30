// Single-instance access to the game's long-lived components (the file loader, the music and
// effect players; the record database is DataService::of(game)).
//
// Usage:
//   EffectPlayer* se = SystemBase<EffectPlayer>::Instance(game);         // first live one, cached
//   FileLoader* fl = SystemBase<FileLoader>::GetInstance(game, "FileLoader"); // by object name
//
// A component type is looked for among the live nodes (the persistent root first, then the loaded
// scenes); any other type is the game's process-wide object of that type (eng::Game::object<T>()).
// The cache lives in the running game, never in a global, so two games can run side by side.
#pragma once

#include "engine/Component.h"
#include "engine/Game.h"

#include <memory>
#include <string>
#include <type_traits>

template <class T> class SystemBase {
  public:
    // The cached instance in game `g`; on the first call, the first live object of type T.
    // Nothing if none.
    static T* Instance(eng::Game& g) {
        Cache& c = cache(g);
        if (c.get()) return c.get();
        if constexpr (std::is_base_of_v<eng::Component, T>) {
            T* found = nullptr;
            g.forEachNode([&](eng::Node& n) {
                if (!found && !n.destroyed())
                    if (T* t = n.get<T>()) found = t;
            });
            c.set(found);
        } else {
            c.set(g.object<T>());
        }
        return c.get();
    }

    // The cached instance; on the first call, the component T of the live object named
    // `gameObjectName`. Logs and gives nothing when the object or its component is missing.
    static T* GetInstance(eng::Game& g, const std::string& gameObjectName) {
        Cache& c = cache(g);
        if (c.get()) return c.get();
        if constexpr (std::is_base_of_v<eng::Component, T>) {
            eng::Node* obj = nullptr;
            g.forEachNode([&](eng::Node& n) {
                if (!obj && !n.destroyed() && n.name() == gameObjectName) obj = &n;
            });
            if (!obj) {
                g.log().error("FindObject Error. " + gameObjectName + " dose not exist");
                return nullptr;
            }
            T* t = obj->get<T>();
            if (!t) {
                g.log().error("GetComponent Error. SystemScriptComponent dose not atached. " +
                              gameObjectName);
                return nullptr;
            }
            c.set(t);
        } else {
            c.set(g.object<T>());
            if (!c.get()) g.log().error("FindObject Error. " + gameObjectName + " dose not exist");
        }
        return c.get();
    }

    // Forgets the cached instance (the object went away).
    static void ResetInstance(eng::Game& g) { cache(g).set(nullptr); }

  private:
    // Holds the instance together with its lifetime token, so a destroyed component is never
    // handed out again.
    struct Cache {
        T* ptr = nullptr;
        std::weak_ptr<int> life;
        bool component = false;
        T* get() {
            if (component && life.expired()) ptr = nullptr;
            return ptr;
        }
        void set(T* p) {
            ptr = p;
            component = false;
            if constexpr (std::is_base_of_v<eng::Component, T>) {
                if (p) {
                    life = p->lifetime();
                    component = true;
                }
            }
        }
    };
    static Cache& cache(eng::Game& g) {
        if (Cache* c = g.object<Cache>()) return *c;
        return g.setObject<Cache>(std::make_shared<Cache>());
    }
};
