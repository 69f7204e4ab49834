// Installing an update, each attempt in a child process so that a success replaces the child and not the test:
// the executable is a copy of a probe program in a temporary folder, and the update is the probe with bytes
// appended, so that the replacement shows.
#include "UpdateInstaller.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int RETURNED = 10;

// The child's exit status: the probe's own (0) after a successful installation, RETURNED + the result when
// InstallExecutable came back.
int InstallInChild(const std::string &executable, const std::string &bytes, int length)
{
	pid_t child = fork();
	if (child == 0)
	{
		_exit(RETURNED + InstallExecutable(executable, bytes.data(), length));
	}
	int status = 0;
	EXPECT_EQ(waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFEXITED(status));
	return WEXITSTATUS(status);
}

void WriteFile(const std::string &path, const std::string &content, mode_t mode)
{
	std::ofstream(path, std::ios::binary) << content;
	chmod(path.c_str(), mode);
}

bool Exists(const std::string &path)
{
	struct stat status;
	return lstat(path.c_str(), &status) == 0;
}

class UpdateInstallerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		folder = MakeTemporaryFolder();
		executable = folder + "/quarzel";
		probe = ReadFile(QUARZEL_UPDATE_PROBE);
		ASSERT_FALSE(probe.empty());
		WriteFile(executable, probe, 0700);
		update = probe + "the new version";
		setenv("QUARZEL_UPDATE_PROBE_OUTPUT", (folder + "/started").c_str(), 1);
	}

	std::string folder;
	std::string executable;
	std::string probe;
	std::string update;
};

TEST_F(UpdateInstallerTest, TheUpdateReplacesTheExecutableAndRunsWithTheOneArgument)
{
	// Something planted at the temporary name is not written through.
	WriteFile(folder + "/victim", "untouched", 0644);
	ASSERT_EQ(symlink((folder + "/victim").c_str(), (executable + "-update").c_str()), 0);

	EXPECT_EQ(InstallInChild(executable, update, int(update.size())), 0);

	EXPECT_EQ(ReadFile(folder + "/started"), "1\nquarzel-update\n");
	EXPECT_EQ(ReadFile(executable), update);
	struct stat status;
	ASSERT_EQ(stat(executable.c_str(), &status), 0);
	EXPECT_EQ(status.st_mode & 07777, 0755u);
	EXPECT_FALSE(Exists(executable + "-update"));
	EXPECT_EQ(ReadFile(folder + "/victim"), "untouched");
}

TEST_F(UpdateInstallerTest, FailuresLeaveTheExecutableAndNoTemporaryFile)
{
	struct Case
	{
		const char *name;
		std::string target;
		int length;
	};
	ASSERT_EQ(mkdir((folder + "/folder").c_str(), 0755), 0);
	const Case cases[] = {
		{ "missing folder", folder + "/missing/quarzel", int(update.size()) },
		{ "directory as target", folder + "/folder", int(update.size()) },
		{ "empty payload", executable, 0 },
		{ "negative length", executable, -5 },
		{ "no executable path", "", int(update.size()) },
	};
	for (const Case &each : cases)
	{
		SCOPED_TRACE(each.name);
		EXPECT_EQ(InstallInChild(each.target, update, each.length), RETURNED + 1);
		EXPECT_FALSE(Exists(each.target + "-update"));
		EXPECT_FALSE(Exists(folder + "/started"));
	}
	EXPECT_EQ(ReadFile(executable), probe);
	struct stat status;
	ASSERT_EQ(stat((folder + "/folder").c_str(), &status), 0);
	EXPECT_TRUE(S_ISDIR(status.st_mode));
}
}
