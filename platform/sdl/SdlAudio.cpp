#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/sdl/QuietStderr.h"

namespace {
std::string SoundFile(const std::string& name) {
    return Resources::Find("sounds/" + name, {".wav"});
}
int MixVolume(float v) {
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
        _ownsSubsystem = true;
    }
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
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
    SetVolume(_volume);
    return true;
}

void SdlAudio::Close() {
    if (!_open) return;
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

Mix_Chunk* SdlAudio::Chunk(const std::string& name) {
    auto it = _chunks.find(name);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::string path = SoundFile(name);
    if (path.empty())
        Log::Warning("Audio: no sound named " + name);
    else if (!(chunk = Mix_LoadWAV(path.c_str())))
        Log::Warning("Audio: cannot read " + path + ": " + Mix_GetError());
    _chunks[name] = chunk;  // a missing sound is looked up once, not every play
    return chunk;
}

void SdlAudio::PlayEffect(const std::string& name) {
    if (!_open) return;
    if (Mix_Chunk* chunk = Chunk(name)) Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudio::PlayMusic(const std::string& name) {
    if (!_open || (name == _musicName && Mix_PlayingMusic())) return;
    StopMusic();
    std::string path = SoundFile(name);
    if (path.empty()) {
        Log::Warning("Audio: no music named " + name);
        return;
    }
    _music = Mix_LoadMUS(path.c_str());
    if (!_music) {
        Log::Warning("Audio: cannot read " + path + ": " + Mix_GetError());
        return;
    }
    _musicName = name;
    Mix_VolumeMusic(MixVolume(_volume * 0.6f));  // the loop sits under the effects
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
    _volume = volume;
    if (!_open) return;
    Mix_Volume(-1, MixVolume(volume));
    Mix_VolumeMusic(MixVolume(volume * 0.6f));
}
