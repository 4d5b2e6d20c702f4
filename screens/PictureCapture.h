#pragma once
#include <memory>

class Camera;
class Texture2D;

// The pictures the game keeps of a match: a camera drawn once into a half-size render of the
// screen, of which the vertically centred square is kept.
class PictureCapture {
public:
    // The square of side W/2 whose lower edge is at y = H/4 - W/4 of a W/2 x H/2 render (halves
    // and quarters by integer division). A landscape screen has no such square inside the
    // render: it shrinks to the render's height, its row stays inside and it moves to the
    // middle of the row, where the camera's centre is. Side 0 when the screen is too small to
    // hold a picture.
    struct Square {
        int renderWidth = 0, renderHeight = 0;
        int side = 0, x = 0, y = 0;
    };
    static Square SquareFor(int screenWidth, int screenHeight);
    // Draws `camera` into a fresh render of the screen's size as above and reads the square;
    // the camera's own target is put back afterwards.
    static std::shared_ptr<Texture2D> CentredSquare(Camera& camera, int screenWidth, int screenHeight);
};
