// Pictures of the air and gravity displays, the walls of every style, the wall icons and signs, written as PNG
// files for review.
#include "RendererTestSupport.h"

#include "common/ImageWriters.h"
#include "graphics/PixelBuffer.h"
#include "simulation/WallType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Whole frames are enlarged by MAGNIFY, the crop of the walls by DETAIL_MAGNIFY.
constexpr int MAGNIFY = 2;
constexpr int DETAIL_MAGNIFY = 4;
constexpr int ICON_WIDTH = 26;
constexpr int ICON_HEIGHT = 14;
constexpr int ICON_MAGNIFY = 4;

// Writes through a temporary file, so that a picture on disk is always whole.
void WritePicture(const std::string &name, PixelBuffer picture, int magnify)
{
	// The picture is taken by value, so enlarging it leaves the caller's frame as it was;
	// WallsOfEveryStyle crops the same frame after writing it.
	picture.Resize(picture.Width() * magnify, picture.Height() * magnify, false, false);
	std::vector<char> png = EncodePng(picture);
	// A failed ASSERT leaves only this function; the calling test runs on.
	ASSERT_FALSE(png.empty());
	std::filesystem::path folder = std::filesystem::path(QUARZEL_TEST_DATA_DIR) / "displays";
	std::filesystem::create_directories(folder);
	std::filesystem::path path = folder / (name + ".png");
	std::filesystem::path temporary = path;
	temporary += ".tmp";
	{
		// The block closes the stream, and so flushes it, before the file is renamed and measured.
		std::ofstream file(temporary, std::ios::binary);
		file.write(png.data(), std::streamsize(png.size()));
		ASSERT_TRUE(file.good());
	}
	std::filesystem::rename(temporary, path);
	EXPECT_GT(std::filesystem::file_size(path), 1000u) << name;
}

std::unique_ptr<PixelBuffer> Frame(test::Scene &scene)
{
	// Clearing first keeps earlier renders of the same scene out of the picture.
	scene.renderer->ClearScreen();
	scene.renderer->RenderSimulation();
	return scene.renderer->CopySimulationArea();
}

// The rectangle must lie inside the frame, as nothing is clipped: rows are copied one by one from
// (top + y) * Width() + left.
PixelBuffer Crop(const PixelBuffer &frame, int left, int top, int width, int height)
{
	PixelBuffer part(width, height);
	for (int y = 0; y < height; ++y)
	{
		std::copy_n(frame.Pixels() + (top + y) * frame.Width() + left, width, part.Pixels() + y * width);
	}
	return part;
}

// Takes pixels, not cells: callers multiply a cell's position by 4 to get its top left pixel.
uint32_t FieldPixel(const PixelBuffer &frame, int x, int y)
{
	return frame.Pixels()[y * frame.Width() + x];
}

// Air that swirls around two centres, with overpressure in one and underpressure in the other.
void FillSwirlingAir(Simulation &simulation)
{
	// Positions are in cells. With y growing downwards, a positive spin turns clockwise on the
	// screen: right of the centre, dx > 0 makes vy positive.
	const struct
	{
		float x, y, spin, pressure;
	} centres[] = { { 45, 48, 1.0f, 12.0f }, { 110, 40, -1.0f, -12.0f } };
	for (int cy = 0; cy < YCELLS; ++cy)
	{
		for (int cx = 0; cx < XCELLS; ++cx)
		{
			float vx = 0, vy = 0, pressure = 0;
			for (const auto &centre : centres)
			{
				float dx = cx - centre.x, dy = cy - centre.y;
				// The falloff is 1 at the centre and about 0.37 at 24.5 cells, where the squared
				// distance is 600. The centres lie some 65 cells apart, so at either one the other
				// adds less than a thousandth of its pressure.
				float falloff = std::exp(-(dx * dx + dy * dy) / 600.0f);
				// Speed is zero at a centre, peaks at about 5.2 some 17 cells out and then fades.
				vx += -dy * centre.spin * falloff * 0.5f;
				vy += dx * centre.spin * falloff * 0.5f;
				pressure += centre.pressure * falloff;
			}
			simulation.velocityXMap[cy][cx] = vx;
			simulation.velocityYMap[cy][cx] = vy;
			simulation.pressureMap[cy][cx] = pressure;
			// Heat rises from 0 at the left edge to the right, scaled row by row by a wave between
			// 0 and 1: in row 0 the sine is 0, so the right edge gets half of 9999.
			simulation.ambientHeatMap[cy][cx] = 9999.0f * float(cx) / (XCELLS - 1) *
				(0.5f + 0.5f * std::sin(float(cy) * 0.1f));
		}
	}
}

TEST(RendererDisplayImages, AirDisplays)
{
	const struct
	{
		const char *name;
		uint32_t display;
	} displays[] = {
		{ "air_pressure", DISPLAY_AIRP },
		{ "air_velocity", DISPLAY_AIRV },
		{ "air_heat", DISPLAY_AIRH },
		{ "air_combined", DISPLAY_AIRC },
	};
	for (const auto &display : displays)
	{
		SCOPED_TRACE(display.name);
		test::Scene scene;
		scene.simulation->aheatEnable = 1;
		FillSwirlingAir(*scene.simulation);
		scene.renderer->SetDisplayModes({ display.display });
		std::unique_ptr<PixelBuffer> frame = Frame(scene);
		// The top left pixel of the cell where the overpressure is centred.
		EXPECT_NE(FieldPixel(*frame, 45 * 4, 48 * 4), 0u);
		WritePicture(display.name, *frame, MAGNIFY);
	}
}

TEST(RendererDisplayImages, GravityFieldLines)
{
	test::Scene scene;
	for (int cy = 0; cy < YCELLS; ++cy)
	{
		for (int cx = 0; cx < XCELLS; ++cx)
		{
			float dx = cx - 76.5f, dy = cy - 48.5f;
			// The field points to the centre with length 60 / distance, so 6 at ten cells. Inside
			// 3 cells the floor makes it shrink towards the centre instead: the nearest cells,
			// 0.71 away, get about 4.7 where they would get about 85.
			float distance = std::max(std::sqrt(dx * dx + dy * dy), 3.0f);
			scene.simulation->gravityFieldX[cy][cx] = -dx / (distance * distance) * 60.0f;
			scene.simulation->gravityFieldY[cy][cx] = -dy / (distance * distance) * 60.0f;
		}
	}
	scene.renderer->showGravityField = true;
	std::unique_ptr<PixelBuffer> frame = Frame(scene);
	WritePicture("gravity_field", *frame, MAGNIFY);
}

// Every wall type in a block of 5 × 5 cells: the top row unpowered, the bottom row powered, a streamline field
// in moving air below.
void BuildWallScene(Simulation &simulation)
{
	for (int wall = 1; wall < WL_NUM; ++wall)
	{
		// Blocks start every 8 cells, 5 of wall and 3 of gap: wall 1 takes columns 2 to 6, wall 2
		// columns 10 to 14. The rows are 4 to 8 and 12 to 16.
		int left = 2 + (wall - 1) * 8;
		for (int row = 0; row < 2; ++row)
		{
			for (int cy = 4 + row * 8; cy < 9 + row * 8; ++cy)
			{
				for (int cx = left; cx < left + 5 && cx < XCELLS; ++cx)
				{
					simulation.wallMap[cy][cx] = uint8_t(wall);
					simulation.electricityMap[cy][cx] = row ? 16 : 0;
				}
			}
		}
	}
	// The moving air starts at row 24, so the blocks above keep the air the scene began with. Its
	// speed is 0.4 times the distance from cell (76, 60).
	for (int cy = 24; cy < YCELLS; ++cy)
	{
		for (int cx = 0; cx < XCELLS; ++cx)
		{
			float dx = cx - 76.0f, dy = cy - 60.0f;
			simulation.velocityXMap[cy][cx] = -dy * 0.4f;
			simulation.velocityYMap[cy][cx] = dx * 0.4f;
		}
	}
	for (int cy = 30; cy < YCELLS; cy += 6)
	{
		for (int cx = 10; cx < XCELLS; cx += 14)
		{
			simulation.wallMap[cy][cx] = WL_STRM;
		}
	}
	// One streamline cell in still air. Row 26 lies within the moving air, so its velocity has to
	// be cleared after the loop that fills the maps.
	simulation.wallMap[26][2] = WL_STRM;
	simulation.velocityXMap[26][2] = 0;
	simulation.velocityYMap[26][2] = 0;
}

TEST(RendererDisplayImages, WallsOfEveryStyle)
{
	const struct
	{
		const char *name;
		uint32_t renderMode;
		int highlight;
	} variants[] = {
		{ "walls_fire", RENDER_FIRE, 0 },
		{ "walls_basic", RENDER_BASC, 0 },
		{ "walls_blob", RENDER_BLOB, 0 },
		{ "walls_highlight", RENDER_BASC, PT_DUST },
	};
	for (const auto &variant : variants)
	{
		SCOPED_TRACE(variant.name);
		test::Scene scene;
		BuildWallScene(*scene.simulation);
		scene.renderer->SetRenderModes({ RENDER_BASC, variant.renderMode });
		scene.renderer->highlightElement = variant.highlight;
		// What carries over from frame to frame, such as the fire planes, can build up over five
		// renders; Frame then clears the picture and draws the sixth.
		for (int round = 0; round < 5; ++round)
		{
			scene.renderer->RenderSimulation();
		}
		std::unique_ptr<PixelBuffer> frame = Frame(scene);
		// Column 2 + 7 * 8 is where the block of wall number 8 starts, and row 4 is its unpowered
		// top.
		EXPECT_NE(FieldPixel(*frame, (2 + 7 * 8) * 4, 4 * 4), 0u) << "a WALL block";
		WritePicture(variant.name, *frame, MAGNIFY);
		// Pixel rows 8 to 71 are cell rows 2 to 17, which hold both rows of blocks; 300 pixels are
		// 75 columns, room for nine whole blocks.
		WritePicture(std::string(variant.name) + "_detail", Crop(*frame, 0, 8, 300, 64), DETAIL_MAGNIFY);
	}
}

TEST(RendererDisplayImages, WallIcons)
{
	constexpr int gap = 4;
	PixelBuffer sheet(ICON_WIDTH + 2 * gap, WL_NUM * (ICON_HEIGHT + gap) + gap);
	std::fill_n(sheet.Pixels(), sheet.Width() * sheet.Height(), 0x404040u);
	for (int wall = 0; wall < WL_NUM; ++wall)
	{
		// Wall 0 has its icon too, unlike in the wall scene. The copy below steps through the icon
		// by ICON_WIDTH, so the callback has to return the size it was asked for.
		std::unique_ptr<PixelBuffer> icon = RendererWallTable[wall].IconCallback(wall, ICON_WIDTH, ICON_HEIGHT);
		ASSERT_NE(icon, nullptr);
		int top = gap + wall * (ICON_HEIGHT + gap);
		for (int j = 0; j < ICON_HEIGHT; ++j)
		{
			std::copy_n(icon->Pixels() + j * ICON_WIDTH, ICON_WIDTH, sheet.Pixels() + (top + j) * sheet.Width() + gap);
		}
	}
	WritePicture("wall_icons", sheet, ICON_MAGNIFY);
}

TEST(RendererDisplayImages, Signs)
{
	test::Scene scene;
	FillSwirlingAir(*scene.simulation);
	scene.renderer->SetDisplayModes({ DISPLAY_AIRP });
	// The literal with the colour escape is in two pieces because a hex escape takes in every hex
	// digit after it: joined up, the C of "Colour" would become part of \x40.
	const struct
	{
		const char32_t *text;
		int x, y;
		Sign::Justification justification;
	} signs[] = {
		{ U"Left justified", 60, 120, Sign::Left },
		{ U"Centred", 300, 120, Sign::Middle },
		{ U"Right justified", 550, 120, Sign::Right },
		{ U"No pointer", 300, 200, Sign::None },
		{ U"Near the top", 300, 8, Sign::Middle },
		{ U"Pressure: {p}", 180, 190, Sign::Left },
		{ U"{c:123|A save link}", 100, 260, Sign::Left },
		{ U"{t:456|A thread}", 250, 260, Sign::Left },
		{ U"{b|A button}", 380, 260, Sign::Left },
		{ U"{s:sand|A search}", 500, 260, Sign::Left },
		{ U"\x0f\xff\x80\x40" U"Colour escape", 300, 320, Sign::Middle },
		{ U"Cut off at the edge", 590, 380, Sign::Left },
	};
	for (const auto &sign : signs)
	{
		scene.simulation->signs.emplace_back(sign.text, sign.x, sign.y, sign.justification);
	}
	std::unique_ptr<PixelBuffer> frame = Frame(scene);
	// A left-justified sign's pointer starts at the sign's own position, and its colour is
	// expected exactly, although the pressure display lies beneath.
	EXPECT_EQ(FieldPixel(*frame, 60, 120), 0xC0C0C0u) << "the pointer's first pixel";
	WritePicture("signs", *frame, MAGNIFY);
}
}
