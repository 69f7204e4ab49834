// The stack tool: stacking a selection onto its top-left corner, spreading a stack downwards, the warnings it
// logs, and wild particle fields met by it and by the configurator.
#include "GameTestSupport.h"

#include "client/GameSave.h"
#include "graphics/Renderer.h"
#include "gui/game/EllipseBrush.h"
#include "gui/game/InterfaceTools.h"
#include "simulation/ElementNumbers.h"
#include "simulation/PropertyDescriptor.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
const String NOT_ENOUGH_SPACE = "Warning: Not enough space to unstack fully.";
const String MORE_THAN_FIVE = "Warning: More than 5 stacked particles.";

class StackToolTest : public ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		tool = Model().GetToolFromIdentifier("DEFAULT_UI_STACK");
		ASSERT_NE(tool, nullptr);
	}
	int LogCount(const String &line)
	{
		int count = 0;
		for (const String &entry : Model().GetLog())
		{
			count += entry == line;
		}
		return count;
	}
	// Particles piled on one pixel, made elsewhere so that their own map entries stay out of the way.
	std::vector<int> Pile(ui::Point pixel, const std::vector<int> &elements)
	{
		std::vector<int> indices;
		for (size_t k = 0; k < elements.size(); k++)
		{
			int index = Sim().CreatePartSimple(300 + int(k), 300, elements[k]);
			EXPECT_GE(index, 0);
			Sim().parts[index].x = float(pixel.X);
			Sim().parts[index].y = float(pixel.Y);
			indices.push_back(index);
		}
		return indices;
	}

	Tool *tool = nullptr;
	EllipseBrush single = EllipseBrush(ui::Point(0, 0), false);
};

TEST_F(StackToolTest, AStackSpreadsDownIntoTheFreeRowsBelowIt)
{
	struct Case
	{
		const char *name;
		ui::Point pixel;
		// A particle in the way this many rows below the stack; 0 for none.
		int blockerRows;
		std::vector<float> rows;
		bool warned;
	};
	const Case cases[] = {
		{ "room for all", ui::Point(50, 50), 0, { 50, 51, 52 }, false },
		{ "one free row: the first stays in the stack", ui::Point(50, 50), 2, { 50, 50, 51 }, true },
		{ "the bottom row has no room", ui::Point(50, 383), 0, { 383, 383, 383 }, true },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		Sim().ClearSim();
		int logged = LogCount(NOT_ENOUGH_SPACE);
		if (c.blockerRows)
		{
			ASSERT_GE(Sim().CreatePartSimple(c.pixel.X, c.pixel.Y + c.blockerRows, PT_METL), 0);
		}
		std::vector<int> stack = Pile(c.pixel, { PT_DUST, PT_PHOT, PT_STNE });
		tool->Draw(&Sim(), &single, c.pixel);
		for (size_t k = 0; k < stack.size(); k++)
		{
			const Particle &particle = Sim().parts[stack[k]];
			EXPECT_EQ(particle.x, float(c.pixel.X)) << k;
			EXPECT_EQ(particle.y, c.rows[k]) << k;
		}
		EXPECT_EQ(LogCount(NOT_ENOUGH_SPACE) - logged, c.warned ? 1 : 0);
		EXPECT_EQ(Sim().pmap[int(c.rows.back())][c.pixel.X], PmapEntry(stack.back(), PT_STNE));
		EXPECT_TRUE(Sim().particleOrderDirty);
	}
	// The energy particle goes into the energy map where it lands.
	Sim().ClearSim();
	std::vector<int> stack = Pile(ui::Point(80, 80), { PT_DUST, PT_PHOT });
	tool->DrawRect(&Sim(), nullptr, ui::Point(80, 80), ui::Point(80, 80));
	EXPECT_EQ(Sim().photons[81][80], PmapEntry(stack[1], PT_PHOT));
	EXPECT_EQ(Sim().pmap[80][80], PmapEntry(stack[0], PT_DUST));
}

TEST_F(StackToolTest, SeparateParticlesStackOnTheTopLeftCornerOfTheSelection)
{
	const ui::Point pixels[] = { { 20, 30 }, { 25, 28 }, { 22, 35 }, { 30, 29 }, { 21, 40 }, { 27, 33 } };
	std::vector<int> indices;
	for (size_t k = 0; k < std::size(pixels); k++)
	{
		int index = Sim().CreatePartSimple(pixels[k].X, pixels[k].Y, k == 1 ? PT_WATR : PT_DUST);
		ASSERT_GE(index, 0);
		Sim().parts[index].temp = 300.0f + float(k);
		indices.push_back(index);
	}
	int outside = Sim().CreatePartSimple(60, 60, PT_DUST);
	ASSERT_GE(outside, 0);
	Sim().particleOrderDirty = 0;
	tool->DrawRect(&Sim(), nullptr, ui::Point(35, 45), ui::Point(15, 25));
	for (int index : indices)
	{
		EXPECT_EQ(Sim().parts[index].x, 20.0f) << index;
		EXPECT_EQ(Sim().parts[index].y, 28.0f) << index;
	}
	// The lowest index takes the record of the topmost particle, then the next one by rows and columns.
	EXPECT_EQ(Sim().parts[indices[0]].type, PT_WATR);
	EXPECT_EQ(Sim().parts[indices[0]].temp, 301.0f);
	EXPECT_EQ(Sim().parts[indices[1]].temp, 303.0f);
	EXPECT_EQ(Sim().parts[indices[2]].temp, 300.0f);
	EXPECT_EQ(Sim().parts[indices[5]].temp, 304.0f);
	EXPECT_EQ(Sim().parts[outside].x, 60.0f);
	EXPECT_EQ(LogCount(MORE_THAN_FIVE), 1);
	EXPECT_TRUE(Sim().particleOrderDirty);

	// Five are stacked without a word; a lone particle stays where it is.
	Sim().ClearSim();
	for (int k = 0; k < 5; k++)
	{
		ASSERT_GE(Sim().CreatePartSimple(100 + k, 100, PT_DUST), 0);
	}
	int lone = Sim().CreatePartSimple(150, 150, PT_DUST);
	ASSERT_GE(lone, 0);
	tool->DrawRect(&Sim(), nullptr, ui::Point(100, 100), ui::Point(104, 100));
	EXPECT_NE(Sim().pmap[100][104], 0u) << "the maps wait for the next frame";
	EXPECT_EQ(LogCount(MORE_THAN_FIVE), 1);
	tool->Draw(&Sim(), &single, ui::Point(150, 150));
	EXPECT_EQ(Sim().parts[lone].x, 150.0f);
	EXPECT_EQ(Sim().parts[lone].y, 150.0f);
	EXPECT_EQ(Sim().pmap[150][150], PmapEntry(lone, PT_DUST));
}

uint32_t Bits(float value)
{
	uint32_t bits;
	std::memcpy(&bits, &value, sizeof(bits));
	return bits;
}

// Values typed into free fields of the particle record meet the stack tool and the configurator, then a frame,
// a render and a save: nothing reads outside a map, nothing hangs, and the other particles are kept.
TEST_F(StackToolTest, WildFieldValuesSurviveTheStackToolAndTheConfigurator)
{
	struct Case
	{
		int element;
		int offset;
		uint32_t value;
	};
	const float infinity = std::numeric_limits<float>::infinity();
	const Case cases[] = {
		{ PT_DUST, 12, Bits(std::numeric_limits<float>::quiet_NaN()) },
		{ PT_DUST, 16, Bits(infinity) },
		{ PT_PHOT, 12, Bits(-infinity) },
		{ PT_WATR, 16, Bits(1e30f) },
		{ PT_DRAY, 44, 0x7FFFFFFF },
		{ PT_DRAY, 48, 0x80000000 },
		{ PT_CRAY, 48, 0x7FFFFFFF },
		{ PT_LDTC, 4, 0x80000000 },
		{ PT_DTEC, 48, 0x7FFFFFFF },
		{ PT_TSNS, 48, 0x80000000 },
		{ PT_DRAY, 12, Bits(std::numeric_limits<float>::quiet_NaN()) },
	};
	Simulation &sim = Sim();
	int bystander = sim.CreatePartSimple(300, 300, PT_STNE);
	ASSERT_GE(bystander, 0);
	PropertyTool property;
	property.hasProperty = true;
	property.propType = int(PropertyType::Integer);
	std::vector<ui::Point> pixels;
	int x = 20;
	for (const Case &c : cases)
	{
		ASSERT_GE(sim.CreatePartSimple(x, 40, c.element), 0);
		// A conductor beside each makes the idle configurator draw its rays.
		ASSERT_GE(sim.CreatePartSimple(x + 1, 41, PT_METL), 0);
		property.propOffset = c.offset;
		property.propValue = c.value;
		property.Draw(&sim, &single, ui::Point(x, 40));
		pixels.push_back(ui::Point(x, 40));
		x += 10;
	}
	auto *configTool = dynamic_cast<ConfigTool *>(Model().GetToolFromIdentifier("DEFAULT_UI_CONFIG"));
	ASSERT_NE(configTool, nullptr);
	Renderer *renderer = Model().GetRenderer();
	for (ui::Point pixel : pixels)
	{
		for (ui::Point cursor : { pixel, ui::Point(pixel.X + 3, pixel.Y + 2), ui::Point(0, 0) })
		{
			SimulationSample sample = sim.GetSample(cursor.X, cursor.Y);
			configTool->Update(cursor, sample.particle, sample.particleIndex);
			configTool->UpdateFromSample(sample);
			configTool->DrawSelection(renderer);
		}
		configTool->Click(&sim, Model().GetBrush(), pixel);
		for (ui::Point cursor : { ui::Point(pixel.X + 5, pixel.Y), ui::Point(pixel.X - 4, pixel.Y + 4) })
		{
			SimulationSample sample = sim.GetSample(cursor.X, cursor.Y);
			configTool->Update(cursor, sample.particle, sample.particleIndex);
			configTool->DrawSelection(renderer);
		}
		configTool->Click(&sim, Model().GetBrush(), ui::Point(pixel.X + 5, pixel.Y));
		configTool->Reset();
	}
	tool->DrawRect(&sim, nullptr, ui::Point(0, 0), ui::Point(XRES - 1, 100));
	tool->Draw(&sim, &single, ui::Point(0, 0));
	for (int frame = 0; frame < 3; frame++)
	{
		controller->Update();
		renderer->RenderSimulation();
	}
	EXPECT_FALSE(sim.Save(true)->Serialise().empty());
	EXPECT_EQ(sim.parts[bystander].type, PT_STNE);
	EXPECT_EQ(PmapIndex(sim.pmap[300][300]), bystander);
}
}
