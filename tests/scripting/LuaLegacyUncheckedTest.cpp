// What the legacy functions and proxies store unchecked reaches the frame, the map rebuild, the menus and the
// renderer: stepping and drawing afterwards must stay in bounds.
#include "ScriptTestSupport.h"

#include "gui/toolkit/Engine.h"

namespace
{
class LegacyUncheckedTest : public ScriptTest
{
protected:
	void StepAndDraw(int frames)
	{
		Model().SetPaused(false);
		for (int frame = 0; frame < frames; frame++)
		{
			controller->Update();
			ui::Engine::Instance().Tick();
			ui::Engine::Instance().Draw();
		}
	}
};

TEST_F(LegacyUncheckedTest, ExtremeValuesSurviveFramesAndRendering)
{
	ASSERT_EQ(Run("for x = 100, 140 do qzl.create(x, 100, 'dust') qzl.create(x, 101, 'watr') "
				  "qzl.create(x, 102, 'fire') end"),
		"");
	const char *lines[] = {
		// Particle fields through the proxy.
		"qzl.parts[0].x = 0/0 qzl.parts[1].y = 1/0 qzl.parts[2].x = -1e30 qzl.parts[3].y = 1e30 "
		"qzl.parts[4].vx = 0/0 qzl.parts[5].vy = -1/0 qzl.parts[6].temp = 0/0 qzl.parts[7].temp = 1/0 "
		"qzl.parts[8].temp = -1/0 qzl.parts[9].life = -2^31 qzl.parts[10].ctype = 2^31 - 1 "
		"qzl.parts[11].tmp = -1 qzl.parts[12].tmp2 = 2^31 - 1 qzl.parts[13].dcolour = -1 "
		"qzl.parts[14].ctype = -2^31 qzl.parts[15].x = 611.9999 qzl.parts[16].y = -0.6",
		// The same through set_property's area and single paths.
		"qzl.set_property('ctype', 2^31 - 1, 'fire') qzl.set_property('life', -2^31, 'fire') "
		"qzl.set_property('tmp', -2^31, 0, 0, 612, 384) qzl.set_property('vx', 1e30, 'watr') "
		"qzl.set_property('x', 0/0, 30) qzl.set_property('temp', -1/0, 31) qzl.set_property('y', 1e9, 32)",
		// Cell maps, fire, debug overlays.
		"qzl.set_elecmap(0, 0, 153, 96, 255) qzl.set_gravity(0, 0, 153, 96, 256) qzl.set_pressure(0, 0, 153, 96, -256)",
		"qzl.setfire(0/0) qzl.setdebug(-1)",
		"qzl.setfire(1/0, -2^31)",
		"qzl.setfire(-1e30, 2^31 - 1)",
		"qzl.setfire(1e30)",
		// Element properties and transitions through the element proxies.
		"qzl.el.dust.menusection = 999 qzl.el.watr.menusection = -5 qzl.el.dust.menu = -1 "
		"qzl.el.dust.heat = 0/0 qzl.el.watr.heat = 1/0 qzl.el.fire.weight = 2^31 - 1 qzl.el.dust.hconduct = 300 "
		"qzl.el.dust.gravity = 0/0 qzl.el.watr.airdrag = 1e30 qzl.el.fire.diffusion = -1/0 "
		"qzl.el.dust.colour = -1 qzl.el.dust.flammable = -2^31 qzl.el.watr.explosive = 2^31 - 1",
		"qzl.eltransition.watr.tempHighType = 512 qzl.eltransition.watr.tempHighValue = -1/0 "
		"qzl.eltransition.watr.tempLowType = -1 qzl.eltransition.watr.tempLowValue = 1/0 "
		"qzl.eltransition.dust.presLowValue = 0/0 qzl.eltransition.dust.presHighType = 512 "
		"qzl.eltransition.dust.presHighValue = -1e30 qzl.eltransition.fire.tempLowType = 512",
		"qzl.create(120, 120, 'dust') qzl.create(121, 121, 'watr') qzl.set_pressure(20, 20, 10, 10, 256)",
	};
	for (const char *line : lines)
	{
		SCOPED_TRACE(line);
		EXPECT_EQ(Run(line), "");
		StepAndDraw(3);
	}
	EXPECT_EQ(Run("return qzl.el.dust.menusection, qzl.eltransition.watr.tempHighType"), "999, 512");
	Run("qzl.decorations_enable(1) qzl.display_mode(7) qzl.display_mode(-1)");
	StepAndDraw(3);
	// Air that the extreme velocities made NaN would carry any new particle off the field.
	EXPECT_EQ(Run("sim.clearSim() return qzl.create(300, 300, 'brck')"), "0");
	StepAndDraw(1);
	EXPECT_EQ(Run("return qzl.get_property('id', 300, 300), qzl.get_numOfParts()"), "0, 1");
}
}
