// Reading the command line's keywords and their values.
#include "CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace
{
// Whole decimal numbers only: an optional sign and digits, nothing else, within int.
std::optional<int> WholeDecimal(const ByteString &text)
{
	// An empty text and a lone sign both end up with no digits after this position and are
	// refused.
	size_t digitsFrom = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
	if (text.size() == digitsFrom || text.find_first_not_of("0123456789", digitsFrom) != ByteString::npos)
	{
		return std::nullopt;
	}
	// strtoll sets errno only on failure, so an older error must be cleared. A value such as
	// 3000000000 fits long long and is caught by the int limits instead.
	errno = 0;
	long long value = std::strtoll(text.c_str(), nullptr, 10);
	if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
	{
		return std::nullopt;
	}
	return int(value);
}

// False for a folder or a missing path; stat follows symbolic links.
bool IsRegularFile(const ByteString &path)
{
	struct stat status;
	return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
}

KeywordMap ParseArguments(int argc, const char *const *argv)
{
	KeywordMap keywords{
		{ "scale", "" }, { "proxy", "" }, { "open", "" }, { "ddir", "" }, { "qzsave", "" },
		{ "nohud", "false" }, { "sound", "false" }, { "kiosk", "false" }, { "redirect", "false" },
		{ "scripts", "false" },
	};
	for (int index = 1; index < argc; ++index)
	{
		ByteString argument = argv[index];
		bool hasNext = index + 1 < argc;
		if (argument.starts_with("scale:"))
		{
			keywords["scale"] = argument.substr(6);
		}
		else if (argument.starts_with("proxy:"))
		{
			keywords["proxy"] = argument.substr(6);
		}
		else if (argument.starts_with("nohud"))
		{
			// Matched by its beginning, so "nohud:false" switches it on as well.
			keywords["nohud"] = "true";
		}
		else if (argument.starts_with("kiosk"))
		{
			keywords["kiosk"] = "true";
		}
		else if (argument.starts_with("redirect"))
		{
			keywords["redirect"] = "true";
		}
		else if (argument.starts_with("sound"))
		{
			keywords["sound"] = "true";
		}
		else if (argument == "scripts")
		{
			keywords["scripts"] = "true";
		}
		else if (argument == "open" && hasNext)
		{
			// Steps over the value, so it is not read as a keyword itself. As the last argument,
			// "open" matches no branch and is ignored.
			keywords["open"] = argv[++index];
		}
		else if (argument == "ddir" && hasNext)
		{
			keywords["ddir"] = argv[++index];
		}
		else if (argument == "qzsave" && hasNext)
		{
			keywords["qzsave"] = argv[++index];
			// Nothing after the save link is read.
			break;
		}
		else if (argument == "disable-network")
		{
			keywords["disable-network"] = "true";
		}
	}
	return keywords;
}

std::optional<int> ScaleKeywordValue(const ByteString &value)
{
	return WholeDecimal(value);
}

ByteString OpenKeywordPath(const ByteString &value)
{
	if (IsRegularFile(value))
	{
		return value;
	}
	return "Saves/" + value + ".qzs";
}

SaveLink ParseSaveLink(const ByteString &link)
{
	size_t colon = link.find(':');
	if (colon == ByteString::npos)
	{
		return { 0, "Invalid save link" };
	}
	if (link.substr(0, colon) != "qzsave")
	{
		return { 0, "Not a qzsave link" };
	}
	size_t idEnd = link.find('#', colon + 1);
	// For "qzsave:1234#x" the colon is at 6 and the "#" at 11, so four characters are taken;
	// without a "#" the rest of the link is.
	ByteString idText = link.substr(colon + 1, idEnd == ByteString::npos ? ByteString::npos : idEnd - colon - 1);
	if (idText.empty())
	{
		return { 0, "No Save ID" };
	}
	std::optional<int> id = WholeDecimal(idText);
	if (!id)
	{
		return { 0, "Not a number" };
	}
	return { *id, "" };
}
