#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// SDL_mixer output. Without a sound device it opens SDL's dummy driver instead (one log line, and
// nothing from the sound libraries on the console), so the game plays on silent. Sounds load on
// first use and stay cached until Close.
class SdlAudio final : public AudioBackend {
public:
    ~SdlAudio() override;
    bool Open();
    void Close();
    bool isOpen() const { return _open; }
    // Open on SDL's dummy driver: everything plays, nothing is heard.
    bool isSilent() const { return _silent; }

    // Sounds are files beside the game, read as outside data: a RIFF WAVE file of at most
    // kMaxSoundBytes whose chunks all lie inside it, with a format and a data chunk. `why` says
    // what is wrong otherwise.
    static constexpr size_t kMaxSoundBytes = size_t(16) << 20;
    static bool IsWholeWave(const uint8_t* data, size_t size, std::string& why);
    // Decodes `bytes` as the effect `name` (replacing one of that name); false, with a warning,
    // when they are not a sound the mixer can play. Needs the device open.
    bool LoadEffect(const std::string& name, const std::vector<uint8_t>& bytes);

    void PlayEffect(const std::string& name) override;
    void PlayMusic(const std::string& name) override;
    void StopMusic() override;
    void SetVolume(float volume) override;

private:
    Mix_Chunk* Chunk(const std::string& name);
    bool OpenDevice(std::string& error);

    bool _open = false;
    bool _silent = false;
    bool _ownsSubsystem = false;
    float _volume = 1.f;
    std::map<std::string, Mix_Chunk*> _chunks;
    Mix_Music* _music = nullptr;
    std::vector<uint8_t> _musicBytes;  // the mixer streams the music from them
    std::string _musicName;
};
