// A whole update in a child process, with the real installer over a copy of a probe program in the test's
// folder: a signed package replaces the copy and starts it with the one argument "quarzel-update"; a missing or
// foreign signature, an empty or a truncated package each end in the failure prompt with their text, and leave
// the copy byte for byte, with no temporary file beside it and nothing started.
#include "ChildProcess.h"
#include "UpdatePackages.h"

#include <sys/stat.h>

namespace
{
using namespace update_package;

constexpr int FAILED = 3;
const std::string PACKAGE_PATH = "/QZL/update/linux64";

class UpdateInstallTest : public FakeServiceTest
{
protected:
	void SetUp() override
	{
		FakeServiceTest::SetUp();
		MakeKey(folder.path, "signer");
		MakeKey(folder.path, "stranger");
		probe = ReadTextFile(QUARZEL_UPDATE_PROBE);
		ASSERT_FALSE(probe.empty());
		update = probe + "the new version";
		package = Package(update, uint32_t(update.size()));
		std::filesystem::create_directory(program.parent_path());
		WriteTextFile(program, probe);
		std::filesystem::permissions(program, std::filesystem::perms::owner_all);
	}

	// Runs the update in the child; its exit status, and what it wrote.
	int RunUpdate(std::string &output)
	{
		std::filesystem::path log = folder.path / "child.log";
		std::filesystem::remove(log);
		ChildProcess child({ QUARZEL_UPDATE_CHILD, Url(PACKAGE_PATH), authority.certificate.string(),
							   (folder.path / "signer.pub").string(), program.string() },
			{ "QUARZEL_UPDATE_PROBE_OUTPUT=" + started.string() }, log.string());
		EXPECT_TRUE(child.WaitForEnd(std::chrono::seconds(60)));
		output = ReadTextFile(log);
		return child.Exited() ? child.ExitStatus() : -1;
	}

	std::filesystem::path program = folder.path / "installed" / "quarzel";
	std::filesystem::path started = folder.path / "started";
	std::string probe;
	std::string update;
	std::string package;
};

TEST_F(UpdateInstallTest, ASignedPackageReplacesTheProgramAndStartsIt)
{
	Script(update_package::Script(PACKAGE_PATH, package, Reply(Sign(folder.path, package, "signer"))));
	std::string output;
	EXPECT_EQ(RunUpdate(output), 0) << output;
	EXPECT_EQ(ReadTextFile(started), "1\nquarzel-update\n");
	EXPECT_EQ(ReadTextFile(program), update);
	EXPECT_FALSE(std::filesystem::exists(program.string() + "-update"));
	struct stat status;
	ASSERT_EQ(stat(program.c_str(), &status), 0);
	EXPECT_EQ(status.st_mode & 07777, 0755u);
}

TEST_F(UpdateInstallTest, AnUncheckedPackageLeavesTheProgramByteForByte)
{
	const std::string corrupted = "Downloaded update is corrupted\n";
	struct Case
	{
		const char *name;
		std::string body;
		std::string signatureReply;
		std::string error;
	};
	const std::string truncated = package.substr(0, package.size() - 10);
	const Case cases[] = {
		{ "no signature", package, R"({"status": 404})", corrupted + "Update signature missing" },
		{ "foreign signature", package, Reply(Sign(folder.path, package, "stranger")),
			corrupted + "Update signature invalid" },
		{ "empty package", "", Reply(Sign(folder.path, package, "signer")), "Server did not return any data" },
		{ "truncated package", truncated, Reply(Sign(folder.path, package, "signer")),
			corrupted + "Update signature invalid" },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		Script(update_package::Script(PACKAGE_PATH, testCase.body, testCase.signatureReply));
		std::string output;
		EXPECT_EQ(RunUpdate(output), FAILED) << output;
		EXPECT_NE(output.find("Autoupdate failed\nPlease go online to manually download a newer version.\nError: " +
					  testCase.error + "\n"),
			std::string::npos)
			<< output;
		EXPECT_EQ(ReadTextFile(program), probe);
		EXPECT_FALSE(std::filesystem::exists(program.string() + "-update"));
		EXPECT_FALSE(std::filesystem::exists(started));
	}
}
}
