// Desktop integration: the entries' quoting read back as a desktop reads it, the installed files and the ten
// commands, run by recording stand-ins for the xdg tools or by none at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <zlib.h>

#include "client/Client.h"
#include "client/ClientDesktopEntries.h"
#include "client/ClientDesktopIcons.h"
#include "common/Platform.h"
#include "FileSizeLimit.h"
#include "ScratchFolder.h"

namespace
{
// A string value as a desktop reads it: "\s", "\n", "\t", "\r" and "\\" are escapes.
std::string ReadStringValue(const std::string &value)
{
	std::string text;
	for (size_t i = 0; i < value.size(); i++)
	{
		// A backslash at the very end has nothing to escape and is kept as it is.
		if (value[i] != '\\' || i + 1 == value.size())
		{
			text += value[i];
			continue;
		}
		// Steps over the escaped character so that it is not read again: two backslashes followed
		// by n give a backslash and an n, not a line break.
		char escaped = value[++i];
		text += escaped == 's' ? ' ' : escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
	}
	return text;
}

// An Exec value split into arguments as a desktop splits it: blanks separate arguments, double quotes group
// one, in which a backslash takes the next '"', '`', '$' or '\' literally; "%%" is a percent sign.
std::vector<std::string> SplitExec(const std::string &exec)
{
	std::vector<std::string> arguments;
	std::string current;
	// Kept apart from current being empty, so that a quoted empty string still counts as an
	// argument while a run of blanks adds none.
	bool inArgument = false;
	bool quoted = false;
	for (size_t i = 0; i < exec.size(); i++)
	{
		char character = exec[i];
		// Tested before the plain quote below, otherwise an escaped quote would close the group.
		if (quoted && character == '\\' && i + 1 < exec.size())
		{
			current += exec[++i];
		}
		else if (character == '"')
		{
			// A quote switches grouping without ending the argument, so quoted and unquoted text
			// that touch form one argument.
			quoted = !quoted;
			inArgument = true;
		}
		else if (character == ' ' && !quoted)
		{
			if (inArgument)
			{
				arguments.push_back(current);
			}
			current.clear();
			inArgument = false;
		}
		else if (character == '%' && i + 1 < exec.size() && exec[i + 1] == '%')
		{
			// Applies inside quotes as well. A single percent sign falls through to the last
			// branch, so the field codes %u and %f come out unchanged and can be compared as
			// arguments.
			current += '%';
			i++;
			inArgument = true;
		}
		else
		{
			current += character;
			inArgument = true;
		}
	}
	EXPECT_FALSE(quoted) << exec;
	if (inArgument)
	{
		arguments.push_back(current);
	}
	return arguments;
}

// The value of the key in the entry, read as a string value; fails when the key is not there once.
std::string EntryValue(const std::string &entry, const std::string &key)
{
	std::string found;
	int count = 0;
	size_t start = 0;
	while (start < entry.size())
	{
		size_t end = entry.find('\n', start);
		std::string line = entry.substr(start, end - start);
		// The equals sign is part of the comparison, so a longer key that merely begins with this
		// one does not match.
		if (line.compare(0, key.size() + 1, key + "=") == 0)
		{
			found = ReadStringValue(line.substr(key.size() + 1));
			count++;
		}
		start = end + 1;
	}
	EXPECT_EQ(count, 1) << key;
	return found;
}

struct AwkwardPath
{
	const char *path;
	// The expected folder without a trailing slash; empty for a bare name and also for a program
	// directly in the root.
	const char *folder;
};

TEST(DesktopEntries, ExecQuotingSurvivesAwkwardPaths)
{
	const AwkwardPath paths[] = {
		{ "/opt/quarzel/quarzel", "/opt/quarzel" },
		{ "/opt/My Games/quarzel", "/opt/My Games" },
		{ "/tmp/a\"b/quarzel", "/tmp/a\"b" },
		{ "/tmp/$HOME/`id`/quarzel", "/tmp/$HOME/`id`" },
		{ "/tmp/100%/q%u", "/tmp/100%" },
		{ "/tmp/back\\slash/q\\\\", "/tmp/back\\slash" },
		{ "/tmp/new\nline/tab\there/cr\r", "/tmp/new\nline/tab\there" },
		{ "/tmp/'single' quote/q", "/tmp/'single' quote" },
		{ "quarzel", "" },
		{ "/quarzel", "" },
	};
	const struct
	{
		DesktopEntryKind kind;
		// The arguments expected after the executable. Their percent sign must stay single to work
		// as a field code, whereas one in the path is doubled to be literal.
		std::vector<std::string> keywords;
		const char *mimeType;
	} kinds[] = {
		{ DesktopEntryKind::LinkHandler, { "qzsave", "%u" }, "x-scheme-handler/qzsave;" },
		{ DesktopEntryKind::FileHandler, { "open", "%f" }, "application/vnd.quarzel.save;" },
		{ DesktopEntryKind::Launcher, {}, nullptr },
	};
	for (const AwkwardPath &awkward : paths)
	{
		SCOPED_TRACE(awkward.path);
		EXPECT_EQ(ExecutableFolder(awkward.path), awkward.folder);
		for (const auto &kind : kinds)
		{
			std::string entry = DesktopEntryText(kind.kind, awkward.path);
			std::vector<std::string> expected = { awkward.path };
			expected.insert(expected.end(), kind.keywords.begin(), kind.keywords.end());
			// Two layers are undone in turn: EntryValue removes the string escapes, then SplitExec
			// the quoting. One backslash in a path is doubled by the quoting and again by the
			// escaping, so it stands as four in the file.
			EXPECT_EQ(SplitExec(EntryValue(entry, "Exec")), expected);
			EXPECT_EQ(EntryValue(entry, "Path"), awkward.folder);
			EXPECT_EQ(EntryValue(entry, "Icon"), "quarzel.png");
			if (kind.mimeType)
			{
				EXPECT_EQ(EntryValue(entry, "MimeType"), kind.mimeType);
			}
			// Each kind has ten lines, so a line break from the path that got through unescaped
			// would raise the count.
			EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 10);
		}
	}
}

TEST(DesktopEntries, EntriesAndDescriptionHoldTheirLinesInOrder)
{
	// The whole text is compared, so the order of the lines counts too. Exec is quoted because it
	// is split into arguments; Path is a plain string and is not.
	EXPECT_EQ(DesktopEntryText(DesktopEntryKind::Launcher, "/usr/games/quarzel"),
		"[Desktop Entry]\nVersion=1.0\nEncoding=UTF-8\nName=Quarzel\nType=Application\n"
		"Comment=Physics sandbox game\nCategories=Game;Simulation\nIcon=quarzel.png\n"
		"Exec=\"/usr/games/quarzel\"\nPath=/usr/games\n");
	EXPECT_EQ(DesktopEntryText(DesktopEntryKind::LinkHandler, "/usr/games/quarzel"),
		"[Desktop Entry]\nType=Application\nName=Quarzel\nComment=Physics sandbox game\n"
		"MimeType=x-scheme-handler/qzsave;\nNoDisplay=true\nCategories=Game;Simulation\nIcon=quarzel.png\n"
		"Exec=\"/usr/games/quarzel\" qzsave %u\nPath=/usr/games\n");
	EXPECT_EQ(QuoteExecArgument("a\"`$\\%b"), "\"a\\\"\\`\\$\\\\%%b\"");
	EXPECT_EQ(EscapeDesktopString("a\\b\nc\td\re"), "a\\\\b\\nc\\td\\re");
	EXPECT_EQ(MimeTypeDescription(),
		"<?xml version=\"1.0\"?>\n"
		"\t<mime-info xmlns='http://www.freedesktop.org/standards/shared-mime-info'>\n"
		"\t<mime-type type=\"application/vnd.quarzel.save\">\n"
		"\t\t<comment>Quarzel save</comment>\n"
		"\t\t<glob pattern=\"*.qzs\"/>\n"
		"\t\t<glob pattern=\"*.stm\"/>\n"
		"\t</mime-type>\n"
		"</mime-info>\n");
}

uint32_t BigEndian(const std::string &bytes, size_t at)
{
	// Goes through uint8_t first, because a char of 0x80 or more may be negative and would fill
	// the upper bits with ones. The bytes 0, 0, 0, 48 give 48.
	return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
		(uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// The PNG's size and colour type, and that its one image chunk inflates to a filter byte and four bytes per
// pixel for every row.
void ExpectRgbaPng(const std::string &png, uint32_t size)
{
	// The signature takes 8 bytes and the IHDR chunk 25: length 4, type 4, data 13 and checksum 4.
	// The fixed offsets up to 32 are therefore inside the string.
	ASSERT_GT(png.size(), 33u);
	EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
	EXPECT_EQ(png.substr(12, 4), "IHDR");
	EXPECT_EQ(BigEndian(png, 16), size);
	EXPECT_EQ(BigEndian(png, 20), size);
	// Eight bits per channel, and colour type 6, which is RGB with alpha.
	EXPECT_EQ(png[24], 8);
	EXPECT_EQ(png[25], 6);
	// A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
	// offset 12.
	EXPECT_EQ(BigEndian(png, 29), crc32(0, reinterpret_cast<const Bytef *>(png.data() + 12), 17));
	ASSERT_EQ(png.substr(37, 4), "IDAT");
	// The second chunk starts at 33 with its length, followed by its type at 37 and its data at
	// 41.
	uint32_t length = BigEndian(png, 33);
	// One byte more than expected, so an image a byte too long is seen in the count below. For
	// size 16 that is 16 * 65 = 1040 bytes and a buffer of 1041.
	std::vector<Bytef> pixels(size * (1 + 4 * size) + 1);
	uLongf inflated = pixels.size();
	ASSERT_EQ(uncompress(pixels.data(), &inflated, reinterpret_cast<const Bytef *>(png.data() + 41), length), Z_OK);
	EXPECT_EQ(inflated, size * (1 + 4 * size));
	// The closing chunk has no data, so its type stands just before the final four checksum bytes.
	EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

TEST(DesktopIcons, AreSquareRgbaPngs)
{
	for (int size : { 16, 32, 48 })
	{
		for (DesktopIcon icon : { DesktopIcon::SaveFile, DesktopIcon::Application })
		{
			std::vector<char> png = DesktopIconPng(icon, size);
			ExpectRgbaPng(std::string(png.begin(), png.end()), static_cast<uint32_t>(size));
		}
	}
}

// Stand-ins for the xdg tools on a PATH of their own: each logs its command line and keeps a copy of every
// file it is given.
class DesktopIntegrationTest : public testing::Test
{
protected:
	// Declared first because the paths below are built from it as the members are initialised.
	ScratchFolder folder;
	std::filesystem::path tools = folder.path / "tools";
	std::filesystem::path seen = folder.path / "seen";
	std::filesystem::path log = folder.path / "commands.log";
	std::filesystem::path work = folder.path / "work";
	// Read when the fixture is constructed, before SetUp replaces PATH; getenv gives null for an
	// unset variable, which a string cannot be made from.
	std::string previousPath = std::getenv("PATH") ? std::getenv("PATH") : "";

	void SetUp() override
	{
		std::filesystem::create_directories(tools);
		std::filesystem::create_directories(seen);
		std::filesystem::create_directories(work);
		// The install commands name their files without a folder, so the work folder becomes the
		// current one and WorkFolderEmpty can tell whether they were removed.
		std::filesystem::current_path(work);
		// PATH holds this folder alone, so xdg tools installed on the machine are out of reach.
		setenv("PATH", tools.c_str(), 1);
	}

	void TearDown() override
	{
		setenv("PATH", previousPath.c_str(), 1);
	}

	void InstallTool(const std::string &name, int exitStatus)
	{
		std::filesystem::path script = tools / name;
		WriteTextFile(script, "#!/bin/sh\necho \"" + name + " $*\" >> '" + log.string() + "'\n"
			"for f in \"$@\"; do if [ -f \"$f\" ]; then /bin/cp \"$f\" '" + seen.string() + "/'; fi; done\n"
			"exit " + std::to_string(exitStatus) + "\n");
		std::filesystem::permissions(script, std::filesystem::perms::owner_all);
	}

	void InstallTools(int exitStatus)
	{
		for (const char *name : { "xdg-desktop-menu", "xdg-mime", "xdg-icon-resource" })
		{
			InstallTool(name, exitStatus);
		}
	}

	bool WorkFolderEmpty()
	{
		return std::filesystem::is_empty(work);
	}
};

// Compared with the log as one string, so order and number matter as well. The icon installs carry
// --noupdate, and a single forceupdate follows them.
const char *const installCommands =
	"xdg-desktop-menu install quarzel-qzl-qzsave.desktop\n"
	"xdg-mime install quarzel-save.xml\n"
	"xdg-desktop-menu install quarzel-qzl-open.desktop\n"
	"xdg-desktop-menu install quarzel-qzl.desktop\n"
	"xdg-icon-resource install --noupdate --context mimetypes --size 32 quarzel-save-32.png application-vnd.quarzel.save\n"
	"xdg-icon-resource install --noupdate --context mimetypes --size 16 quarzel-save-16.png application-vnd.quarzel.save\n"
	"xdg-icon-resource install --noupdate --novendor --size 48 quarzel.png\n"
	"xdg-icon-resource forceupdate\n"
	"xdg-mime default quarzel-qzl-open.desktop application/vnd.quarzel.save\n"
	"xdg-mime default quarzel-qzl-qzsave.desktop x-scheme-handler/qzsave\n";

TEST_F(DesktopIntegrationTest, InstallsThroughTheTenCommandsAndCleansUp)
{
	InstallTools(0);
	Client client;
	EXPECT_TRUE(client.InstallDesktopIntegration());
	EXPECT_EQ(ReadTextFile(log), installCommands);
	ByteString executable = Platform::ExecutableName();
	EXPECT_EQ(ReadTextFile(seen / "quarzel-qzl-qzsave.desktop"), DesktopEntryText(DesktopEntryKind::LinkHandler, executable));
	EXPECT_EQ(ReadTextFile(seen / "quarzel-qzl-open.desktop"), DesktopEntryText(DesktopEntryKind::FileHandler, executable));
	EXPECT_EQ(ReadTextFile(seen / "quarzel-qzl.desktop"), DesktopEntryText(DesktopEntryKind::Launcher, executable));
	EXPECT_EQ(ReadTextFile(seen / "quarzel-save.xml"), MimeTypeDescription());
	ExpectRgbaPng(ReadTextFile(seen / "quarzel-save-32.png"), 32);
	ExpectRgbaPng(ReadTextFile(seen / "quarzel-save-16.png"), 16);
	ExpectRgbaPng(ReadTextFile(seen / "quarzel.png"), 48);
	EXPECT_TRUE(WorkFolderEmpty());
}

TEST_F(DesktopIntegrationTest, OneWorkingCommandIsEnough)
{
	InstallTools(1);
	// Three of the ten commands go to xdg-mime and now succeed, which is enough for true. The full
	// log shows that failures do not stop the commands after them.
	InstallTool("xdg-mime", 0);
	Client client;
	EXPECT_TRUE(client.InstallDesktopIntegration());
	EXPECT_EQ(ReadTextFile(log), installCommands);
	EXPECT_TRUE(WorkFolderEmpty());
}

TEST_F(DesktopIntegrationTest, FailsWhenEveryCommandFails)
{
	InstallTools(1);
	Client client;
	EXPECT_FALSE(client.InstallDesktopIntegration());
	// Even when nothing succeeds, all ten commands are tried and the files are removed afterwards.
	EXPECT_EQ(ReadTextFile(log), installCommands);
	EXPECT_TRUE(WorkFolderEmpty());
}

TEST_F(DesktopIntegrationTest, FailsWithoutTheTools)
{
	Client client;
	EXPECT_FALSE(client.InstallDesktopIntegration());
	EXPECT_FALSE(std::filesystem::exists(log));
	EXPECT_TRUE(WorkFolderEmpty());
}

TEST_F(DesktopIntegrationTest, AnUnwritableFolderFailsBeforeAnyCommand)
{
	// Comes before the size limit, since the scripts themselves have to be written.
	InstallTools(0);
	Client client;
	bool installed;
	{
		// The inner block ends the limit's lifetime right after the install call, before the
		// checks run.
		FileSizeLimit limit(0);
		installed = client.InstallDesktopIntegration();
	}
	EXPECT_FALSE(installed);
	EXPECT_FALSE(std::filesystem::exists(log));
	EXPECT_TRUE(WorkFolderEmpty());
}
}
