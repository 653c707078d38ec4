#pragma once
// What the rest of the program takes for granted of its process, set up first thing in main.

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that is closed, so that nothing
// opened later (the display's connection, the wake-up pipe) takes their numbers and receives the
// program's error lines; and ignores SIGPIPE, so that a line written to a standard error whose
// reader has gone is dropped instead of ending the program.
void PrepareProcess();
