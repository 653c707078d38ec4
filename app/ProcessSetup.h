#pragma once
// What the rest of the program takes for granted of its process, set up first thing in main.

// A line written to a standard stream whose reader has gone is dropped (the write fails with
// EPIPE) instead of ending the program with SIGPIPE.
void IgnoreBrokenPipes();

// A write beyond the file-size limit (ulimit -f) fails with EFBIG, as a write to a full disk
// does, instead of ending the program with SIGXFSZ: the settings file's save then fails as any
// failed write does, and the old file stays whole.
void IgnoreFileSizeLimitSignal();

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that is closed, so that nothing
// opened later (the display's connection, the wake-up pipe) takes their numbers and receives the
// program's error lines. Called before anything is opened.
void OpenClosedStandardDescriptors();
