// CleanText: filters text before it is stored, sent or shown.
#pragma once

#include "common/String.h"

// Colour escapes (8 and one unit, 14, 15 and three units) are removed with removeColour and otherwise kept
// whole; 10 and 13 become spaces with newlinesToSpaces. Other units are removed with digitsOnly unless
// '0' to '9', or else with asciiOnly unless 32 to 126. Escapes and line breaks never meet those two filters.
String CleanText(String text, bool asciiOnly, bool removeColour, bool newlinesToSpaces, bool digitsOnly);
