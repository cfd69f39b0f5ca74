#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

// One character of a font in the atlas. Sizes are in ems (multiply by the font size in pixels);
// the quad is relative to the pen on the baseline, y up.
struct Glyph {
    int index = 0;  // the font's own glyph number, for kerning
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 at y0 (the bottom)
    bool visible = false;                  // false for blanks: nothing to draw
};

// The characters the game's texts use: printable ASCII, Latin-1, and the arrows, ticks, stars,
// hearts and punctuation of its labels.
std::u32string DefaultCharacterSet();

// Signed-distance glyphs of the two faces (regular and bold) in one single-channel texture, so
// text stays crisp at any size: a texel holds 128 on the outline, more inside, and the value
// falls by 128 over sdfSpread() texels outward.
class FontAtlas {
  public:
    enum Face { Regular = 0, Bold = 1 };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Loads both font files and renders the characters at glyphPixels per em. A character a
    // font lacks is left out (drawn as the replacement). False, with the reason, when a file is
    // missing or not a font, or the atlas would exceed maxSize square.
    bool Build(const std::string& regularFile, const std::string& boldFile,
               const std::u32string& characters, int glyphPixels, std::string& error,
               int maxSize = 2048);

    // A second font for the characters the two faces lack (the Chinese texts): every one of
    // its characters in the CJK blocks joins the atlas, for both faces. Set before Build; a
    // file that is missing or not a font is left out with a note in fallbackError().
    void SetFallbackFont(std::string file) { fallbackFile_ = std::move(file); }
    const std::string& fallbackError() const { return fallbackError_; }

    // The glyph of a character, or of the replacement character ('?' when the font has none of
    // the usual ones). Never null after a successful Build.
    const Glyph* Find(Face face, char32_t c) const;
    bool Has(Face face, char32_t c) const;
    // Extra advance between two glyphs, in ems.
    float Kerning(Face face, const Glyph& left, const Glyph& right) const;

    float ascent(Face face) const { return faces_[face].ascent; }
    float descent(Face face) const { return faces_[face].descent; }  // negative
    float lineHeight(Face face) const { return faces_[face].lineHeight; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    float sdfSpread() const { return static_cast<float>(padding_); }
    int glyphPixels() const { return glyphPixels_; }

  private:
    struct FaceData;
    struct FaceMetrics {
        float ascent = 0.8f, descent = -0.2f, lineHeight = 1.2f;
        std::unordered_map<char32_t, Glyph> glyphs;
        const Glyph* fallback = nullptr;
    };

    bool LoadFallback();
    std::u32string FallbackCharacters() const;

    std::array<std::unique_ptr<FaceData>, 2> data_;
    std::unique_ptr<FaceData> fallback_;
    std::string fallbackFile_, fallbackError_;
    std::array<FaceMetrics, 2> faces_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    int padding_ = 5;
    int glyphPixels_ = 0;
};

}  // namespace render
