// The intro text shown over the field at start-up: the keys of the game screen, the credits and the build.
#include "gui/game/GameView.h"

#include "client/ClientWebAddress.h"

namespace
{
// Builds the intro as one long string in which colour changes are written inline as an escape
// character followed by a letter. The server's addresses are looked up first and then joined with
// the fixed lines in reading order.
constexpr char32_t COLOUR_ESCAPE = 0x08;
constexpr char32_t RULE_SEGMENT = 0x7F;
constexpr size_t RULE_LENGTH = 19;

// Yields two characters that must stay together, as the letter is only a colour code when it
// follows the escape.
String Colour(char letter)
{
	return String::Build(COLOUR_ESCAPE, letter);
}
}

String GameView::BuildIntroText()
{
	// The addresses come from MainServerUri instead of being written into the text, so the intro
	// follows whatever server that function names.
	String web = ByteString(MainServerUri("")).DecodeUtf8(true);
	String chat = ByteString(MainServerUri("/Chat")).DecodeUtf8(true);
	String registration = ByteString(MainServerUri("/Register.html")).DecodeUtf8(true);
	// Neighbouring literals with no comma between them merge into one argument, which is how long
	// lines are wrapped here; the line break comes only from "\n". The version is written twice,
	// in the heading and in the closing build line, so both need changing together.
	return String::Build(Colour('l'), "Quarzel - Version 95.0 - ", web, " - Chat: ", chat, "\n",
		String(RULE_LENGTH, RULE_SEGMENT), "\n",
		"\n",
		Colour('g'), "Control+C/V/X are Copy, Paste and cut respectively.\n",
		Colour('g'), "To choose a material, hover over one of the icons on the right, it will show a selection of "
					 "elements in that group.\n",
		Colour('g'), "Pick your material from the menu using mouse left/right buttons.\n",
		"Draw freeform lines by dragging your mouse left/right button across the drawing area.\n",
		"Shift+drag will create straight lines of particles.\n",
		"Ctrl+drag will result in filled rectangles.\n",
		"Ctrl+Shift+click will flood-fill a closed area.\n",
		"Use the mouse scroll wheel, or '[' and ']', to change the tool size for particles.\n",
		"Middle click or Alt+Click to \"sample\" the particles.\n",
		"Ctrl+Z will act as Undo.\n",
		"\n",
		Colour('o'), "Use 'Z' for a zoom tool. Click to make the drawable zoom window stay around. Use the wheel to "
					 "change the zoom strength.\n",
		"The spacebar can be used to pause physics. Use 'F' to step ahead by one frame.\n",
		"Use 'S' to save parts of the window as 'stamps'. 'L' loads the most recent stamp, 'K' shows a library of "
		"stamps you saved.\n",
		"Use 'F2' to take a screenshot and save it into the current directory.\n",
		"Use 'H' to toggle the HUD. Use 'D' to toggle debug mode in the HUD.\n",
		"\n",
		"Contributors: ", Colour('g'), "the Quarzel developers and testers,\n",
		Colour('g'), "the element designers of the community,\n",
		Colour('g'), "and everyone who reported a fault or sent a save.\n",
		"\n",
		Colour('g'), "To use online features such as saving, you need to register at: ", Colour('r'), registration,
		"\n",
		"\n",
		Colour('t'), "95.0.345 LIN32 MODVER 9 X86 X86_SSE X86_SSE2 LUACONSOLE GRAVFFT ");
}
