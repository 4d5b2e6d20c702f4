#pragma once
#include <string>

// Plays the game's sounds through whichever device backend is installed. Without one (tests,
// a machine with no sound device) every call is accepted and nothing is heard.
class AudioBackend {
public:
    // One destroyed while installed uninstalls itself: the game goes silent rather than calling it.
    virtual ~AudioBackend();
    // Short one-shot sound from assets/sounds/<name>.wav; overlapping plays mix.
    virtual void PlayEffect(const std::string& name) = 0;
    // Starts the named loop (assets/sounds/<name>.wav); the same name again keeps it going.
    virtual void PlayMusic(const std::string& name) = 0;
    virtual void StopMusic() = 0;
    // 0..1, applied to music and effects alike.
    virtual void SetVolume(float volume) = 0;
};

class Audio {
public:
    static float MasterVolume() { return _masterVolume; }
    static void SetMasterVolume(float v);

    static void PlayEffect(const std::string& name);
    static void PlayMusic(const std::string& name);
    static void StopMusic();
    // The loop asked for last (kept while no backend is there, so a late backend starts it).
    static const std::string& CurrentMusic() { return _music; }

    // The device side installs itself here; nullptr goes silent.
    static void SetBackend(AudioBackend* backend);
    static AudioBackend* Backend() { return _backend; }

private:
    friend class AudioBackend;
    static inline float _masterVolume = 1.f;
    static inline std::string _music;
    static inline AudioBackend* _backend = nullptr;
};
