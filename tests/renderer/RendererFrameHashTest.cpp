// Whole frames of full fields and of the mixed scene in every preset, pinned by a hash of their pixels: a speed
// change in any pass must leave every blended value as it was. A failure prints the scene's new hashes; take them
// over only for a change that means to alter the picture.
#include "RendererScenes.h"
#include "RendererTestSupport.h"

#include "common/GlobalRandom.h"
#include "graphics/PixelBuffer.h"
#include "graphics/RendererEffectQuads.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <tuple>

namespace
{
// Not a preset: the default modes with blur added, so that liquids are drawn blurred.
constexpr int DEFAULT_WITH_BLUR = PRESET_COUNT;
constexpr int MODE_COUNT = PRESET_COUNT + 1;

enum SceneKind
{
	FULL_DUST,
	FULL_WATER,
	FULL_FIRE,
	MIXED,
	FULL_GLOW,
	FULL_PLASMA,
	FULL_LIFE,
	SCENE_COUNT,
};

const char *const sceneNames[SCENE_COUNT] = { "full dust", "full water", "full fire", "mixed scene", "full glow",
	"full plasma", "full life" };
// The element that fills the field of each full-field scene; 0 for the mixed scene.
const int sceneElements[SCENE_COUNT] = { PT_DUST, PT_WATR, PT_FIRE, 0, PT_GLOW, PT_PLSM, PT_LIFE };

// Rows: scenes; columns: presets 0 to 10, then the default modes with blur.
constexpr uint64_t expectedHashes[SCENE_COUNT][MODE_COUNT] = {
	{
		0x4064c1a26c164b83ull, 0x4064c1a26c164b83ull, 0x4064c1a26c164b83ull, 0x4064c1a26c164b83ull,
		0x4064c1a26c164b83ull, 0x0f1683c1ca1881b9ull, 0x68fadadcb9411583ull, 0x4064c1a26c164b83ull,
		0x4064c1a26c164b83ull, 0x44103411cb6e4383ull, 0x1b857e88615f0b83ull, 0x4064c1a26c164b83ull,
	},
	{
		0xefad7e1a44adeb83ull, 0xefad7e1a44adeb83ull, 0xefad7e1a44adeb83ull, 0xefad7e1a44adeb83ull,
		0xefad7e1a44adeb83ull, 0xe745d8919dfd0779ull, 0x68fadadcb9411583ull, 0x75e770c9b6bed452ull,
		0xefad7e1a44adeb83ull, 0x3f6aa968ef5f6183ull, 0x1b857e88615f0b83ull, 0x75e770c9b6bed452ull,
	},
	{
		0x1546c42269d8d688ull, 0x1546c42269d8d688ull, 0x1546c42269d8d688ull, 0x1546c42269d8d688ull,
		0x269f88c68baeb368ull, 0x59d778d05f99fb7dull, 0x45642885f2d3a583ull, 0x269f88c68baeb368ull,
		0x1546c42269d8d688ull, 0x57c54f406ebe022aull, 0x1e2d7132d797c2edull, 0x269f88c68baeb368ull,
	},
	{
		0x0e1a18a47ebe19a1ull, 0x0e1a18a47ebe19a1ull, 0x0e1a18a47ebe19a1ull, 0x75f08a4c07fd829cull,
		0x9f7da926e4ea1bc0ull, 0xfbbd70ab4450da6aull, 0x9519224f3adcc46aull, 0x2dbecb74a77699d0ull,
		0x1e4a5411c39352d7ull, 0xf0a13b7c91bcc52dull, 0x4499f2d8699f4d74ull, 0xd88cd46c6a464a9aull,
	},
	{
		0x994039c60fea8b83ull, 0x994039c60fea8b83ull, 0x994039c60fea8b83ull, 0x994039c60fea8b83ull,
		0x994039c60fea8b83ull, 0xca75e73b4193224aull, 0x0d4ad6cbee45b583ull, 0x994039c60fea8b83ull,
		0x994039c60fea8b83ull, 0x04668567bda56b83ull, 0x1b857e88615f0b83ull, 0x994039c60fea8b83ull,
	},
	{
		0x6d02db4f0a7b31e9ull, 0x6d02db4f0a7b31e9ull, 0x6d02db4f0a7b31e9ull, 0x6d02db4f0a7b31e9ull,
		0xf23a864ba1cd4f53ull, 0x591b672e4eaaae54ull, 0x5f76f12416a13383ull, 0x0c0f89c4a21c3d43ull,
		0x6d02db4f0a7b31e9ull, 0x78ad2d605feeb0d7ull, 0x1e2d7132d797c2edull, 0xf23a864ba1cd4f53ull,
	},
	{
		0x562715b460f84b83ull, 0x562715b460f84b83ull, 0x562715b460f84b83ull, 0x562715b460f84b83ull,
		0x562715b460f84b83ull, 0xab35a827acc12f83ull, 0x3b7b0f271fd49383ull, 0x562715b460f84b83ull,
		0x562715b460f84b83ull, 0xdc42e26c4f875d83ull, 0x1b857e88615f0b83ull, 0x562715b460f84b83ull,
	},
};

uint64_t Hash(const PixelBuffer &picture)
{
	uint64_t hash = 1469598103934665603ull;
	for (int i = 0; i < picture.Width() * picture.Height(); ++i)
	{
		hash ^= picture.Pixels()[i];
		hash *= 1099511628211ull;
	}
	return hash;
}

uint64_t FrameHash(SceneKind kind, int mode)
{
	GlobalRandom = RandomGenerator(3, 5);
	test::Scene scene;
	if (kind == MIXED)
	{
		scenes::MixedScene(*scene.simulation);
	}
	else
	{
		scenes::FullField(*scene.simulation, sceneElements[kind]);
	}
	Renderer &renderer = *scene.renderer;
	if (mode == DEFAULT_WITH_BLUR)
	{
		renderer.AddRenderMode(RENDER_BLUR);
	}
	else
	{
		test::UsePreset(renderer, mode);
	}
	// Three frames, so that the fire planes and persistent displays carry something from frame to frame.
	for (int frame = 0; frame < 3; ++frame)
	{
		renderer.ClearScreen();
		renderer.RenderSimulation();
	}
	return Hash(*renderer.CopySimulationArea());
}

// One scene per test, so that the scenes run side by side; each in the widest lanes the processor has and again
// in 128-bit lanes, which must draw the same frames.
class RendererFrameHashes : public testing::TestWithParam<std::tuple<SceneKind, bool>>
{
protected:
	void TearDown() override
	{
		renderer::AllowWideIntegerLanes(true);
	}
};

TEST_P(RendererFrameHashes, EveryPresetAndTheDefaultWithBlur)
{
	auto [kind, wideLanes] = GetParam();
	renderer::AllowWideIntegerLanes(wideLanes);
	std::string row = "\t{";
	bool allMatch = true;
	for (int mode = 0; mode < MODE_COUNT; ++mode)
	{
		uint64_t hash = FrameHash(kind, mode);
		char text[32];
		std::snprintf(text, sizeof text, "%s0x%016" PRIx64 "ull", mode ? ", " : " ", hash);
		row += text;
		bool matches = hash == expectedHashes[kind][mode];
		allMatch = allMatch && matches;
		EXPECT_TRUE(matches) << sceneNames[kind] << ", mode " << mode;
	}
	if (!allMatch)
	{
		std::printf("The hashes of the %s now:\n%s },\n", sceneNames[kind], row.c_str());
	}
}

INSTANTIATE_TEST_SUITE_P(EveryScene, RendererFrameHashes,
	testing::Combine(testing::Values(FULL_DUST, FULL_WATER, FULL_FIRE, MIXED, FULL_GLOW, FULL_PLASMA, FULL_LIFE),
		testing::Bool()),
	[](const testing::TestParamInfo<std::tuple<SceneKind, bool>> &info) {
		std::string name = sceneNames[std::get<0>(info.param)];
		std::erase(name, ' ');
		return name + (std::get<1>(info.param) ? "Wide" : "Narrow");
	});
}
