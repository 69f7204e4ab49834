// The steps of the program's start-up that act on the keywords, the display and the engine, in the order main
// takes them.
#pragma once

#include "CommandLine.h"

#include <memory>

class Canvas;
class GameController;
class SaveFile;
class SaveInfo;
class SdlFrontEnd;

// What the client's start-up is given.
struct ClientStartUpOptions
{
	ByteString proxy;
	bool disableNetwork = false;
};

// Changes to the "ddir" folder, reads the display preferences into the front end, then applies "kiosk",
// "redirect", "scale" and "proxy" (storing the preferences they set) and returns what the client starts with.
ClientStartUpOptions ApplyKeywords(const KeywordMap &keywords, SdlFrontEnd &frontEnd);

// On a first run, the scale that fits the desktop; a scale above 1 is stored, applied to the window and
// offered to the user after the first frame.
void FitScaleOnFirstRun(SdlFrontEnd &frontEnd);

// Gives the engine the canvas, the front end as its display and the display settings, and starts it.
void StartEngine(SdlFrontEnd &frontEnd, Canvas &canvas);

// Reads the save that "open" names, for the game screen to open; a failure shows its error and gives null.
std::unique_ptr<SaveFile> OpenCommandLineSave(const ByteString &value);

// Downloads the online save that the link "qzsave" gives names, for the game screen to open, after showing a
// loading box (the downloads block); a failure shows its error and gives null.
std::unique_ptr<SaveInfo> OpenCommandLineSaveLink(const ByteString &link, SdlFrontEnd &frontEnd);

// Opens in the game screen the save that "open" names and then the one that "qzsave" links to, each when given;
// a failure shows its error and start-up goes on with the field as it was.
void OpenCommandLineSaves(const KeywordMap &keywords, GameController &controller, SdlFrontEnd &frontEnd);
