#pragma once

// The program's entry: brings up the data module, the main window and the
// about box in that order, runs the message loop, then takes everything down
// in reverse. Returns the process exit code. A termination signal (SIGTERM,
// SIGINT, SIGHUP) closes the program as the user closes its main window;
// then, once everything is down, the process ends by that signal instead of
// returning.
int ProgramMain(int argc, char **argv);
