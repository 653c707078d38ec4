#pragma once
// The program itself, on whatever window system is running: the desktop for the real binary,
// the headless screen for the scenario runner.
void VantrelProgram();
