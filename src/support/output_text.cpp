#include "support/output_text.h"

#include <algorithm>
#include <cstdlib>

#include "support/diagnostics.h"

OutputText::OutputText(std::string file_name) : file_name_(std::move(file_name)) {
    stream_ = open_memstream(&buffer_, &size_);
    if (!stream_) storage_exhausted();
}

OutputText::~OutputText() {
    std::fclose(stream_);
    std::free(buffer_);
}

std::string_view OutputText::text() {
    if (std::fflush(stream_) != 0) storage_exhausted();
    return {buffer_, size_};
}

OutputText::Lines OutputText::lines() {
    const std::string_view all = text();
    line_ends_ += std::count(all.begin() + static_cast<long>(counted_), all.end(), '\n');
    counted_ = all.size();
    return {line_ends_, all.empty() || all.back() == '\n'};
}
