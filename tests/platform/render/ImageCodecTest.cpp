/*
 * Writes PNG files in memory, byte by byte, and checks what the image decoder makes of them.
 * Generated pixels go through the writer, which wraps header, palette, image data and end marker
 * in checksummed chunks, and the decoded result must equal the pixels that went in. The second
 * test changes single bytes of such a file and expects a refusal, a warning and no pixels.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/ImageCodec.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

// A PNG writer for the forms pictures come in from outside: every colour type, 8 or 16 bits,
// optionally interlaced. Its pixels are stored uncompressed (deflate's stored blocks), so the
// test needs no library of its own.
class PngFixture {
public:
    // The values are PNG's own colour type codes and go into the header as they are.
    enum Type : uint8_t { Gray = 0, Rgb = 2, Palette = 3, GrayAlpha = 4, Rgba = 6 };

    // The pixels must hold w * h entries, top row first. The palette form needs depth 8 and no
    // more than 256 distinct colours, because each pixel becomes a one-byte index.
    static std::vector<uint8_t> Write(int w, int h, const std::vector<Color32>& px, Type type, int depth,
                                      bool interlaced) {
        std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        std::vector<uint8_t> ihdr;
        Be32(ihdr, uint32_t(w));
        Be32(ihdr, uint32_t(h));
        // After depth and colour type come compression method 0 and filter method 0, the ones PNG
        // defines, then the interlace flag, where 1 means Adam7.
        ihdr.insert(ihdr.end(), {uint8_t(depth), type, 0, 0, uint8_t(interlaced ? 1 : 0)});
        Chunk(out, "IHDR", ihdr);
        std::vector<Color32> palette;
        // Colours enter the palette in order of first appearance, and Sample later looks up the
        // same vector, so indices and entries agree. Alpha goes into a separate tRNS chunk because
        // PLTE holds only red, green and blue.
        if (type == Palette) {
            for (Color32 c : px)
                if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
            std::vector<uint8_t> plte, trns;
            for (Color32 c : palette) plte.insert(plte.end(), {c.r, c.g, c.b}), trns.push_back(c.a);
            Chunk(out, "PLTE", plte);
            Chunk(out, "tRNS", trns);
        }
        // Scan lines, each behind a "no filter" byte; an interlaced picture is its seven passes.
        std::vector<uint8_t> raw;
        // Appends one row, or the part of it that an interlace pass takes. With w = 13, x0 = 4 and
        // dx = 8 it writes columns 4 and 12.
        auto line = [&](int y, int x0, int dx) {
            raw.push_back(0);
            for (int x = x0; x < w; x += dx)
                Sample(raw, px[size_t(y) * size_t(w) + size_t(x)], type, depth, palette);
        };
        if (!interlaced) {
            for (int y = 0; y < h; ++y) line(y, 0, 1);
        } else {
            // First column and row, then column and row steps, of the seven Adam7 passes. A pass
            // without columns must add nothing, not even filter bytes, hence the width check
            // below. For a 1x1 picture only the first pass writes a line: the others start past
            // its single column or row.
            const int x0[] = {0, 4, 0, 2, 0, 1, 0}, y0[] = {0, 0, 4, 0, 2, 0, 1};
            const int dx[] = {8, 8, 4, 4, 2, 2, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
            for (int p = 0; p < 7; ++p)
                if (x0[p] < w)
                    for (int y = y0[p]; y < h; y += dy[p]) line(y, x0[p], dx[p]);
        }
        Chunk(out, "IDAT", Zlib(raw));
        Chunk(out, "IEND", {});
        return out;
    }

private:
    // PNG stores its integers with the high byte first, and so does the checksum at the end of a
    // zlib stream.
    static void Be32(std::vector<uint8_t>& v, uint32_t x) {
        v.insert(v.end(), {uint8_t(x >> 24), uint8_t(x >> 16), uint8_t(x >> 8), uint8_t(x)});
    }
    // Bitwise CRC-32 as PNG uses it: the register starts as all ones and is inverted at the end.
    static uint32_t Crc(const uint8_t* p, size_t n) {
        uint32_t c = 0xffffffffu;
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return ~c;
    }
    static void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
        Be32(out, uint32_t(data.size()));
        // The start is taken after the length field, because the checksum covers type and data but
        // not the length.
        size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        Be32(out, Crc(out.data() + start, out.size() - start));
    }
    // Wraps the bytes in a zlib stream: a two-byte header, stored blocks, then the Adler-32 of the
    // unwrapped bytes.
    static std::vector<uint8_t> Zlib(const std::vector<uint8_t>& raw) {
        std::vector<uint8_t> z = {0x78, 0x01};
        // The at == 0 test lets empty input through once, so the stream still gets a final block.
        for (size_t at = 0; at < raw.size() || at == 0;) {
            // A stored block has a 16-bit length, so 70000 bytes would become blocks of 65535 and
            // 4465.
            size_t n = std::min<size_t>(raw.size() - at, 65535);
            bool last = at + n == raw.size();
            // The first byte holds the final-block flag with block type 0. The length and its
            // complement follow, low byte first, unlike the big-endian fields around them.
            z.insert(z.end(),
                     {uint8_t(last ? 1 : 0), uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
            z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
            at += n;
            if (last) break;
        }
        // Adler-32: a sums the bytes and b sums the running values of a, both modulo 65521. b goes
        // in the high half.
        uint32_t a = 1, b = 0;
        for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
        Be32(z, (b << 16) | a);
        return z;
    }
    // Appends one pixel in the file's form. Grey forms take the red channel alone, so a picture
    // written as grey must have equal channels to come back unchanged.
    static void Sample(std::vector<uint8_t>& raw, Color32 c, Type type, int depth,
                       const std::vector<Color32>& palette) {
        if (type == Palette) {
            raw.push_back(uint8_t(std::find(palette.begin(), palette.end(), c) - palette.begin()));
            return;
        }
        std::vector<uint8_t> channels;
        if (type == Gray || type == GrayAlpha) channels.push_back(c.r);
        if (type == Rgb || type == Rgba) channels.insert(channels.end(), {c.r, c.g, c.b});
        if (type == GrayAlpha || type == Rgba) channels.push_back(c.a);
        for (uint8_t v : channels) {
            raw.push_back(v);
            if (depth == 16) raw.push_back(v);  // v * 257: its high byte is v again
        }
    }
};

// A small picture with every row different: grey where the form has no colour, opaque where it
// has no alpha, few colours for a palette.
std::vector<Color32> Picture(int w, int h, bool gray, bool opaque) {
    std::vector<Color32> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red takes five levels from 0 to 240: x = 1, y = 0 gives 37 % 5 * 60 = 120. Green
            // depends on the row and blue on the column, so the 13x9 and 40x3 pictures have 117
            // and 120 distinct colours, within what a one-byte palette index can hold.
            uint8_t v = uint8_t((x * 37 + y * 11) % 5 * 60);
            Color32 c{v, uint8_t(y * 20), uint8_t(255 - x * 9),
                      uint8_t(opaque ? 255 : 255 - (x + y) % 3 * 100)};
            if (gray) c.g = c.b = c.r;
            px.push_back(c);
        }
    return px;
}

}  // namespace

class ImageCodecTest : public RenderFixture {};

// The game's own pictures (8-bit RGBA, not interlaced) and every other form a file from outside
// may take decode to the same top-down RGBA pixels.
TEST_F(ImageCodecTest, EveryFormOfPngDecodesToItsPixels) {
    using P = PngFixture;
    struct Case {
        const char* name;
        P::Type type;
        int depth;
        bool interlaced, gray, opaque;
    } cases[] = {
        {"rgba", P::Rgba, 8, false, false, false},
        {"rgba interlaced", P::Rgba, 8, true, false, false},
        {"rgba 16-bit", P::Rgba, 16, false, false, false},
        {"rgb", P::Rgb, 8, false, false, true},
        {"grey", P::Gray, 8, false, true, true},
        {"grey and alpha", P::GrayAlpha, 8, false, true, false},
        {"palette", P::Palette, 8, false, false, true},
        {"rgb interlaced", P::Rgb, 8, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A width of 13 leaves partly filled interlace steps, and a height of 3 leaves the pass
        // that starts at row 4 without any lines.
        for (auto [w, h] : {std::pair{1, 1}, {13, 9}, {40, 3}}) {
            const std::vector<Color32> px = Picture(w, h, c.gray, c.opaque);
            const std::vector<uint8_t> png = P::Write(w, h, px, c.type, c.depth, c.interlaced);
            int dw = 0, dh = 0;
            std::vector<Color32> out;
            ASSERT_TRUE(ImageCodec::Decode(png.data(), png.size(), dw, dh, out)) << w << "x" << h;
            EXPECT_EQ(dw, w);
            EXPECT_EQ(dh, h);
            EXPECT_EQ(out, px) << w << "x" << h;
        }
    }
}

// Damage anywhere before the end marker is refused with a line in the log, whichever reader the
// form goes to, and leaves no pixels behind.
TEST_F(ImageCodecTest, DamagedPicturesAreRefusedByEitherReader) {
    for (PngFixture::Type type : {PngFixture::Rgba, PngFixture::Rgb}) {
        SCOPED_TRACE(int(type));
        const std::vector<Color32> px = Picture(13, 9, false, type == PngFixture::Rgb);
        const std::vector<uint8_t> png = PngFixture::Write(13, 9, px, type, 8, false);
        // Offset 33 is the first byte after the 8-byte signature and the 25-byte header chunk. The
        // bound leaves out the last 12 bytes, which are the end chunk.
        for (size_t at = 33; at + 12 < png.size(); at += 7) {
            std::vector<uint8_t> bad = png;
            // XOR with a nonzero value changes the byte whatever it held, so no round passes an
            // undamaged file.
            bad[at] ^= 0x5a;
            LogCapture log;
            int w = 0, h = 0;
            // Starting with one pixel shows that a failed decode clears the output, not merely
            // that it adds nothing.
            std::vector<Color32> out = {Color32{1, 2, 3, 4}};
            EXPECT_FALSE(ImageCodec::Decode(bad.data(), bad.size(), w, h, out)) << at;
            EXPECT_TRUE(out.empty()) << at;
            EXPECT_GE(log.Count(LogLevel::Warning), 1) << at;
        }
    }
}
