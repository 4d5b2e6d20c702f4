// turfline-skin-sheet: renders every skin model of the catalogue into one contact sheet PNG, as
// the collection icon (front and above) and as the match camera sees it, at full size and at
// phone size, for checking the models by eye.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "platform/render/Texture2D.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/Platform.h"
#include "progression/SkinPicture.h"
#include "scenes/participants/ParticipantTemplates.h"
#include "scenes/skins/SkinModels.h"

namespace {

// Copies `src` into `dst` with its bottom-left corner at (x, y), blending over what is there.
void Blit(Texture2D& dst, const Texture2D& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) {
            Color s = src.GetPixel(sx, sy);
            Color d = dst.GetPixel(x + sx, y + sy);
            dst.SetPixel(x + sx, y + sy, d * (1.f - s.a) + Color{s.r, s.g, s.b, 1.f} * s.a);
        }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders every skin model into one contact sheet PNG"};
    std::string out = "skins-contact-sheet.png";
    int tile = 200;
    app.add_option("output", out, "PNG to write");
    app.add_option("--tile", tile, "pixels per picture");
    CLI11_PARSE(app, argc, argv);

    PlatformOptions po;
    po.headless = true;
    po.width = 64;
    po.height = 64;
    if (!Platform::Init(po)) return 1;
    RegisterParticipantTemplates();
    RegisterSkinModels();

    const auto& names = SkinModelNames();
    const int columns = 4;  // per skin: icon, match view, match view at phone size, top view
    const int small = tile / 3;
    int rows = int(names.size());
    Texture2D sheet(columns * tile, rows * tile, Color::FromBytes(250, 244, 228));
    const Color board = Color::FromBytes(250, 244, 228);
    for (int i = 0; i < rows; ++i) {
        int y = (rows - 1 - i) * tile;
        auto icon = SkinPicture::Render(names[size_t(i)], tile);
        auto match = SkinPicture::Render(names[size_t(i)], tile, board, 180.f, SkinPicture::kGameTilt);
        auto phone = SkinPicture::Render(names[size_t(i)], small, board, 150.f, SkinPicture::kGameTilt);
        auto top = SkinPicture::Render(names[size_t(i)], tile, board, 90.f, 0.f);
        if (icon) Blit(sheet, *icon, 0, y);
        if (match) Blit(sheet, *match, tile, y);
        if (phone) Blit(sheet, *phone, 2 * tile + (tile - small) / 2, y + (tile - small) / 2);
        if (top) Blit(sheet, *top, 3 * tile, y);
        std::printf("%s\n", names[size_t(i)].c_str());
    }
    bool ok = sheet.SavePNG(out);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", out.c_str());
    Engine::Reset();
    Platform::Shutdown();
    return ok ? 0 : 1;
}
