// The update download against the loopback service: a package signed by a throwaway key reaches the installer
// whole; a missing or wrong signature, a missing key, an empty, short, truncated or broken package and a failed
// download or installation each end in the failure prompt with their own text, and nothing reaches the installer.
#include "FakeService.h"
#include "GuiTestSupport.h"

#include "client/Client.h"
#include "client/ClientSettings.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Panel.h"
#include "gui/update/UpdateActivity.h"

#include <bzlib.h>

namespace
{
constexpr int RETURN = 13;
constexpr int ESCAPE = 27;
const std::string PROGRAM = "#!/bin/sh\necho the new program\n" + std::string(3000, 'q');

std::string Base64(const std::string &bytes)
{
	static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string text;
	for (size_t index = 0; index < bytes.size(); index += 3)
	{
		uint32_t group = uint32_t(static_cast<unsigned char>(bytes[index])) << 16;
		if (index + 1 < bytes.size())
		{
			group |= uint32_t(static_cast<unsigned char>(bytes[index + 1])) << 8;
		}
		if (index + 2 < bytes.size())
		{
			group |= uint32_t(static_cast<unsigned char>(bytes[index + 2]));
		}
		text += digits[group >> 18 & 63];
		text += digits[group >> 12 & 63];
		text += index + 1 < bytes.size() ? digits[group >> 6 & 63] : '=';
		text += index + 2 < bytes.size() ? digits[group & 63] : '=';
	}
	return text;
}

std::string Package(const std::string &program, uint32_t announcedSize)
{
	std::string stream(program.size() + 1024, '\0');
	unsigned int length = static_cast<unsigned int>(stream.size());
	EXPECT_EQ(BZ2_bzBuffToBuffCompress(stream.data(), &length, const_cast<char *>(program.data()),
				  static_cast<unsigned int>(program.size()), 9, 0, 0),
		BZ_OK);
	stream.resize(length);
	std::string header = "BuTT";
	for (int shift = 0; shift < 32; shift += 8)
	{
		header += char(announcedSize >> shift & 0xFF);
	}
	return header + stream;
}

std::string Reply(const std::string &body)
{
	return R"({"body_base64": ")" + Base64(body) + R"("})";
}

class UpdateDownloadTest : public FakeServiceTest
{
protected:
	void SetUp() override
	{
		FakeServiceTest::SetUp();
		FreshEngine();
		MakeKey("signer");
		MakeKey("stranger");
		UseKey(ReadTextFile(folder.path / "signer.pub"));
	}
	void TearDown() override
	{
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
	void MakeKey(const std::string &name)
	{
		std::filesystem::path output = folder.path / "openssl.log";
		std::filesystem::path key = folder.path / (name + ".key");
		ASSERT_EQ(fake_service::Run({ "openssl", "genpkey", "-algorithm", "ed25519", "-out", key }, output), 0);
		ASSERT_EQ(fake_service::Run({ "openssl", "pkey", "-in", key, "-pubout", "-out", folder.path / (name + ".pub") },
					  output),
			0);
	}
	static void UseKey(const std::string &publicKey)
	{
		ClientSettings settings = ClientSettings::Current();
		settings.updatePublicKey = publicKey;
		ClientSettings::Apply(settings);
	}
	std::string Sign(const std::string &bytes, const std::string &signer)
	{
		std::filesystem::path data = folder.path / "signed.bin";
		std::filesystem::path signature = folder.path / "signed.sig";
		WriteTextFile(data, bytes);
		EXPECT_EQ(fake_service::Run({ "openssl", "pkeyutl", "-sign", "-rawin", "-inkey", folder.path / (signer + ".key"),
						  "-in", data, "-out", signature },
					  folder.path / "openssl.log"),
			0);
		return ReadTextFile(signature);
	}
	void Serve(const std::string &package, const std::string &signatureReply)
	{
		Script(R"({"/QZL/update/linux64": )" + Reply(package) + R"(, "/QZL/update/linux64.sig": )" + signatureReply +
			   "}");
	}
	void ServeSigned(const std::string &package)
	{
		Serve(package, Reply(Sign(package, "signer")));
	}

	// Runs the activity until the program is told to end or the failure prompt is up.
	void Run()
	{
		new UpdateActivity(Url("/QZL/update/linux64"), [this](const void *bytes, int length) {
			installed.push_back(std::string(static_cast<const char *>(bytes), size_t(length)));
			return installerResult;
		});
		bool ended = fake_service::WaitFor(
			[&] {
				Engine().Tick();
				return !Engine().Running() || dynamic_cast<ConfirmPrompt *>(Engine().GetTopWindow());
			},
			std::chrono::seconds(20));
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
		EXPECT_TRUE(installed.empty());
		EXPECT_TRUE(Engine().Running());
		Answer(answer);
		EXPECT_FALSE(Engine().Running());
	}
	// Confirms with Enter, or cancels with Escape.
	static void Answer(bool confirm)
	{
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
	std::string truncated = package.substr(0, package.size() / 2);
	std::string broken = "BuTT" + std::string("\x10\0\0\0", 4) + std::string(8, 'z');
	std::string undersized = Package(PROGRAM, 100);
	std::string oversized = Package(PROGRAM, 0x10000001);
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
		FreshEngine();
		Serve(testCase.body, testCase.signatureReply);
		Run();
		ExpectFailure(testCase.error);
	}
}

TEST_F(UpdateDownloadTest, WithoutAKeyEveryUpdateIsRefusedUnfetched)
{
	UseKey("");
	ServeSigned(Package(PROGRAM, uint32_t(PROGRAM.size())));
	Run();
	ExpectFailure("Downloaded update is corrupted\nNo update key set");
	for (const Json::Value &request : Requests())
	{
		EXPECT_EQ(request["path"].asString(), "/QZL/update/linux64");
	}
}

TEST_F(UpdateDownloadTest, FailedDownloadGivesTheStatus)
{
	Script(R"({"/QZL/update/linux64": {"status": 404}})");
	Run();
	ExpectFailure("Could not download update: Server responded with Status 404");
}

TEST_F(UpdateDownloadTest, FailedInstallationClearsTheFlagAndCancellingAlsoEndsTheProgram)
{
	installerResult = 1;
	ServeSigned(Package(PROGRAM, uint32_t(PROGRAM.size())));
	Run();
	EXPECT_EQ(installed.size(), 1u);
	installed.clear();
	ExpectFailure("Update failed - try downloading a new version.", false);
	EXPECT_FALSE(Client::Instance().LookUpPrefBool("version.update", true));
}
}
