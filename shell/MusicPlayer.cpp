/*
 * Switches the background music, loading each sound from the "musicasset" archive on first use.
 * Looped tracks with an entry in the loop table are handed to a LoopPlayback on the same node;
 * others are played directly, repeating whole or running once. The shell functions reach the
 * game's single player and do nothing but log when there is none.
 */
#include "shell/MusicPlayer.h"

#include "engine/Game.h"
#include "master/AssetLoader.h"
#include "shell/LoopPlayback.h"
#include "shell/SystemBase.h"

#include <map>

namespace {

struct LoopPoints {
    float loop, end;
};
// Times are in seconds: b_4 plays from 0 to 24.101, then jumps back to 0.123, so its first moments
// are heard once.
const std::map<std::string, LoopPoints>& loopTable() {
    static const std::map<std::string, LoopPoints> table = {
        {"b_2", {24.195f, 98.07f}},      {"b_4", {0.123f, 24.101f}},      {"b_14", {7.635f, 82.053f}},
        {"battle_2", {6.613f, 83.046f}}, {"battle_3", {6.085f, 68.844f}}, {"battle_4", {10.997f, 98.769f}},
        {"battle_5", {3.335f, 126.58f}}, {"boss_1", {6.579f, 83.39f}},
    };
    return table;
}

// Loads a sound of the music archive into the audio output once; false when it is not there.
bool loadSound(eng::Game& g, eng::Archive& archive, const std::string& id) {
    if (g.audio().hasClip(id)) return true;
    auto bytes = archive.read(id);
    if (!bytes) return false;
    g.audio().loadClip(id, std::move(*bytes));
    return true;
}

} // namespace

std::optional<MusicTrack> MusicPlayer::loopPoints(const std::string& id) {
    auto it = loopTable().find(id);
    if (it == loopTable().end()) return std::nullopt;
    return MusicTrack(id, 0, it->second.loop, it->second.end);
}

void MusicPlayer::start() {
    // The object is made under the game's persistent root, which survives scene changes.
}

MusicPlayer* MusicPlayer::Instance(eng::Game& game) {
    MusicPlayer* b = SystemBase<MusicPlayer>::Instance(game);
    if (!b) game.log().error(" DataManager Instance Error ");
    return b;
}

void shell::playMusic(eng::Game& game, const std::string& id, bool loop) {
    if (MusicPlayer* bgm = MusicPlayer::Instance(game)) bgm->changeBGM(id, loop);
}

std::string shell::currentMusic(eng::Game& game) {
    MusicPlayer* bgm = MusicPlayer::Instance(game);
    return bgm ? bgm->currentBGM() : std::string();
}

// Matches parts of the id, so battle_2 and boss_1 count while b_2 does not.
bool shell::isSortieMusic(const std::string& id) {
    return id.find("battle") != std::string::npos || id.find("boss") != std::string::npos ||
           id.find("b_12") != std::string::npos;
}

void shell::playUnlessSortieMusic(eng::Game& game, const std::string& id) {
    MusicPlayer* bgm = MusicPlayer::Instance(game);
    if (!bgm) return;
    // An empty id means nothing is playing, in which case the new music may start.
    std::string playing = bgm->currentBGM();
    if (!playing.empty() && isSortieMusic(playing)) return;
    bgm->changeBGM(id, true);
}

// Created on first need and then reused, so the tracks registered earlier are kept.
LoopPlayback* MusicPlayer::loop() {
    if (auto* l = node().get<LoopPlayback>()) return l;
    return node().add<LoopPlayback>();
}

std::string MusicPlayer::currentBGM() const {
    eng::IAudio& audio = game().audio();
    return audio.musicPlaying() ? audio.currentMusic() : std::string();
}

void MusicPlayer::changeBGM(const std::string& bgmPath, bool isLoop) {
    eng::Game& g = game();
    eng::IAudio& audio = g.audio();
    // Asking for the music already playing leaves it running, so it does not restart when the next
    // screen wants the same track.
    if (audio.musicPlaying() && audio.currentMusic() == bgmPath) return;
    eng::Archive* archive = AssetLoader::readAssetBundleAssetBundle(game(), "musicasset");
    if (!archive) return;
    audio.stopMusic();
    LoopPlayback* looper = loop();
    // Forgotten before the new track starts; playBgm() sets a current track again if this one has
    // loop points. When the sound cannot be loaded, the old music has already stopped and silence
    // remains.
    looper->clearCurrent();
    if (!loadSound(g, *archive, bgmPath)) {
        g.log().warning("can't load: " + bgmPath);
        return;
    }
    if (!isLoop) {
        audio.playMusic(bgmPath, false);
        audio.setMusicPosition(0);
        return;
    }
    if (auto define = loopPoints(bgmPath)) {
        looper->registerBgm(*define, bgmPath);
        looper->playBgm(bgmPath);
    } else {
        audio.playMusic(bgmPath, true);
    }
}

void MusicPlayer::stopBGM() {
    eng::IAudio& audio = game().audio();
    if (audio.musicPlaying()) audio.stopMusic();
    // Uses get and not loop(), so stopping does not create a LoopPlayback just to clear it.
    if (auto* l = node().get<LoopPlayback>()) l->clearCurrent();
}
