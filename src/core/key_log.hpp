// Every key event the keyboard has taken in since the run began, each with
// the hash of the events up to it, and the one observer the machine tells:
// it keeps the log and passes everything on to the host's observer, unless
// the frames are quiet (looked ahead, or played again to reach a saved
// point), which the host's recording must not see.
#pragma once

#include <cstdint>
#include <vector>

#include "core/state_file.hpp"
#include "machine/key_input.hpp"

namespace platform {

class KeyLog final : public KeyObserver {
public:
    explicit KeyLog(KeyObserver* host);

    bool key_taken(const ScriptedEvent& event) override;
    bool frame_begun() override;
    bool polled(Stamp at, const Keyboard& keyboard) override;

    void set_quiet(bool quiet) { quiet_ = quiet; }

    size_t size() const { return taken_.size(); }
    const ScriptedEvent& operator[](size_t i) const { return taken_[i].event; }
    // The hash of the first `n` events (n at most size()).
    uint64_t hash_at(size_t n) const { return n == 0 ? state_file::kHashStart : taken_[n - 1].hash; }
    // Forgets the events past the first `n` (a state of an earlier point
    // put back).
    void truncate(size_t n) { taken_.resize(n); }
    // An event taken in another run of the same keys, told to nobody.
    void append(const ScriptedEvent& event);

    struct Entry {
        ScriptedEvent event;
        uint64_t hash;
    };
    const std::vector<Entry>& entries() const { return taken_; }
    void assign(const std::vector<Entry>& entries) { taken_.assign(entries.begin(), entries.end()); }

private:
    KeyObserver* host_;
    bool quiet_ = false;
    std::vector<Entry> taken_;
};

}  // namespace platform
