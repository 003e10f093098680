/*
 * Builds the body of a C string literal one byte at a time, the first matching branch choosing the
 * escape.
 */
#include "output/c_string.h"

#include <cstdio>

std::string c_string_body(std::string_view text, CStringEscapes escapes) {
    std::string body;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            body += '\\';
            body += c;
        } else if (c == '\n') {
            body += "\\n";
        } else if (escapes == CStringEscapes::minimal) {
            body += c;
        } else if (c == '\t') {
            body += "\\t";
        } else if (c == '\b') {
            body += "\\b";
        } else if (byte < 32 || byte >= 127) {
            // Always three digits, so a digit that follows stays separate: byte 1 before '2' gives
            // \0012, which C reads as two characters.
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            body += octal;
        } else {
            body += c;
        }
    }
    return body;
}
