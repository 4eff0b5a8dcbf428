#pragma once

// The program's entry: brings up the data module, the main window and the
// about box in that order, runs the message loop, then takes everything down
// in reverse. Returns the process exit code.
int ProgramMain(int argc, char **argv);
