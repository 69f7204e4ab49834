// The online screens in a real window, driven by real X input, against the loopback HTTPS service: the user
// signs in, searches, opens a save's preview, comments on it and opens the save on the field. After each step
// the window is captured from the X server, kept as a PNG in the build folder and read back by the independent
// decoder, and the service's log shows what the step sent. No copy of the password may be left behind.
#include "FakeService.h"
#include "WindowSession.h"

#include "client/GameSave.h"
#include "common/ImageWriters.h"
#include "graphics/PixelBuffer.h"
#include "simulation/ElementNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

namespace
{
constexpr int SAVE_ID = 2718;
constexpr int OTHER_SAVE_ID = 3141;
constexpr int USER_ID = 42;
const std::string USER_NAME = "walker";
const std::string PASSWORD = "Quartz-Passphrase-7319";
const std::string QUERY = "bridge";
const std::string COMMENT = "Lovely falling dust";
constexpr int FIELD_WIDTH = 612;
constexpr int FIELD_HEIGHT = 384;
constexpr int FIELD_BLOCKS_WIDE = FIELD_WIDTH / 4;
constexpr int FIELD_BLOCKS_HIGH = FIELD_HEIGHT / 4;
// DUST as the renderer draws it: its element colour.
constexpr uint32_t DUST_COLOUR = 0xFFE0A0;
// The thumbnails are of one colour each, so that a tile showing one, at any scale, shows that colour.
constexpr uint32_t THUMBNAIL_COLOURS[] = { 0x2080D0, 0xD04020 };
// The preview draws a line of white at alpha 100 under each comment, about 200 pixels long.
constexpr uint32_t COMMENT_LINE_COLOUR = 0x636363;
constexpr int COMMENT_LINE_PIXELS = 200;
constexpr int THUMBNAIL_WIDTH = 153;
constexpr int THUMBNAIL_HEIGHT = 96;

struct Spot
{
	int x, y;
};

struct Area
{
	int left, top, right, bottom;
};

// The game screen's bottom row; the browser's first tile below its search row (no tag block once a query is
// typed); the preview, centred in the window (516 by 342 from (56, 41)): its picture, comment box, Submit and
// Open buttons, and its comment list.
constexpr Spot SEARCH_BUTTON{ 9, 415 };
constexpr Spot SIGN_IN_BUTTON{ 500, 415 };
constexpr Spot FIRST_TILE{ 63, 75 };
constexpr Area FIRST_TILE_AREA{ 2, 29, 125, 121 };
constexpr Spot COMMENT_BOX{ 446, 372 };
constexpr Spot SUBMIT_BUTTON{ 552, 373 };
constexpr Spot OPEN_BUTTON{ 81, 373 };
constexpr Area PREVIEW_PICTURE{ 56, 41, 362, 233 };
constexpr Area COMMENT_LIST{ 364, 42, 570, 355 };
constexpr Area FIELD{ 0, 0, FIELD_WIDTH, FIELD_HEIGHT };

int CountColour(const DecodedPng &picture, uint32_t colour, Area area)
{
	int count = 0;
	for (int y = area.top; y < area.bottom && y < picture.height; ++y)
	{
		auto row = picture.pixels.begin() + size_t(y) * picture.width;
		count += int(std::count(row + area.left, row + std::min(area.right, picture.width), colour));
	}
	return count;
}

int CommentsShown(const DecodedPng &picture)
{
	return CountColour(picture, COMMENT_LINE_COLOUR, COMMENT_LIST) / COMMENT_LINE_PIXELS;
}

std::string Base64(const std::string &bytes)
{
	static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string text;
	for (size_t index = 0; index < bytes.size(); index += 3)
	{
		size_t left = bytes.size() - index;
		uint32_t group = uint32_t(uint8_t(bytes[index])) << 16;
		group |= left > 1 ? uint32_t(uint8_t(bytes[index + 1])) << 8 : 0;
		group |= left > 2 ? uint32_t(uint8_t(bytes[index + 2])) : 0;
		text += digits[group >> 18 & 63];
		text += digits[group >> 12 & 63];
		text += left > 1 ? digits[group >> 6 & 63] : '=';
		text += left > 2 ? digits[group & 63] : '=';
	}
	return text;
}

Json::Value BytesReply(const std::vector<char> &bytes)
{
	Json::Value reply;
	reply["body_base64"] = Base64(std::string(bytes.begin(), bytes.end()));
	return reply;
}

Json::Value JsonReply(const Json::Value &value)
{
	Json::Value reply;
	reply["body"] = Json::writeString(Json::StreamWriterBuilder(), value);
	return reply;
}

// A paused save of the whole field with a block of DUST in its middle.
std::vector<char> SaveBytes()
{
	GameSave save(FIELD_BLOCKS_WIDE, FIELD_BLOCKS_HIGH);
	save.paused = true;
	for (int y = 160; y < 200; ++y)
	{
		for (int x = 260; x < 340; ++x)
		{
			Particle dust{};
			dust.type = PT_DUST;
			dust.x = float(x);
			dust.y = float(y);
			dust.temp = 295.15f;
			save.AddParticle(dust);
		}
	}
	return save.Serialise();
}

std::vector<char> Thumbnail(uint32_t colour)
{
	std::vector<uint32_t> pixels(size_t(THUMBNAIL_WIDTH) * THUMBNAIL_HEIGHT, colour);
	return EncodeQZi(PixelBuffer(pixels.data(), THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT));
}

Json::Value ListEntry(int id, const std::string &name)
{
	Json::Value entry;
	entry["ID"] = id;
	entry["Created"] = 1700000000;
	entry["Updated"] = 1700000000;
	entry["ScoreUp"] = 12;
	entry["ScoreDown"] = 3;
	entry["Username"] = "builder";
	entry["Name"] = name;
	entry["Version"] = 0;
	entry["Published"] = true;
	return entry;
}

Json::Value Comment(const std::string &id, const std::string &name, const std::string &text)
{
	Json::Value comment;
	comment["UserID"] = id;
	comment["Username"] = name;
	comment["FormattedUsername"] = name;
	comment["Text"] = text;
	return comment;
}

class OnlineWalkTest : public WindowSessionTest
{
protected:
	void SetUp() override
	{
		WindowSessionTest::SetUp();
		service.Start();
		comments.append(Comment("7", "reader", "Nice bridge"));
		Serve();
	}

	void TearDown() override
	{
		service.Stop();
	}

	// Every route of the walk; the comment list is the one the test keeps.
	void Serve()
	{
		Json::Value record;
		record["ID"] = SAVE_ID;
		record["ScoreUp"] = 12;
		record["ScoreDown"] = 3;
		record["ScoreMine"] = 0;
		record["Username"] = "builder";
		record["Name"] = "Dust bridge";
		record["Description"] = "A block of dust waiting to fall";
		record["DateCreated"] = 1700000000;
		record["Date"] = 1700000000;
		record["Published"] = true;
		record["Favourite"] = false;
		record["Comments"] = int(comments.size());
		record["Views"] = 99;
		record["Version"] = 0;
		record["Tags"].append("dust");
		Json::Value login;
		login["Status"] = 1;
		login["UserID"] = USER_ID;
		login["SessionID"] = "session-of-walker";
		login["SessionKey"] = "key-of-walker";
		login["Elevation"] = "None";
		Json::Value list;
		list["Count"] = 2;
		list["Saves"].append(ListEntry(SAVE_ID, "Dust bridge"));
		list["Saves"].append(ListEntry(OTHER_SAVE_ID, "Other bridge"));
		Json::Value tags;
		tags["TagTotal"] = 1;
		tags["Tags"][0]["Tag"] = "dust";
		tags["Tags"][0]["Count"] = 3;
		Json::Value startup;
		startup["Session"] = true;
		Json::Value alternativeStartup;
		alternativeStartup["MessageOfTheDay"] = "Welcome to the loopback service";
		Json::Value accepted;
		accepted["Status"] = 1;

		Json::Value script;
		script["/Startup.json"] = JsonReply(startup);
		script["/QZL/Startup.json"] = JsonReply(alternativeStartup);
		script["/Login.json"] = JsonReply(login);
		script["/Browse.json"] = JsonReply(list);
		script["/Browse/Tags.json"] = JsonReply(tags);
		script["/" + std::to_string(SAVE_ID) + "_small.qzi"] = BytesReply(Thumbnail(THUMBNAIL_COLOURS[0]));
		script["/" + std::to_string(OTHER_SAVE_ID) + "_small.qzi"] = BytesReply(Thumbnail(THUMBNAIL_COLOURS[1]));
		script["/Browse/View.json"] = JsonReply(record);
		script["/" + std::to_string(SAVE_ID) + ".qzs"] = BytesReply(SaveBytes());
		script["/Browse/Comments.json"] = JsonReply(comments);
		// The comment itself is posted to the list's path with only the save's id in the query.
		script["/Browse/Comments.json?ID=" + std::to_string(SAVE_ID)] = JsonReply(accepted);
		service.Script(Json::writeString(Json::StreamWriterBuilder(), script));
	}

	std::unique_ptr<ChildProcess> StartOnlineProgram()
	{
		return std::make_unique<ChildProcess>(std::vector<std::string>{ QUARZEL_EXECUTABLE, "ddir", data },
			std::vector<std::string>{ "DISPLAY=" + display, "SDL_VIDEODRIVER=x11",
				"QUARZEL_MAIN_SERVER=" + service.Address(), "QUARZEL_STATIC_SERVER=" + service.Address(),
				"QUARZEL_ALTERNATIVE_SERVER=" + service.Address(),
				"QUARZEL_CERTIFICATE_AUTHORITY_FILE=" + service.AuthorityFile(), "no_proxy=127.0.0.1",
				"NO_PROXY=127.0.0.1" },
			output);
	}

	// The requests whose path (before its query) is the one given, oldest first.
	std::vector<Json::Value> RequestsFor(const std::string &path)
	{
		std::vector<Json::Value> found;
		for (const Json::Value &request : service.Requests())
		{
			std::string target = request["path"].asString();
			if (target.substr(0, target.find('?')) == path)
			{
				found.push_back(request);
			}
		}
		return found;
	}

	bool WaitForRequest(const std::string &path, const std::function<bool(const Json::Value &)> &matches)
	{
		return program->WaitUntil(
			[&] {
				std::vector<Json::Value> requests = RequestsFor(path);
				return std::any_of(requests.begin(), requests.end(), matches);
			},
			SESSION_DEADLINE);
	}

	static std::string FormValue(const Json::Value &request, const std::string &name)
	{
		for (const Json::Value &part : request["form"])
		{
			if (part["name"].asString() == name)
			{
				return part["value"].asString();
			}
		}
		return "";
	}

	DecodedPng WaitForNext(const DecodedPng &before, const std::string &name,
		const std::function<bool(const DecodedPng &)> &shows = {})
	{
		return WindowSessionTest::WaitForNext(*program, window, before, name, shows);
	}

	void Click(Spot spot)
	{
		WindowSessionTest::Click(window, spot.x, spot.y);
	}

	void Key(const std::string &key)
	{
		Xdotool({ "key", key });
	}

	// The files under the test's folder that hold the text: the program's output, its data folder and whatever
	// else the session left there.
	std::vector<std::string> FilesHolding(const std::string &text)
	{
		std::vector<std::string> holding;
		for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
		{
			if (entry.is_regular_file() && ReadFile(entry.path().string()).find(text) != std::string::npos)
			{
				holding.push_back(entry.path().string());
			}
		}
		return holding;
	}

	LoopbackService service;
	Json::Value comments = Json::Value(Json::arrayValue);
	std::unique_ptr<ChildProcess> program;
	std::string window;
};

TEST_F(OnlineWalkTest, SignInSearchPreviewCommentAndOpenEachShowInTheWindow)
{
	program = StartOnlineProgram();
	window = WaitForWindow(*program);
	ASSERT_FALSE(window.empty()) << ReadFile(output);
	DecodedPng screen = WaitForNext({}, "online-start.png");
	// Without the HUD's frame rate the game screen holds still between steps.
	Key("h");
	screen = WaitForNext(screen, "online-hud-hidden.png");

	Click(SIGN_IN_BUTTON);
	screen = WaitForNext(screen, "online-sign-in.png");
	Xdotool({ "type", USER_NAME });
	Key("Tab");
	Xdotool({ "type", PASSWORD });
	screen = WaitForNext(screen, "online-sign-in-typed.png");
	Key("Return");
	ASSERT_TRUE(WaitForRequest("/Login.json", [](const Json::Value &) { return true; })) << ReadFile(output);
	screen = WaitForNext(screen, "online-signed-in.png");
	Json::Value login = RequestsFor("/Login.json").front();
	EXPECT_EQ(login["method"].asString(), "POST");
	EXPECT_EQ(FormValue(login, "Username"), USER_NAME);
	std::string hash = FormValue(login, "Hash");
	EXPECT_EQ(hash.size(), 32u);
	EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << hash;
	EXPECT_EQ(Json::writeString(Json::StreamWriterBuilder(), login).find(PASSWORD), std::string::npos);

	Click(SEARCH_BUTTON);
	auto showsBothThumbnails = [](const DecodedPng &picture) {
		return CountColour(picture, THUMBNAIL_COLOURS[0], FIELD) > 0 && CountColour(picture, THUMBNAIL_COLOURS[1], FIELD) > 0;
	};
	screen = WaitForNext(screen, "online-browser.png", showsBothThumbnails);
	ASSERT_FALSE(RequestsFor("/Browse.json").empty());
	EXPECT_EQ(RequestsFor("/Browse.json").front()["headers"]["x-auth-user-id"].asString(), std::to_string(USER_ID));
	Xdotool({ "type", QUERY });
	Key("Return");
	ASSERT_TRUE(WaitForRequest("/Browse.json", [](const Json::Value &request) {
		return request["path"].asString().find("&Search_Query=" + QUERY) != std::string::npos;
	})) << ReadFile(output);
	// Without the tag block the first tile sits right below the search row.
	screen = WaitForNext(screen, "online-browser-searched.png", [](const DecodedPng &picture) {
		return CountColour(picture, THUMBNAIL_COLOURS[0], FIRST_TILE_AREA) > 0;
	});

	Click(FIRST_TILE);
	screen = WaitForNext(screen, "online-preview.png", [](const DecodedPng &picture) {
		return CountColour(picture, DUST_COLOUR, PREVIEW_PICTURE) > 0 && CommentsShown(picture) == 1;
	});
	std::string saveQuery = "ID=" + std::to_string(SAVE_ID);
	EXPECT_FALSE(RequestsFor("/" + std::to_string(SAVE_ID) + ".qzs").empty());
	EXPECT_TRUE(WaitForRequest("/Browse/Comments.json", [&](const Json::Value &request) {
		return request["method"].asString() == "GET" && request["path"].asString().find(saveQuery) != std::string::npos;
	}));

	Click(COMMENT_BOX);
	Xdotool({ "type", COMMENT });
	screen = WaitForNext(screen, "online-comment-typed.png");
	// The list read again after the post holds the new comment.
	comments.append(Comment(std::to_string(USER_ID), USER_NAME, COMMENT));
	Serve();
	Click(SUBMIT_BUTTON);
	ASSERT_TRUE(WaitForRequest("/Browse/Comments.json",
		[](const Json::Value &request) { return request["method"].asString() == "POST"; }))
		<< ReadFile(output);
	screen = WaitForNext(screen, "online-commented.png",
		[](const DecodedPng &picture) { return CommentsShown(picture) == 2; });
	for (const Json::Value &request : RequestsFor("/Browse/Comments.json"))
	{
		if (request["method"].asString() == "POST")
		{
			EXPECT_EQ(request["path"].asString(), "/Browse/Comments.json?" + saveQuery);
			EXPECT_EQ(FormValue(request, "Comment"), COMMENT);
			EXPECT_EQ(request["headers"]["x-auth-user-id"].asString(), std::to_string(USER_ID));
			EXPECT_EQ(request["headers"]["x-auth-session-key"].asString(), "session-of-walker");
		}
	}

	Click(OPEN_BUTTON);
	screen = WaitForNext(screen, "online-opened.png",
		[](const DecodedPng &picture) { return CountColour(picture, DUST_COLOUR, FIELD) > 1000; });
	EXPECT_GT(CountColour(screen, DUST_COLOUR, FIELD), 1000);

	kill(program->Id(), SIGTERM);
	EXPECT_TRUE(program->WaitForEnd(SESSION_DEADLINE));
	EXPECT_EQ(FilesHolding(PASSWORD), std::vector<std::string>{});
}
}
