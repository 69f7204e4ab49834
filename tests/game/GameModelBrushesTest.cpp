// The model's brush list: the three shapes, then one bitmap brush per usable file of "Brushes".
#include "GameTestSupport.h"

#include "gui/game/BitmapBrush.h"
#include "gui/game/Brush.h"
#include "gui/game/EllipseBrush.h"
#include "gui/game/TriangleBrush.h"

#include <filesystem>

namespace
{
// The tests write real files below the working directory. They are removed after each test, as a
// file left behind would add a brush to the next model and shift the expected counts and indices.
class ModelBrushesTest : public GameTest
{
protected:
	void TearDown() override
	{
		std::filesystem::remove_all("Brushes");
		GameTest::TearDown();
	}
};

TEST_F(ModelBrushesTest, ShapesComeFirstThenUsableFiles)
{
	// A usable file holds a square number of bytes, and the radius is half the side: 256 bytes are
	// 16 by 16, giving 8, and a single byte gives 0. The 255 bytes form no square. LOUD.QZB has a
	// fitting size but is passed over for its upper-case extension.
	WriteFile("Brushes/square.qzb", std::vector<unsigned char>(256, 200));
	WriteFile("Brushes/uneven.qzb", std::vector<unsigned char>(255, 200));
	WriteFile("Brushes/empty.qzb", {});
	WriteFile("Brushes/LOUD.QZB", std::vector<unsigned char>(4, 200));
	WriteFile("Brushes/dot.qzb", { 200 });
	// Captured around the constructor, because the model reads the directory and prints its
	// messages while it is being built.
	testing::internal::CaptureStdout();
	GameModel model;
	std::string output = testing::internal::GetCapturedStdout();
	std::vector<Brush *> brushes = model.GetBrushList();
	ASSERT_EQ(brushes.size(), 5u);
	EXPECT_NE(dynamic_cast<EllipseBrush *>(brushes[0]), nullptr);
	// The exact type is compared, since a dynamic_cast to Brush would also accept the shapes
	// derived from it.
	EXPECT_EQ(typeid(*brushes[1]), typeid(Brush));
	EXPECT_NE(dynamic_cast<TriangleBrush *>(brushes[2]), nullptr);
	for (int index = 0; index < 3; index++)
	{
		EXPECT_EQ(brushes[index]->GetRadius(), ui::Point(4, 4));
	}
	std::vector<ui::Point> bitmapRadii;
	for (size_t index = 3; index < brushes.size(); index++)
	{
		ASSERT_NE(dynamic_cast<BitmapBrush *>(brushes[index]), nullptr);
		bitmapRadii.push_back(brushes[index]->GetRadius());
	}
	// The directory's order is not sorted: compare as a set.
	std::sort(bitmapRadii.begin(), bitmapRadii.end(), [](ui::Point a, ui::Point b) { return a.X < b.X; });
	EXPECT_EQ(bitmapRadii, (std::vector<ui::Point>{ ui::Point(0, 0), ui::Point(8, 8) }));
	EXPECT_NE(output.find("Brushes: Skipping Brushes/uneven.qzb. Invalid bitmap size\n"), std::string::npos);
	EXPECT_NE(output.find("Brushes: Skipping Brushes/empty.qzb. Could not open\n"), std::string::npos);
	// A file with another extension is ignored without a message, unlike the unusable ones.
	EXPECT_EQ(output.find("LOUD"), std::string::npos);
}

TEST_F(ModelBrushesTest, BrushNumbersWrapAround)
{
	GameModel model;
	// Numbers wrap at the length of the list, which is 3 here: 3 gives 0 and 4 gives 1. The
	// largest unsigned value is a multiple of 3 and gives 0.
	const struct
	{
		unsigned id;
		unsigned selected;
	} cases[] = { { 0, 0 }, { 2, 2 }, { 3, 0 }, { 4, 1 }, { unsigned(-1), unsigned(-1) % 3 } };
	for (const auto &testCase : cases)
	{
		SCOPED_TRACE(testCase.id);
		model.SetBrushID(testCase.id);
		EXPECT_EQ(model.GetBrushID(), testCase.selected);
		EXPECT_EQ(model.GetBrush(), model.GetBrushList()[testCase.selected]);
	}
}

TEST_F(ModelBrushesTest, PerfectCircleChangeRebuildsKeepingTheCurrentRadius)
{
	GameModel model;
	model.SetBrushID(1);
	model.GetBrush()->SetRadius(ui::Point(7, 2));
	model.GetBrushList()[0]->SetRadius(ui::Point(9, 9));
	// Setting the value already in force must not rebuild the list, so the same brush object is
	// expected after the first call.
	Brush *before = model.GetBrush();
	model.SetPerfectCircle(true);
	EXPECT_EQ(model.GetBrush(), before);
	// A real change rebuilds the list. The selected brush carries its 7 by 2 over, while the 9 by
	// 9 of the unselected brush is lost to the default of 4.
	model.SetPerfectCircle(false);
	EXPECT_FALSE(model.GetPerfectCircle());
	EXPECT_EQ(model.GetBrushID(), 1u);
	EXPECT_EQ(model.GetBrush()->GetRadius(), ui::Point(7, 2));
	EXPECT_EQ(model.GetBrushList()[0]->GetRadius(), ui::Point(4, 4));
	// The plain ellipse of radius 4 has a one-pixel top row; the perfect circle's is five wide.
	std::span<const unsigned char> bitmap = model.GetBrushList()[0]->GetBitmap();
	// A radius of 4 gives rows of 2 * 4 + 1 = 9 bytes, so the first nine bytes are the top row.
	EXPECT_EQ(std::count(bitmap.begin(), bitmap.begin() + 9, 255), 1);
}

TEST_F(ModelBrushesTest, ARebuildWithFewerBrushesWrapsTheIndex)
{
	WriteFile("Brushes/dot.qzb", { 200 });
	GameModel model;
	// Index 3 is the bitmap brush, right after the three shapes. Once its file is gone the list
	// has three entries, and 3 wraps to 0.
	model.SetBrushID(3);
	std::filesystem::remove_all("Brushes");
	model.BuildBrushList();
	ASSERT_EQ(model.GetBrushList().size(), 3u);
	EXPECT_EQ(model.GetBrushID(), 0u);
	EXPECT_EQ(model.GetBrush(), model.GetBrushList()[0]);
	EXPECT_EQ(model.GetBrush()->GetRadius(), ui::Point(4, 4));
}
}
