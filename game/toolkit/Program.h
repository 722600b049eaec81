// What the game needs of the program and the system around its windows: the program folder,
// the screen, the message box, files, sounds and the web link.
#pragma once

#include <string>

namespace toolkit {

class Form;

// The folder of the running program, without a closing separator unless it is a drive root.
std::string programFolder();

int screenDpiX();
int screenDpiY();
int screenWidth();
int screenHeight();

// The game's one kind of message: the text, one OK button, titled "PEBRIX".
void messageBox(const Form* owner, const std::string& text);

// Ends the program at once.
[[noreturn]] void endProgram();

// Runs the event loop until the last form is unloaded; rethrows what a handler let escape.
int runEventLoop();

// Reads a whole file; false (and `data` empty) when it cannot be read.
bool readWholeFile(const std::string& path, std::string& data);

// Plays a wave file asynchronously; a missing file plays nothing, not even the default sound.
void playWaveFile(const std::string& path);
// Plays a wave image held in memory asynchronously; `image` must live while it plays.
void playWaveImage(const std::string& image);

// Opens a web address with the "open" verb; false when the system could not.
bool openWebAddress(const Form& owner, const std::string& address);

}  // namespace toolkit
