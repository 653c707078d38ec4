#pragma once
// What the rest of the program takes for granted of its process, set up first thing in main.

// A line written to a standard stream whose reader has gone is dropped (the write fails with
// EPIPE) instead of ending the program with SIGPIPE.
void IgnoreBrokenPipes();

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that is closed, so that nothing
// opened later (the display's connection, the wake-up pipe) takes their numbers and receives the
// program's error lines. Called before anything is opened.
void OpenClosedStandardDescriptors();
