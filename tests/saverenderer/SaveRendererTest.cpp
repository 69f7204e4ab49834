// The save thumbnail renderer: sizes, colours at their pixels, decorations, collapsed saves, unreadable and
// oversized saves, modes, and renders from several threads.
#include "client/GameSave.h"
#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "graphics/RenderModes.h"
#include "graphics/Renderer.h"
#include "simulation/SaveRenderer.h"
#include "simulation/Simulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t BLACK = 0x000000;

// The top byte is masked off so that the result compares directly with image pixels, which carry
// no alpha here.
uint32_t ColourOf(int t)
{
	return GetElementTable()[t].Colour & 0xFFFFFF;
}

// Fields not set here stay zero through the empty braces; a dcolour of 0 means no decoration.
Particle SavedParticle(int type, float x, float y, uint32_t dcolour = 0)
{
	Particle particle{};
	particle.type = type;
	particle.x = x;
	particle.y = y;
	particle.temp = 295.15f;
	particle.dcolour = dcolour;
	return particle;
}

// Rows lie one after another without padding. Nothing checks the range, so callers make sure of
// the image's size first.
uint32_t At(const PixelBuffer &image, int x, int y)
{
	return image.Pixels()[y * image.Width() + x];
}

int CountNot(const PixelBuffer &image, uint32_t colour)
{
	int count = 0;
	for (int i = 0; i < image.Width() * image.Height(); i++)
	{
		count += image.Pixels()[i] != colour;
	}
	return count;
}

// 10 × 5 cells: dust in the top left corner, diamond in the bottom right one.
std::unique_ptr<GameSave> SmallSave()
{
	// A cell is 4 pixels wide and high, so the picture is 40 × 20 and (39, 19) is its last pixel.
	// SAND lies off centre: a mirrored picture would move it to (19, 12).
	auto save = std::make_unique<GameSave>(10, 5);
	save->AddParticle(SavedParticle(PT_DUST, 0, 0));
	save->AddParticle(SavedParticle(PT_DMND, 39, 19));
	save->AddParticle(SavedParticle(PT_SAND, 20, 7));
	return save;
}

// The renderer is shared by all tests and keeps its modes between renders, so they are reset here
// to make each test independent of the ones before it.
SaveRenderer &Thumbnails()
{
	SaveRenderer &thumbnails = SaveRenderer::Instance();
	thumbnails.ResetModes();
	return thumbnails;
}

// The size is asserted before any pixel is read, as At relies on it. A failed ASSERT leaves only
// this helper; the calling test goes on.
void ExpectSmallSavePicture(const PixelBuffer &image)
{
	ASSERT_EQ(image.Width(), 40);
	ASSERT_EQ(image.Height(), 20);
	EXPECT_EQ(At(image, 0, 0), ColourOf(PT_DUST));
	EXPECT_EQ(At(image, 39, 19), ColourOf(PT_DMND));
	EXPECT_EQ(At(image, 20, 7), ColourOf(PT_SAND));
	// Three pixels in total means that no particle spread and nothing else was drawn.
	EXPECT_EQ(CountNot(image, BLACK), 3);
}
}

TEST(SaveRenderer, IsOneObject)
{
	EXPECT_EQ(&SaveRenderer::Instance(), &SaveRenderer::Instance());
}

TEST(SaveRenderer, SmallSaveGivesItsAreaWithTheParticlesColours)
{
	std::unique_ptr<GameSave> save = SmallSave();
	// The second argument turns decorations on, the third the extra rounds for fire.
	std::unique_ptr<PixelBuffer> image = Thumbnails().Render(save.get(), true, false);
	ASSERT_NE(image, nullptr);
	ExpectSmallSavePicture(*image);
	EXPECT_FALSE(save->Collapsed());
}

TEST(SaveRenderer, WholeFieldSave)
{
	auto save = std::make_unique<GameSave>(XCELLS, YCELLS);
	save->AddParticle(SavedParticle(PT_DUST, XRES - 1, YRES - 1));
	std::unique_ptr<PixelBuffer> image = Thumbnails().Render(save.get(), true, false);
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->Width(), XRES);
	EXPECT_EQ(image->Height(), YRES);
	EXPECT_EQ(At(*image, XRES - 1, YRES - 1), ColourOf(PT_DUST));
}

// What the field holds outside the save is not drawn, and an earlier render leaves nothing behind.
TEST(SaveRenderer, EachRenderStartsFromAnEmptyField)
{
	auto big = std::make_unique<GameSave>(20, 20);
	// STNE at (2, 2) also falls inside the 8 × 8 pixels of the second save, so a particle left
	// over from this render would show there.
	big->AddParticle(SavedParticle(PT_STNE, 2, 2));
	ASSERT_NE(Thumbnails().Render(big.get(), true, false), nullptr);
	auto small = std::make_unique<GameSave>(2, 2);
	std::unique_ptr<PixelBuffer> image = Thumbnails().Render(small.get(), true, false);
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->Width(), 8);
	EXPECT_EQ(CountNot(*image, BLACK), 0);
}

TEST(SaveRenderer, WithoutDecorationsOnlyOpaqueBlackDecorationShows)
{
	// Decoration colours hold alpha in the top byte: 0xFF is opaque, 0x80 about half.
	constexpr uint32_t OPAQUE_BLUE = 0xFF0000FF;
	constexpr uint32_t NEARLY_BLACK = 0xFF050305;
	constexpr uint32_t SEE_THROUGH_BLACK = 0x80000000;
	auto save = std::make_unique<GameSave>(2, 1);
	save->AddParticle(SavedParticle(PT_DUST, 0, 0, OPAQUE_BLUE));
	save->AddParticle(SavedParticle(PT_DUST, 1, 0, NEARLY_BLACK));
	save->AddParticle(SavedParticle(PT_DUST, 2, 0, SEE_THROUGH_BLACK));

	std::unique_ptr<PixelBuffer> plain = Thumbnails().Render(save.get(), false, false);
	ASSERT_NE(plain, nullptr);
	EXPECT_EQ(At(*plain, 0, 0), ColourOf(PT_DUST));
	// With decorations off the dark particle turns fully black, not 0x050305; its exact colour
	// appears only in the decorated render below.
	EXPECT_EQ(At(*plain, 1, 0), BLACK);
	EXPECT_EQ(At(*plain, 2, 0), ColourOf(PT_DUST));

	std::unique_ptr<PixelBuffer> decorated = Thumbnails().Render(save.get(), true, false);
	ASSERT_NE(decorated, nullptr);
	EXPECT_EQ(At(*decorated, 0, 0), OPAQUE_BLUE & 0xFFFFFF);
	EXPECT_EQ(At(*decorated, 1, 0), NEARLY_BLACK & 0xFFFFFF);
}

TEST(SaveRenderer, CollapsedSavesAreCollapsedAgain)
{
	std::vector<char> bytes = SmallSave()->Serialise();
	// Built from the vector, a save stays collapsed; built from pointer and length, as further
	// down, it is expanded at once. Render must hand back either kind in the state it came in.
	GameSave collapsed(bytes);
	ASSERT_TRUE(collapsed.Collapsed());
	std::unique_ptr<PixelBuffer> image = Thumbnails().Render(&collapsed, true, false);
	ASSERT_NE(image, nullptr);
	ExpectSmallSavePicture(*image);
	EXPECT_TRUE(collapsed.Collapsed());

	GameSave expanded(bytes.data(), int(bytes.size()));
	ASSERT_FALSE(expanded.Collapsed());
	ASSERT_NE(Thumbnails().Render(&expanded, true, false), nullptr);
	EXPECT_FALSE(expanded.Collapsed());
}

TEST(SaveRenderer, UnreadableSaveGivesNoImage)
{
	std::vector<char> bytes = SmallSave()->Serialise();
	GameSave broken(bytes);
	// The bytes are cut after construction, while the save is still collapsed, so the failure
	// comes when Render tries to expand it. The save must then still count as collapsed.
	broken.rawData.resize(broken.rawData.size() / 2);
	EXPECT_EQ(Thumbnails().Render(&broken, true, false), nullptr);
	EXPECT_TRUE(broken.Collapsed());
	EXPECT_EQ(Thumbnails().Render(nullptr, true, false), nullptr);
}

// A save assembled larger than the field is drawn only as far as the field goes.
TEST(SaveRenderer, OversizedSaveIsCutToTheField)
{
	// 400 × 300 cells are 1600 × 1200 pixels, so the particle at (1500, 1100) is inside the save
	// but beyond the field and must vanish without a trace.
	auto save = std::make_unique<GameSave>(400, 300);
	save->AddParticle(SavedParticle(PT_DUST, XRES - 1, YRES - 1));
	save->AddParticle(SavedParticle(PT_DUST, 1500, 1100));
	std::unique_ptr<PixelBuffer> image = Thumbnails().Render(save.get(), true, false);
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->Width(), XRES);
	EXPECT_EQ(image->Height(), YRES);
	EXPECT_EQ(At(*image, XRES - 1, YRES - 1), ColourOf(PT_DUST));
	EXPECT_EQ(CountNot(*image, BLACK), 1);
}

TEST(SaveRenderer, RenderDataDrawsTheBytesOrAPlaceholder)
{
	std::vector<char> bytes = SmallSave()->Serialise();
	std::unique_ptr<PixelBuffer> image = Thumbnails().RenderData(bytes.data(), int(bytes.size()), true, false);
	ASSERT_NE(image, nullptr);
	ExpectSmallSavePicture(*image);

	const char garbage[] = "not a save at all";
	std::unique_ptr<PixelBuffer> placeholder = Thumbnails().RenderData(garbage, int(sizeof(garbage)), true, false);
	ASSERT_NE(placeholder, nullptr);
	ASSERT_EQ(placeholder->Width(), 64);
	ASSERT_EQ(placeholder->Height(), 64);
	// The white "x" lies in its glyph cell right of and below (32, 32); the rest is black.
	int white = 0;
	for (int y = 0; y < 64; y++)
	{
		for (int x = 0; x < 64; x++)
		{
			uint32_t pixel = At(*placeholder, x, y);
			// The glyph may touch columns 32 to 41 and rows 30 to 41; every pixel outside must be
			// black.
			bool inCell = x >= 32 && x < 42 && y >= 30 && y < 42;
			white += pixel == 0xFFFFFF;
			if (!inCell)
			{
				EXPECT_EQ(pixel, BLACK) << x << ", " << y;
			}
			else
			{
				EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF) << "grey only";
			}
		}
	}
	// Smoothed edges give grey pixels, so only a few fully white ones are required.
	EXPECT_GT(white, 2);
	// Unlike Render, which returns null for a null save, RenderData answers missing bytes with the
	// placeholder, so the result is used unchecked.
	EXPECT_EQ(Thumbnails().RenderData(nullptr, 0, true, false)->Width(), 64);
}

TEST(SaveRenderer, CopiedModesApplyUntilReset)
{
	// The simulation and canvas are declared before the renderer that holds pointers to them, so
	// they are destroyed after it.
	auto sim = std::make_unique<Simulation>();
	Canvas canvas;
	Renderer other(&canvas, sim.get());
	other.SetColourMode(COLOUR_HEAT);
	auto save = std::make_unique<GameSave>(1, 1);
	Particle hot = SavedParticle(PT_DMND, 1, 1);
	hot.temp = 2000.0f;
	save->AddParticle(hot);

	// The reference is kept because calling Thumbnails() again would reset the modes just copied.
	SaveRenderer &thumbnails = Thumbnails();
	thumbnails.CopyModes(other);
	std::unique_ptr<PixelBuffer> heat = thumbnails.Render(save.get(), true, false);
	thumbnails.ResetModes();
	std::unique_ptr<PixelBuffer> normal = thumbnails.Render(save.get(), true, false);
	ASSERT_NE(heat, nullptr);
	ASSERT_NE(normal, nullptr);
	EXPECT_EQ(At(*heat, 1, 1), Renderer::HeatColour(2000.0f) & 0xFFFFFF);
	EXPECT_EQ(At(*normal, 1, 1), ColourOf(PT_DMND));
}

// The fire planes fill up over the extra rounds, so the glow around a flame is stronger with fire.
TEST(SaveRenderer, FireBuildsUpTheGlow)
{
	auto save = std::make_unique<GameSave>(8, 8);
	// A young flame: its colour comes from the flame table at its life.
	Particle flame = SavedParticle(PT_FIRE, 16, 16);
	flame.life = 150;
	save->AddParticle(flame);
	// Adds up red, green and blue over a 16 × 16 square, leaving out the flame's own pixel, so
	// that only light spread to its neighbours counts.
	auto glowAround = [](const PixelBuffer &image) {
		long sum = 0;
		for (int y = 8; y < 24; y++)
		{
			for (int x = 8; x < 24; x++)
			{
				if (x != 16 || y != 16)
				{
					uint32_t pixel = At(image, x, y);
					sum += (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
				}
			}
		}
		return sum;
	};
	std::unique_ptr<PixelBuffer> without = Thumbnails().Render(save.get(), true, false);
	std::unique_ptr<PixelBuffer> with = Thumbnails().Render(save.get(), true, true);
	ASSERT_NE(without, nullptr);
	ASSERT_NE(with, nullptr);
	EXPECT_GT(glowAround(*with), glowAround(*without));
}

TEST(SaveRenderer, RendersFromSeveralThreadsDoNotMix)
{
	std::vector<char> bytes = SmallSave()->Serialise();
	auto other = std::make_unique<GameSave>(3, 3);
	other->AddParticle(SavedParticle(PT_STNE, 5, 5));
	// Modes are reset once, before the threads start. The threads call Instance() directly, so
	// neither changes the modes during the other's render.
	Thumbnails();
	// Both vectors get their full size now and each thread fills just its own, so no slot moves or
	// is shared while they run.
	std::vector<std::unique_ptr<PixelBuffer>> small(4);
	std::vector<std::unique_ptr<PixelBuffer>> stone(4);
	std::thread first([&] {
		for (auto &image : small)
		{
			// A fresh collapsed save each round makes every render expand the bytes again.
			GameSave save(bytes);
			image = SaveRenderer::Instance().Render(&save, true, false);
		}
	});
	std::thread second([&] {
		for (auto &image : stone)
		{
			image = SaveRenderer::Instance().Render(other.get(), true, false);
		}
	});
	// Both threads must be finished before the images are read.
	first.join();
	second.join();
	for (size_t i = 0; i < small.size(); i++)
	{
		ASSERT_NE(small[i], nullptr);
		ExpectSmallSavePicture(*small[i]);
		ASSERT_NE(stone[i], nullptr);
		// 3 cells give 12 pixels; a mix-up with the small save would show as a width of 40 or as
		// extra coloured pixels.
		EXPECT_EQ(stone[i]->Width(), 12);
		EXPECT_EQ(At(*stone[i], 5, 5), ColourOf(PT_STNE));
		EXPECT_EQ(CountNot(*stone[i], BLACK), 1);
	}
}
