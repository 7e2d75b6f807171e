// Build-time generator of the 16-dot glyph tables. Reads the Shinonome bitmap
// fonts, the 8 x 16 JIS X 0201 one and the 16 x 16 JIS X 0208 one, and writes
// their glyphs out as the C++ arrays declared in src/machine/glyph_tables.hpp,
// so the game carries its font and opens no font file when it runs.
//
//   font_gen <shnm8x16r.pcf.gz> <shnmk16.pcf.gz> <glyphs.cpp> [game sources...]
//
// Given the game's sources, the full-width table holds only the points their
// string literals spell in Shift-JIS: the game draws nothing but its own
// texts and numbers, and the browser build carries only those glyphs. Every
// half-width glyph is kept (numbers and any byte the game formats).
//
// FreeType opens the compressed PCF files directly. Their charmap is the
// fonts' own encoding (FreeType maps only ISO 10646 and ISO 8859-1 PCF fonts
// to Unicode): the byte itself for JIS X 0201, the two-byte JIS code
// (0x2121 to 0x7E7E) for JIS X 0208.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game_literals.hpp"
#include "generated_file.hpp"
#include "machine/glyph_tables.hpp"

namespace {

using platform::glyphs::Glyph;
using platform::glyphs::kJisSide;
using platform::glyphs::kNoGlyph;
constexpr int kCellHeight = platform::glyphs::kRows;

std::string hex(unsigned long value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*lx", digits, value);
    return buffer;
}

void check(FT_Error error, const std::string& what) {
    if (error != 0) {
        throw std::runtime_error(what + ": FreeType error " + std::to_string(error));
    }
}

class FreeTypeLibrary {
public:
    FreeTypeLibrary() { check(FT_Init_FreeType(&library_), "initialising FreeType"); }
    ~FreeTypeLibrary() { FT_Done_FreeType(library_); }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_Library get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

// One bitmap font of cells `cell_width` x 16, addressed by its native codes.
class BitmapFont {
public:
    BitmapFont(const FreeTypeLibrary& library, const std::string& path, std::string_view registry, int cell_width)
        : path_(path), cell_width_(cell_width) {
        FT_Face face = nullptr;
        check(FT_New_Face(library.get(), path.c_str(), 0, &face), "opening " + path);
        face_.reset(face);
        check_charset(registry);
        select_strike();
        select_native_charmap();
    }

    // The glyph of `code` in the cell, or nothing if the font has none.
    std::optional<Glyph> glyph(FT_ULong code) const {
        const FT_UInt index = FT_Get_Char_Index(face_.get(), code);
        if (index == 0) return std::nullopt;
        const std::string what = path_ + " code " + hex(code, 4);
        check(FT_Load_Glyph(face_.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), what);
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
            throw std::runtime_error(what + ": not a one-bit bitmap");
        }
        Glyph rows{};
        for (unsigned r = 0; r < bitmap.rows; ++r) {
            const unsigned char* src = bitmap.buffer + static_cast<long>(r) * bitmap.pitch;
            const int cell_row = ascent_ - slot->bitmap_top + static_cast<int>(r);
            for (unsigned c = 0; c < bitmap.width; ++c) {
                if (((src[c / 8] >> (7 - c % 8)) & 1) == 0) continue;
                const int cell_column = slot->bitmap_left + static_cast<int>(c);
                if (cell_row < 0 || cell_row >= kCellHeight || cell_column < 0 || cell_column >= cell_width_) {
                    throw std::runtime_error(what + ": glyph reaches outside its cell");
                }
                rows[static_cast<size_t>(cell_row)] |= static_cast<uint16_t>(0x8000u >> cell_column);
            }
        }
        return rows;
    }

private:
    struct FaceDeleter {
        void operator()(FT_Face face) const { FT_Done_Face(face); }
    };

    void check_charset(std::string_view registry) const {
        const char* encoding = nullptr;
        const char* found = nullptr;
        check(FT_Get_BDF_Charset_ID(face_.get(), &encoding, &found), path_ + ": no BDF charset");
        if (std::string_view(found).substr(0, registry.size()) != registry) {
            throw std::runtime_error(path_ + ": charset " + found + ", expected " + std::string(registry));
        }
    }

    void select_strike() {
        for (int i = 0; i < face_->num_fixed_sizes; ++i) {
            const FT_Bitmap_Size& size = face_->available_sizes[i];
            if (size.height == kCellHeight && size.width == cell_width_) {
                check(FT_Select_Size(face_.get(), i), path_ + ": selecting the strike");
                ascent_ = static_cast<int>(face_->size->metrics.ascender >> 6);
                return;
            }
        }
        throw std::runtime_error(path_ + ": no " + std::to_string(cell_width_) + " x 16 strike");
    }

    void select_native_charmap() {
        for (int i = 0; i < face_->num_charmaps; ++i) {
            if (face_->charmaps[i]->encoding == FT_ENCODING_NONE) {
                check(FT_Set_Charmap(face_.get(), face_->charmaps[i]), path_ + ": charmap");
                return;
            }
        }
        throw std::runtime_error(path_ + ": no charmap in the font's own encoding");
    }

    std::string path_;
    int cell_width_;
    int ascent_ = 0;
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face_;
};

// The glyphs in the order they are written, and each code's entry among them.
struct Tables {
    std::vector<Glyph> glyphs;
    std::vector<std::string> names;  // the code of each glyph, as a comment
    std::array<uint16_t, 256> half_width_index{};
    std::array<uint16_t, kJisSide * kJisSide> full_width_index{};

    uint16_t add(const std::optional<Glyph>& glyph, std::string name) {
        if (!glyph) return kNoGlyph;
        if (glyphs.size() >= kNoGlyph) throw std::runtime_error("too many glyphs");
        glyphs.push_back(*glyph);
        names.push_back(std::move(name));
        return static_cast<uint16_t>(glyphs.size() - 1);
    }
};

// The JIS X 0208 points (ku - 1) * 94 + (ten - 1) that the Shift-JIS in
// `bytes` spells.
std::set<size_t> shift_jis_points(const std::string& bytes) {
    std::set<size_t> points;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF))) continue;
        if (trail < 0x40 || trail > 0xFC || trail == 0x7F) continue;
        const unsigned row_pair = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
        const bool second = trail >= 0x9F;
        const unsigned ku = row_pair * 2 + (second ? 2 : 1);
        const unsigned ten = second ? trail - 0x9E : trail - (trail >= 0x80 ? 0x40 : 0x3F);
        points.insert((ku - 1) * kJisSide + (ten - 1));
        ++i;
    }
    return points;
}

std::set<size_t> points_drawn_by(char** sources, int count) {
    return shift_jis_points(game_literal_bytes(sources, count));
}

// Every glyph the fonts have, or with `kept` only those full-width points.
Tables read_tables(const BitmapFont& half_width, const BitmapFont& full_width,
                   const std::optional<std::set<size_t>>& kept) {
    Tables tables;
    for (unsigned code = 0; code < 256; ++code) {
        tables.half_width_index[code] = tables.add(half_width.glyph(code), "JIS X 0201 " + hex(code, 2));
    }
    for (int ku = 1; ku <= kJisSide; ++ku) {
        for (int ten = 1; ten <= kJisSide; ++ten) {
            const unsigned long jis = static_cast<unsigned long>((0x20 + ku) << 8 | (0x20 + ten));
            const auto point = static_cast<size_t>((ku - 1) * kJisSide + ten - 1);
            if (kept && kept->count(point) == 0) {
                tables.full_width_index[point] = kNoGlyph;
                continue;
            }
            tables.full_width_index[point] =
                tables.add(full_width.glyph(jis),
                           "JIS X 0208 " + hex(jis, 4) + " (" + std::to_string(ku) + "-" + std::to_string(ten) + ")");
        }
    }
    return tables;
}

template <size_t N>
void write_index(std::ostream& out, const char* declaration, const std::array<uint16_t, N>& index) {
    out << declaration << " = {\n";
    for (size_t i = 0; i < N; ++i) {
        out << (i % 12 == 0 ? "    " : " ") << hex(index[i], 4) << ',';
        if (i % 12 == 11 || i + 1 == N) out << '\n';
    }
    out << "};\n\n";
}

std::string source_text(const Tables& tables, const std::string& half_path, const std::string& full_path) {
    std::ostringstream out;
    out << "// Generated by tools/font_gen from " << std::filesystem::path(half_path).filename().string() << " and "
        << std::filesystem::path(full_path).filename().string() << ". Do not edit.\n"
        << "#include \"machine/glyph_tables.hpp\"\n\n"
        << "namespace platform::glyphs {\n\n";
    write_index(out, "const uint16_t kHalfWidthIndex[256]", tables.half_width_index);
    write_index(out, "const uint16_t kFullWidthIndex[kJisSide * kJisSide]", tables.full_width_index);
    out << "const Glyph kGlyphs[" << tables.glyphs.size() << "] = {\n";
    for (size_t g = 0; g < tables.glyphs.size(); ++g) {
        out << "    {{";
        for (int r = 0; r < kCellHeight; ++r) {
            out << (r == 0 ? "" : ", ") << hex(tables.glyphs[g][static_cast<size_t>(r)], 4);
        }
        out << "}},  // " << tables.names[g] << '\n';
    }
    out << "};\n\n}  // namespace platform::glyphs\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: font_gen <8x16 JIS X 0201 font> <16x16 JIS X 0208 font> <out.cpp> [game sources...]\n");
        return 2;
    }
    try {
        const FreeTypeLibrary library;
        const BitmapFont half_width(library, argv[1], "JISX0201", 8);
        const BitmapFont full_width(library, argv[2], "JISX0208", 16);
        std::optional<std::set<size_t>> kept;
        if (argc > 4) kept = points_drawn_by(argv + 4, argc - 4);
        const Tables tables = read_tables(half_width, full_width, kept);
        write_generated_file(argv[3], source_text(tables, argv[1], argv[2]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "font_gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
