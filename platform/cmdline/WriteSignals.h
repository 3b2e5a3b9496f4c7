#pragma once

// A write past the file-size limit, or into a pipe that nobody reads any
// more, ends a POSIX process by a signal before it can say a word. With
// those signals ignored the write fails instead (EFBIG, EPIPE), and the
// failure is reported like any other. Windows has no such signals: there
// this does nothing.
void turnWriteSignalsIntoErrors();
