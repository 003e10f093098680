/*
 * Settles what both the command line and the grammar can set: the command line's prefix wins,
 * while either one can turn the trace on.
 */
#include "driver/output_choices.h"

std::string effective_symbol_prefix(const Options &options, const Grammar &grammar) {
    // Never an empty string here, since parse_command_line refuses one.
    if (options.symbol_prefix) return options.symbol_prefix;
    if (!grammar.name_prefix.empty()) return grammar.name_prefix;
    return "yy";
}

OutputSettings output_settings(const Options &options, const Grammar &grammar) {
    return {effective_symbol_prefix(options, grammar), options.debug_flag || grammar.debug_flag};
}
