// The entry point: one run, whose exit code ends the process.
#include "driver/run.h"

int main(int argc, char **argv) { return run(argc, argv); }
