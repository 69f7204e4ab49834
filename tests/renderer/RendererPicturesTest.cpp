// Pictures of representative scenes in every preset, with fire and decorations, written as PNG files for review.
#include "RendererScenes.h"
#include "RendererTestSupport.h"

#include "common/GlobalRandom.h"
#include "common/ImageWriters.h"
#include "graphics/PixelBuffer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
std::filesystem::path PictureFolder()
{
	std::filesystem::path folder = std::filesystem::path(QUARZEL_TEST_DATA_DIR) / "pictures";
	std::filesystem::create_directories(folder);
	return folder;
}

// Writes through a temporary file, so that a picture on disk is always whole.
void WritePicture(const std::string &name, const PixelBuffer &picture)
{
	std::vector<char> png = EncodePng(picture);
	ASSERT_FALSE(png.empty());
	std::filesystem::path path = PictureFolder() / (name + ".png");
	std::filesystem::path temporary = path;
	temporary += ".tmp";
	{
		std::ofstream file(temporary, std::ios::binary);
		file.write(png.data(), std::streamsize(png.size()));
		ASSERT_TRUE(file.good());
	}
	std::filesystem::rename(temporary, path);
	EXPECT_GT(std::filesystem::file_size(path), 1000u) << name;
}

// The frame as the game screen draws it; with fire on, after enough frames for the fire planes to settle.
std::unique_ptr<PixelBuffer> Frame(test::Scene &scene)
{
	for (int round = 0; (scene.renderer->renderFlags & uint32_t(FIREMODE)) && round < 10; ++round)
	{
		scene.renderer->RenderParticles();
		scene.renderer->RenderFire();
	}
	scene.renderer->ClearScreen();
	scene.renderer->RenderSimulation();
	return scene.renderer->CopySimulationArea();
}

std::string PresetFileName(int index, const String &name)
{
	std::string file = "preset_" + std::to_string(index / 10) + std::to_string(index % 10) + "_";
	for (char32_t c : name)
	{
		file += c == U' ' ? '_' : char(std::tolower(int(c)));
	}
	return file;
}

class RendererPresetPictures : public testing::TestWithParam<int>
{
};

TEST_P(RendererPresetPictures, MixedScene)
{
	int index = GetParam();
	GlobalRandom = RandomGenerator(7, 11);
	test::Scene scene;
	scenes::MixedScene(*scene.simulation);
	const DisplayPreset &preset = scene.renderer->presets[index];
	test::UsePreset(*scene.renderer, index);
	std::unique_ptr<PixelBuffer> picture = Frame(scene);
	WritePicture(PresetFileName(index, preset.name), *picture);
	// The stone floor keeps its own grey (blobs blended over it dim it by a level) unless a colour mode paints it.
	uint32_t floor = picture->Pixels()[370 * XRES + 5];
	uint32_t stone = scene.simulation->elements[PT_STNE].Colour & 0xFFFFFF;
	if (preset.colourMode == COLOUR_DEFAULT)
	{
		EXPECT_NEAR(PixelRed(floor), PixelRed(stone), 2) << index;
		EXPECT_NEAR(PixelBlue(floor), PixelBlue(stone), 2) << index;
	}
	else
	{
		EXPECT_NE(floor, stone) << index;
	}
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, RendererPresetPictures, testing::Range(0, PRESET_COUNT));

TEST(RendererPictures, FireAndDecorations)
{
	const struct
	{
		const char *name;
		int gridSize;
		bool blackDecorationsOnly;
		int highlight;
	} variants[] = {
		{ "mixed_grid", 2, false, 0 },
		{ "mixed_thumbnail_decorations", 0, true, 0 },
		{ "mixed_highlight_dust", 0, false, PT_DUST },
	};
	for (const auto &variant : variants)
	{
		test::Scene scene;
		scenes::MixedScene(*scene.simulation);
		scene.renderer->gridSize = variant.gridSize;
		scene.renderer->blackDecorationsOnly = variant.blackDecorationsOnly;
		scene.renderer->highlightElement = variant.highlight;
		WritePicture(variant.name, *Frame(scene));
	}
	test::Scene fire;
	scenes::SparseFire(*fire.simulation);
	std::unique_ptr<PixelBuffer> picture = Frame(fire);
	WritePicture("fire_sparse", *picture);
	// Flames of little life are dark, those of much life bright: the flame table runs across the picture.
	EXPECT_LT(PixelRed(picture->Pixels()[250 * XRES + 30]), PixelRed(picture->Pixels()[250 * XRES + 560]));
}

TEST(RendererPictures, ZoomWindow)
{
	test::Scene scene;
	scenes::MixedScene(*scene.simulation);
	scene.renderer->ClearScreen();
	scene.renderer->RenderSimulation();
	std::unique_ptr<PixelBuffer> unzoomed = scene.renderer->CopySimulationArea();
	Renderer &renderer = *scene.renderer;
	renderer.zoomEnabled = true;
	renderer.zoomScopeX = 200;
	renderer.zoomScopeY = 300;
	renderer.zoomScopeSize = 32;
	renderer.zoomFactor = 8;
	renderer.zoomWindowX = 340;
	renderer.zoomWindowY = 40;
	renderer.RenderZoom();
	std::unique_ptr<PixelBuffer> picture = renderer.CopySimulationArea();
	WritePicture("zoom_window", *picture);
	// Each scope pixel fills a block of factor - 1 pixels square; the last row and column of a block stay dark.
	for (int scopeOffset : { 0, 5, 31 })
	{
		uint32_t source = unzoomed->Pixels()[(300 + scopeOffset) * XRES + 200 + scopeOffset];
		int blockX = 340 + scopeOffset * 8, blockY = 40 + scopeOffset * 8;
		EXPECT_EQ(picture->Pixels()[blockY * XRES + blockX], source) << scopeOffset;
		EXPECT_EQ(picture->Pixels()[(blockY + 6) * XRES + blockX + 6], source) << scopeOffset;
		EXPECT_EQ(picture->Pixels()[(blockY + 7) * XRES + blockX + 7], 0u) << scopeOffset;
	}
}
}
