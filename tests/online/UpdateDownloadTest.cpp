// The update download against the loopback service: a package signed by a throwaway key reaches the installer
// whole; a missing or wrong signature, a missing key, an empty, short, truncated or broken package and a failed
// download or installation each end in the failure prompt with their own text, and nothing reaches the installer.
#include "GuiTestSupport.h"
#include "UpdatePackages.h"

#include "client/Client.h"
#include "client/ClientSettings.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Panel.h"
#include "gui/update/UpdateActivity.h"

namespace
{
using namespace update_package;

// Runs the whole update activity, from download to installer call, with a test installer that
// records the bytes it is given. SetUp makes two key pairs and sets the public half of "signer" as
// the update key. A test then serves a package and a signature reply, calls Run, and checks
// installed or passes the expected error to ExpectFailure. Both endings stop the engine, so a
// further run within one test needs FreshEngine first.
constexpr int RETURN = 13;
constexpr int ESCAPE = 27;
// 31 characters of script and 3000 of filling, 3031 in all.
const std::string PROGRAM = "#!/bin/sh\necho the new program\n" + std::string(3000, 'q');

class UpdateDownloadTest : public FakeServiceTest
{
protected:
	void SetUp() override
	{
		FakeServiceTest::SetUp();
		FreshEngine();
		MakeKey(folder.path, "signer");
		// A valid pair whose public half is not set as the update key, for signatures that must be
		// refused.
		MakeKey(folder.path, "stranger");
		UseKey(ReadTextFile(folder.path / "signer.pub"));
	}
	void TearDown() override
	{
		// The engine holds plain pointers to the canvas and the front end, so it goes before those
		// members are destroyed.
		ui::Engine::ResetInstance();
		FakeServiceTest::TearDown();
	}
	void FreshEngine()
	{
		ui::Engine::ResetInstance();
		ui::Engine &engine = Engine();
		engine.canvas = canvas.get();
		engine.frontEnd = &frontEnd;
		engine.Begin(WINDOWW, WINDOWH);
		Engine().ShowWindow(new ui::Window(ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH)));
	}
	static ui::Engine &Engine()
	{
		return ui::Engine::Instance();
	}
	static void UseKey(const std::string &publicKey)
	{
		// Starts from the current settings so that Apply changes nothing but the key.
		ClientSettings settings = ClientSettings::Current();
		settings.updatePublicKey = publicKey;
		ClientSettings::Apply(settings);
	}
	std::string Sign(const std::string &bytes, const std::string &signer)
	{
		// The namespace has to be spelled out, because the member of the same name hides the
		// function.
		return update_package::Sign(folder.path, bytes, signer);
	}
	void Serve(const std::string &package, const std::string &signatureReply)
	{
		FakeServiceTest::Script(update_package::Script("/QZL/update/linux64", package, signatureReply));
	}
	void ServeSigned(const std::string &package)
	{
		Serve(package, Reply(Sign(package, "signer")));
	}

	// Runs the activity until the program is told to end or the failure prompt is up.
	void Run()
	{
		new UpdateActivity(Url("/QZL/update/linux64"), [this](const void *bytes, int length) {
			// Copies by length, so zero bytes survive and the string does not depend on the
			// activity's buffer.
			installed.push_back(std::string(static_cast<const char *>(bytes), size_t(length)));
			// Read when the installer runs, so a test has to set it before Run. Zero reports
			// success.
			return installerResult;
		});
		bool ended = fake_service::WaitFor(
			[&] {
				Engine().Tick();
				// A successful installation stops the engine; a failure leaves it running behind
				// the prompt until that is answered.
				return !Engine().Running() || dynamic_cast<ConfirmPrompt *>(Engine().GetTopWindow());
			},
			std::chrono::seconds(20));
		// Leaves only Run when it fails; the calling test goes on to its own checks.
		ASSERT_TRUE(ended);
	}
	// The labels of the top window and of its panels, joined by "|".
	static std::string TopTexts()
	{
		std::string text;
		ui::Window *top = Engine().GetTopWindow();
		for (int index = 0; top && index < top->GetComponentCount(); ++index)
		{
			ui::Component *component = top->GetComponent(index);
			if (auto *label = dynamic_cast<ui::Label *>(component))
			{
				text += label->GetText().EncodeUtf8() + "|";
			}
			auto *panel = dynamic_cast<ui::Panel *>(component);
			for (int child = 0; panel && child < panel->GetChildCount(); ++child)
			{
				if (auto *label = dynamic_cast<ui::Label *>(panel->GetChild(child)))
				{
					text += label->GetText().EncodeUtf8() + "|";
				}
			}
		}
		return text;
	}
	void ExpectFailure(const std::string &error, bool answer = true)
	{
		ASSERT_NE(dynamic_cast<ConfirmPrompt *>(Engine().GetTopWindow()), nullptr);
		EXPECT_EQ(TopTexts(),
			"Autoupdate failed|Please go online to manually download a newer version.\nError: " + error + "|");
		// A test whose installer did run has to clear the list before it comes here.
		EXPECT_TRUE(installed.empty());
		EXPECT_TRUE(Engine().Running());
		Answer(answer);
		EXPECT_FALSE(Engine().Running());
	}
	// Confirms with Enter, or cancels with Escape.
	static void Answer(bool confirm)
	{
		// The prompt takes input one tick after it appeared.
		Engine().Tick();
		Engine().onKeyPress(confirm ? RETURN : ESCAPE, 0, false, false, false, false);
		Engine().Tick();
	}

	std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>();
	ui::HeadlessFrontEnd frontEnd;
	std::vector<std::string> installed;
	int installerResult = 0;
};

TEST_F(UpdateDownloadTest, SignedPackageReachesTheInstallerWholeAndEndsTheProgram)
{
	ServeSigned(Package(PROGRAM, uint32_t(PROGRAM.size())));
	Run();
	ASSERT_EQ(installed.size(), 1u);
	EXPECT_EQ(installed[0], PROGRAM);
	EXPECT_FALSE(Engine().Running());
	// The fallback is false, so the flag must really have been set; the next line checks that it
	// reached the file as well.
	EXPECT_TRUE(Client::Instance().LookUpPrefBool("version.update", false));
	EXPECT_NE(ReadTextFile(folder.path / "quarzel.pref").find("\"update\" : true"), std::string::npos);
}

TEST_F(UpdateDownloadTest, FailuresAreShownAndNothingReachesTheInstaller)
{
	const std::string package = Package(PROGRAM, uint32_t(PROGRAM.size()));
	const std::string corrupted = "Downloaded update is corrupted\n";
	struct Case
	{
		const char *name;
		std::string body;
		std::string signatureReply;
		std::string error;
	};
	// Served with the signature of the whole package, so the signature check is what catches the
	// cut.
	std::string truncated = package.substr(0, package.size() / 2);
	// The explicit length keeps the zero bytes in the string. With 4 + 4 + 8 = 16 bytes it is one
	// longer than the package refused as too short, so it gets as far as decompression.
	std::string broken = "BuTT" + std::string("\x10\0\0\0", 4) + std::string(8, 'z');
	// Announces 100 bytes for 3031 bytes of content, so bzip2 runs out of output space and reports
	// -8; its -5 in the case before means that the stream's magic is wrong.
	std::string undersized = Package(PROGRAM, 100);
	// 268435457 bytes, one more than 256 MiB.
	std::string oversized = Package(PROGRAM, 0x10000001);
	// The signature is checked before the format, so the cases about format and size sign the very
	// bytes they serve. The empty package is reported as no data although its signature does not
	// fit, so that check comes earlier still.
	const std::vector<Case> cases = {
		{ "no signature", package, R"({"status": 404})", corrupted + "Update signature missing" },
		{ "empty signature", package, R"({"body": ""})", corrupted + "Update signature missing" },
		{ "signature by another key", package, Reply(Sign(package, "stranger")), corrupted + "Update signature invalid" },
		{ "signature cut short", package, Reply(Sign(package, "signer").substr(0, 63)),
			corrupted + "Update signature invalid" },
		{ "truncated package", truncated, Reply(Sign(package, "signer")), corrupted + "Update signature invalid" },
		{ "empty package", "", Reply(Sign(package, "signer")), "Server did not return any data" },
		{ "fifteen bytes", package.substr(0, 15), Reply(Sign(package.substr(0, 15), "signer")),
			corrupted + "Unsufficient data, got 15 bytes" },
		{ "wrong magic", "BuTX" + package.substr(4), Reply(Sign("BuTX" + package.substr(4), "signer")),
			corrupted + "Invalid update format" },
		{ "stream that is no bzip2", broken, Reply(Sign(broken, "signer")),
			corrupted + "Unable to decompress update: -5" },
		{ "announced size too small", undersized, Reply(Sign(undersized, "signer")),
			corrupted + "Unable to decompress update: -8" },
		{ "announced size too large", oversized, Reply(Sign(oversized, "signer")),
			corrupted + "Unable to allocate 268435457 bytes of memory for decompression" },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		// The answer to the previous prompt stopped the engine.
		FreshEngine();
		Serve(testCase.body, testCase.signatureReply);
		Run();
		ExpectFailure(testCase.error);
	}
}

TEST_F(UpdateDownloadTest, WithoutAKeyEveryUpdateIsRefusedUnfetched)
{
	UseKey("");
	// The package is properly signed, so the absent key is the one reason left to refuse it.
	ServeSigned(Package(PROGRAM, uint32_t(PROGRAM.size())));
	Run();
	ExpectFailure("Downloaded update is corrupted\nNo update key set");
	// No path but the package's own may appear in the log; an empty log passes too.
	for (const Json::Value &request : Requests())
	{
		EXPECT_EQ(request["path"].asString(), "/QZL/update/linux64");
	}
}

TEST_F(UpdateDownloadTest, FailedDownloadGivesTheStatus)
{
	Script(R"({"/QZL/update/linux64": {"status": 404}})");
	Run();
	// The message lacks the "corrupted" line, which belongs to packages that did arrive.
	ExpectFailure("Could not download update: Server responded with Status 404");
}

TEST_F(UpdateDownloadTest, FailedInstallationClearsTheFlagAndCancellingAlsoEndsTheProgram)
{
	installerResult = 1;
	ServeSigned(Package(PROGRAM, uint32_t(PROGRAM.size())));
	Run();
	// One call shows that the package passed the checks and that it was the installer that failed.
	EXPECT_EQ(installed.size(), 1u);
	// ExpectFailure demands an empty list.
	installed.clear();
	ExpectFailure("Update failed - try downloading a new version.", false);
	// The fallback is true here, so the flag must be stored as false; an absent one would fail the
	// check.
	EXPECT_FALSE(Client::Instance().LookUpPrefBool("version.update", true));
}
}
