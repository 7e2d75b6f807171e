// The call trace: one line for every platform call the game makes, in call
// order, with the values as passed and as returned. Off by default, and then
// free; buffered when on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/buffered_writer.hpp"

namespace platform {

// What the trace writes of a text after its coordinates: its bytes in hex
// and, after " # ", the text in UTF-8 with control bytes as '?'; "-" for the
// empty text.
void append_text_words(std::string& out, std::string_view text);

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
    // Traces to stdout (what open_file("-") does, without the file code).
    void open_stdout();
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

    void call(std::string_view name) { line(name, nullptr, 0); }
    void call(std::string_view name, int a) { line(name, &a, 1); }
    void call(std::string_view name, int a, int b) {
        const int v[] = {a, b};
        line(name, v, 2);
    }
    void call(std::string_view name, int a, int b, int c) {
        const int v[] = {a, b, c};
        line(name, v, 3);
    }
    void call(std::string_view name, int a, int b, int c, int d) {
        const int v[] = {a, b, c, d};
        line(name, v, 4);
    }
    // outtextxy: the bytes in hex, and the text in UTF-8 after " # ".
    void text(int x, int y, const char* text);
    // outtextxy with its words after the coordinates already written (see
    // append_text_words), and the line's end after them.
    void text_words(int x, int y, std::string_view words_and_end);

    // Writes out what is buffered; false when writing failed, and then
    // error() says why.
    bool flush() { return out_.flush(); }
    // Writes out what is buffered and puts the trace file in its place (see
    // StagedFile); false as flush().
    bool commit() { return out_.commit(); }
    const std::string& error() const { return out_.error(); }
    const std::string& contents() const { return buffer_; }

private:
    // The line of a call and its `count` values, put together in one piece.
    void line(std::string_view name, const int* values, int count);
    void end_line();

    bool on_ = false;
    bool muted_ = false;
    bool failed_ = false;
    BufferedWriter out_;
    std::string& buffer_ = out_.pending();
};

}  // namespace platform
