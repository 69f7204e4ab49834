// The particle pass keeps the looks of the fire, plasma, glow and life routines by the fields they read: every
// frame must come out as when the routine is called for every particle, and a script's function replaces them.
#include "RendererTestSupport.h"

#include "common/GlobalRandom.h"
#include "simulation/elements/FIRE.h"
#include "simulation/elements/GLOW.h"
#include "simulation/elements/LIFE.h"
#include "simulation/elements/PLSM.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <vector>

namespace
{
// The same routine behind another address, which the pass does not know and so calls for every particle.
template<GraphicsCallback Routine>
int CalledEveryTime(Renderer *renderer, Particle *particle, int x, int y, int &pixelMode, int &cola, int &colr,
	int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	return Routine(renderer, particle, x, y, pixelMode, cola, colr, colg, colb, firea, firer, fireg, fireb);
}

struct Case
{
	int element;
	GraphicsCallback unknown;
};

const Case cases[] = {
	{ PT_FIRE, &CalledEveryTime<&Element_FIRE::graphics> },
	{ PT_PLSM, &CalledEveryTime<&Element_PLSM::graphics> },
	{ PT_GLOW, &CalledEveryTime<&Element_GLOW::graphics> },
	{ PT_LIFE, &CalledEveryTime<&Element_LIFE::graphics> },
};

// The picture of the second of two frames drawn in the preset.
std::vector<uint32_t> SecondFrame(test::Scene &scene, int preset)
{
	Renderer &renderer = *scene.renderer;
	test::UsePreset(renderer, preset);
	for (int frame = 0; frame < 2; ++frame)
	{
		renderer.ClearScreen();
		renderer.RenderSimulation();
	}
	return { scene.canvas->Pixels(), scene.canvas->Pixels() + WINDOWW * WINDOWH };
}

// Rows of particles whose read fields repeat and differ (in and beyond the routines' ranges), some decorated,
// some very hot, drawn for two frames in one preset; the picture of the second.
std::vector<uint32_t> Frame(int element, GraphicsCallback routine, int preset)
{
	GlobalRandom = RandomGenerator(7, 11);
	test::Scene scene;
	scene.simulation->elements[element].Graphics = routine;
	const int lives[] = { 40, 41, 40, -3, 0, 199, 200, 201, 5000, 41, 120, 120 };
	const int states[] = { 0, 1, 2, 3, 4, 1, 0, -1, 30, 2, 2, 0 };
	const float temperatures[] = { 295.15f, 295.15f, 400.0f, 4000.0f, 9000.0f, 295.15f, 0.0f, 10000.0f, 550.5f,
		295.15f, 1200.0f, 295.15f };
	int index = 0;
	for (int y = 40; y < 120; y += 9)
	{
		for (int x = 30; x < 580; x += 7, ++index)
		{
			Particle &particle = scene.simulation->parts[test::PlaceParticle(*scene.simulation, element, float(x),
				float(y))];
			int n = index % 12, m = (index / 12) % 12;
			particle.life = lives[n];
			particle.ctype = element == PT_LIFE ? (index / 5) % 26 - 1 : states[m] * 40;
			particle.tmp = states[n];
			particle.temp = temperatures[(n + m) % 12];
			particle.dcolour = index % 17 == 0 ? 0xC0204080 : 0;
		}
	}
	return SecondFrame(scene, preset);
}

TEST(RendererRoutineMemo, FramesMatchARoutineCalledForEveryParticle)
{
	for (const Case &routine : cases)
	{
		for (int preset = 0; preset < PRESET_COUNT; ++preset)
		{
			GraphicsCallback own = test::Scene().simulation->elements[routine.element].Graphics;
			EXPECT_EQ(Frame(routine.element, own, preset), Frame(routine.element, routine.unknown, preset))
				<< "element " << routine.element << ", preset " << preset;
		}
	}
}

// Flames and plasma of lives at both ends of the range the memo looks up by life directly, and beyond it, each
// life twice in a row and once more further on, drawn for two frames; the picture of the second.
std::vector<uint32_t> LivesFrame(int element, GraphicsCallback routine, int preset)
{
	test::Scene scene;
	scene.simulation->elements[element].Graphics = routine;
	const int lives[] = { 0, 1, 1022, 1023, 1024, 1025, 4096, -1, std::numeric_limits<int>::min(),
		std::numeric_limits<int>::max() };
	for (int pass = 0; pass < 3; ++pass)
	{
		for (size_t n = 0; n < std::size(lives); ++n)
		{
			int x = 20 + int(n) * 12 + (pass == 1 ? 1 : 0), y = 30 + (pass == 2 ? 40 : 0);
			scene.simulation->parts[test::PlaceParticle(*scene.simulation, element, float(x), float(y))].life =
				lives[n];
		}
	}
	return SecondFrame(scene, preset);
}

TEST(RendererRoutineMemo, LivesAtAndBeyondTheEndsOfTheTableByLifeMatchTheRoutine)
{
	for (const Case &routine : { cases[0], cases[1] })
	{
		for (int preset : { 4, 5, 7, 10 })
		{
			GraphicsCallback own = test::Scene().simulation->elements[routine.element].Graphics;
			EXPECT_EQ(LivesFrame(routine.element, own, preset), LivesFrame(routine.element, routine.unknown, preset))
				<< "element " << routine.element << ", preset " << preset;
		}
	}
}

struct CountingHook : ElementGraphicsHook
{
	int element = 0;
	int calls = 0;
	bool IsSet(int t) const override
	{
		return t == element;
	}
	int LuaElementGraphics(Renderer *, Particle *, int, int, int &, int &, int &colr, int &colg, int &colb, int &,
		int &, int &, int &, int) override
	{
		++calls;
		colr = colg = colb = 9;
		return 0;
	}
};

TEST(RendererRoutineMemo, AScriptFunctionIsCalledForEveryParticle)
{
	for (uint32_t colourMode : { COLOUR_DEFAULT, COLOUR_HEAT })
	{
		test::Scene scene;
		CountingHook hook;
		hook.element = PT_FIRE;
		scene.renderer->scriptGraphics = &hook;
		scene.renderer->SetRenderModes({ RENDER_BASC });
		scene.renderer->SetColourMode(colourMode);
		for (int x = 10; x < 14; ++x)
		{
			test::PlaceParticle(*scene.simulation, PT_FIRE, float(x), 10.0f);
		}
		scene.renderer->RenderParticles();
		scene.renderer->RenderParticles();
		EXPECT_EQ(hook.calls, 8) << "colour mode " << colourMode;
		if (colourMode == COLOUR_DEFAULT)
		{
			EXPECT_EQ(scene.Pixel(12, 10), 0x090909u);
		}
	}
}

// A script's function that turns the decorations on and off each time it is called, as a script may.
struct DecorationSwitchingHook : ElementGraphicsHook
{
	int element = 0;
	bool IsSet(int t) const override
	{
		return t == element;
	}
	int LuaElementGraphics(Renderer *renderer, Particle *, int, int, int &, int &, int &, int &, int &, int &, int &,
		int &, int &, int) override
	{
		renderer->decorationsShown = !renderer->decorationsShown;
		return 0;
	}
};

// Runs of flames or plasma, some decorated, between particles whose script function switches the decorations, drawn
// for two frames in one preset; the picture of the second.
std::vector<uint32_t> SwitchedDecorationsFrame(int element, GraphicsCallback routine, int preset)
{
	test::Scene scene;
	DecorationSwitchingHook hook;
	hook.element = PT_DUST;
	scene.renderer->scriptGraphics = &hook;
	scene.simulation->elements[element].Graphics = routine;
	// The first particle switches them off, so that the first flame finds them off, and every frame switches them an
	// even number of times.
	for (int x = 18; x < 198; ++x)
	{
		bool switching = x % 9 == 0;
		Particle &particle = scene.simulation->parts[test::PlaceParticle(*scene.simulation, switching ? PT_DUST : element,
			float(x), 50.0f)];
		particle.life = 100 + x % 3;
		particle.dcolour = x % 4 == 1 ? 0xFF2060A0 : 0;
	}
	return SecondFrame(scene, preset);
}

TEST(RendererRoutineMemo, AScriptSwitchingDecorationsMidFrameIsSeenByTheParticlesAfterIt)
{
	for (const Case &routine : { cases[0], cases[1] })
	{
		for (int preset : { 4, 5, 7 })
		{
			GraphicsCallback own = test::Scene().simulation->elements[routine.element].Graphics;
			EXPECT_EQ(SwitchedDecorationsFrame(routine.element, own, preset),
				SwitchedDecorationsFrame(routine.element, routine.unknown, preset))
				<< "element " << routine.element << ", preset " << preset;
		}
	}
}

// Rows where flames, plasma and glow follow one another, in runs of one to four, drawn for two frames in one preset
// with each element's routine its own or one the memo does not know; the picture of the second.
std::vector<uint32_t> MixedRowsFrame(bool ownRoutines, int preset)
{
	test::Scene scene;
	for (const Case &routine : { cases[0], cases[1], cases[2] })
	{
		if (!ownRoutines)
		{
			scene.simulation->elements[routine.element].Graphics = routine.unknown;
		}
	}
	const int elements[] = { PT_PLSM, PT_GLOW, PT_PLSM, PT_PLSM, PT_FIRE, PT_GLOW, PT_GLOW, PT_PLSM, PT_FIRE, PT_FIRE,
		PT_GLOW, PT_PLSM, PT_PLSM, PT_PLSM, PT_PLSM, PT_GLOW };
	for (int y = 20; y < 60; y += 13)
	{
		for (int x = 10; x < 300; ++x)
		{
			Particle &particle = scene.simulation->parts[test::PlaceParticle(*scene.simulation,
				elements[(x + y) % std::size(elements)], float(x), float(y))];
			particle.life = 60 + (x * 7) % 90;
		}
	}
	return SecondFrame(scene, preset);
}

TEST(RendererRoutineMemo, RowsOfFlamesPlasmaAndGlowMatchTheRoutines)
{
	for (int preset = 0; preset < PRESET_COUNT; ++preset)
	{
		EXPECT_EQ(MixedRowsFrame(true, preset), MixedRowsFrame(false, preset)) << "preset " << preset;
	}
}
}
