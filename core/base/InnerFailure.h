#pragma once

// The base of every exception the program raises itself: each carries a
// failed check from where it is found to the face of the library that
// raised it (the reader's, the writer's, a dialog's data exchange), which
// catches it and returns a typed result or false. None reaches the caller
// of a public entry point; what does reach one is a result.
struct InnerFailure {};
