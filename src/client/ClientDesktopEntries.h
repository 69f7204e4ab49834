// The texts the desktop integration hands to the desktop: the save file type's MIME description and the three
// desktop entries, quoted so that no executable path can change what the desktop runs.
#pragma once

#include "common/String.h"

enum class DesktopEntryKind
{
	// Opens save links of the scheme "qzsave".
	LinkHandler,
	// Opens save and stamp files.
	FileHandler,
	// The visible menu entry.
	Launcher
};

// The path as one double-quoted argument of an Exec key: '"', '`', '$' and '\' escaped, '%' doubled.
ByteString QuoteExecArgument(const ByteString &path);
// A desktop entry string value: '\' doubled, newline, tab and carriage return written as escapes.
ByteString EscapeDesktopString(const ByteString &value);
// The part of the path before its last '/'; empty without one or with only a leading one.
ByteString ExecutableFolder(const ByteString &executable);
ByteString DesktopEntryText(DesktopEntryKind kind, const ByteString &executable);
ByteString MimeTypeDescription();
