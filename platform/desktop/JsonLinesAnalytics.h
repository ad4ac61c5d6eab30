// Usage statistics on the desktop: every event with its values appended as one JSON line to
// analytics.jsonl in the save folder.
#pragma once

#include "engine/Clock.h"
#include "engine/Services.h"

#include <memory>
#include <string>

namespace desktop {

class JsonLinesAnalytics : public eng::IAnalytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    JsonLinesAnalytics(std::string saveDir, std::shared_ptr<eng::IClock> clock,
                       std::shared_ptr<eng::ILog> log);
    void event(const std::string& name, const std::map<std::string, std::string>& values) override;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::shared_ptr<eng::IClock> clock_;
    std::shared_ptr<eng::ILog> log_;
};

} // namespace desktop
