// A saved state of a run, as bytes to keep in a file or hand to a frontend:
// the key events the keyboard took in since the run began, the events queued
// and not yet taken, the frame reached and a digest of the state reached
// there. Loading plays the events into a fresh game up to that frame, so a
// state holds nothing but keys and numbers: it loads into another process or
// onto another machine running the same version, and a damaged one can only
// be refused, never run.
//
//   bytes  0- 7  "RENDA98S"
//          8-11  format version (1), little-endian as every number here
//         12-15  the state's size in bytes, header included
//         16-23  FNV-1a 64 of bytes 24 to the end
//         24-47  the version of the game that saved it, NUL-padded
//         48-55  the frame reached (page flips begun)
//         56-63  digest of the state there (pages, keyboard, the game's shared state)
//         64-67  key events taken in
//         68-71  key events queued and not yet taken
//         72-    the events, 12 bytes each: flip (4), poll (4), kind (1:
//                0 down, 1 up, 2 character), scan (1, 0xFF none), character
//                (1), flags (1: bit 0 a character, bit 1 every key let go)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "machine/stamp.hpp"

namespace platform::state_file {

inline constexpr size_t kHeaderBytes = 72;
inline constexpr size_t kEventBytes = 12;
// The largest state saved or loaded: some 21 800 key events, many minutes
// of hammering.
inline constexpr size_t kMaxBytes = 256 * 1024;
inline constexpr uint32_t kFormatVersion = 1;
inline constexpr size_t kVersionBytes = 24;

struct Event {
    ScriptedEvent scripted;
    bool release_all = false;
};

struct Header {
    uint64_t frame = 0;
    uint64_t digest = 0;
    uint32_t taken = 0;
    uint32_t pending = 0;
};

// FNV-1a 64 of `bytes`, going on from `hash`.
inline constexpr uint64_t kHashStart = 0xcbf29ce484222325ull;
uint64_t hash_bytes(std::span<const uint8_t> bytes, uint64_t hash = kHashStart);

// An event's 12 bytes; false when its stamp does not fit (a flip or a poll
// past 2^32 - 1).
bool put_event(const Event& event, std::span<uint8_t, kEventBytes> into);
// The hash of the taken events up to and with this one, from the hash of
// those before: the same as hash_bytes over their bytes.
uint64_t hash_event(const Event& event, uint64_t hash);

// The size of a state of `events` events in all.
constexpr size_t size_for(size_t events) { return kHeaderBytes + events * kEventBytes; }

// Writes the header over the first kHeaderBytes of `bytes` (the events
// already in place after it) with `version` and the checksum.
void put_header(const Header& header, const char* version, std::span<uint8_t> bytes);

// A state read back: its header, each event in turn and the hash of the
// taken events (as hash_event chains them).
struct Parsed {
    Header header;
    std::span<const uint8_t> events;  // (taken + pending) * kEventBytes
    uint64_t taken_hash = kHashStart;
    Event event(size_t index) const;
};

// Checks everything that can be checked without playing it: the size, the
// magic, the format and game versions, the checksum, each event's fields and
// the order of the stamps. False with a message saying what is wrong.
bool parse(std::span<const uint8_t> bytes, const char* version, Parsed& parsed, std::string& error);

}  // namespace platform::state_file
