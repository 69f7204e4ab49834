// Desktop entries and the MIME type description, with the quoting rules of the Desktop Entry Specification.
#include "client/ClientDesktopEntries.h"

// Builds the three desktop entries and the MIME description as strings in memory, without touching
// the disk. A path for Exec passes through two layers: it is quoted as a command argument first
// and the result is then escaped as a string value, because a reader of the entry undoes the
// string escapes before it splits the command. The folder for Path is no command, so it gets the
// second layer only.
ByteString QuoteExecArgument(const ByteString &path)
{
	ByteString quoted = "\"";
	for (char character : path)
	{
		if (character == '"' || character == '`' || character == '$' || character == '\\')
		{
			quoted += '\\';
		}
		else if (character == '%')
		{
			quoted += '%';
		}
		quoted += character;
	}
	return quoted + "\"";
}

ByteString EscapeDesktopString(const ByteString &value)
{
	ByteString escaped;
	for (char character : value)
	{
		switch (character)
		{
		case '\\':
			escaped += "\\\\";
			break;
		case '\n':
			escaped += "\\n";
			break;
		case '\t':
			escaped += "\\t";
			break;
		case '\r':
			escaped += "\\r";
			break;
		default:
			escaped += character;
		}
	}
	return escaped;
}

ByteString ExecutableFolder(const ByteString &executable)
{
	size_t slash = executable.rfind('/');
	if (slash == ByteString::npos || slash == 0)
	{
		return ByteString();
	}
	return executable.substr(0, slash);
}

ByteString DesktopEntryText(DesktopEntryKind kind, const ByteString &executable)
{
	// A path with one backslash, a\b, has two after quoting and four after escaping; swapping the
	// calls would leave the added quoting backslashes unescaped.
	ByteString exec = "Exec=" + EscapeDesktopString(QuoteExecArgument(executable));
	ByteString path = "Path=" + EscapeDesktopString(ExecutableFolder(executable)) + "\n";
	const char *common = "Categories=Game;Simulation\nIcon=quarzel.png\n";
	switch (kind)
	{
	case DesktopEntryKind::LinkHandler:
		// The field codes %u and %f are added after quoting, so their percent signs stay single
		// and the desktop replaces them with the link or file.
		return "[Desktop Entry]\nType=Application\nName=Quarzel\nComment=Physics sandbox game\n"
			   "MimeType=x-scheme-handler/qzsave;\nNoDisplay=true\n" +
			ByteString(common) + exec + " qzsave %u\n" + path;
	case DesktopEntryKind::FileHandler:
		return "[Desktop Entry]\nType=Application\nName=Quarzel\nComment=Physics sandbox game\n"
			   "MimeType=application/vnd.quarzel.save;\nNoDisplay=true\n" +
			ByteString(common) + exec + " open %f\n" + path;
	default:
		return "[Desktop Entry]\nVersion=1.0\nEncoding=UTF-8\nName=Quarzel\nType=Application\n"
			   "Comment=Physics sandbox game\n" +
			ByteString(common) + exec + "\n" + path;
	}
}

// The type name has to match the MimeType line of the file handler entry, or files with these
// endings would not lead to it.
ByteString MimeTypeDescription()
{
	return "<?xml version=\"1.0\"?>\n"
		   "\t<mime-info xmlns='http://www.freedesktop.org/standards/shared-mime-info'>\n"
		   "\t<mime-type type=\"application/vnd.quarzel.save\">\n"
		   "\t\t<comment>Quarzel save</comment>\n"
		   "\t\t<glob pattern=\"*.qzs\"/>\n"
		   "\t\t<glob pattern=\"*.stm\"/>\n"
		   "\t</mime-type>\n"
		   "</mime-info>\n";
}
