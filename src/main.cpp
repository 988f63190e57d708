/*
 * Hands the command line to the engine's runner and returns its result.
 */
#include "engine/runner/Runner.h"

int main(int argc, char** argv) { return eng::Runner::Main(argc, argv); }
