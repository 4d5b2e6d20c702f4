/*
 * Remembers the volume and the wanted music apart from the device, so both outlive a change of
 * backend: SetBackend hands them to the new one.
 */
#include "platform/audio/Audio.h"

AudioBackend::~AudioBackend() {
    if (Audio::_backend == this) Audio::_backend = nullptr;
}

void Audio::SetMasterVolume(float v) {
    float clamped = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
    if (!(clamped == clamped)) clamped = 0.f;  // NaN mutes rather than blasting
    if (clamped == _masterVolume) return;
    _masterVolume = clamped;
    if (_backend) _backend->SetVolume(_masterVolume);
}

void Audio::PlayEffect(const std::string& name) {
    if (_backend && _masterVolume > 0.f) _backend->PlayEffect(name);
}

void Audio::PlayMusic(const std::string& name) {
    _music = name;
    if (_backend) _backend->PlayMusic(name);
}

void Audio::StopMusic() {
    _music.clear();
    if (_backend) _backend->StopMusic();
}

void Audio::SetBackend(AudioBackend* backend) {
    if (_backend == backend) return;
    // This stops the old device directly and leaves _music alone, so the new backend can start the
    // same loop below.
    if (_backend) _backend->StopMusic();
    _backend = backend;
    if (!_backend) return;
    _backend->SetVolume(_masterVolume);
    if (!_music.empty()) _backend->PlayMusic(_music);
}
