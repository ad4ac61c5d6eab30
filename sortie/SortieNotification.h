// The local notification that announces the end of a sortie or rest. The standby screen calls it
// right after writing the sortie's keys and before it loads the battle scene:
//
//   SortieNotification::sendNotificationTry(game(), SortieNotification::unixSeconds(end, offset),
//   SortieNotification::kId, text);
//   // or, from a local end time stamp:
//   SortieNotification::schedule(game(), endTicks, SortieNotification::attackText(stageTitle));
//
// The phone build hands the call to its native plug-in class (named by the build setting
// notification_class); the desktop build raises it through the platform's notification service
// (game.notifications()), which replaces an earlier notification of the same id. When the plug-in
// cannot be made (a phone build without the class name) nothing is scheduled and the sortie
// starts as usual. Nothing is ever cancelled.
//
// As a component ("LocalPush") it also offers addLocalPush, which does nothing in this build.
#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <string>

namespace eng {
class Game;
}

class SortieNotification : public eng::Component {
  public:
    // Every sortie and rest shares this id, so a new notification replaces the previous one.
    static constexpr int kId = 100;
    // Title of the notification on platforms that show one.
    static constexpr const char* kTitle = "Zarvok";
    // Whether this is the phone build (its notifications go through the native plug-in).
#ifdef __ANDROID__
    static constexpr bool kPhoneBuild = true;
#else
    static constexpr bool kPhoneBuild = false;
#endif

    // "ミルテたちが" + stage title + "の侵略から帰ってきたよ！"
    static std::string attackText(const std::string& stageTitle);
    // "スズネのやる気が回復したよ！"
    static std::string restText();

    // Whole seconds from 1970-01-01 00:00 UTC to a local time stamp (100 ns ticks of the local
    // clock), fractions dropped.
    static std::int64_t unixSeconds(std::int64_t localTicks, std::int64_t utcOffsetSeconds);

    // Whether the plug-in exists on this platform.
    static bool available(eng::Game& game);
    // The plug-in's one call: time in Unix seconds, the id and the message.
    static void sendNotificationTry(eng::Game& game, std::int64_t time, int id, const std::string& text);
    // Creates the plug-in and, if it exists, schedules `text` at the local end time with id 100.
    // Returns whether a notification was scheduled.
    static bool schedule(eng::Game& game, std::int64_t endLocalTicks, const std::string& text);

    // Does nothing in this build; nothing calls it.
    void addLocalPush(int sec, const std::string& sentence) {
        (void)sec;
        (void)sentence;
    }
};
