// The call trace: one line for every platform call the game makes, in call
// order, with the values as passed and as returned. Off by default, and then
// free; buffered when on.
#pragma once

#include <cstdint>
#include <string>

#include "machine/buffered_writer.hpp"

namespace platform {

class Trace {
public:
    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Traces into `path` ("-" for stdout), which takes its place when
    // committed. False, with the reason, when the file cannot be created.
    // Once a write has failed, failed() says so and the machine stops the
    // run.
    bool open_file(const std::string& path, std::string& error);
    // Traces into memory; `contents` returns it.
    void open_memory();
    bool on() const { return on_ && !muted_; }
    // While muted, calls write nothing (frames the host runs only to look
    // ahead, or again to reach a saved point).
    void set_muted(bool muted) { muted_ = muted; }
    bool failed() const { return failed_; }
    // Writes out whenever `bytes` are waiting (64 KiB unless set); a window
    // run keeps it small, so the trace can be followed while the game plays.
    void set_flush_at(size_t bytes) { out_.set_flush_at(bytes); }

    void call(const char* name);
    void call(const char* name, int a);
    void call(const char* name, int a, int b);
    void call(const char* name, int a, int b, int c);
    void call(const char* name, int a, int b, int c, int d);
    // outtextxy: the bytes in hex, and the text in UTF-8 after " # ".
    void text(int x, int y, const char* text);

    // Writes out what is buffered; false when writing failed, and then
    // error() says why.
    bool flush() { return out_.flush(); }
    // Writes out what is buffered and puts the trace file in its place (see
    // StagedFile); false as flush().
    bool commit() { return out_.commit(); }
    const std::string& error() const { return out_.error(); }
    const std::string& contents() const { return buffer_; }

private:
    void begin(const char* name);
    void number(int v);
    void end_line();

    bool on_ = false;
    bool muted_ = false;
    bool failed_ = false;
    BufferedWriter out_;
    std::string& buffer_ = out_.pending();
};

}  // namespace platform
