// Settings from the environment: sound server addresses replace the defaults, anything that would change where
// a request goes is refused with a problem named, and the key file's text becomes the update key.
#include "client/ClientSettingsEnvironment.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// Starts from default settings and answers look-ups from the map, so the real environment plays no
// part. An unset name gives a null pointer and an empty value gives "". The pointers lead into the
// map, which stays alive for the whole call.
ClientSettings WithVariables(const std::map<std::string, std::string> &variables, std::vector<ByteString> &problems)
{
	return SettingsWithEnvironment(
		ClientSettings(),
		[&](const char *name) -> const char * {
			auto found = variables.find(name);
			return found == variables.end() ? nullptr : found->second.c_str();
		},
		problems);
}

TEST(ClientSettingsEnvironment, ServerAddressesAreTakenOnlyWhenTheyNameAHost)
{
	struct Case
	{
		std::string value;
		bool taken;
	};
	// Host with port, plain name and bracketed IPv6 address pass. The refused values would alter a
	// URL built from them: "/steal?" adds a path and a query, and text before "@" is read as user
	// information, leaving what follows as the host. A line break could start a new header line.
	const Case cases[] = {
		{ "127.0.0.1:8443", true },
		{ "saves.example.org", true },
		{ "[::1]:443", true },
		{ "", false },
		{ "evil.example/steal?", false },
		{ "user@evil.example", false },
		{ "two words", false },
		{ "host\r\nX-Injected: 1", false },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.value);
		std::vector<ByteString> problems;
		ClientSettings settings = WithVariables({ { "QUARZEL_MAIN_SERVER", testCase.value },
													{ "QUARZEL_STATIC_SERVER", testCase.value },
													{ "QUARZEL_ALTERNATIVE_SERVER", testCase.value } },
			problems);
		ClientSettings defaults;
		// A refused value leaves the default in place instead of an empty address.
		EXPECT_EQ(settings.mainServer, testCase.taken ? ByteString(testCase.value) : defaults.mainServer);
		EXPECT_EQ(settings.staticServer, testCase.taken ? ByteString(testCase.value) : defaults.staticServer);
		EXPECT_EQ(settings.alternativeServer, testCase.taken ? ByteString(testCase.value) : defaults.alternativeServer);
		// Each of the three variables reports its own problem, hence 3 for one bad value.
		EXPECT_EQ(problems.size(), testCase.taken ? 0u : 3u);
	}
}

TEST(ClientSettingsEnvironment, FilesAndReaderAreTakenAndAMissingKeyFileIsAProblem)
{
	ScratchFolder folder;
	// The key is compared as a whole below, including its line breaks and the last one.
	WriteTextFile(folder.path / "update.pub", "-----BEGIN PUBLIC KEY-----\nkey\n-----END PUBLIC KEY-----\n");
	std::vector<ByteString> problems;
	ClientSettings settings = WithVariables({ { "QUARZEL_CERTIFICATE_AUTHORITY_FILE", "/etc/test-ca.pem" },
												{ "QUARZEL_UPDATE_PUBLIC_KEY_FILE", (folder.path / "update.pub").string() },
												{ "QUARZEL_AUTHORSHIP_READER", "sandy" } },
		problems);
	// The test does not create the certificate file, yet no problem is reported: its path is
	// stored without being opened here.
	EXPECT_TRUE(problems.empty());
	EXPECT_EQ(settings.certificateAuthorityFile, "/etc/test-ca.pem");
	EXPECT_EQ(settings.updatePublicKey, "-----BEGIN PUBLIC KEY-----\nkey\n-----END PUBLIC KEY-----\n");
	EXPECT_EQ(settings.authorshipReader, "sandy");

	// A file that is absent and a folder in its place are treated alike.
	for (const std::string &path : { (folder.path / "missing.pub").string(), folder.path.string() })
	{
		SCOPED_TRACE(path);
		// Problems are added to the list, so it is emptied before each round.
		problems.clear();
		settings = WithVariables({ { "QUARZEL_UPDATE_PUBLIC_KEY_FILE", path } }, problems);
		EXPECT_EQ(problems.size(), 1u);
		EXPECT_TRUE(settings.updatePublicKey.empty()) << "without a key every update stays refused";
	}
}

TEST(ClientSettingsEnvironment, NothingSetLeavesTheDefaults)
{
	std::vector<ByteString> problems;
	ClientSettings settings = WithVariables({}, problems);
	ClientSettings defaults;
	// An unset variable is no problem, unlike one set to an empty text, which the address test
	// counts as refused.
	EXPECT_TRUE(problems.empty());
	EXPECT_EQ(settings.mainServer, defaults.mainServer);
	EXPECT_EQ(settings.certificateAuthorityFile, defaults.certificateAuthorityFile);
	EXPECT_EQ(settings.updatePublicKey, defaults.updatePublicKey);
}
}
