#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/jobs/JobSystem.h"
#include "platform/scene/Scene.h"

class Image;
class Sprite;
class Texture2D;

// Brings the gallery's pictures in without stalling the screen: files are read and decoded on
// worker threads, a few at a time, and each finished one becomes its slot's sprite on the main
// thread. Until then the slot shows its placeholder; a picture that cannot be read shows the
// slot's broken-picture tile instead.
class PokedexLoader : public Component {
public:
    // Decodes started at once (each holds a decoded picture until collected): few enough to
    // leave a core to the main thread on a small phone.
    static constexpr int kInFlight = 3;

    // Reads and decodes `file` now, on this thread: null when it is missing or not an image.
    static std::shared_ptr<Texture2D> LoadTexture(const std::string& file);
    static std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture2D> texture);

    // `file` (already checked to be a picture of ours) for `image`, which stays hidden until it
    // arrives; `broken` is shown instead when the file cannot be read or decoded.
    void Queue(Image* image, std::string file, SceneObject* broken = nullptr);
    // Forgets queued and running work and every picture given so far.
    void Clear();
    void Update() override;
    void OnDisable() override { Clear(); }

    int Waiting() const { return int(_queue.size() - _next) + int(_running.size()); }
    int Shown() const { return _shown; }
    int Failed() const { return _failed; }

    // A picture read and decoded off the main thread.
    struct Decoded;

private:
    struct Item {
        Ref<Image> image;
        Ref<SceneObject> broken;
        std::string file;
    };
    struct Running {
        Ref<Image> image;
        Ref<SceneObject> broken;
        std::shared_ptr<Decoded> result;
        JobHandle job;
    };
    void StartMore();

    std::vector<Item> _queue;
    size_t _next = 0;
    std::vector<Running> _running;
    int _shown = 0;
    int _failed = 0;
};
