#pragma once
#include <string>
#include <vector>

#include "core/MatchEvents.h"
#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/scene/Scene.h"

class DrawList;
class Player;
class Texture2D;

// Every participant's share of the board over a run, for a picture at its end: one line per
// participant's time on the board (a bot's life, the human's match), in its zone's colour, with
// its deaths and wins marked.
class ShareChart : public Component {
public:
    struct Series {
        std::string name;
        Color color = Color::gray();
        bool human = false;
        std::vector<Vector2> points;  // (game seconds, share in %), in time order
        std::vector<Vector2> deaths;
        std::vector<Vector2> wins;
        float best = 0.f;
    };

    static ShareChart* Create();

    // Live shares are sampled this often between the captures that change them.
    float sampleSeconds = 0.5f;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    const std::vector<Series>& AllSeries() const { return _series; }

    // The picture, drawn with the game's renderer and written as PNG; false (with an error line
    // in the log) when it cannot be drawn or written.
    bool Write(const std::string& path, const std::string& title) const;

    // The chart as a draw list of `width` x `height` pixels (at least 480 x 320).
    static void Draw(DrawList& list, const std::vector<Series>& series, const std::string& title, int width,
                     int height);
    // Draws a list with the installed backend into `out`; false when there is none.
    static bool Render(const DrawList& list, Texture2D& out);

    static constexpr int kWidth = 1280, kHeight = 720;
    // Points kept per line; a longer run keeps every other one, the marks all.
    static constexpr size_t kMaxPoints = 4096;

private:
    Series* Of(Player* p, bool create);
    static void Add(Series& s, Vector2 point);
    void Close(Player* p);

    std::vector<Series> _series;
    std::vector<Ref<Player>> _owners;  // parallel to _series; empty once the participant left
    std::vector<MatchEvents::Subscription> _subscriptions;
    double _nextSample = 0.0;
};
