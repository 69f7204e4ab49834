// The command line: keywords without dashes, read in order into a map, and the readings of their values that
// start-up needs.
#pragma once

#include "common/String.h"

#include <map>
#include <optional>

using KeywordMap = std::map<ByteString, ByteString>;

// Every keyword with its value; the flag keywords hold "true" or "false", the value keywords their text or
// empty, and "disable-network" is there only when given.
KeywordMap ParseArguments(int argc, const char *const *argv);

// The scale that "scale:" gives: a whole decimal number, else none, as if the keyword were absent.
std::optional<int> ScaleKeywordValue(const ByteString &value);

// The file that "open" names: the value itself when it names an existing file (as a desktop entry passes it),
// otherwise the save of that name in the folder "Saves".
ByteString OpenKeywordPath(const ByteString &value);

// The save id of a link "qzsave:<id>" with anything after a "#" ignored; on failure the error text, as shown.
struct SaveLink
{
	int id = 0;
	ByteString error;
};
SaveLink ParseSaveLink(const ByteString &link);
