// Starting a program the user or the configuration names, without waiting for it.
#pragma once

#include <string>

// Starts command as a new process with currentDir as its current folder (empty: setup's own),
// normal start-up information, no waiting; closes its handles. A program path with a blank
// that is not quoted and names an existing file is quoted and passed as the application name,
// so a shorter path such as C:\Program.exe can never run in its place. False when the process
// could not be started.
bool startProgram(const std::string& command, const std::string& currentDir);
