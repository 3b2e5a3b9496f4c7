#pragma once

#include <cstdio>

// Writes the short usage text to out: standard output when it was asked for
// with --help, standard error after an invalid command line.
void printUsage(std::FILE* out);

// Writes "kestrane X.Y.Z" and a line end to standard output.
void printVersion();
