/*
 * Turns a run's key events, frame and digest into bytes and reads them back. A writer puts the
 * events in place with put_event and calls put_header last, as the checksum covers them. A reader
 * calls parse, which checks the bytes and leaves Parsed pointing into them, so the caller's buffer
 * must outlive it; Parsed::event then decodes one event at a time. hash_event hashes the same 12
 * bytes that are saved, so a hash kept during a run can be compared with the one parse works out.
 */
#include "core/state_file.hpp"

#include <array>
#include <cstring>

#include "messages/messages.hpp"

namespace platform::state_file {

namespace {

constexpr std::array<uint8_t, 8> kMagic = {'R', 'E', 'N', 'D', 'A', '9', '8', 'S'};
constexpr uint8_t kNoScanByte = 0xFF;
constexpr uint8_t kHasChar = 1;
constexpr uint8_t kReleaseAll = 2;

void put32(uint8_t* at, uint32_t v) {
    // Shifting out the low byte first fixes the order whatever the host's own: 0x12345678 is
    // stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put64(uint8_t* at, uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get32(const uint8_t* at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | at[i];
    return v;
}
uint64_t get64(const uint8_t* at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | at[i];
    return v;
}

// The version field as saved: the version's bytes, NUL-padded.
std::array<uint8_t, kVersionBytes> version_field(const char* version) {
    std::array<uint8_t, kVersionBytes> field{};
    // A version of 24 bytes or more fills the field and leaves no NUL, so a reader must bound its
    // length.
    std::memcpy(field.data(), version, std::min(std::strlen(version), kVersionBytes));
    return field;
}

// What an event's bytes say is wrong with it; null when nothing is.
const char* event_fault(std::span<const uint8_t> bytes) {
    const uint8_t kind = bytes[8], scan = bytes[9], flags = bytes[11];
    if (kind > 2) return N_("a key event of an unknown kind");
    if (scan != kNoScanByte && scan >= kScanCount) return N_("a key event with a scan code past 0x7F");
    if ((flags & ~(kHasChar | kReleaseAll)) != 0) return N_("a key event with unknown flags");
    // put_event writes a zero here when there is no character, so anything else did not come from
    // it.
    if ((flags & kHasChar) == 0 && bytes[10] != 0) return N_("a key event with a stray character");
    return nullptr;
}

Stamp stamp_of(std::span<const uint8_t> bytes) { return {get32(bytes.data()), get32(bytes.data() + 4)}; }

}  // namespace

uint64_t hash_bytes(std::span<const uint8_t> bytes, uint64_t hash) {
    for (uint8_t b : bytes) {
        // The xor comes before the multiplication, as FNV-1a has it, and the product wraps at 64
        // bits. Hashing a run of bytes in several calls, each given the last result, equals
        // hashing it in one.
        hash ^= b;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

bool put_event(const Event& event, std::span<uint8_t, kEventBytes> into) {
    const Stamp at = event.scripted.at;
    // Refused before anything is written; the cast below would otherwise drop the high bits of the
    // flip.
    if (at.flip > UINT32_MAX) return false;
    const KeyEvent& key = event.scripted.event;
    put32(into.data(), static_cast<uint32_t>(at.flip));
    put32(into.data() + 4, at.poll);
    into[8] = static_cast<uint8_t>(key.kind);
    into[9] = valid_scan(key.scan) ? static_cast<uint8_t>(key.scan) : kNoScanByte;
    // The flag, not the byte, says whether there is a character, so code 0 stays distinct from
    // none.
    const bool has_char = key.code >= 0 && key.code <= 255;
    into[10] = has_char ? static_cast<uint8_t>(key.code) : 0;
    into[11] = static_cast<uint8_t>((has_char ? kHasChar : 0) | (event.release_all ? kReleaseAll : 0));
    return true;
}

uint64_t hash_event(const Event& event, uint64_t hash) {
    std::array<uint8_t, kEventBytes> bytes{};
    put_event(event, bytes);
    return hash_bytes(bytes, hash);
}

void put_header(const Header& header, const char* version, std::span<uint8_t> bytes) {
    uint8_t* at = bytes.data();
    std::memcpy(at, kMagic.data(), kMagic.size());
    put32(at + 8, kFormatVersion);
    put32(at + 12, static_cast<uint32_t>(bytes.size()));
    const auto field = version_field(version);
    std::memcpy(at + 24, field.data(), field.size());
    put64(at + 48, header.frame);
    put64(at + 56, header.digest);
    put32(at + 64, header.taken);
    put32(at + 68, header.pending);
    // Must come last: it covers the version, the frame, the digest, the counts and the events. The
    // magic, the format and the size lie before byte 24, outside it, and parse checks them by
    // themselves.
    put64(at + 16, hash_bytes(bytes.subspan(24)));
}

// Needs a Parsed that parse has accepted and an index below taken + pending: the kind is cast here
// without another check.
Event Parsed::event(size_t index) const {
    const std::span<const uint8_t> bytes = events.subspan(index * kEventBytes, kEventBytes);
    const uint8_t scan = bytes[9], flags = bytes[11];
    Event e;
    e.scripted.at = stamp_of(bytes);
    e.scripted.event.kind = static_cast<KeyEvent::Kind>(bytes[8]);
    e.scripted.event.scan = scan == kNoScanByte ? kNoScan : static_cast<int16_t>(scan);
    e.scripted.event.code = (flags & kHasChar) != 0 ? static_cast<int16_t>(bytes[10]) : kNoChar;
    e.release_all = (flags & kReleaseAll) != 0;
    return e;
}

bool parse(std::span<const uint8_t> bytes, const char* version, Parsed& parsed, std::string& error) {
    if (bytes.size() > kMaxBytes) {
        error = formatted(tr("the state is %zu bytes, more than the %zu a state may have"), bytes.size(), kMaxBytes);
        return false;
    }
    // The length is tested first, so the header reads from here on stay inside the buffer.
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        error = tr("not a saved state of renda98");
        return false;
    }
    const uint8_t* at = bytes.data();
    if (get32(at + 8) != kFormatVersion) {
        error = formatted(tr("the state is of format %u; this renda98 reads format %u"), get32(at + 8), kFormatVersion);
        return false;
    }
    const uint32_t size = get32(at + 12);
    if (size > kMaxBytes) {
        error = formatted(tr("the state says it is %u bytes, more than the %zu a state may have"), size, kMaxBytes);
        return false;
    }
    if (size > bytes.size()) {
        error = formatted(tr("the state is cut short: %zu of its %u bytes"), bytes.size(), size);
        return false;
    }
    // Shorter input was refused above, so what fails here has bytes to spare.
    if (size != bytes.size()) {
        error = formatted(tr("the state has %zu bytes, not the %u it says"), bytes.size(), size);
        return false;
    }
    if (get64(at + 16) != hash_bytes(bytes.subspan(24))) {
        error = tr("the state is damaged: its checksum does not match");
        return false;
    }
    // Compared after the checksum, so that a damaged version field is reported as damage and not
    // as another version.
    if (const auto field = version_field(version); std::memcmp(at + 24, field.data(), field.size()) != 0) {
        const std::string saved(reinterpret_cast<const char*>(at + 24),
                                strnlen(reinterpret_cast<const char*>(at + 24), kVersionBytes));
        error = formatted(tr("the state was saved by renda98 %s; this is renda98 %s"), saved.c_str(), version);
        return false;
    }
    Header& h = parsed.header;
    h = {get64(at + 48), get64(at + 56), get32(at + 64), get32(at + 68)};
    // The sum is taken in 64 bits so that two large counts cannot wrap to a small one. With 3
    // taken and 2 pending the size must be 72 + 5 * 12 = 132, and a match also keeps the loop
    // below within the buffer.
    if (size != size_for(uint64_t{h.taken} + h.pending)) {
        error = tr("the state's count of key events does not match its size");
        return false;
    }
    parsed.events = bytes.subspan(kHeaderBytes);
    parsed.taken_hash = kHashStart;
    Stamp last{};
    for (size_t i = 0; i < size_t{h.taken} + h.pending; ++i) {
        const std::span<const uint8_t> event = parsed.events.subspan(i * kEventBytes, kEventBytes);
        if (const char* fault = event_fault(event)) {
            error = formatted(tr("the state is damaged: %s (event %zu)"), tr(fault), i + 1);
            return false;
        }
        // Only a queued event may carry this flag; the log of taken events hashes its entries with
        // the flag clear.
        if (i < h.taken && (event[11] & kReleaseAll) != 0) {
            error =
                formatted(tr("the state is damaged: %s (event %zu)"), tr(N_("a key event with unknown flags")), i + 1);
            return false;
        }
        const Stamp stamp = stamp_of(event);
        // The pending events are ordered among themselves: the first of them may be stamped
        // earlier than the last one taken.
        if (i == h.taken) last = {};
        // Equal stamps pass, and a taken event cannot belong to a flip after the frame the state
        // reached.
        if (stamp < last || (i < h.taken && stamp.flip > h.frame)) {
            error = formatted(tr("the state is damaged: key event %zu is out of order"), i + 1);
            return false;
        }
        last = stamp;
        if (i < h.taken) parsed.taken_hash = hash_bytes(event, parsed.taken_hash);
    }
    return true;
}

}  // namespace platform::state_file
