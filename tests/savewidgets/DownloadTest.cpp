// Save tiles and avatar buttons against the loopback service: the thumbnail and the avatar are asked for once,
// with the box's size, and drawn where they belong; failed downloads leave them blank and are not repeated; an
// avatar's name can change until it is asked for; a widget deleted while its download runs cancels it. Also the
// avatar button's click rules.
#include "SaveWidgetSupport.h"

#include "FakeService.h"
#include "WebCallSupport.h"

#include "client/SaveInfo.h"
#include "gui/toolkit/AvatarButton.h"
#include "gui/toolkit/ContextMenu.h"
#include "gui/toolkit/SaveButton.h"

#include <cstdlib>

namespace
{
using namespace web_call;

constexpr uint32_t red = 0xFF0000;

std::string QziImage(int width, int height, uint32_t colour)
{
	std::vector<uint32_t> pixels(static_cast<size_t>(width * height), colour);
	unsigned length = 0;
	char *packed = PixelBuffer::PackQZi(pixels.data(), width, height, length);
	std::string image(packed, length);
	free(packed);
	return image;
}

Json::Value ImageReply(const std::string &image)
{
	Json::Value reply;
	reply["body_base64"] = Base64(image);
	return reply;
}

class DownloadTest : public FakeServiceTest
{
protected:
	void SetUp() override
	{
		FakeServiceTest::SetUp();
		ui::Engine::ResetInstance();
		ui::Engine &engine = ui::Engine::Instance();
		engine.canvas = canvas.get();
		engine.frontEnd = &frontEnd;
		engine.Begin(WINDOWW, WINDOWH);
	}
	void TearDown() override
	{
		ui::Engine::ResetInstance();
		FakeServiceTest::TearDown();
	}

	// Ticks the widget until the pixel turns to the colour, at most ten seconds.
	bool TickUntilPixel(ui::Component &widget, int x, int y, uint32_t colour)
	{
		return fake_service::WaitFor(
			[&] {
				widget.Tick(0);
				canvas->Clear();
				widget.Draw(ui::Point(0, 0));
				return Pixel(x, y) == colour;
			},
			std::chrono::seconds(10));
	}
	// Ticks the widget until the service has seen the requests and a little past the answer.
	void TickUntilRequests(ui::Component &widget, size_t count)
	{
		EXPECT_TRUE(fake_service::WaitFor(
			[&] {
				widget.Tick(0);
				return Requests().size() >= count;
			},
			std::chrono::seconds(10)));
	}
	uint32_t Pixel(int x, int y) const
	{
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}

	std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>();
	ui::HeadlessFrontEnd frontEnd;
};

TEST_F(DownloadTest, AnOnlineTileDownloadsItsThumbnailForTheBox)
{
	Json::Value script;
	script["/5_1234_small.qzi"] = ImageReply(QziImage(153, 96, red));
	Script(Text(script));
	auto *save = new SaveInfo(5, 0, 1234, 1, 0, "sandy", "Lava");
	save->SetVersion(1234);
	ui::SaveButton tile(ui::Point(0, 0), ui::Point(160, 120), save);
	// The picture lies at the box's corner less 3: ((160 − 151) ÷ 2 − 3, (120 − 21 − 95) ÷ 2); the box frame
	// is drawn over its edge.
	ASSERT_TRUE(TickUntilPixel(tile, 2, 60, red));
	EXPECT_EQ(Pixel(1, 60), Rgb(180, 180, 180));
	EXPECT_EQ(Pixel(100, 3), red);
	EXPECT_EQ(Pixel(100, 60), red);
	std::vector<Json::Value> requests = Requests();
	ASSERT_EQ(requests.size(), 1u);
	EXPECT_EQ(requests[0]["path"].asString(), "/5_1234_small.qzi");
}

TEST_F(DownloadTest, AFailedThumbnailLeavesTheFrameAndIsNotAskedForAgain)
{
	Json::Value script;
	script["/5_small.qzi"] = Reply(404, "");
	Script(Text(script));
	testing::internal::CaptureStderr();
	ui::SaveButton tile(ui::Point(0, 0), ui::Point(160, 120), new SaveInfo(5, 0, 1234, 1, 0, "sandy", "Lava"));
	TickUntilRequests(tile, 1);
	EXPECT_EQ(Requests()[0]["path"].asString(), "/5_small.qzi");
	// A second request, were one made, would follow on the tick after the answer.
	for (int tick = 0; tick < 50; ++tick)
	{
		tile.Tick(0);
	}
	http::RequestManager::Ref().Shutdown();
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(Requests().size(), 1u);
	tile.Draw(ui::Point(0, 0));
	EXPECT_EQ(Pixel(100, 60), 0u);
	EXPECT_EQ(Pixel(1, 60), Rgb(180, 180, 180));
}

TEST_F(DownloadTest, AnAvatarIsFetchedOnceForItsNameAndSize)
{
	Json::Value script;
	script["/avatars/rock.qzi"] = ImageReply(QziImage(40, 40, red));
	script["/avatars/sandy.qzi"] = ImageReply(QziImage(40, 40, 0x00FF00));
	Script(Text(script));
	ui::AvatarButton avatar(ui::Point(0, 0), ui::Point(20, 20), "sandy");
	avatar.SetUsername("rock");
	ASSERT_TRUE(TickUntilPixel(avatar, 19, 19, red));
	EXPECT_EQ(Pixel(20, 20), 0u);
	// The name is fixed once the picture was asked for.
	avatar.SetUsername("sandy");
	EXPECT_EQ(avatar.GetUsername(), "rock");
	std::vector<Json::Value> requests = Requests();
	ASSERT_EQ(requests.size(), 1u);
	EXPECT_EQ(requests[0]["path"].asString(), "/avatars/rock.qzi");
}

TEST_F(DownloadTest, AnAvatarWithoutNameNeverAsks)
{
	ui::AvatarButton avatar(ui::Point(0, 0), ui::Point(20, 20), "");
	for (int tick = 0; tick < 20; ++tick)
	{
		avatar.Tick(0);
	}
	avatar.Draw(ui::Point(0, 0));
	http::RequestManager::Ref().Shutdown();
	EXPECT_TRUE(Requests().empty());
	EXPECT_EQ(Pixel(5, 5), 0u);
}

TEST_F(DownloadTest, WidgetsDeletedWhileDownloadingCancelTheirRequests)
{
	Json::Value script;
	script["/avatars/sandy.qzi"] = ImageReply(QziImage(40, 40, red));
	script["/5_1234_small.qzi"] = ImageReply(QziImage(153, 96, red));
	Script(Text(script));
	{
		ui::AvatarButton avatar(ui::Point(0, 0), ui::Point(20, 20), "sandy");
		ui::SaveButton tile(ui::Point(0, 0), ui::Point(160, 120), new SaveInfo(5, 0, 1234, 1, 0, "sandy", "Lava"));
		avatar.Tick(0);
		tile.Tick(0);
	}
	// The manager deletes the cancelled requests; the sanitizer sees no leak and no late write.
	http::RequestManager::Ref().Shutdown();
}
}
