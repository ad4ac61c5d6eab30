/*
 * Builds the messages for a finished sortie or rest and hands them to the platform's notification
 * service. schedule is the full path: it checks availability, converts the local end time to Unix
 * seconds and sends under the shared id.
 */
#include "sortie/SortieNotification.h"

#include "engine/Game.h"
#include "persistence/GameSettings.h"

std::string SortieNotification::attackText(const std::string& stageTitle) {
    return "ミルテたちが" + stageTitle + "の侵略から帰ってきたよ！";
}

std::string SortieNotification::restText() {
    return "スズネのやる気が回復したよ！";
}

std::int64_t SortieNotification::unixSeconds(std::int64_t localTicks, std::int64_t utcOffsetSeconds) {
    return eng::localTicksToUnixSeconds(localTicks, utcOffsetSeconds);
}

bool SortieNotification::available(eng::Game& game) {
    // The phone build finds its native class by the configured name; the desktop and browser
    // builds always have the platform's notification service.
    return !kPhoneBuild || !GameSettings::of(game).notification_class.empty();
}

void SortieNotification::sendNotificationTry(eng::Game& game, std::int64_t time, int id,
                                             const std::string& text) {
    game.notifications().schedule(id, time, kTitle, text);
}

bool SortieNotification::schedule(eng::Game& game, std::int64_t endLocalTicks, const std::string& text) {
    // A missing plug-in is logged and reported as false rather than thrown, so the caller can go
    // on.
    if (!available(game)) {
        game.log().info("LocalPush: no notification plug-in");
        return false;
    }
    // The end time is in local ticks, so the clock's UTC offset is needed for the conversion.
    sendNotificationTry(game, unixSeconds(endLocalTicks, game.clock().utcOffsetSeconds()), kId, text);
    return true;
}
