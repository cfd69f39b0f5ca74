/*
 * Turns two font files, and optionally a third for characters they lack, into one distance-field
 * texture plus a table of glyph quads for each face. Build does the work in stages: load the
 * faces, list the glyphs, draw them in parallel, pack them, then copy the bitmaps and fill the
 * tables. The stages are tied together by position, since entry i of the list, of the sizes and of
 * the places is the same glyph. Lookups and kerning afterwards only read what Build left,
 * including the font data it keeps loaded.
 */
#include "render/FontAtlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "render/ParallelFor.h"
#include "render/RectPacker.h"

namespace render {

// stbtt_fontinfo points into the file bytes, so the two live together and the bytes must not
// change after LoadFace. Owning this through a pointer lets it change hands without moving them.
struct FontAtlas::FaceData {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 0;  // font units to glyph pixels
};

// The gap between the first two ranges leaves out the control characters 0x7F to 0x9F.
std::u32string DefaultCharacterSet() {
    std::u32string s;
    for (char32_t c = 0x20; c < 0x7F; ++c) s.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) s.push_back(c);
    for (char32_t c = 0x2190; c <= 0x2195; ++c) s.push_back(c);  // arrows
    const char32_t extra[] = {
        0x2713, 0x2714, 0x2717, 0x2718,          // ticks and crosses
        0x2605, 0x2606, 0x2665, 0x2661,          // stars and hearts
        0x2022, 0x2026, 0x2013, 0x2014,          // bullet, ellipsis, dashes
        0x2018, 0x2019, 0x201C, 0x201D,          // quotes
        0x20AC, 0x2122, 0x221E, 0x2212,          // euro, trade mark, infinity, minus
        0x25B6, 0x25C0, 0x25B2, 0x25BC,          // play and pointer triangles
        0x25CF, 0x25CB, 0x266A, 0x26A1, 0xFFFD,  // dots, note, lightning, replacement
    };
    s.append(std::begin(extra), std::end(extra));
    return s;
}

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

namespace {
// An empty file counts as a failure, so the font parser is never given an empty buffer.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// Takes the first font when the file is a collection. The offset is negative when the data is not
// a font.
bool LoadFace(const std::vector<unsigned char>& file, stbtt_fontinfo& info) {
    int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
    return offset >= 0 && stbtt_InitFont(&info, file.data(), offset);
}

// One glyph to place for one face. The list keeps the order in which entries were added, because
// sameAs and the packed places refer to them by position.
struct Rendered {
    int face;
    const void* source;  // the FaceData the glyph comes from
    char32_t c;
    int index;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap = nullptr;
    float advance = 0;
    int sameAs = -1;  // a fallback glyph already drawn for the other face: shared, not redrawn
};
}  // namespace

bool FontAtlas::Build(const std::string& regularFile, const std::string& boldFile,
                      const std::u32string& characters, int glyphPixels, std::string& error,
                      int maxSize) {
    glyphPixels_ = std::clamp(glyphPixels, 8, 256);
    // Margin around each outline for the distance to fade in: 48 pixels give 6, and 8 pixels give
    // the minimum of 2.
    padding_ = std::max(2, glyphPixels_ / 8);
    const std::string files[2] = {regularFile, boldFile};
    for (int f = 0; f < 2; ++f) {
        auto d = std::make_unique<FaceData>();
        if (!ReadFile(files[f], d->file)) {
            error = "cannot read the font " + files[f];
            return false;
        }
        if (!LoadFace(d->file, d->info)) {
            error = "not a TrueType font: " + files[f];
            return false;
        }
        d->scale = stbtt_ScaleForMappingEmToPixels(&d->info, static_cast<float>(glyphPixels_));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&d->info, &ascent, &descent, &gap);
        // Font units to ems; the glyph size cancels out. With 1000 units per em, an ascent of 800
        // becomes 0.8.
        float em = d->scale / static_cast<float>(glyphPixels_);
        faces_[f].ascent = static_cast<float>(ascent) * em;
        faces_[f].descent = static_cast<float>(descent) * em;
        // descent is negative below the baseline, so subtracting it adds its depth: 800 - (-200) +
        // 0 gives 1.0 em.
        faces_[f].lineHeight = static_cast<float>(ascent - descent + gap) * em;
        faces_[f].glyphs.clear();
        data_[f] = std::move(d);
    }

    std::u32string wanted = characters;
    // Relies on glyphPixels_ being set above, since the fallback is scaled by it. Without a
    // fallback the build goes on with the two faces alone.
    if (LoadFallback()) wanted += FallbackCharacters();
    std::vector<Rendered> rendered;
    std::unordered_map<int, int> fallbackDrawn;  // glyph index in the fallback -> its entry
    const unsigned char onEdge = 128;
    // Makes the value reach 0 at the edge of the margin. With a padding of 6 it falls about 21.3
    // per texel, so 3 texels outside the outline holds 64.
    const float distanceScale = static_cast<float>(onEdge) / static_cast<float>(padding_);
    for (int f = 0; f < 2; ++f) {
        for (char32_t c : wanted) {
            const FaceData* d = data_[f].get();
            int index = stbtt_FindGlyphIndex(&d->info, static_cast<int>(c));
            // Glyph 0 is a font's mark for a missing character. The face's own glyph wins, and the
            // fallback is asked only when there is none.
            if (index == 0 && c != U' ' && fallback_) {
                d = fallback_.get();
                index = stbtt_FindGlyphIndex(&d->info, static_cast<int>(c));
            }
            // A space is kept even as glyph 0, because text needs its advance.
            if (index == 0 && c != U' ') continue;
            Rendered r{f, d, c, index};
            if (d == fallback_.get()) {
                // Both faces borrow the same outline at the same scale: one bitmap serves both.
                auto [it, first] =
                    fallbackDrawn.try_emplace(index, static_cast<int>(rendered.size()));
                // The number stored is the list size before this entry is added, which is the
                // position the first entry takes. The key is the glyph, so two characters with one
                // outline share a bitmap as well.
                if (!first) r.sameAs = it->second;
            }
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&d->info, index, &advance, &bearing);
            r.advance = static_cast<float>(advance) * d->scale;
            rendered.push_back(r);
        }
    }
    // The distance fields take most of the start-up time; each glyph is on its own.
    ParallelFor(rendered.size(), [&](size_t i) {
        // Each job writes only to its own entry, and the list must not grow while jobs hold
        // references into it.
        Rendered& r = rendered[i];
        if (r.sameAs >= 0) return;
        const FaceData& d = *static_cast<const FaceData*>(r.source);
        // Gives null for a glyph without an outline, such as a space; the steps below treat that
        // as blank.
        r.bitmap = stbtt_GetGlyphSDF(&d.info, d.scale, r.index, padding_, onEdge, distanceScale,
                                     &r.w, &r.h, &r.xoff, &r.yoff);
    });

    std::vector<PackSize> sizes;
    // Blank and shared glyphs still get an entry, of size 0 by 0, so that places[i] keeps matching
    // rendered[i].
    for (const auto& r : rendered) sizes.push_back({r.bitmap ? r.w : 0, r.bitmap ? r.h : 0});
    std::vector<PackPlace> places;
    int used = 0;
    int width = 256;
    // Tries squares of 256, 512, 1024 and so on. With the default limit of 2048, needing 4096 is
    // the failure.
    while (!PackRects(sizes, width, width, 1, places, used)) {
        width *= 2;
        if (width > maxSize) {
            // No bitmap has been released yet at this point, and releasing a null one does
            // nothing.
            for (auto& r : rendered) stbtt_FreeSDF(r.bitmap, nullptr);
            error = "the glyphs do not fit a " + std::to_string(maxSize) + " pixel atlas";
            return false;
        }
    }
    width_ = width;
    // The height is cut to the smallest power of two that holds the used rows: 300 rows give 512.
    height_ = 1;
    while (height_ < used) height_ *= 2;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);

    const float inv = 1.f / static_cast<float>(glyphPixels_);
    for (size_t i = 0; i < rendered.size(); ++i) {
        Rendered& r = rendered[i];
        // The drawn entry comes earlier in the list, so its finished glyph is already in the table
        // and can be copied whole, advance and texture position included.
        if (r.sameAs >= 0) {
            const Rendered& drawn = rendered[static_cast<size_t>(r.sameAs)];
            faces_[r.face].glyphs[r.c] = faces_[drawn.face].glyphs[drawn.c];
            continue;
        }
        Glyph g;
        // Kerning pairs belong to one font: a borrowed glyph takes none.
        g.index = r.source == data_[r.face].get() ? r.index : 0;
        g.advance = r.advance * inv;
        if (r.bitmap && r.w > 0 && r.h > 0) {
            // Rows go top-down in the bitmap; the atlas keeps row 0 at the bottom (v up).
            int px = places[i].x, py = places[i].y;
            // For a bitmap 10 rows high placed at y 20, row 0 goes to atlas row 29 and row 9 to
            // row 20.
            for (int row = 0; row < r.h; ++row) {
                const unsigned char* src = r.bitmap + static_cast<size_t>(row) * r.w;
                size_t dstRow = static_cast<size_t>(py + (r.h - 1 - row));
                std::memcpy(&pixels_[dstRow * static_cast<size_t>(width_) + px], src,
                            static_cast<size_t>(r.w));
            }
            g.visible = true;
            g.x0 = static_cast<float>(r.xoff) * inv;
            g.x1 = static_cast<float>(r.xoff + r.w) * inv;
            // yoff counts downward from the baseline to the bitmap's top, hence the sign change.
            // At 48 pixels per em, a yoff of -30 and a height of 40 give y1 = 0.625 and y0 =
            // -0.208. The quad includes the margin.
            g.y1 = static_cast<float>(-r.yoff) * inv;
            g.y0 = static_cast<float>(-r.yoff - r.h) * inv;
            g.u0 = static_cast<float>(px) / static_cast<float>(width_);
            g.u1 = static_cast<float>(px + r.w) / static_cast<float>(width_);
            g.v0 = static_cast<float>(py) / static_cast<float>(height_);
            g.v1 = static_cast<float>(py + r.h) / static_cast<float>(height_);
        }
        stbtt_FreeSDF(r.bitmap, nullptr);
        r.bitmap = nullptr;
        faces_[r.face].glyphs[r.c] = g;
    }
    // Points into the table itself, which is sound because an unordered_map keeps its elements in
    // place as it grows. The next Build clears the tables and chooses again.
    for (auto& face : faces_) {
        face.fallback = nullptr;
        for (char32_t c : {char32_t(0xFFFD), char32_t('?'), char32_t(' ')}) {
            auto it = face.glyphs.find(c);
            if (it != face.glyphs.end()) {
                face.fallback = &it->second;
                break;
            }
        }
        if (!face.fallback) {
            error = "the font has none of U+FFFD, '?' or ' '";
            return false;
        }
    }
    return true;
}

// False both when no file was set and when loading failed; only the second leaves a note. Dropping
// the old font first keeps a rebuild from using it.
bool FontAtlas::LoadFallback() {
    fallback_.reset();
    fallbackError_.clear();
    if (fallbackFile_.empty()) return false;
    auto d = std::make_unique<FaceData>();
    if (!ReadFile(fallbackFile_, d->file) || !LoadFace(d->file, d->info)) {
        fallbackError_ = "cannot read the font " + fallbackFile_;
        return false;
    }
    d->scale = stbtt_ScaleForMappingEmToPixels(&d->info, static_cast<float>(glyphPixels_));
    fallback_ = std::move(d);
    return true;
}

// Needs fallback_ to be loaded; Build calls it only after LoadFallback returned true.
std::u32string FontAtlas::FallbackCharacters() const {
    // CJK punctuation, kana, unified ideographs and full-width forms: a cut-down font holds
    // only the characters its texts need, so all of them are taken.
    const std::pair<char32_t, char32_t> blocks[] = {
        {0x3000, 0x30FF}, {0x4E00, 0x9FFF}, {0xFF00, 0xFFEF}};
    std::u32string out;
    for (auto [first, last] : blocks)
        for (char32_t c = first; c <= last; ++c)
            if (stbtt_FindGlyphIndex(&fallback_->info, static_cast<int>(c)) != 0) out.push_back(c);
    return out;
}

const Glyph* FontAtlas::Find(Face face, char32_t c) const {
    const auto& f = faces_[face];
    auto it = f.glyphs.find(c);
    return it != f.glyphs.end() ? &it->second : f.fallback;
}

// Unlike Find, does not count the replacement, so it tells whether the character itself is in the
// atlas. A glyph borrowed from the fallback counts.
bool FontAtlas::Has(Face face, char32_t c) const {
    return faces_[face].glyphs.count(c) > 0;
}

float FontAtlas::Kerning(Face face, const Glyph& left, const Glyph& right) const {
    const FaceData* d = data_[face].get();
    // Index 0 marks a borrowed or missing glyph, whose number would mean nothing in this face's
    // kerning table.
    if (!d || left.index == 0 || right.index == 0) return 0;
    int k = stbtt_GetGlyphKernAdvance(&d->info, left.index, right.index);
    return static_cast<float>(k) * d->scale / static_cast<float>(glyphPixels_);
}

}  // namespace render
