// A generated text while it is written: kept in memory, written through a
// C stream so that the printf-style writers can print to it, and counted
// in lines so that a #line directive can name a line of it.  The driver
// makes one for each generated file and writes its text to the file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class OutputText {
public:
    // `file_name`: the file the text becomes, which #line directives back
    // to the text name.
    explicit OutputText(std::string file_name);
    ~OutputText();
    OutputText(const OutputText &) = delete;
    OutputText &operator=(const OutputText &) = delete;

    FILE *stream() const { return stream_; }
    const std::string &file_name() const { return file_name_; }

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
    std::string_view text();

private:
    std::string file_name_;
    char *buffer_ = nullptr;
    size_t size_ = 0;
    FILE *stream_ = nullptr;
    // The part of the text counted so far, and its line ends.
    size_t counted_ = 0;
    long line_ends_ = 0;
};
