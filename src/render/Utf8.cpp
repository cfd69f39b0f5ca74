/*
 * Decodes in one forward pass: the lead byte gives the length and the smallest value allowed,
 * continuation bytes add six bits each, and the finished value is range-checked before it is
 * stored.
 */
#include "render/Utf8.h"

namespace render {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        // The smallest value that needs this many bytes. C0 AF decodes to 0x2F, below the two-byte
        // minimum of 0x80, so it is refused as overlong.
        char32_t minimum = 0;
        if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            cp = b0 & 0x1F;
            minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            cp = b0 & 0x0F;
            minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            cp = b0 & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        int taken = 1;
        bool ok = true;
        for (; taken < length; ++taken) {
            if (i + static_cast<size_t>(taken) >= n) {
                ok = false;
                break;
            }
            auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(taken)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            // The bytes read so far are one broken character; the byte that broke it starts anew.
            out.push_back(kReplacementCharacter);
            // Steps over only the bytes accepted so far: E2 82 41 stops with taken at 2, giving
            // one U+FFFD, and 41 is then read as A.
            i += static_cast<size_t>(taken);
            continue;
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = kReplacementCharacter;
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

}  // namespace render
