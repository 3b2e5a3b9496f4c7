#pragma once

// Writes the short usage text to standard error.
void printUsage();
