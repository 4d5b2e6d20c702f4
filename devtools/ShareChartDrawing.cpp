// How the share chart looks: axes with round ticks, one line per participant (the human's
// thicker, drawn last), crosses at deaths, diamonds at wins, and a legend sorted by best share
// that says how many of each mark a line has.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "devtools/ShareChart.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontProvider.h"
#include "platform/ui/Utf8.h"

namespace {

const Color kPaper = Color::FromBytes(252, 251, 247);
const Color kInk = Color::FromBytes(40, 44, 60);
const Color kInkSoft = Color::FromBytes(100, 106, 128);
const Color kGrid = Color::FromBytes(226, 228, 236);
const Color kRim{0.f, 0.f, 0.f, 0.55f};

// The smallest round step (1, 2, 2.5 or 5 times a power of ten) that gives at most `ticks` ticks.
float NiceStep(float range, int ticks) {
    float raw = std::max(range, 1e-3f) / static_cast<float>(ticks);
    float power = std::pow(10.f, std::floor(std::log10(raw)));
    for (float m : {1.f, 2.f, 2.5f, 5.f, 10.f})
        if (m * power >= raw) return m * power;
    return 10.f * power;
}

std::string Number(float v, float step) {
    char buf[32];
    std::snprintf(buf, sizeof buf, step < 1.f ? "%.1f" : "%.0f", static_cast<double>(v));
    return buf;
}

// How many marks of a kind a legend row counts: written only from two on.
std::string Count(size_t n) {
    return n > 1 ? std::to_string(n) : std::string();
}

class Painter {
public:
    explicit Painter(DrawList& list) : _list(list) {}

    void Box(float x0, float y0, float x1, float y1, Color c) {
        _list.AddRect(Rect(x0, y0, x1 - x0, y1 - y0), c);
    }

    // A segment as a quad `width` wide, with square ends so polylines join without gaps.
    void Line(Vector2 a, Vector2 b, float width, Color c) {
        Vector2 d = b - a;
        float len = d.magnitude();
        Vector2 along = len > 1e-4f ? d / len * (width * 0.5f) : Vector2{width * 0.5f, 0.f};
        Vector2 n{-along.y, along.x};
        a = a - along;
        b = b + along;
        Color32 k = Color32::From(c);
        _list.AddQuad({a.x + n.x, a.y + n.y, k}, {b.x + n.x, b.y + n.y, k}, {b.x - n.x, b.y - n.y, k},
                      {a.x - n.x, a.y - n.y, k});
    }
    void Cross(Vector2 p, float r, float width, Color c) {
        Line(p + Vector2{-r, -r}, p + Vector2{r, r}, width, c);
        Line(p + Vector2{-r, r}, p + Vector2{r, -r}, width, c);
    }
    void Diamond(Vector2 p, float r, Color c) {
        Color32 k = Color32::From(c);
        _list.AddQuad({p.x, p.y - r, k}, {p.x + r, p.y, k}, {p.x, p.y + r, k}, {p.x - r, p.y, k});
    }
    // A cross or a diamond with a dark rim, so light colours show on the paper.
    void DeathMark(Vector2 p, Color c) {
        Cross(p, 6.f, 5.f, kRim);
        Cross(p, 6.f, 2.5f, c);
    }
    void WinMark(Vector2 p, Color c) {
        Diamond(p, 10.f, kInk);
        Diamond(p, 7.f, c);
    }

    float Width(const std::string& text, int size) { return FontProvider::Active().MeasureWidth(text, size); }
    // `align`: 0 left, 0.5 centre, 1 right of x; y is the top of the line box.
    void Text(const std::string& text, float x, float y, int size, Color c, float align = 0.f) {
        TextRun run;
        run.text = text;
        run.pixelSize = size;
        run.color = Color32::From(c);
        run.position = {std::round(x - Width(text, size) * align), std::round(y)};
        _list.AddText(std::move(run));
    }
    // The text cut on whole characters, with an ellipsis, to fit `width`.
    std::string Fit(const std::string& text, int size, float width) {
        if (Width(text, size) <= width) return text;
        size_t n = Utf8::Length(text);
        while (n > 1) {
            std::string cut = text.substr(0, Utf8::PrefixBytes(text, --n)) + "\xE2\x80\xA6";
            if (Width(cut, size) <= width) return cut;
        }
        return "\xE2\x80\xA6";
    }

private:
    DrawList& _list;
};

}  // namespace

void ShareChart::Draw(DrawList& list, const std::vector<Series>& series, const std::string& title, int width,
                      int height) {
    width = std::max(width, 480);
    height = std::max(height, 320);
    list.Reset(width, height);
    list.AddClear(kPaper, {0, 0, width, height});
    Painter paint(list);

    const float legendWidth = 410.f;
    const float x0 = 78.f, y0 = 64.f, x1 = static_cast<float>(width) - legendWidth - 20.f,
                y1 = static_cast<float>(height) - 64.f;

    float tMin = 0.f, tMax = 1.f, sMax = 1.f;
    bool any = false;
    for (const Series& s : series)
        for (Vector2 p : s.points) {
            tMin = any ? std::min(tMin, p.x) : p.x;
            tMax = any ? std::max(tMax, p.x) : std::max(p.x, tMin + 1.f);
            sMax = std::max(sMax, p.y);
            any = true;
        }
    const float tStep = NiceStep(tMax - tMin, 10), sStep = NiceStep(sMax * 1.08f, 8);
    tMin = std::floor(tMin / tStep) * tStep;
    tMax = std::max(std::ceil(tMax / tStep - 0.02f) * tStep, tMin + tStep);  // 90.02 s ends at 90
    sMax = std::ceil(sMax * 1.08f / sStep) * sStep;
    auto at = [&](Vector2 p) {
        return Vector2{x0 + (p.x - tMin) / (tMax - tMin) * (x1 - x0), y1 - p.y / sMax * (y1 - y0)};
    };

    paint.Text(title, x0, 16.f, 22, kInk);
    paint.Text("share of the board (%)", x0 - 6.f, y0 - 26.f, 15, kInkSoft);
    paint.Text("game time (s)", (x0 + x1) * 0.5f, y1 + 34.f, 15, kInkSoft, 0.5f);
    for (float s = 0.f; s <= sMax + sStep * 0.01f; s += sStep) {
        float y = at({tMin, s}).y;
        paint.Box(x0, y - 0.5f, x1, y + 0.5f, kGrid);
        paint.Text(Number(s, sStep), x0 - 10.f, y - 9.f, 15, kInk, 1.f);
    }
    for (float t = tMin; t <= tMax + tStep * 0.01f; t += tStep) {
        float x = at({t, 0.f}).x;
        paint.Box(x - 0.5f, y0, x + 0.5f, y1, kGrid);
        paint.Box(x - 1.f, y1, x + 1.f, y1 + 6.f, kInk);
        paint.Text(Number(t, tStep), x, y1 + 10.f, 15, kInk, 0.5f);
    }
    paint.Box(x0 - 2.f, y0, x0, y1 + 2.f, kInk);
    paint.Box(x0 - 2.f, y1, x1, y1 + 2.f, kInk);

    // The human last, so his line is never under a bot's.
    std::vector<const Series*> order;
    for (const Series& s : series) order.push_back(&s);
    std::stable_sort(order.begin(), order.end(),
                     [](const Series* a, const Series* b) { return !a->human && b->human; });
    for (const Series* s : order) {
        float w = s->human ? 4.f : 2.f;
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 1; i < s->points.size(); ++i)
                paint.Line(at(s->points[i - 1]), at(s->points[i]), pass == 0 ? w + 2.f : w,
                           pass == 0 ? Color{0.f, 0.f, 0.f, 0.3f} : s->color);
    }
    for (const Series* s : order) {
        for (Vector2 d : s->deaths) paint.DeathMark(at(d), s->color);
        for (Vector2 v : s->wins) paint.WinMark(at(v), s->color);
    }

    // The legend: the human first, then by best share; two columns, then "and N more".
    std::vector<const Series*> ranked = order;
    std::stable_sort(ranked.begin(), ranked.end(), [](const Series* a, const Series* b) {
        if (a->human != b->human) return a->human;
        return a->best > b->best;
    });
    const float lx = x1 + 28.f, rowH = 21.f, colW = (legendWidth - 10.f) / 2.f;
    paint.Text("best share", lx, y0 - 26.f, 15, kInkSoft);
    paint.DeathMark({lx + 100.f, y0 - 16.f}, Color::white());
    paint.Text("died", lx + 112.f, y0 - 26.f, 15, kInkSoft);
    paint.WinMark({lx + 160.f, y0 - 16.f}, Color::white());
    paint.Text("won", lx + 174.f, y0 - 26.f, 15, kInkSoft);
    const int perColumn = std::max(1, static_cast<int>((y1 - y0) / rowH));
    const size_t shown = std::min(ranked.size(), static_cast<size_t>(perColumn * 2));
    // One mark per kind on a row, with how many the plot shows when more than one; the columns
    // are as wide as the widest row needs.
    float deathCol = 0.f, winCol = 0.f;
    for (size_t i = 0; i < shown; ++i) {
        auto room = [&](size_t n, float mark) {
            std::string number = Count(n);
            return n == 0 ? 0.f : mark + (number.empty() ? 0.f : paint.Width(number, 13) + 4.f);
        };
        deathCol = std::max(deathCol, room(ranked[i]->deaths.size(), 18.f));
        winCol = std::max(winCol, room(ranked[i]->wins.size(), 20.f));
    }
    for (size_t i = 0; i < shown; ++i) {
        const Series& s = *ranked[i];
        bool last = i + 1 == shown && shown < ranked.size();
        float x = lx + static_cast<float>(i / static_cast<size_t>(perColumn)) * colW;
        float y = y0 + static_cast<float>(i % static_cast<size_t>(perColumn)) * rowH;
        if (last) {
            paint.Text("and " + std::to_string(ranked.size() - shown + 1) + " more", x, y, 14, kInkSoft);
            break;
        }
        paint.Box(x - 1.f, y + 3.f, x + 19.f, y + 15.f, kInk);
        paint.Box(x, y + 4.f, x + 18.f, y + 14.f, s.color);
        char share[16];
        std::snprintf(share, sizeof share, "%.1f", static_cast<double>(s.best));
        // A long name is cut, the human's "(you)" never.
        const std::string you = s.human ? " (you)" : "";
        float nameRoom =
            colW - 42.f - paint.Width(share, 14) - 8.f - deathCol - winCol - paint.Width(you, 14);
        paint.Text(paint.Fit(s.name, 14, nameRoom) + you, x + 24.f, y, 14, kInk);
        // Shares and marks stand in columns, the marks' counts beside them.
        float marks = x + colW - 18.f - deathCol - winCol;
        paint.Text(share, marks, y, 14, kInk, 1.f);
        if (!s.deaths.empty()) {
            paint.DeathMark({marks + 11.f, y + 10.f}, s.color);
            std::string n = Count(s.deaths.size());
            if (!n.empty()) paint.Text(n, marks + 20.f, y + 1.f, 13, kInkSoft);
        }
        if (!s.wins.empty()) {
            paint.WinMark({marks + deathCol + 11.f, y + 10.f}, s.color);
            std::string n = Count(s.wins.size());
            if (!n.empty()) paint.Text(n, marks + deathCol + 22.f, y + 1.f, 13, kInkSoft);
        }
    }
    if (series.empty())
        paint.Text("nobody was on the board", (x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 18, kInkSoft, 0.5f);
}
