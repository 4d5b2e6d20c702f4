#pragma once

// The size of the game's drawn frame in pixels. The backend sets it at start-up and when the
// window changes size; headless runs keep what they were started with (540 x 960 by default).
// Screen positions everywhere (cameras, input, UI) are pixels from the bottom-left corner, y up.
class Screen {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    static float dpi() { return _dpi; }
    static float aspect() { return _height > 0 ? float(_width) / float(_height) : 1.f; }
    static void SetSize(int width, int height) {
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { _dpi = dpi > 0.f ? dpi : 96.f; }

private:
    static inline int _width = 540;
    static inline int _height = 960;
    static inline float _dpi = 96.f;
};
