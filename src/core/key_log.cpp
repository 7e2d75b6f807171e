/*
 * Logs each key event before offering it to the host's observer; while quiet, or with no observer,
 * the calls report success and tell nobody.
 */
#include "core/key_log.hpp"

namespace platform {

KeyLog::KeyLog(KeyObserver* host) : host_(host) { taken_.reserve(4096); }

void KeyLog::append(const ScriptedEvent& event) {
    // The size is read before the push, so the hash chains from the previous entry's.
    taken_.push_back({event, state_file::hash_event({event}, hash_at(taken_.size()))});
}

bool KeyLog::key_taken(const ScriptedEvent& event) {
    append(event);
    return quiet_ || host_ == nullptr || host_->key_taken(event);
}

bool KeyLog::frame_begun() { return quiet_ || host_ == nullptr || host_->frame_begun(); }

bool KeyLog::polled(Stamp at, const Keyboard& keyboard) {
    return quiet_ || host_ == nullptr || host_->polled(at, keyboard);
}

}  // namespace platform
