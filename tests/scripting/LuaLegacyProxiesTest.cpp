// The legacy proxies: "parts" with its one shared particle proxy, and "el" and "eltransition" under the legacy
// property names.
#include "ScriptTestSupport.h"

#include "graphics/Renderer.h"
#include "gui/game/Menu.h"
#include "gui/game/Tool.h"
#include "simulation/Element.h"
#include "simulation/ElementNumbers.h"

#include <initializer_list>
#include <string>

namespace
{
// One Lua chunk and the exact text that Run must return for it, be it joined results or an error
// message.
struct LineCase
{
	const char *line;
	const char *text;
};

class LegacyProxiesTest : public ScriptTest
{
protected:
	// The chunks run in order in one Lua state and one simulation, so a row may depend on what
	// earlier rows changed.
	void ExpectLines(std::initializer_list<LineCase> cases)
	{
		for (const LineCase &line : cases)
		{
			// The rows share one expectation, so the trace is what names the failing chunk.
			SCOPED_TRACE(line.line);
			EXPECT_EQ(Run(line.line), line.text);
		}
	}
	// Looks the tool up by identifier across the model's menus, which shows whether a property
	// change reached the menu lists and not just the element.
	bool DustInAMenu()
	{
		for (Menu *menu : Model().GetMenuList())
		{
			for (Tool *tool : menu->GetToolList())
			{
				if (tool->GetIdentifier() == "DEFAULT_PT_DUST")
				{
					return true;
				}
			}
		}
		return false;
	}
};

TEST_F(LegacyProxiesTest, PartsHandsOutOneProxyThatFollowsTheLastIndex)
{
	// In an empty simulation these two particles take slots 0 and 1. The different temperatures
	// reveal which slot the shared proxy points at.
	Run("sim.partCreate(-1, 10, 10, elem.DEFAULT_PT_DUST) sim.partCreate(-1, 11, 10, elem.DEFAULT_PT_DUST) "
		"sim.partProperty(0, 'temp', 100) sim.partProperty(1, 'temp', 200)");
	// There are 612 * 384 = 235008 slots, so that index is the first one outside. Indexing moves
	// the one proxy: after parts[0] and parts[1], both variables read slot 1 and its 200. An empty
	// slot can be read but not written, and that check comes before the one on the property name,
	// so id gives "Dead particle" on slot 5 and "Invalid property" on slot 0. Writing type 0
	// removes the particle.
	ExpectLines({
		{ "qzl.parts[235008]", "array index out of bounds" },
		{ "qzl.parts[-1]", "array index out of bounds" },
		{ "local p = qzl.parts[2^32 + 1] return p.id", "1" },
		{ "local p = qzl.parts[0/0] return p.id", "0" },
		{ "qzl.parts[1] = 5", "table readonly" },
		{ "local a, b = qzl.parts[0], qzl.parts[1] return a == b, a.temp, a.id", "true, 200, 1" },
		{ "local p = qzl.parts[0] return p.type == elem.DEFAULT_PT_DUST, p.x, p.ctype", "true, 10, 0" },
		{ "qzl.parts[0].id = 3", "Invalid property" },
		{ "qzl.parts[5].id = 3", "Dead particle" },
		{ "qzl.parts[5].temp = 3", "Dead particle" },
		{ "return qzl.parts[5].type, qzl.parts[5].id", "0, 5" },
		{ "return qzl.parts[0].flags", "Invalid property" },
		{ "qzl.parts[0].flags = 1", "Invalid property" },
		{ "qzl.parts[0].temp = nil return qzl.parts[0].temp", "0" },
		{ "qzl.parts[0].life = 2^32 + 7 return qzl.parts[0].life", "7" },
		{ "qzl.parts[1].type = 0 return sim.partID(11, 10)", "nil" },
	});
	// The metamethods see the proxy as argument 1, the key as 2 and an assigned value as 3, which
	// gives the positions here and below.
	std::string text = Run("qzl.parts['a']");
	EXPECT_NE(text.find("bad argument #2"), std::string::npos) << text;
	text = Run("qzl.parts[0].temp = {}");
	EXPECT_NE(text.find("bad argument #3"), std::string::npos) << text;
	text = Run("qzl.parts[0][{}]");
	EXPECT_NE(text.find("bad argument #2"), std::string::npos) << text;
}

TEST_F(LegacyProxiesTest, ElementProxiesUseLowerCaseNamesAndLegacyPropertyNames)
{
	// Each table accepts its own legacy names: heat fails on eltransition, and the current name
	// Temperature fails on el. A transition type may be -1 or 512, but -2 and 600 are refused.
	ExpectLines({
		{ "return qzl.el.DUST, qzl.el.dust.id == elem.DEFAULT_PT_DUST", "nil, true" },
		{ "return qzl.el.dust.heat == elem.property(elem.DEFAULT_PT_DUST, 'Temperature')", "true" },
		{ "return qzl.el.dust.name, qzl.el.dust.menu, qzl.el.watr.hconduct == elem.property(elem.DEFAULT_PT_WATR, "
		  "'HeatConduct')",
			"DUST, 1, true" },
		{ "return qzl.el.dust.photonreflectwavelengths", "Invalid property" },
		{ "return qzl.el.dust.presLowValue", "Invalid property" },
		{ "return qzl.el.dust.Temperature", "Invalid property" },
		{ "return qzl.eltransition.dust.heat", "Invalid property" },
		{ "return qzl.eltransition.watr.tempHighType == elem.property(elem.DEFAULT_PT_WATR, "
		  "'HighTemperatureTransition')",
			"true" },
		{ "qzl.eltransition.watr.tempHighType = 600", "Invalid element" },
		{ "qzl.eltransition.watr.tempHighType = -2", "Invalid element" },
		{ "qzl.eltransition.watr.tempHighType = -1 return qzl.eltransition.watr.tempHighType", "-1" },
		{ "qzl.eltransition.watr.tempHighType = 512 return qzl.eltransition.watr.tempHighType", "512" },
		{ "qzl.eltransition.watr.tempHighValue = 1/0 return qzl.eltransition.watr.tempHighValue", "inf" },
	});
	EXPECT_TRUE(DustInAMenu());
	// Clearing the menu flag has to rebuild the menus, so the tool must be gone right after the
	// call.
	EXPECT_EQ(Run("qzl.el.dust.menu = 0"), "");
	EXPECT_FALSE(DustInAMenu());
	// The cache entry is marked ready by hand so that the colour change has something to
	// invalidate. If it stayed ready, the renderer would go on drawing the old colour.
	Model().GetRenderer()->graphicsCache[PT_DUST].ready = 1;
	EXPECT_EQ(Run("qzl.el.dust.colour = 0xFF0000 return qzl.el.dust.color"), "16711680");
	EXPECT_EQ(Model().GetRenderer()->graphicsCache[PT_DUST].ready, 0);
	std::string text = Run("qzl.el.dust.heat = 'hot'");
	EXPECT_NE(text.find("bad argument #3"), std::string::npos) << text;
	text = Run("qzl.eltransition.watr.tempHighType = 'x'");
	EXPECT_NE(text.find("bad argument #3"), std::string::npos) << text;
}

TEST_F(LegacyProxiesTest, AProxyOfAFreedSlotIsAnInvalidIndex)
{
	// The proxies are fetched while the element exists, as a script might keep them, and the slot
	// is disabled behind their back.
	Run("kept = qzl.el.dust transition = qzl.eltransition.dust");
	Sim().elements[PT_DUST].Enabled = 0;
	// The name is checked before the slot, so an unknown name still gives "Invalid property".
	// rawset bypasses the metatable and plants an id of 600, which shows that the id is checked on
	// each access.
	ExpectLines({
		{ "return kept.heat", "Invalid index" },
		{ "kept.heat = 3", "Invalid index" },
		{ "return transition.tempHighType", "Invalid index" },
		{ "return kept.nothing", "Invalid property" },
		{ "rawset(kept, 'id', 600) return kept.heat", "Invalid index" },
	});
	// Calling the metamethod directly with a number in place of the proxy must end in an argument
	// error.
	std::string text = Run("return getmetatable(kept).__index(5, 'heat')");
	EXPECT_NE(text.find("bad argument #1"), std::string::npos) << text;
}
}
