// The preferences: dotted-key look-ups and stores, the file's reading and writing, damaged files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "client/Client.h"
#include "FileSizeLimit.h"
#include "ScratchFolder.h"

namespace
{
// Gives the parsed value, or reports a test failure when the text is not JSON. ADD_FAILURE is used
// because gtest's ASSERT macros work only in functions returning void; the caller therefore
// carries on after bad text.
Json::Value ParseJson(const std::string &text)
{
	Json::Value value;
	Json::CharReaderBuilder builder;
	std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	std::string errors;
	if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
	{
		ADD_FAILURE() << "not JSON: " << text;
	}
	return value;
}

// Saves first and then parses the file, so the tests judge what reached the disk and not what the
// client holds in memory.
Json::Value SavedDocument(Client &client)
{
	client.SavePreferences();
	return ParseJson(ReadTextFile("quarzel.pref"));
}

// The fixture holds no Client, because a Client reads the preferences file while it is being
// constructed. Tests that need a file write it first and make the client afterwards.
class PreferencesTest : public testing::Test
{
protected:
	ScratchFolder folder;
};

TEST_F(PreferencesTest, NoFileIsAFirstRunSignedOut)
{
	Client client;
	EXPECT_TRUE(client.IsFirstRun());
	User user = client.GetSignedInUser();
	EXPECT_EQ(user.UserID, 0);
	EXPECT_EQ(user.Username, "");
	EXPECT_EQ(user.SessionID, "");
	EXPECT_EQ(user.SessionKey, "");
	EXPECT_EQ(user.UserElevation, User::ElevationNone);
	// A placeholder stands in until a message arrives from the server.
	EXPECT_EQ(client.GetMessageOfTheDay(), String("Fetching the message of the day..."));
	EXPECT_EQ(client.LookUpPrefInteger("Scale", 1), 1);
}

TEST_F(PreferencesTest, DottedKeysShareTheirNestedObject)
{
	Client client;
	client.StorePref("Renderer.ColourMode", Json::Value(3u));
	client.StorePref("Renderer.DisplayModes", Json::Value(Json::arrayValue));
	client.StorePref("Scale", Json::Value(2));
	Json::Value saved = SavedDocument(client);
	// Json::Value compares the type before the number, so a signed 3 and an unsigned 3 are
	// unequal. Parsing both sides from text gives them the same type, although 3u was stored.
	EXPECT_EQ(saved["Renderer"], ParseJson(R"({"ColourMode": 3, "DisplayModes": []})"));
	EXPECT_EQ(saved["Scale"], Json::Value(2));
	EXPECT_EQ(client.LookUpPrefUInteger("Renderer.ColourMode", 9), 3u);
	// A later store replaces what was at the end of its path.
	client.StorePref("Renderer.ColourMode", Json::Value(5u));
	EXPECT_EQ(client.LookUpPrefUInteger("Renderer.ColourMode", 9), 5u);
}

// One stored value and what each of the five typed look-ups makes of it.
struct ScalarCase
{
	const char *json;
	// Fractions are cut towards zero, 2.7 to 2 and -2.7 to -2. Numbers outside the 32-bit range,
	// such as 4294967295, give the default 1.
	int32_t integer;
	// Negative numbers give the default 7, while 4294967295 still fits.
	uint32_t unsignedInteger;
	// Null and zero are false and other numbers are true. The text and container rows show the
	// default, which is also true.
	bool boolean;
	// Null becomes an empty text, not the default; arrays and objects do give the default. Doubles
	// are printed with 17 significant digits, so 2.7 reads as "2.7000000000000002".
	const char *byteString;
	// A number inside quotes is not parsed: the text "2" gives the default 0.5.
	double number;
};

// Defaults in every look-up below: integer 1, unsigned 7, bool true, byte string "default", number 0.5.
const ScalarCase scalarCases[] = {
	{ R"("2")", 1, 7, true, "2", 0.5 },
	{ "true", 1, 1, true, "true", 1.0 },
	{ "false", 0, 0, false, "false", 0.0 },
	{ "null", 0, 0, false, "", 0.0 },
	{ "2.7", 2, 2, true, "2.7000000000000002", 2.7 },
	{ "-2.7", -2, 7, true, "-2.7000000000000002", -2.7 },
	{ "2", 2, 2, true, "2", 2.0 },
	{ "0", 0, 0, false, "0", 0.0 },
	{ "3", 3, 3, true, "3", 3.0 },
	{ "-1", -1, 7, true, "-1", -1.0 },
	{ "4294967295", 1, 4294967295u, true, "4294967295", 4294967295.0 },
	{ "1e20", 1, 7, true, "1e+20", 1e20 },
	{ "[1]", 1, 7, true, "default", 0.5 },
	{ R"({"a": 1})", 1, 7, true, "default", 0.5 },
};

TEST_F(PreferencesTest, TypedLookUpsConvertOrGiveTheDefault)
{
	Client client;
	for (const ScalarCase &scalar : scalarCases)
	{
		SCOPED_TRACE(scalar.json);
		// Each round overwrites the same key, so no row sees the value of the one before.
		client.StorePref("Section.Value", ParseJson(scalar.json));
		EXPECT_EQ(client.LookUpPrefInteger("Section.Value", 1), scalar.integer);
		EXPECT_EQ(client.LookUpPrefUInteger("Section.Value", 7), scalar.unsignedInteger);
		EXPECT_EQ(client.LookUpPrefBool("Section.Value", true), scalar.boolean);
		EXPECT_EQ(client.LookUpPrefByteString("Section.Value", "default"), scalar.byteString);
		EXPECT_EQ(client.LookUpPrefNumber("Section.Value", 0.5), scalar.number);
	}
	// With a default of true, a converted text and a refused one would look alike. Asking with
	// both defaults shows that the text is not converted.
	client.StorePref("Text", Json::Value("x"));
	EXPECT_FALSE(client.LookUpPrefBool("Text", false));
	EXPECT_TRUE(client.LookUpPrefBool("Text", true));
}

TEST_F(PreferencesTest, MissingPathsGiveTheDefaultAndAddNothing)
{
	Client client;
	client.StorePref("Scale", Json::Value(5));
	// The non-const operator[] of Json::Value inserts the members it does not find. A look-up
	// built on it would leave "Missing" in the saved file, which the isMember check below would
	// catch.
	EXPECT_EQ(client.LookUpPrefInteger("Missing.Deeper.Key", 4), 4);
	// A step through a number is a missing path too.
	EXPECT_EQ(client.LookUpPrefInteger("Scale.Inner", 4), 4);
	// The array look-ups take no default; an empty vector means missing.
	EXPECT_TRUE(client.LookUpPrefIntegerArray("Missing.Array").empty());
	Json::Value saved = SavedDocument(client);
	EXPECT_FALSE(saved.isMember("Missing"));
	EXPECT_EQ(saved["Scale"], Json::Value(5));
}

TEST_F(PreferencesTest, StringsAreStrictUtf8)
{
	Client client;
	// The two non-ASCII characters take different lengths in UTF-8: U+00FC becomes c3 bc, and
	// U+1F600 becomes the four bytes f0 9f 98 80.
	client.StorePrefString("Prop.Value", String(U"Gr\u00fc\U0001F600"));
	EXPECT_EQ(client.LookUpPrefString("Prop.Value", String("default")), String(U"Gr\u00fc\U0001F600"));
	EXPECT_EQ(client.LookUpPrefByteString("Prop.Value", ""), "Gr\xc3\xbc\xf0\x9f\x98\x80");
	// The byte ff cannot occur in UTF-8. The String look-up therefore gives its default, while the
	// ByteString look-up hands the bytes over unchanged.
	client.StorePref("Prop.Value", Json::Value("bad \xff byte"));
	EXPECT_EQ(client.LookUpPrefString("Prop.Value", String("default")), String("default"));
	// 0x110000 is one past the last code point, 0x10FFFF. The encoding fails before anything is
	// stored, so the earlier value is still there on the next line.
	EXPECT_THROW(client.StorePrefString("Prop.Value", String(1, char32_t(0x110000))), std::exception);
	EXPECT_EQ(client.LookUpPrefByteString("Prop.Value", ""), "bad \xff byte");
}

TEST_F(PreferencesTest, ArraysConvertWholeOrNotAtAll)
{
	Client client;
	client.StorePrefArray("Renderer.DisplayModes", { Json::Value(1u), Json::Value(2u), Json::Value(true) });
	// Elements convert by the same rules as single values, so true becomes 1.
	EXPECT_EQ(client.LookUpPrefUIntegerArray("Renderer.DisplayModes"), (std::vector<uint32_t>{ 1, 2, 1 }));
	client.StorePrefArray("Renderer.RenderModes", { Json::Value(1u), Json::Value("text") });
	// One element that cannot be converted empties the result; the leading 1 is not kept.
	EXPECT_TRUE(client.LookUpPrefUIntegerArray("Renderer.RenderModes").empty());
	client.StorePrefArray("Console.History", { Json::Value("a"), Json::Value("\xc3\xa9") });
	// The same two bytes come back as one code point here and unchanged from the byte string
	// look-up.
	EXPECT_EQ(client.LookUpPrefStringArray("Console.History"), (std::vector<String>{ String("a"), String(U"\u00e9") }));
	EXPECT_EQ(client.LookUpPrefByteStringArray("Console.History"), (std::vector<ByteString>{ "a", "\xc3\xa9" }));
	client.StorePref("Favorites", Json::Value("not an array"));
	EXPECT_TRUE(client.LookUpPrefByteStringArray("Favorites").empty());
	client.StorePrefArray("Numbers", { Json::Value(1.5), Json::Value(-2) });
	EXPECT_EQ(client.LookUpPrefNumberArray("Numbers"), (std::vector<double>{ 1.5, -2.0 }));
	EXPECT_EQ(client.LookUpPrefIntegerArray("Numbers"), (std::vector<int32_t>{ 1, -2 }));
	// The array that gave { 1, -2 } as signed integers is empty here, because -2 has no unsigned
	// form.
	EXPECT_TRUE(client.LookUpPrefUIntegerArray("Numbers").empty());
	EXPECT_EQ(client.LookUpPrefBoolArray("Numbers"), (std::vector<bool>{ true, true }));
}

TEST_F(PreferencesTest, AStoreThroughANumberChangesNothing)
{
	Client client;
	client.StorePref("Simulation", Json::Value(5));
	// A number cannot hold members. The store is dropped without an exception, and the 5 is not
	// replaced by an object.
	client.StorePref("Simulation.EdgeMode", Json::Value(1));
	client.StorePref("Deep.Path.Value", Json::Value(1));
	// The same rule further down: the previous store created "Deep" and "Path", and the number at
	// the end of that path now blocks this one.
	client.StorePref("Deep.Path.Value.Below", Json::Value(2));
	Json::Value saved = SavedDocument(client);
	EXPECT_EQ(saved["Simulation"], Json::Value(5));
	EXPECT_EQ(saved["Deep"], ParseJson(R"({"Path": {"Value": 1}})"));
}

TEST_F(PreferencesTest, TheFileKeepsTheUserAndUnknownMembers)
{
	// "Extra" is a member the client has no use for; it must come through a load and a save
	// unchanged.
	WriteTextFile("quarzel.pref", R"({"Extra": {"Kept": [1, "two"]}, "Scale": 3,
		"User": {"ID": 42, "Username": "sandy", "SessionID": "sid", "SessionKey": "key", "Elevation": "Mod"}})");
	Client client;
	EXPECT_FALSE(client.IsFirstRun());
	User user = client.GetSignedInUser();
	EXPECT_EQ(user.UserID, 42);
	EXPECT_EQ(user.Username, "sandy");
	EXPECT_EQ(user.SessionID, "sid");
	EXPECT_EQ(user.SessionKey, "key");
	EXPECT_EQ(user.UserElevation, User::ElevationModerator);
	EXPECT_EQ(client.LookUpPrefInteger("Scale", 1), 3);

	User admin(7, "root");
	admin.SessionID = "s2";
	admin.SessionKey = "k2";
	admin.UserElevation = User::ElevationAdmin;
	client.SetSignedInUser(admin);
	Json::Value saved = SavedDocument(client);
	EXPECT_EQ(saved["Extra"], ParseJson(R"({"Kept": [1, "two"]})"));
	// The block is compared as a whole, so nothing of the previous user may remain in it.
	EXPECT_EQ(saved["User"], ParseJson(R"({"ID": 7, "Username": "root", "SessionID": "s2", "SessionKey": "k2",
		"Elevation": "Admin"})"));
	// Tab-indented, as the library writes by default.
	EXPECT_NE(ReadTextFile("quarzel.pref").find("\n\t\"Extra\""), std::string::npos);
	// The word struct is needed, because the function stat hides the type of the same name.
	struct stat status;
	ASSERT_EQ(stat("quarzel.pref", &status), 0);
	// The mask drops the file type bits. The file holds the session key, so only its owner may
	// read or write it.
	EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(PreferencesTest, SigningOutStoresANullUser)
{
	WriteTextFile("quarzel.pref", R"({"User": null})");
	Client client;
	EXPECT_EQ(client.GetSignedInUser().UserID, 0);
	EXPECT_TRUE(SavedDocument(client)["User"].isNull());
	client.SetSignedInUser(User(5, "x"));
	EXPECT_EQ(SavedDocument(client)["User"]["ID"], Json::Value(5));
	client.SetSignedInUser(User());
	Json::Value saved = SavedDocument(client);
	// Asking for a member that is absent also gives null, so its presence is checked first.
	ASSERT_TRUE(saved.isMember("User"));
	EXPECT_TRUE(saved["User"].isNull());
}

TEST_F(PreferencesTest, ABadUserBlockOnlySignsOut)
{
	// A number, an array, an id of the wrong type and a name of the wrong type: each is valid JSON
	// that does not describe a user.
	const char *blocks[] = {
		R"("User": 5)",
		R"("User": [1])",
		R"("User": {"ID": "abc", "Username": "x"})",
		R"("User": {"ID": 3, "Username": {"a": 1}})",
	};
	for (const char *block : blocks)
	{
		SCOPED_TRACE(block);
		WriteTextFile("quarzel.pref", std::string(R"({"Scale": 4, )") + block + "}");
		Client client;
		EXPECT_FALSE(client.IsFirstRun());
		EXPECT_EQ(client.GetSignedInUser().UserID, 0);
		// The bad block costs the sign-in alone; the setting beside it is still read.
		EXPECT_EQ(client.LookUpPrefInteger("Scale", 1), 4);
	}
	// This client reads what the last round left on disk, and saving writes null for the user.
	Client client;
	EXPECT_TRUE(SavedDocument(client)["User"].isNull());
}

TEST_F(PreferencesTest, ADamagedFileIsSetAsideAndTheDefaultsRun)
{
	// A cut-off object, an array, an empty file and a bare number. The array and the number are
	// valid JSON, but the top level must be an object.
	const char *contents[] = { "{\"Scale\": 3", "[1, 2]", "", "17" };
	for (const char *content : contents)
	{
		SCOPED_TRACE(content);
		WriteTextFile("quarzel.pref", content);
		// The capture surrounds the constructor, since that is where the file is read and the
		// damage reported.
		testing::internal::CaptureStderr();
		Client client;
		std::string message = testing::internal::GetCapturedStderr();
		// A damaged file still counts as an earlier run, even though the defaults apply.
		EXPECT_FALSE(client.IsFirstRun());
		EXPECT_EQ(client.LookUpPrefInteger("Scale", 1), 1);
		// The content is kept unchanged under the new name, and each round replaces the copy set
		// aside by the one before.
		EXPECT_EQ(ReadTextFile("quarzel.pref.damaged"), content);
		EXPECT_FALSE(std::filesystem::exists("quarzel.pref"));
		ASSERT_FALSE(message.empty());
		// The first line break is also the last character, so the report is exactly one line.
		EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
		EXPECT_NE(message.find("quarzel.pref.damaged"), std::string::npos) << message;
		client.StorePref("Scale", Json::Value(2));
		EXPECT_EQ(SavedDocument(client)["Scale"], Json::Value(2));
	}
	// The parser's reason is part of the line.
	WriteTextFile("quarzel.pref", "{\"Scale\": }");
	testing::internal::CaptureStderr();
	Client client;
	std::string message = testing::internal::GetCapturedStderr();
	// In {"Scale": } the closing brace, found where a value should be, is the eleventh character.
	EXPECT_NE(message.find("Line 1, Column 11"), std::string::npos) << message;
}

TEST_F(PreferencesTest, AFailedWriteLeavesTheOldFileWhole)
{
	const std::string old = R"({"Scale": 2, "User": null})";
	WriteTextFile("quarzel.pref", old);
	Client client;
	// 200 characters make the new document far larger than the 64 bytes allowed below.
	client.StorePrefString("Prop.Value", String(std::u32string(200, U'x')));
	{
		// The inner block ends the limit before the file is read and saved again.
		FileSizeLimit limit(64);
		client.SavePreferences();
	}
	EXPECT_EQ(ReadTextFile("quarzel.pref"), old);
	std::vector<std::string> names;
	for (const auto &entry : std::filesystem::directory_iterator("."))
	{
		names.push_back(entry.path().filename().string());
	}
	// The old file is the one entry left, so the failed write leaves no partial file under another
	// name.
	EXPECT_EQ(names, std::vector<std::string>{ "quarzel.pref" });
	// The failure did not lose the stored value: the same client writes it once there is room.
	client.SavePreferences();
	EXPECT_EQ(ParseJson(ReadTextFile("quarzel.pref"))["Prop"]["Value"], Json::Value(std::string(200, 'x')));
}
}
