// Tests of the platform helpers and the C-string and file helpers of the same family.
#include "common/Platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// A test that needs a fresh process starts this binary with the variable set to a file name; the
// started copy writes its executable name and its argument bytes there and exits before any test runs.
constexpr char ProbeVariable[] = "QUARZEL_PLATFORM_PROBE";

// Returns the bytes unchanged, zero bytes and white space included. A file that cannot be opened
// reads as an empty string.
std::string ReadFile(const fs::path &path)
{
	std::ifstream stream(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path &path, const std::string &contents)
{
	// The temporary stream closes at the end of this statement, so the contents are written out
	// before a caller goes on to _exit or runs the file.
	std::ofstream(path, std::ios::binary) << contents;
}

// Returns false in an ordinary run and does not return at all in a started copy.
bool ReportIfProbe()
{
	const char *reportPath = std::getenv(ProbeVariable);
	if (!reportPath)
	{
		return false;
	}
	// /proc/self/cmdline holds the arguments one after another, each ended by a zero byte.
	WriteFile(reportPath, Platform::ExecutableName() + "\n" + ReadFile("/proc/self/cmdline"));
	// _exit leaves at once, without running static destructors or exit handlers in a process whose
	// start-up is still unfinished.
	_exit(0);
}

// Initialising this variable is what runs the probe, before main is entered. ExecutableName is
// therefore called during static initialisation in the started copy.
[[maybe_unused]] const bool probeReported = ReportIfProbe();

struct ProbeReport
{
	std::string executableName;
	std::string arguments;
};

// Splits at the first newline. A report without one, such as that of a copy which never wrote its
// file, gives two empty strings that match no expected name.
ProbeReport ParseReport(const std::string &report)
{
	size_t newline = report.find('\n');
	if (newline == std::string::npos)
	{
		return {};
	}
	return { report.substr(0, newline), report.substr(newline + 1) };
}

// Gives -1 when waiting fails or the child was ended by a signal; a real exit status is 0 to 255,
// so the two cannot be confused.
int WaitForExitStatus(pid_t child)
{
	int status = 0;
	if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
	{
		return -1;
	}
	return WEXITSTATUS(status);
}

// A directory of its own, removed with everything in it at the end of the test.
class ScratchDirectory
{
public:
	// The process id in the name keeps test programs running at the same time apart; whatever an
	// earlier process with the same id left behind is removed first.
	explicit ScratchDirectory(const fs::path &parent, const std::string &name = "quarzel-platform-test") :
		path(parent / (name + "-" + std::to_string(getpid())))
	{
		fs::remove_all(path);
		fs::create_directories(path);
	}
	~ScratchDirectory()
	{
		// The overload that takes an error code reports failure without throwing, as an exception
		// leaving a destructor would end the program.
		std::error_code ignored;
		fs::remove_all(path, ignored);
	}

	const fs::path path;
};

// The opener is shared by the whole process, so it is put back on every way out of a test, a
// failed assertion included. The name must stay equal to the default that
// OpenUriHandsTheAddressOverAsOneArgument checks.
class UriOpenerRestorer
{
public:
	~UriOpenerRestorer()
	{
		Platform::SetUriOpener("xdg-open");
	}
};

// Keeps the low 32 bits, which wrap around after 2^32 ms, about 49.7 days.
uint32_t SteadyClockMilliseconds()
{
	auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
	return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}
}

TEST(PlatformTest, ExecutableNameIsTheRunningBinary)
{
	ByteString name = Platform::ExecutableName();
	ASSERT_FALSE(name.empty());
	EXPECT_TRUE(fs::path(name.c_str()).is_absolute());
	EXPECT_TRUE(fs::equivalent(fs::path(name.c_str()), "/proc/self/exe"));
	EXPECT_EQ(name, fs::read_symlink("/proc/self/exe").string());
}

// A path of more than 128 bytes makes the 64-byte buffer double twice.
TEST(PlatformTest, ExecutableNameOfALongPathIsWhole)
{
	fs::path binary = fs::read_symlink("/proc/self/exe");
	// The directory lies beside the binary so that a hard link, which cannot cross file systems,
	// has a chance to work. A symbolic link would not do, since /proc/self/exe names the file it
	// leads to.
	ScratchDirectory directory(binary.parent_path(), "quarzel-platform-test-" + std::string(150, 'x'));
	fs::path copy = directory.path / "probe";
	std::error_code linkError;
	fs::create_hard_link(binary, copy, linkError);
	if (linkError)
	{
		fs::copy_file(binary, copy);
	}
	ASSERT_GT(copy.string().size(), 128u);
	fs::path report = directory.path / "report";
	std::string setting = std::string(ProbeVariable) + "=" + report.string();
	std::string program = copy.string();
	char *arguments[] = { program.data(), nullptr };
	// The copy's whole environment is this one variable; nothing is inherited from the test run.
	char *environment[] = { setting.data(), nullptr };
	pid_t child;
	ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment), 0);
	ASSERT_EQ(WaitForExitStatus(child), 0);
	EXPECT_EQ(ParseReport(ReadFile(report)).executableName, copy.string());
}

TEST(PlatformTest, RestartProgramRunsTheSameBinaryWithOnlyItsName)
{
	ScratchDirectory directory(fs::temp_directory_path());
	fs::path report = directory.path / "report";
	// Set before the fork, so that the child has it and passes it on to the program it restarts.
	ASSERT_EQ(setenv(ProbeVariable, report.c_str(), 1), 0);
	pid_t child = fork();
	if (child == 0)
	{
		Platform::RestartProgram();
	}
	// Removed from the parent before any assertion can leave the test, or programs started later
	// would act as probes too.
	unsetenv(ProbeVariable);
	ASSERT_GT(child, 0);
	ASSERT_EQ(WaitForExitStatus(child), 0);
	ProbeReport restarted = ParseReport(ReadFile(report));
	EXPECT_EQ(restarted.executableName, Platform::ExecutableName());
	// Seven letters and the zero byte that ends the argument make 8; the explicit length keeps
	// that zero in the string and proves that no second argument follows.
	EXPECT_EQ(restarted.arguments, std::string("quarzel\0", 8));
}

TEST(PlatformTest, OpenUriHandsTheAddressOverAsOneArgument)
{
	EXPECT_EQ(Platform::UriOpener(), "xdg-open");
	UriOpenerRestorer restorer;
	ScratchDirectory directory(fs::temp_directory_path());
	fs::path opener = directory.path / "opener";
	WriteFile(opener, "#!/bin/sh\nprintf '%s' \"$#\" > \"$0.count\"\nprintf '%s' \"$1\" > \"$0.first\"\nexit 3\n");
	fs::permissions(opener, fs::perms::owner_all);
	Platform::SetUriOpener(opener.string());

	const ByteString addresses[] = {
		"https://example.com/page?a=1&b=2",
		"https://example.com/a b \"double\" 'single'; touch injected; $(id) `id` | > <",
		"-not-an-option",
	};
	for (const ByteString &address : addresses)
	{
		EXPECT_EQ(Platform::OpenUri(address), 3) << address;
		EXPECT_EQ(ReadFile(opener.string() + ".count"), "1") << address;
		EXPECT_EQ(ReadFile(opener.string() + ".first"), address);
	}
	// Had a shell parsed the second address, its touch command would have created this file in the
	// working directory; the scratch directory is checked as well.
	EXPECT_FALSE(fs::exists(directory.path / "injected"));
	EXPECT_FALSE(fs::exists("injected"));
}

TEST(PlatformTest, OpenUriWithoutAnOpenerFails)
{
	UriOpenerRestorer restorer;
	Platform::SetUriOpener("/nonexistent/quarzel-opener");
	EXPECT_EQ(Platform::OpenUri("https://example.com"), -1);
}

TEST(PlatformTest, SleepMillisecondsWaitsAtLeastThatLong)
{
	auto start = std::chrono::steady_clock::now();
	Platform::SleepMilliseconds(10);
	EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
}

TEST(PlatformTest, SleepMillisecondsOfANegativeTimeReturnsAtOnce)
{
	auto start = std::chrono::steady_clock::now();
	// One time below a second and one above it. Taken as an unsigned 32-bit count, -1 would sleep
	// for about 49 days.
	Platform::SleepMilliseconds(-1);
	Platform::SleepMilliseconds(-1500);
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

// The steady clock reads the same monotonic clock, so each reading lies between its neighbours'.
TEST(PlatformTest, MonotonicMillisecondsFollowsTheMonotonicClock)
{
	uint32_t previous = SteadyClockMilliseconds();
	for (int i = 0; i < 100; i++)
	{
		uint32_t reading = Platform::MonotonicMilliseconds();
		uint32_t next = SteadyClockMilliseconds();
		// Unsigned differences stay right when the counter wraps: for previous 0xFFFFFFFF, reading
		// 1 and next 2 they are 2 and 3. A reading that went backwards would give a huge
		// difference and fail.
		EXPECT_LE(static_cast<uint32_t>(reading - previous), static_cast<uint32_t>(next - previous));
		previous = reading;
	}
}

TEST(PlatformTest, LoadFileBytesReadsTheWholeFile)
{
	ScratchDirectory directory(fs::temp_directory_path());
	const std::string contents("binary\0data\xFF", 12);
	WriteFile(directory.path / "file", contents);
	int32_t size = -1;
	char *buffer = LoadFileBytes((directory.path / "file").c_str(), size);
	ASSERT_NE(buffer, nullptr);
	EXPECT_EQ(std::string(buffer, static_cast<size_t>(size)), contents);
	// The buffer belongs to the caller and is released with free, not delete.
	std::free(buffer);
}

TEST(PlatformTest, LoadFileBytesFailsWithNull)
{
	ScratchDirectory directory(fs::temp_directory_path());
	WriteFile(directory.path / "empty", "");
	for (const fs::path &path : { directory.path / "missing", directory.path / "empty", directory.path })
	{
		int32_t size = -1;
		EXPECT_EQ(LoadFileBytes(path.c_str(), size), nullptr) << path;
		// On failure the size keeps the caller's value. An empty file counts as a failure too, so
		// a null result does not tell it from a missing one.
		EXPECT_EQ(size, -1) << path;
	}
}

TEST(PlatformTest, AppendCString)
{
	char buffer[16] = "ab";
	char *end = AppendCString(buffer, "cd");
	EXPECT_STREQ(buffer, "abcd");
	EXPECT_EQ(end, buffer + 4);
	// The returned pointer stands on the terminating zero, so it can be the target of the next
	// append; appending nothing returns it unchanged.
	EXPECT_EQ(AppendCString(end, ""), buffer + 4);
}

TEST(PlatformTest, AppendUrlEncoded)
{
	struct EncodeCase
	{
		const char *start;
		const char *source;
		const char *result;
	};
	// Only letters and digits stay as they are; even '-', '.', '_' and '~' are escaped. Bytes are
	// encoded one by one, so the two bytes C3 A9 become "%C3%A9", and the value 1 keeps its
	// leading zero as "%01".
	constexpr EncodeCase cases[] = {
		{ "", "a b-c", "a%20b%2Dc" },
		{ "q=", "AZaz09", "q=AZaz09" },
		{ "", "~._%", "%7E%2E%5F%25" },
		{ "", "\xC3\xA9\x01", "%C3%A9%01" },
		{ "x", "", "x" },
	};
	for (const EncodeCase &encode : cases)
	{
		char buffer[64];
		std::strcpy(buffer, encode.start);
		char *end = AppendUrlEncoded(buffer, encode.source);
		EXPECT_STREQ(buffer, encode.result);
		EXPECT_EQ(end, buffer + std::strlen(encode.result));
	}
}
