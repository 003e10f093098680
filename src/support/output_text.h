// A generated text while it is written: written through a C stream so
// that the printf-style writers can print to it, and counted in lines so
// that a #line directive can name a line of it.  A small text is kept in
// memory; a large one (the parser file) in a temporary file of the system's
// temporary directory, which has no name from the moment it is made.  The
// driver makes one for each generated file and copies it to the file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class OutputText {
public:
    enum class Storage { memory, temporary_file };

    // `file_name`: the file the text becomes, which #line directives back
    // to the text name.  A temporary file that cannot be made ends the run
    // (code 2).
    explicit OutputText(std::string file_name, Storage storage = Storage::memory);
    // `line_directives`: whether #line directives go into this text (-l
    // clears it); the #line writers consult it, so that every one of them
    // follows the one choice.
    OutputText(std::string file_name, Storage storage, bool line_directives)
        : OutputText(std::move(file_name), storage) {
        line_directives_ = line_directives;
    }
    ~OutputText();
    OutputText(const OutputText &) = delete;
    OutputText &operator=(const OutputText &) = delete;

    FILE *stream() const { return stream_; }
    const std::string &file_name() const { return file_name_; }
    bool line_directives() const { return line_directives_; }

    void write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream_); }
    void write(const char *text) { std::fputs(text, stream_); }
    void put(char c) { std::putc(c, stream_); }

    // The lines ended so far, and whether the text ends with a line end
    // (also when it is empty).
    struct Lines {
        long line_ends = 0;
        bool ends_in_line_end = true;
    };
    Lines lines();
    // The whole text written so far.
    std::string text();
    // Copies the whole text to `out`.  False when keeping or copying it
    // failed (errno tells why).
    bool copy_to(FILE *out);

private:
    // Reads `count` bytes of the text from `offset` into `into`.
    bool read_back(size_t offset, size_t count, char *into) const;
    size_t size();

    std::string file_name_;
    char *buffer_ = nullptr;  // the text in memory
    size_t buffer_size_ = 0;
    FILE *stream_ = nullptr;
    // The stream's buffer when the text is in a file; it outlives the stream.
    static constexpr size_t file_buffer_size = 1 << 18;
    std::unique_ptr<char[]> file_buffer_;
    bool in_memory_;
    bool line_directives_ = true;
    // The part of the text counted so far, its line ends and last byte.
    size_t counted_ = 0;
    long line_ends_ = 0;
    char last_ = '\n';
};
