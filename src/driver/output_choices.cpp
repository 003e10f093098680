#include "driver/output_choices.h"

std::string effective_symbol_prefix(const Options &options) {
    return options.symbol_prefix ? options.symbol_prefix : "yy";
}

OutputSettings output_settings(const Options &options) {
    return {effective_symbol_prefix(options), options.debug_flag};
}
