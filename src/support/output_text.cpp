/*
 * Collects generated text through a C stream, backed by memory or by an unnamed temporary file,
 * and can read it back between writes. Each reading method first calls size(), which flushes the
 * stream, then fetches bytes with read_back, which hides where the text is kept. Line counting
 * remembers how far it got, so a repeated call looks only at new text.
 */
#include "support/output_text.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "support/diagnostics.h"

namespace {

// A new file in `folder` that has no name: it goes when it is closed.
FILE *nameless_file_in(const std::string &folder) {
    std::string name = folder + "/murlaXXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0) return nullptr;
    // The open descriptor keeps the file alive; only its name goes.
    unlink(name.c_str());
    FILE *stream = fdopen(fd, "w+");
    if (!stream) close(fd);
    return stream;
}

// In TMPDIR when it is set and takes the file, else in /tmp.
FILE *temporary_file() {
    const char *folder = std::getenv("TMPDIR");
    // An unset or empty TMPDIR, or one where no file can be made, leads on to /tmp.
    if (folder && *folder)
        if (FILE *stream = nameless_file_in(folder)) return stream;
    if (FILE *stream = nameless_file_in("/tmp")) return stream;
    file_failure("/tmp/murlaXXXXXX", errno);
}

}  // namespace

OutputText::OutputText(std::string file_name, Storage storage)
    : file_name_(std::move(file_name)), in_memory_(storage == Storage::memory) {
    stream_ = in_memory_ ? open_memstream(&buffer_, &buffer_size_) : temporary_file();
    if (!stream_) storage_exhausted();
    // A large text is written in many small pieces: a wide buffer spares
    // most of the writes to the file.
    if (!in_memory_) {
        file_buffer_ = std::make_unique<char[]>(file_buffer_size);
        std::setvbuf(stream_, file_buffer_.get(), _IOFBF, file_buffer_size);
    }
}

OutputText::~OutputText() {
    // Closed before the free, as closing may still flush text into the memory buffer.
    std::fclose(stream_);
    std::free(buffer_);
}

size_t OutputText::size() {
    // buffer_ and buffer_size_ are current only after a flush, and pread sees only flushed text.
    std::fflush(stream_);
    if (in_memory_) return buffer_size_;
    const long end = std::ftell(stream_);
    return end > 0 ? static_cast<size_t>(end) : 0;
}

bool OutputText::read_back(size_t offset, size_t count, char *into) const {
    if (in_memory_) {
        std::memcpy(into, buffer_ + offset, count);
        return true;
    }
    while (count > 0) {
        // pread leaves the file position alone, so later writes carry on at the end; it may return
        // less than asked, hence the loop.
        const ssize_t got = pread(fileno(stream_), into, count, static_cast<off_t>(offset));
        if (got <= 0) return false;
        into += got;
        offset += static_cast<size_t>(got);
        count -= static_cast<size_t>(got);
    }
    return true;
}

OutputText::Lines OutputText::lines() {
    const size_t end = size();
    char chunk[8192];
    while (counted_ < end) {
        const size_t count = std::min(sizeof chunk, end - counted_);
        if (!read_back(counted_, count, chunk)) break;
        line_ends_ += std::count(chunk, chunk + count, '\n');
        last_ = chunk[count - 1];
        counted_ += count;
    }
    // "a\nb" gives 1 and false; after one more line end, a single byte is read and the result is 2
    // and true.
    return {line_ends_, last_ == '\n'};
}

std::string OutputText::text() {
    std::string text(size(), '\0');
    if (!read_back(0, text.size(), text.data())) text.clear();
    return text;
}

bool OutputText::copy_to(FILE *out) {
    const size_t end = size();
    // Checked after size(), whose flush may be the write that fails.
    if (std::ferror(stream_)) return false;
    char chunk[65536];
    for (size_t offset = 0; offset < end;) {
        const size_t count = std::min(sizeof chunk, end - offset);
        if (!read_back(offset, count, chunk)) return false;
        if (std::fwrite(chunk, 1, count, out) != count) return false;
        offset += count;
    }
    return true;
}
