// The file system and platform tables, in the test's own temporary folder: each function does one thing and
// reports failures as false or nil; the platform's restart runs in a child process.
#include "ScriptTestSupport.h"

#include "common/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// A copy of this program started with the variable set writes its arguments to the named file and ends before
// any test runs: so a restart can be watched from the test that caused it.
constexpr char RESTART_PROBE[] = "QUARZEL_SCRIPT_RESTART_PROBE";

// Reads in binary through stream buffer iterators, so white space and zero bytes are kept. A file
// that cannot be opened gives an empty string, which then fails the caller's comparison.
std::string ReadFile(const fs::path &path)
{
	std::ifstream stream(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the bytes are written out before
// the function returns. An existing file is replaced.
void WriteText(const fs::path &path, const std::string &text)
{
	std::ofstream(path, std::ios::binary) << text;
}

// Returns false in a normal run. With the variable set it never returns: it writes the report and
// ends the process with status 0.
bool ReportIfRestarted()
{
	const char *report = std::getenv(RESTART_PROBE);
	if (!report)
	{
		return false;
	}
	// The kernel lists the arguments here, each ended by a zero byte.
	WriteText(report, ReadFile("/proc/self/cmdline"));
	_exit(0);
}

// Initialising this constant is what makes the check run before main. Nothing reads the value,
// hence the attribute.
[[maybe_unused]] const bool restartReported = ReportIfRestarted();

struct LineCase
{
	const char *line;
	const char *text;
};

class FileSystemTableTest : public ScriptTest
{
protected:
	// Runs the cases in order within one Lua state and one folder, so a case may build on the
	// files that earlier ones left. The trace names the script line of a failed comparison.
	void ExpectLines(std::initializer_list<LineCase> cases)
	{
		for (const LineCase &line : cases)
		{
			SCOPED_TRACE(line.line);
			EXPECT_EQ(Run(line.line), line.text);
		}
	}
};

TEST_F(FileSystemTableTest, ListingAndTestingPaths)
{
	fs::create_directories("folder/inner");
	WriteText("folder/.hidden", "h");
	WriteText("folder/file", "f");
	// A link without a target shows that exists follows links: the link is there, but the answer
	// is false.
	fs::create_symlink("missing-target", "dangling");
	fs::create_directory("empty");
	// The list is sorted because a folder has no fixed order. A name with a zero byte must be
	// refused whole: cut at the zero, 'folder\0' would name the existing folder. A number serves
	// as a name, and extra arguments are ignored.
	ExpectLines({
		{ "return fs == fileSystem", "true" },
		{ "local t = fs.list('folder') table.sort(t) return #t, t[1], t[2], t[3]", "3, .hidden, file, inner" },
		{ "return #fs.list('empty'), fs.list('missing'), fs.list('folder/file')", "0, nil, nil" },
		{ "return fs.exists('folder'), fs.exists('folder/file'), fs.exists('dangling'), fs.exists('missing')",
			"true, true, false, false" },
		{ "return fs.isFile('folder/file'), fs.isFile('folder'), fs.isFile('missing')", "true, false, false" },
		{ "return fs.isDirectory('folder'), fs.isDirectory('folder/file'), fs.isDirectory('missing')",
			"true, false, false" },
		{ "return fs.exists('folder\\0/file'), fs.list('folder\\0'), fs.isDirectory('folder\\0')", "false, nil, false" },
		{ "return fs.exists(5), fs.exists('folder', 'extra'), fs.isFile('folder/file', {})", "false, true, true" },
	});
	for (const char *line : { "fs.list()", "fs.exists({})", "fs.isFile(nil)", "fs.isDirectory(true)" })
	{
		SCOPED_TRACE(line);
		EXPECT_NE(Run(line).find("bad argument #1"), std::string::npos);
	}
}

TEST_F(FileSystemTableTest, ChangesDoOneStepAndNoMore)
{
	fs::create_directories("full");
	WriteText("full/file", "content");
	WriteText("other", "other");
	WriteText("empty-file", "");
	fs::create_symlink("other", "link");
	// Order matters here: 'copied' is made by the fourth case and moved over 'other' by the sixth.
	// Parent folders are not created, a full folder is not removed, and removing the link leaves
	// its target alone.
	ExpectLines({
		{ "return fs.makeDirectory('made'), fs.makeDirectory('made'), fs.makeDirectory('no/parent')",
			"true, false, false" },
		{ "return fs.removeDirectory('full'), fs.removeDirectory('made'), fs.removeDirectory('made')",
			"false, true, false" },
		{ "return fs.removeFile('link'), fs.removeFile('link'), fs.exists('other')", "true, false, true" },
		{ "return fs.copy('full/file', 'copied'), fs.copy('empty-file', 'empty-copy')", "true, true" },
		{ "return fs.copy('missing', 'never'), fs.copy('other', 'no/folder/copy'), fs.exists('no')",
			"false, false, false" },
		{ "return fs.move('copied', 'other'), fs.move('missing', 'somewhere'), fs.exists('copied')",
			"true, false, false" },
		{ "return fs.makeDirectory('bad\\0name'), fs.removeFile('other\\0'), fs.move('other\\0x', 'y')",
			"false, false, false" },
	});
	// The file held "other" at first, so this shows both that the move replaced it and that the
	// name 'other\0' did not delete it.
	EXPECT_EQ(ReadFile("other"), "content");
	EXPECT_TRUE(fs::is_regular_file("empty-copy"));
	EXPECT_EQ(fs::file_size("empty-copy"), 0u);
	EXPECT_FALSE(fs::exists("made"));
	EXPECT_TRUE(fs::exists("full/file"));
	Run("fs.makeDirectory('mode-made')");
	// The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
	// of 022 the folder must have mode 0755, with 077 it must have 0700.
	mode_t mask = umask(0);
	umask(mask);
	EXPECT_EQ(unsigned(fs::status("mode-made").permissions()), 0755u & ~unsigned(mask));
	for (const char *line : { "fs.move('a')", "fs.copy(nil, 'b')", "fs.makeDirectory({})", "fs.removeFile()" })
	{
		SCOPED_TRACE(line);
		EXPECT_NE(Run(line).find("bad argument #"), std::string::npos);
	}
}

TEST_F(FileSystemTableTest, PlatformIdentityClipboardAndLinks)
{
	// The three identity functions ignore their arguments. The clipboard text 'd\0e' must come
	// back with length 3, so it is not cut at the zero byte.
	ExpectLines({
		{ "return plat == platform, plat.platform(), plat.build(), plat.releaseType()", "true, LIN32, SSE2, R" },
		{ "return plat.platform(0/0), plat.build({}), plat.releaseType(1/0)", "LIN32, SSE2, R" },
		{ "plat.clipboardPaste('abc') return plat.clipboardCopy()", "abc" },
		{ "return qzl.get_clipboard == plat.clipboardCopy, qzl.set_clipboard == plat.clipboardPaste", "true, true" },
		{ "qzl.set_clipboard('d\\0e') return #qzl.get_clipboard()", "3" },
	});
	EXPECT_EQ(Run("return plat.exeName()"), Platform::ExecutableName());
	EXPECT_NE(Run("plat.clipboardPaste(5)").find("bad argument #1"), std::string::npos);
	EXPECT_NE(Run("plat.clipboardPaste()").find("bad argument #1"), std::string::npos);
	EXPECT_NE(Run("plat.openLink({})").find("bad argument #1"), std::string::npos);
	fs::path opener = fs::current_path() / "opener.sh";
	WriteText(opener, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.seen\"\nexit 4\n");
	fs::permissions(opener, fs::perms::owner_all);
	ByteString previous = Platform::UriOpener();
	Platform::SetUriOpener(opener.string());
	EXPECT_EQ(Run("return plat.openLink('https://example.com/a b')"), "");
	// The opener is set for the whole process, so the former one is put back for later tests.
	Platform::SetUriOpener(previous);
	// The count of 1 shows that the address with its space arrived as a single argument. The file
	// is read straight away, so openLink must not return before the opener has ended.
	EXPECT_EQ(ReadFile(opener.string() + ".seen"), "1|https://example.com/a b");
}

TEST_F(FileSystemTableTest, RestartStartsTheSameProgramAfresh)
{
	fs::path report = fs::current_path() / "restart-report";
	// Set before the fork, so that the child and the program it restarts into both inherit the
	// variable.
	ASSERT_EQ(setenv(RESTART_PROBE, report.c_str(), 1), 0);
	pid_t child = fork();
	if (child == 0)
	{
		Run("plat.restart()");
		// Reached only if the restart returned. Status 3 tells that apart from the probe's 0, and
		// _exit keeps the child from running on into the parent's tests.
		_exit(3);
	}
	unsetenv(RESTART_PROBE);
	ASSERT_GT(child, 0);
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0);
	// The length of 8 keeps the final zero byte: seven letters and the terminator, so the new
	// process got its name and no further arguments.
	EXPECT_EQ(ReadFile(report), std::string("quarzel\0", 8));
}
}
