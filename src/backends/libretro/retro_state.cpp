/*
 * Fits a game's state of varying length into the frontend's fixed buffer and takes it out again.
 * Saving writes the state first and zeros the rest; loading reads the state's length from its
 * header, checks that only zeros follow and passes on just the state's own bytes.
 */
#include "backends/libretro/retro_state.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "messages/messages.hpp"

namespace platform::retro_state {

namespace {

bool all_zeros(std::span<const uint8_t> bytes) {
    static constexpr std::array<uint8_t, 4096> kZeros{};
    while (!bytes.empty()) {
        const size_t n = std::min(bytes.size(), kZeros.size());
        if (std::memcmp(bytes.data(), kZeros.data(), n) != 0) return false;
        bytes = bytes.subspan(n);
    }
    return true;
}

}  // namespace

bool save(GameCore& game, void* data, size_t size) {
    const size_t used = game.portable_size();
    if (data == nullptr || size < used) return false;
    const std::span<uint8_t> buffer(static_cast<uint8_t*>(data), size);
    std::string error;
    if (!game.save_portable(buffer.first(used), error)) return false;
    // Clears what an earlier, longer state may have left in the buffer, which load would refuse as
    // bytes after the end.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(used), buffer.end(), uint8_t{0});
    return true;
}

bool load(GameCore& game, const void* data, size_t size, const std::function<void(const std::string&)>& refused) {
    if (data == nullptr) return false;
    std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), size);
    // The state's own size, from its header; what follows it must be the
    // zeros it was saved with.
    if (bytes.size() >= state_file::kHeaderBytes) {
        uint32_t used = 0;
        // The length is little-endian at bytes 12 to 15, read from the top down: 10 27 00 00 gives
        // 0x2710, 10000 bytes.
        for (int i = 3; i >= 0; --i) used = used << 8 | bytes[12 + static_cast<size_t>(i)];
        // A length beyond the buffer is not cut here; load_portable gets all the bytes and judges
        // them.
        if (used <= bytes.size()) {
            if (!all_zeros(bytes.subspan(used))) {
                refused(tr("the state is damaged: bytes after its end"));
                return false;
            }
            bytes = bytes.first(used);
        }
    }
    std::string error;
    if (game.load_portable(bytes, error)) return true;
    refused(error);
    return false;
}

}  // namespace platform::retro_state
