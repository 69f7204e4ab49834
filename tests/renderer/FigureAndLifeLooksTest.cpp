// Stick figures and Game-of-Life cells drawn by a Renderer from the element table's own records.
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include "simulation/elements/STKM.h"

namespace
{
uint32_t ColourOf(const Simulation &simulation, int t)
{
	return simulation.elements[t].Colour & 0xFFFFFF;
}

// A figure drawn by hand keeps its spawn point under it; the renderer draws it from its record: a head in the
// emitted element's colour, white legs to where its knees and feet are.
TEST(FigureLooks, APlayerDrawnOnTheFieldIsDrawnFromItsRecord)
{
	test::Scene scene;
	scene.renderer->SetRenderModes({ RENDER_BASC });
	Simulation &simulation = *scene.simulation;
	int figure = simulation.CreatePart(-1, 100, 100, PT_STKM);
	ASSERT_GE(figure, 0);
	Element_STKM::setEmittedElement(simulation, simulation.player, PT_WATR);
	simulation.RecalcParticleMaps(false);
	scene.Fill(0);
	scene.renderer->RenderParticles();

	uint32_t head = ColourOf(simulation, PT_WATR);
	for (int d = -2; d <= 2; d++)
	{
		EXPECT_EQ(scene.Pixel(98, 100 + d), head) << d;
		EXPECT_EQ(scene.Pixel(102, 100 + d), head) << d;
		EXPECT_EQ(scene.Pixel(100 + d, 98), head) << d;
	}
	EXPECT_EQ(scene.Pixel(100, 100), ColourOf(simulation, PT_SPAWN)) << "the head is hollow over the spawn point";
	// Knees at (99, 106) and (101, 106), feet at (97, 112) and (103, 112).
	EXPECT_EQ(scene.Pixel(99, 106), 0xFFFFFFu);
	EXPECT_EQ(scene.Pixel(97, 112), 0xFFFFFFu);
	EXPECT_EQ(scene.Pixel(103, 112), 0xFFFFFFu);
}

TEST(FigureLooks, TheSecondPlayerHasBlueLegsAndAFighterADiamondHead)
{
	test::Scene scene;
	scene.renderer->SetRenderModes({ RENDER_BASC });
	Simulation &simulation = *scene.simulation;
	ASSERT_GE(simulation.CreatePart(-1, 100, 100, PT_STKM2), 0);
	int fighter = simulation.CreatePart(-1, 200, 100, PT_FIGH);
	ASSERT_GE(fighter, 0);
	simulation.RecalcParticleMaps(false);
	scene.Fill(0);
	scene.renderer->RenderParticles();

	EXPECT_EQ(scene.Pixel(97, 112), 0x6464FFu);
	uint32_t dust = ColourOf(simulation, PT_DUST);
	EXPECT_EQ(scene.Pixel(200, 102), dust) << "the fighter's element is DUST";
	EXPECT_EQ(scene.Pixel(202, 100), dust);
	EXPECT_EQ(scene.Pixel(198, 98), 0u) << "a diamond has no corners";
	EXPECT_EQ(scene.Pixel(197, 112), 0xFFFFFFu);
}

TEST(LifeLooks, EachCellIsColouredByItsTypeAndState)
{
	test::Scene scene;
	scene.renderer->SetRenderModes({ RENDER_BASC });
	Simulation &simulation = *scene.simulation;
	struct Case
	{
		int type;
		int tmp;
		uint32_t colour;
	} cases[] = {
		{ 1, 1, 0xFF0000 },
		{ 5, 1, 0xFF00FF },
		{ 19, 2, 0xFF8000 },
		{ 21, 0, 0x000046 },
		{ 30, 1, 0x0CAC00 },
	};
	int x = 50;
	for (const Case &c : cases)
	{
		int i = simulation.CreatePart(-1, x, 60, PT_LIFE, c.type);
		ASSERT_GE(i, 0);
		simulation.parts[i].ctype = c.type;
		simulation.parts[i].tmp = c.tmp;
		x += 2;
	}
	scene.Fill(0);
	scene.renderer->RenderParticles();
	x = 50;
	for (const Case &c : cases)
	{
		EXPECT_EQ(scene.Pixel(x, 60), c.colour) << c.type;
		x += 2;
	}
}
}
