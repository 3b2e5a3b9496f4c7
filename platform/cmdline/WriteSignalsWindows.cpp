/*
 * Does nothing, so that callers need no platform check of their own.
 */
#include "platform/cmdline/WriteSignals.h"

void turnWriteSignalsIntoErrors() {}
