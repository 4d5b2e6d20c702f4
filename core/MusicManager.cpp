/*
 * Applies the music switch by polling: setMusic only stores the number, and the next Update sets
 * the volume and the toggle faces from it.
 */
#include "core/MusicManager.h"

#include "core/StoredData.h"
#include "platform/audio/Audio.h"
#include "platform/storage/Settings.h"

void MusicManager::Awake() {
    // Without this default, Update would read an absent key as 0 and mute the sound.
    if (!Settings::HasKey(StoredData::music)) Settings::SetInt(StoredData::music, 1);
}

void MusicManager::Start() {
    Audio::PlayMusic("music_loop");
}

void MusicManager::Update() {
    int v = Settings::GetInt(StoredData::music, 0);
    if (v != 0 && v != 1) return;
    Audio::SetMasterVolume(v == 1 ? 1.f : 0.f);
    if (music_on) music_on->SetActive(v == 1);
    if (music_off) music_off->SetActive(v == 0);
}

void MusicManager::setMusic(int num) {
    Settings::SetInt(StoredData::music, num);
}
