// The request kinds and the request monitor against the loopback service: images from the project's own QZi
// writer, error pages and missing bodies; profiles and profile changes read from every kind of answer; monitors
// that deliver once, serve again, and cancel when their owner goes.
#include <cstdlib>

#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/http/ImageRequest.h"
#include "client/http/RequestMonitor.h"
#include "client/http/UserInfoRequests.h"
#include "FakeService.h"
#include "LoopbackPorts.h"
#include "WebCallSupport.h"

namespace
{
using namespace web_call;

// Pixels hold red in bits 16 to 23, green in bits 8 to 15 and blue in bits 0 to 7.
constexpr uint32_t red = 0xFF0000;

// A QZi image of one colour, written by the project's own writer.
std::string QziImage(int width, int height, uint32_t colour)
{
	std::vector<uint32_t> pixels(static_cast<size_t>(width * height), colour);
	unsigned length = 0;
	// The size comes back through the last argument. The buffer belongs to the caller and is
	// released with free, after its bytes have been copied.
	char *packed = PixelBuffer::PackQZi(pixels.data(), width, height, length);
	// The length is given because packed data may contain zero bytes, at which a plain C string
	// would end.
	std::string image(packed, length);
	free(packed);
	return image;
}

// An image is binary and cannot stand in a JSON string as it is, so it goes into the script as
// Base64 under a key of its own.
Json::Value ImageReply(const std::string &image)
{
	Json::Value reply;
	reply["body_base64"] = Base64(image);
	return reply;
}

// The highest single channel of all pixels, from 0 to 255: a pixel 0x102080 counts as 128. An
// entirely black image gives 0, so a high result shows that something is drawn on it.
uint32_t Brightest(const PixelBuffer &image)
{
	uint32_t brightest = 0;
	for (int index = 0; index < image.Width() * image.Height(); ++index)
	{
		uint32_t pixel = image.Pixels()[index];
		brightest = std::max(brightest, std::max({ pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF }));
	}
	return brightest;
}

// A scripted reply, the box that the image is asked for in, and the size expected to come out.
struct ImageCase
{
	const char *name;
	Json::Value reply;
	int boxWidth;
	int boxHeight;
	// 0 × 0: no image at all.
	int width;
	int height;
	bool placeholder;
};

using ImageRequestTest = FakeServiceTest;

// Works in three passes: script every reply under its own path, run all the requests with the
// output captured, then compare. The comparisons wait until the capture has ended, because their
// failure messages would otherwise be thrown away with it.
TEST_F(ImageRequestTest, ImagesArriveDecodedAndFittedIntoTheirBox)
{
	// The reply breaks off after 10 bytes. As some of the body has arrived, the placeholder is
	// expected, whereas a reply without a body gives no image.
	Json::Value cutImage = ImageReply(QziImage(8, 4, red));
	cutImage["cut_after"] = 10;
	// An image is scaled by the smaller of the two ratios. 8 × 4 in a box of 16 × 16 has the
	// ratios 2 and 4 and becomes 16 × 8; in 40 × 10 they are 5 and 2.5 and it becomes 20 × 10. The
	// placeholder is a square with the box's shorter side, so 40 × 20 gives 20 × 20.
	const ImageCase cases[] = {
		{ "an image fitted by its width", ImageReply(QziImage(8, 4, red)), 16, 16, 16, 8, false },
		{ "an image fitted by its height", ImageReply(QziImage(8, 4, red)), 40, 10, 20, 10, false },
		{ "an error page", Reply(404, "<html>no such avatar</html>"), 64, 64, 64, 64, true },
		{ "an error page in a wide box keeps its square", Reply(404, "<html>gone</html>"), 40, 20, 20, 20, true },
		{ "a damaged image", Reply("QZi and nothing more"), 32, 32, 32, 32, true },
		{ "a cut image", cutImage, 32, 32, 32, 32, true },
		{ "no body", Reply(404, ""), 32, 32, 0, 0, false },
	};
	Json::Value script;
	for (size_t index = 0; index < std::size(cases); ++index)
	{
		script["/image" + std::to_string(index)] = cases[index].reply;
	}
	Script(Text(script));
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	std::vector<std::unique_ptr<PixelBuffer>> images;
	for (size_t index = 0; index < std::size(cases); ++index)
	{
		http::ImageRequest *request = DoneRequest<http::ImageRequest>(Url("/image" + std::to_string(index)),
			cases[index].boxWidth, cases[index].boxHeight);
		// A missing request still adds an entry, which keeps the images in step with the cases.
		images.push_back(request ? request->Finish() : nullptr);
	}
	testing::internal::GetCapturedStderr();
	testing::internal::GetCapturedStdout();
	for (size_t index = 0; index < std::size(cases); ++index)
	{
		const ImageCase &image = cases[index];
		SCOPED_TRACE(image.name);
		// Nothing further can be read from a null image, so this case ends here.
		if (!image.width)
		{
			EXPECT_EQ(images[index], nullptr);
			continue;
		}
		ASSERT_NE(images[index], nullptr);
		EXPECT_EQ(images[index]->Width(), image.width);
		EXPECT_EQ(images[index]->Height(), image.height);
		// The pixels lie row by row, so the middle of a 16 × 8 image is at 4 * 16 + 8 = 72.
		uint32_t centre = images[index]->Pixels()[image.height / 2 * image.width + image.width / 2];
		if (image.placeholder)
		{
			// Black around a white "x" in the middle.
			EXPECT_EQ(images[index]->Pixels()[0], 0u);
			EXPECT_GT(Brightest(*images[index]), 128u);
			continue;
		}
		// The colour may shift a little on its way through packing and scaling, so red need only
		// reach 240. Green and blue are compared as one number with green in the higher byte,
		// which holds green to at most 16.
		EXPECT_GE(centre >> 16, 0xF0u);
		EXPECT_LE(centre & 0xFFFF, 0x1010u);
	}
}

// Nothing listens on the port, so the transfer fails before any byte arrives. The result must then
// be null and not the placeholder that an error page gets.
TEST_F(ImageRequestTest, AFailedTransferWithoutBodyGivesNoImage)
{
	testing::internal::CaptureStderr();
	std::string unreachable = "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/a.qzi";
	auto *request = DoneRequest<http::ImageRequest>(unreachable, 16, 16);
	ASSERT_NE(request, nullptr);
	EXPECT_EQ(request->Finish(), nullptr);
	testing::internal::GetCapturedStderr();
}

// Puts the whole profile into one line, so that a single comparison covers every field and a
// failure shows them all. Empty texts leave only their separating spaces.
std::string Describe(const std::unique_ptr<UserInfo> &info)
{
	if (!info)
	{
		return "null";
	}
	char score[32];
	// %g prints a whole number without decimals but would show a fraction if there were one. The
	// first profile case depends on this: an average of 3.7 must be read as 3.
	snprintf(score, sizeof(score), "%g", static_cast<double>(info->averageScore));
	return std::to_string(info->UserID) + " " + std::to_string(info->age) + " " + info->username + " " +
		info->biography.EncodeUtf8() + " " + info->location.EncodeUtf8() + " " + info->website + " " +
		std::to_string(info->saveCount) + " " + score + " " + std::to_string(info->highestScore) + " " +
		std::to_string(info->topicCount) + " " + std::to_string(info->topicReplies) + " " +
		std::to_string(info->reputation);
}

// Used by both profile tests: the result is the text of Describe for a profile, and "true" or
// "false" for a change.
struct ProfileCase
{
	Json::Value reply;
	std::string result;
	// Ending in "*": only the text before it is compared.
	std::string lastError;
};

// The star is for messages that end in details from the JSON reader: "Could not read response: *"
// accepts any text after the space.
void ExpectLastError(const std::string &expected)
{
	std::string lastError = Client::Instance().GetLastError().EncodeUtf8();
	// The test for empty comes first because back() must not be called on an empty string.
	if (!expected.empty() && expected.back() == '*')
	{
		// rfind from position 0 can only match at the very start, so 0 means that the message
		// begins with the expected text.
		EXPECT_EQ(lastError.rfind(expected.substr(0, expected.size() - 1), 0), 0u) << lastError;
		return;
	}
	// An empty expectation is compared as well: a request that succeeds must not leave the message
	// of an earlier case behind.
	EXPECT_EQ(lastError, expected);
}

// Ends the reply after 5 bytes, in the middle of the first key: {"User": ...} stops at {"Use. The
// expected error is that of the transfer, not of unreadable JSON.
Json::Value Cut(const std::string &body)
{
	Json::Value reply = Reply(body);
	reply["cut_after"] = 5;
	return reply;
}

using ProfileRequestTest = FakeServiceTest;

// Missing members take their defaults, while a member of the wrong type makes the whole profile
// null. An error reported by the service sets the last error but still yields an empty profile.
// With an HTTP error the body does not count, even if it holds a valid user.
TEST_F(ProfileRequestTest, AProfileIsReadFromItsUserObject)
{
	// Five spaces in a row: the separators around four empty texts, between the age and the number
	// of saves.
	const std::string zeros = "0 0     0 0 0 0 0 0";
	const ProfileCase cases[] = {
		{ Reply(R"({"User": {"ID": 42, "Age": 30, "Username": "sandy", "Biography": "B\u00edo", "Location": "Z\u00fcrich",
			"Website": "https://s", "Saves": {"Count": 3, "AverageScore": 3.7, "HighestScore": 9},
			"Forum": {"Topics": 4, "Replies": 5, "Reputation": 6}}})"),
			"42 30 sandy Bío Zürich https://s 3 3 9 4 5 6", "" },
		{ Reply(R"({"User": {"ID": 7, "Saves": {"AverageScore": 3}}})"), "7 0     0 3 0 0 0 0", "" },
		{ Reply("{}"), zeros, "" },
		{ Reply(R"({"Status": 0, "Error": "No such user"})"), zeros, "No such user" },
		{ Reply(R"({"User": 5})"), "null", "Could not read response: *" },
		{ Reply(R"({"User": {"ID": "x"}})"), "null", "Could not read response: *" },
		{ Reply(R"({"User": {"Saves": [1]}})"), "null", "Could not read response: *" },
		{ Reply("[1]"), "null", "Could not read response: *" },
		{ Reply("<html>busy</html>"), "null", "Could not read response: *" },
		{ Reply(404, R"({"User": {"ID": 1}})"), "null", "HTTP Error 404: Not Found" },
		{ Reply(""), "null", "HTTP Error 603: Malformed Response" },
		{ Cut(R"({"User": {"ID": 1}})"), "null", "HTTP Error 600: Internal Client Error" },
	};
	testing::internal::CaptureStderr();
	for (const ProfileCase &profile : cases)
	{
		SCOPED_TRACE(Text(profile.reply));
		Json::Value script;
		// Each round scripts the same path again, so the reply must be in place before the request
		// is made.
		script["/User.json"] = profile.reply;
		Script(Text(script));
		http::GetUserInfoRequest *request = DoneRequest<http::GetUserInfoRequest>(ByteString("sandy"));
		ASSERT_NE(request, nullptr);
		EXPECT_EQ(Describe(request->Finish()), profile.result);
		// Read in the same round, before the next request can replace the message.
		ExpectLastError(profile.lastError);
	}
	testing::internal::GetCapturedStderr();
}

// Only the number 1 means success. The text "1" counts as an unreadable answer, and an object
// without a status is a refusal that leaves no message.
TEST_F(ProfileRequestTest, AProfileChangeIsAcceptedOnlyWithStatusOne)
{
	const ProfileCase cases[] = {
		{ Reply(R"({"Status": 1})"), "true", "" },
		{ Reply(R"({"Status": 0, "Error": "Biography too long"})"), "false", "Biography too long" },
		{ Reply("{}"), "false", "" },
		{ Reply(R"({"Status": "1"})"), "false", "Could not read response: *" },
		{ Reply("[1, 2]"), "false", "Could not read response: *" },
		{ Reply("<html>busy</html>"), "false", "Could not read response: *" },
		{ Reply(404, R"({"Status": 1})"), "false", "HTTP Error 404: Not Found" },
		{ Cut(R"({"Status": 1})"), "false", "HTTP Error 600: Internal Client Error" },
	};
	// Declared outside the loop because each request is given a reference to it, so it has to
	// outlive them.
	UserInfo info(42, 30, "sandy", String(U"bio"), String(U"here"), "", 0, 0, 0, 0, 0, 0);
	testing::internal::CaptureStderr();
	for (const ProfileCase &profile : cases)
	{
		SCOPED_TRACE(Text(profile.reply));
		Json::Value script;
		script["/Profile.json"] = profile.reply;
		Script(Text(script));
		http::SaveUserInfoRequest *request = DoneRequest<http::SaveUserInfoRequest>(std::ref(info));
		ASSERT_NE(request, nullptr);
		EXPECT_EQ(request->Finish() ? "true" : "false", profile.result);
		ExpectLastError(profile.lastError);
	}
	testing::internal::GetCapturedStderr();
}

// An avatar button's part: one monitor, its responses counted into a place that outlives it.
class AvatarOwner : public http::RequestMonitor<http::AvatarRequest>
{
public:
	// The vector must outlive the owner. That lets a test destroy the owner and still see whether
	// a response was delivered.
	explicit AvatarOwner(std::vector<int> &widths) : widths(widths)
	{
	}

	// Sets up before it starts, and may be called again once the response has come. The box of 16
	// × 16 explains the widths in the tests: an 8 × 8 image arrives 16 wide.
	void Load(ByteString name)
	{
		RequestSetup(std::move(name), 16, 16);
		RequestStart();
	}

	void OnResponse(std::unique_ptr<PixelBuffer> image) override
	{
		// -1 records a response without an image, which an empty vector could not tell from no
		// response at all.
		widths.push_back(image ? image->Width() : -1);
	}

private:
	std::vector<int> &widths;
};

// A profile window's part: two monitors, one handler each.
class ProfileOwner : public http::RequestMonitor<http::SaveUserInfoRequest>,
					 public http::RequestMonitor<http::GetUserInfoRequest>
{
public:
	// Shared by both handlers, so the order of the entries depends on which request finishes
	// first.
	std::vector<std::string> responses;

	// The two handlers differ only in their parameter type, which ties each one to its monitor.
	void OnResponse(bool saved) override
	{
		responses.push_back(saved ? "saved" : "not saved");
	}
	void OnResponse(std::unique_ptr<UserInfo> info) override
	{
		responses.push_back(info ? "profile " + info->username : "no profile");
	}
	void Poll()
	{
		// Both bases have a RequestPoll, so the name has to be qualified, and each monitor
		// delivers only its own response.
		http::RequestMonitor<http::SaveUserInfoRequest>::RequestPoll();
		http::RequestMonitor<http::GetUserInfoRequest>::RequestPoll();
	}
};

using RequestMonitorTest = FakeServiceTest;

// Uses one owner for two requests in turn: the first brings an image, the second an answer without
// one.
TEST_F(RequestMonitorTest, AMonitorDeliversOnceAndServesAgain)
{
	Script(Text([] {
		Json::Value script;
		script["/avatars/sandy.qzi"] = ImageReply(QziImage(8, 8, red));
		script["/avatars/dune.qzi"] = Reply(404, "");
		return script;
	}()));
	std::vector<int> widths;
	AvatarOwner owner(widths);
	owner.Load("sandy");
	ASSERT_TRUE(fake_service::WaitFor(
		[&] {
			// The response is handed over inside RequestPoll, so the waiting condition has to poll
			// by itself; waiting alone would not deliver anything.
			owner.RequestPoll();
			return !widths.empty();
		},
		std::chrono::seconds(10)));
	// A further poll after the delivery must not add the same width again.
	owner.RequestPoll();
	EXPECT_EQ(widths, std::vector<int>{ 16 });
	owner.Load("dune");
	ASSERT_TRUE(fake_service::WaitFor(
		[&] {
			owner.RequestPoll();
			return widths.size() == 2;
		},
		std::chrono::seconds(10)));
	// The second load adds exactly one entry and leaves the first as it was.
	EXPECT_EQ(widths, (std::vector<int>{ 16, -1 }));
}

TEST_F(RequestMonitorTest, AnOwnerWithTwoMonitorsHearsEachOnce)
{
	Script(R"({"/Profile.json": {"body": "{\"Status\": 1}"},
		"/User.json": {"body": "{\"User\": {\"Username\": \"sandy\"}}"}})");
	ProfileOwner owner;
	UserInfo info(42, 0, "sandy", String(U"bio"), String(U"here"), "", 0, 0, 0, 0, 0, 0);
	// The base must be named here too, since setup and start exist once in each monitor.
	owner.http::RequestMonitor<http::SaveUserInfoRequest>::RequestSetup(std::ref(info));
	owner.http::RequestMonitor<http::SaveUserInfoRequest>::RequestStart();
	owner.http::RequestMonitor<http::GetUserInfoRequest>::RequestSetup(ByteString("sandy"));
	owner.http::RequestMonitor<http::GetUserInfoRequest>::RequestStart();
	ASSERT_TRUE(fake_service::WaitFor(
		[&] {
			owner.Poll();
			return owner.responses.size() == 2;
		},
		std::chrono::seconds(10)));
	// Polls once more after both have answered, to show that neither delivers twice.
	owner.Poll();
	// The replies may come in either order, so they are sorted before they are compared.
	std::sort(owner.responses.begin(), owner.responses.end());
	EXPECT_EQ(owner.responses, (std::vector<std::string>{ "profile sandy", "saved" }));
}

TEST_F(RequestMonitorTest, AnOwnerDestroyedWhileItsRequestRunsCancelsIt)
{
	// The delay of 30 seconds is longer than the 10 seconds that the waits allow, so the request
	// is still running when its owner goes.
	Script(R"({"/avatars/slow.qzi": {"delay": 30, "body": "late"}})");
	std::vector<int> widths;
	{
		AvatarOwner owner(widths);
		owner.Load("slow");
		// Once the service has logged the request it is under way, so destroying the owner cancels
		// a running transfer and not one that has yet to begin.
		ASSERT_TRUE(WaitForRequests(1));
		// Polling a request that is still running must deliver nothing.
		owner.RequestPoll();
	}
	// The manager deletes the cancelled request on its next pass; the leak check at exit sees it gone.
	std::vector<int> later;
	// A second owner shows that requests are still served after a cancellation, and waiting for
	// its answer gives the cancelled one time in which it could wrongly deliver.
	AvatarOwner next(later);
	Script(R"({"/avatars/quick.qzi": {"status": 404}})");
	next.Load("quick");
	ASSERT_TRUE(fake_service::WaitFor(
		[&] {
			next.RequestPoll();
			return !later.empty();
		},
		std::chrono::seconds(10)));
	// The vector outlived its owner, so a late delivery would show up here.
	EXPECT_TRUE(widths.empty());
}
}
