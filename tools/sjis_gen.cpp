// Build-time generator of the Shift-JIS decoding table: asks the build
// machine's iconv how code page 932 reads every byte and every two-byte
// sequence, and writes the answers out as the C++ arrays declared in
// src/machine/sjis_table.hpp, so the game decodes its texts without iconv or
// its conversion modules wherever it runs.
//
//   sjis_gen <sjis_table.cpp> [game sources...]
//
// Given the game's sources, the two-byte table holds only the characters
// their string literals spell, read as the game reads a text: the trace
// copies nothing but the game's own texts and the numbers formatted into
// them, and the browser build carries only those readings. Every byte on
// its own is kept.

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_literals.hpp"
#include "generated_file.hpp"
#include "machine/sjis_table.hpp"

namespace {

using platform::sjis::kNoCharacter;
using platform::sjis::kNotLead;

class Converter {
public:
    Converter() : cd_(iconv_open("UTF-32LE", "CP932")) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot read CP932");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    enum class Outcome { character, incomplete, invalid };
    struct Reading {
        Outcome outcome;
        uint16_t code_point;
    };

    // How iconv reads exactly these bytes: one character, the start of one, or none.
    Reading read(const std::vector<unsigned char>& bytes) {
        std::vector<char> in(bytes.begin(), bytes.end());
        char* ip = in.data();
        size_t in_left = in.size();
        std::array<uint32_t, 4> out{};
        char* op = reinterpret_cast<char*>(out.data());
        size_t out_left = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        const size_t r = iconv(cd_, &ip, &in_left, &op, &out_left);
        if (r == static_cast<size_t>(-1)) {
            if (errno == EINVAL) return {Outcome::incomplete, 0};
            if (errno == EILSEQ) return {Outcome::invalid, 0};
            throw std::runtime_error("iconv failed");
        }
        if (sizeof out - out_left != 4 || out[0] >= kNoCharacter) {
            throw std::runtime_error("a sequence that is not one character of the Basic Multilingual Plane");
        }
        return {Outcome::character, static_cast<uint16_t>(out[0])};
    }

private:
    iconv_t cd_;
};

std::string hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*x", digits, value);
    return buffer;
}

template <class T>
void write_row(std::ostream& out, const T* row, size_t n, int digits) {
    for (size_t i = 0; i < n; ++i) {
        out << (i % 12 == 0 ? "    " : " ") << hex(row[i], digits) << ',';
        if (i % 12 == 11 || i + 1 == n) out << '\n';
    }
}

using Row = std::array<uint16_t, 256>;

// Leaves in `rows` only the pairs that `bytes`, read as the game reads a
// text, spells; the lead bytes none of whose pairs it spells share one row
// of no characters.
void keep_spelled(const std::string& bytes, std::array<uint8_t, 256>& lead_row, std::vector<Row>& rows) {
    std::vector<Row> spelled(rows.size());
    for (Row& row : spelled) row.fill(kNoCharacter);
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        const uint8_t row = lead_row[static_cast<unsigned char>(bytes[i])];
        if (row == kNotLead) continue;
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (rows[row][trail] == kNoCharacter) continue;
        spelled[row][trail] = rows[row][trail];
        ++i;
    }
    std::vector<Row> kept(1);
    kept[0].fill(kNoCharacter);
    for (unsigned b = 0; b < 256; ++b) {
        if (lead_row[b] == kNotLead) continue;
        const Row& row = spelled[lead_row[b]];
        if (row == kept[0]) {
            lead_row[b] = 0;
            continue;
        }
        lead_row[b] = static_cast<uint8_t>(kept.size());
        kept.push_back(row);
    }
    rows = std::move(kept);
}

std::string source_text(const std::optional<std::string>& game_bytes) {
    Converter converter;
    std::array<uint16_t, 256> single{};
    std::array<uint8_t, 256> lead_row{};
    std::vector<Row> rows;
    for (unsigned b = 0; b < 256; ++b) {
        const auto reading = converter.read({static_cast<unsigned char>(b)});
        single[b] = reading.outcome == Converter::Outcome::character ? reading.code_point : kNoCharacter;
        lead_row[b] = kNotLead;
        if (reading.outcome != Converter::Outcome::incomplete) continue;
        Row row{};
        for (unsigned t = 0; t < 256; ++t) {
            const auto pair = converter.read({static_cast<unsigned char>(b), static_cast<unsigned char>(t)});
            row[t] = pair.outcome == Converter::Outcome::character ? pair.code_point : kNoCharacter;
        }
        if (rows.size() >= kNotLead) throw std::runtime_error("too many lead bytes");
        lead_row[b] = static_cast<uint8_t>(rows.size());
        rows.push_back(row);
    }
    if (game_bytes) keep_spelled(*game_bytes, lead_row, rows);
    std::ostringstream out;
    out << "// Generated by tools/sjis_gen from the build machine's iconv (CP932). Do not edit.\n"
        << "#include \"machine/sjis_table.hpp\"\n\n"
        << "namespace platform::sjis {\n\n"
        << "const uint16_t kSingleByte[256] = {\n";
    write_row(out, single.data(), single.size(), 4);
    out << "};\n\nconst uint8_t kLeadRow[256] = {\n";
    write_row(out, lead_row.data(), lead_row.size(), 2);
    out << "};\n\nconst uint16_t kDoubleByte[" << rows.size() << "][256] = {\n";
    for (size_t r = 0; r < rows.size(); ++r) {
        out << "  {  // row " << r << ", lead byte";
        for (unsigned b = 0; b < 256; ++b) {
            if (lead_row[b] == r) out << ' ' << hex(b, 2);
        }
        out << '\n';
        write_row(out, rows[r].data(), 256, 4);
        out << "  },\n";
    }
    out << "};\n\n}  // namespace platform::sjis\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sjis_gen <out.cpp> [game sources...]\n");
        return 2;
    }
    try {
        std::optional<std::string> game_bytes;
        if (argc > 2) game_bytes = game_literal_bytes(argv + 2, argc - 2);
        write_generated_file(argv[1], source_text(game_bytes));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sjis_gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
