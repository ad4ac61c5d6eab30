// Sharing and adverts: share posts and their rewards, the rewarded video, the banner.
// Registers the social screens' components by the names layout files use.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerSocialComponents(eng::ComponentRegistry& registry);
