/*
 * Plays effects and one looping music track through SDL_mixer. Effects are decoded once and kept
 * by name in _chunks, where a null entry marks a sound that failed; music is streamed from
 * _musicBytes, which must stay untouched while _music exists. Open falls back to SDL's dummy
 * driver when there is no device, and the playing calls do nothing until it has succeeded. Sound
 * data is checked by IsWholeWave before the mixer sees it.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/sdl/QuietStderr.h"
#include "platform/storage/DataFolder.h"

namespace {
std::string SoundFile(const std::string& name) {
    return Resources::Find("sounds/" + name, {".wav"});
}
// Put together byte by byte, so neither the machine's byte order nor the alignment of p matters.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The sound file's bytes, or nothing with a warning naming the file and the fault.
bool ReadSound(const std::string& path, std::vector<uint8_t>& bytes) {
    // Also serves as the failure flag: still empty after both checks means the sound is good.
    std::string why;
    if (!DataFolder::ReadFile(path, bytes, SdlAudio::kMaxSoundBytes))
        why = "it cannot be read or is larger than " + std::to_string(SdlAudio::kMaxSoundBytes >> 20) + " MB";
    else if (!SdlAudio::IsWholeWave(bytes.data(), bytes.size(), why))
        why = "not a whole WAVE file: " + why;
    if (why.empty()) return true;
    Log::Warning("Audio: cannot read " + path + ": " + why);
    bytes.clear();
    return false;
}

int MixVolume(float v) {
    // Adding 0.5 rounds to the nearest step: 0.6 of the mixer's 128 is 76.8, which gives 77.
    return int(v * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

SdlAudio::~SdlAudio() {
    Close();
}

bool SdlAudio::OpenDevice(std::string& error) {
    QuietStderr quiet;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        // Remembered so that Close quits the audio subsystem only if it was started here.
        _ownsSubsystem = true;
    }
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // SDL picks its driver when the subsystem starts, so it has to be stopped again for the
        // retry in Open to get the dummy one.
        if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsSubsystem = false;
        return false;
    }
    return true;
}

bool SdlAudio::Open() {
    if (_open) return true;
    std::string error;
    bool opened = OpenDevice(error);
    // No sound card: SDL's dummy driver mixes into nothing, so the game plays on the same way.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // No second try when the dummy driver was already the one asked for.
    if (!opened && !(driver && std::strcmp(driver, "dummy") == 0)) {
        Log::Info("Audio: no sound device (" + error + "); playing silent");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        opened = OpenDevice(error);
    }
    if (!opened) {
        Log::Info("Audio: cannot open even the silent driver (" + error + ")");
        return false;
    }
    const char* now = SDL_GetCurrentAudioDriver();
    _silent = now && std::strcmp(now, "dummy") == 0;
    Mix_AllocateChannels(16);
    _open = true;
    // Applies a volume that was set while closed. _open must be true by now, or SetVolume would
    // only store the value.
    SetVolume(_volume);
    return true;
}

void SdlAudio::Close() {
    if (!_open) return;
    // Playback stops first, then the sounds are freed, and only then does the mixer close.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = nullptr;
    _musicName.clear();
    for (auto& [name, chunk] : _chunks)
        if (chunk) Mix_FreeChunk(chunk);
    _chunks.clear();
    Mix_CloseAudio();
    if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ownsSubsystem = false;
    _open = false;
}

bool SdlAudio::IsWholeWave(const uint8_t* data, size_t size, std::string& why) {
    if (size > kMaxSoundBytes) {
        why = "larger than " + std::to_string(kMaxSoundBytes >> 20) + " MB";
        return false;
    }
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        why = "no RIFF WAVE header";
        return false;
    }
    bool format = false, samples = false;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint32_t length = Le32(data + at + 4);
        // Compared by subtraction, which cannot wrap: the loop condition guarantees that size - at
        // is at least 8.
        if (length > size - at - 8) {
            why = "a chunk runs past the end of the file";
            return false;
        }
        format |= std::memcmp(data + at, "fmt ", 4) == 0;
        samples |= std::memcmp(data + at, "data", 4) == 0;
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size_t(length) + (length & 1u);
    }
    if (!format || !samples) {
        why = format ? "no data chunk" : "no format chunk";
        return false;
    }
    return true;
}

bool SdlAudio::LoadEffect(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!_open) return false;
    // The old sound goes first, so a failed replacement leaves the name silent.
    if (auto it = _chunks.find(name); it != _chunks.end()) {
        if (it->second) Mix_FreeChunk(it->second);
        _chunks.erase(it);
    }
    std::string why;
    Mix_Chunk* chunk = nullptr;
    if (!IsWholeWave(bytes.data(), bytes.size(), why)) {
        Log::Warning("Audio: the sound " + name + " is not a whole WAVE file: " + why);
    } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()))) {
        // The 1 makes the mixer close rw. The chunk holds its own decoded samples, so the caller's
        // bytes may go afterwards.
        chunk = Mix_LoadWAV_RW(rw, 1);
        if (!chunk) Log::Warning("Audio: cannot decode the sound " + name + ": " + Mix_GetError());
    }
    _chunks[name] = chunk;  // a sound that failed is looked up once, not every play
    return chunk != nullptr;
}

// Needs an open device: LoadEffect refuses otherwise, and the null stored here would keep the
// sound silent.
Mix_Chunk* SdlAudio::Chunk(const std::string& name) {
    auto it = _chunks.find(name);
    if (it != _chunks.end()) return it->second;
    std::string path = SoundFile(name);
    std::vector<uint8_t> bytes;
    if (path.empty())
        Log::Warning("Audio: no sound named " + name);
    else if (ReadSound(path, bytes))
        LoadEffect(name, bytes);
    return _chunks[name];  // a missing sound is looked up once, not every play
}

void SdlAudio::PlayEffect(const std::string& name) {
    if (!_open) return;
    // Channel -1 takes any free one; with all 16 busy the effect is not heard.
    if (Mix_Chunk* chunk = Chunk(name)) Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudio::PlayMusic(const std::string& name) {
    // Asking for the track that is already playing lets it run on instead of restarting it.
    if (!_open || (name == _musicName && Mix_PlayingMusic())) return;
    // Has to come before ReadSound, which overwrites the bytes the old track is still streaming
    // from.
    StopMusic();
    std::string path = SoundFile(name);
    if (path.empty()) {
        Log::Warning("Audio: no music named " + name);
        return;
    }
    if (!ReadSound(path, _musicBytes)) return;
    // SDL reads this memory in place and makes no copy, so the bytes are kept in a member.
    SDL_RWops* rw = SDL_RWFromConstMem(_musicBytes.data(), int(_musicBytes.size()));
    _music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!_music) {
        Log::Warning("Audio: cannot read " + path + ": " + Mix_GetError());
        _musicBytes.clear();
        return;
    }
    // Set only on success, so a track that failed is tried again at the next call.
    _musicName = name;
    Mix_VolumeMusic(MixVolume(_volume * 0.6f));  // the loop sits under the effects
    // -1 repeats the track until it is stopped.
    Mix_PlayMusic(_music, -1);
}

void SdlAudio::StopMusic() {
    if (!_open) return;
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = nullptr;
    _musicName.clear();
}

void SdlAudio::SetVolume(float volume) {
    // Kept even while closed, for Open and PlayMusic to use later.
    _volume = volume;
    if (!_open) return;
    Mix_Volume(-1, MixVolume(volume));
    Mix_VolumeMusic(MixVolume(volume * 0.6f));
}
