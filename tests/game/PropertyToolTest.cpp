// The property tool and its window: the parse of typed values by field, the line walk (shared with the stack
// tool), writing fields into particles, and the window opened from the game screen's P key.
#include "GameTestSupport.h"

#include "client/GameSave.h"
#include "graphics/Renderer.h"

#include "gui/game/EllipseBrush.h"
#include "gui/game/InterfaceTools.h"
#include "gui/game/PropertyWindow.h"
#include "gui/toolkit/DropDown.h"
#include "gui/toolkit/Textbox.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Particle.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using PropertyToolTest = ControllerTest;

// SDL gives keys without a character their scan code with bit 30 set as the key code. Here 0x51 is
// 81 and 0x52 is 82, the scan codes passed beside these constants in the key presses below.
constexpr int KEY_DOWN = 0x40000051;
constexpr int KEY_UP = 0x40000052;
constexpr int KEY_RETURN = 13;
constexpr int KEY_ESCAPE = 27;

ui::Engine &Engine()
{
	return ui::Engine::Instance();
}

// Copies the float's bytes into an integer without changing them, so that expected values can be
// compared bit for bit with the tool's 32-bit property value. For example, 300.0f becomes
// 0x43960000. Going through memcpy avoids reading a float through a pointer of another type, which
// the language does not allow.
uint32_t Bits(float value)
{
	uint32_t bits;
	std::memcpy(&bits, &value, sizeof(bits));
	return bits;
}

// Finds a field's row by its exact name. The result refers into the table that GetProperties
// gives, so that table has to outlive the call. An unknown name throws, which ends the calling
// test instead of letting it go on with a wrong offset.
const PropertyDescriptor &Field(const char *name)
{
	for (const PropertyDescriptor &row : Particle::GetProperties())
	{
		if (row.Name == name)
		{
			return row;
		}
	}
	throw std::runtime_error("no such field");
}

TEST_F(PropertyToolTest, TypedTextsParseByTheFieldsKind)
{
	struct Case
	{
		const char *field;
		const char *text;
		uint32_t value;
		// An empty text means that the value is accepted.
		const char *error;
	};
	const char *invalidValue = "Invalid value provided";
	const char *invalidType = "Invalid particle type";
	// The same text can give different results by field: 4294967297 is 2^32 + 1, which is refused
	// as a type but wraps to 1 in tmp2. A filt suffix goes above the low nine bits, so filt:3 is 3
	// * 512 + 125 = 1661. A rule after c is added to 0x20000000 with 29 bits kept, so c-1 gives
	// 0x3FFFFFFF. Temperatures are stored in kelvin: 25 becomes 298.15, and the unit letters count
	// only as capitals.
	const Case cases[] = {
		{ "temp", "25", Bits(float(25.0 + 273.15)), "" },
		{ "temp", "25C", Bits(float(25.0 + 273.15)), "" },
		{ "temp", "77F", Bits((77.0f - 32.0f) * 0.5555556f + 273.15f), "" },
		{ "temp", "300K", Bits(300.0f), "" },
		{ "temp", "25c", 0, invalidValue },
		{ "temp", "K", 0, invalidValue },
		{ "vx", "1.5", Bits(1.5f), "" },
		{ "vx", "fast", 0, invalidValue },
		{ "type", "dust", PT_DUST, "" },
		{ "type", "DuSt", PT_DUST, "" },
		{ "type", "2", PT_WATR, "" },
		{ "type", "511", 0, invalidType },
		{ "type", "600", 0, invalidType },
		{ "type", "-1", 0, invalidType },
		{ "type", "4294967297", 0, invalidType },
		{ "type", "nosuch", 0, invalidValue },
		{ "life", "dust", PT_DUST, "" },
		{ "ctype", "filt:3", 3 * 512 + 125, "" },
		{ "ctype", "filt:x", 0, invalidValue },
		// Element names come before the Life-style values: C5 is an element.
		{ "ctype", "c5", PT_C5, "" },
		{ "ctype", "c7", 0x20000000 + 7, "" },
		{ "ctype", "c0x10", 0x20000000 + 16, "" },
		{ "ctype", "c-1", 0x20000000 + 0x1FFFFFFF, "" },
		{ "ctype", "12abc", 0, invalidValue },
		{ "tmp", "#ff", 255, "" },
		{ "tmp", "0xff", 255, "" },
		{ "tmp", "-3", uint32_t(-3), "" },
		{ "tmp", "0xfg", 0, invalidValue },
		{ "tmp2", "4294967297", 1, "" },
		{ "flags", "dust", 0, invalidValue },
		{ "flags", "0xFFFFFFFF", 0xFFFFFFFF, "" },
		{ "flags", "4294967295", 0xFFFFFFFF, "" },
		{ "dcolour", "#FF00FF00", 0xFF00FF00, "" },
	};
	for (const Case &c : cases)
	{
		PropertyParse parsed = PropertyWindow::ParseValue(Sim(), Field(c.field), ByteString(c.text).WidenToString());
		SCOPED_TRACE(std::string(c.field) + " " + c.text);
		EXPECT_EQ(parsed.error, ByteString(c.error).WidenToString());
		// The value is compared only for accepted texts, so the zeros in the refused rows above
		// are placeholders and are not checked.
		if (parsed.error.empty())
		{
			EXPECT_EQ(parsed.value, c.value);
		}
	}
}

// Records where the walk puts the brush instead of drawing.
class RecordingPropertyTool : public PropertyTool
{
public:
	// DrawLine reaches this override through the virtual call for each centre it visits. Neither
	// the simulation nor the brush is used, so the walk itself leaves the particles alone.
	void Draw(Simulation *, Brush *, ui::Point position) override
	{
		centres.push_back(position);
	}
	std::vector<ui::Point> centres;
};

TEST_F(PropertyToolTest, TheLineWalkKeepsSinglePixelLinesConnected)
{
	struct Case
	{
		const char *name;
		ui::Point from, to;
		int radius;
		// Compared as a whole, so the order of the visits counts as well as the set of pixels.
		std::vector<ui::Point> centres;
	};
	using P = ui::Point;
	// With radius 0, a step that changes both coordinates is split in two, with the vertical move
	// first: from (10, 10) to (11, 11) the walk passes (10, 11), so neighbouring centres share an
	// edge. With radius 1 the brush covers that gap, and the diagonal needs three centres instead
	// of five. The backwards row expects the same order as the forward one, so the walk must not
	// depend on which end was given first.
	const Case cases[] = {
		{ "shallow", P(10, 10), P(14, 12), 0,
			{ P(10, 10), P(10, 11), P(11, 11), P(12, 11), P(12, 12), P(13, 12), P(14, 12) } },
		{ "shallow backwards", P(14, 12), P(10, 10), 0,
			{ P(10, 10), P(10, 11), P(11, 11), P(12, 11), P(12, 12), P(13, 12), P(14, 12) } },
		{ "steep", P(5, 5), P(6, 8), 0, { P(5, 5), P(5, 6), P(6, 6), P(6, 7), P(6, 8) } },
		{ "diagonal", P(10, 10), P(12, 12), 0, { P(10, 10), P(10, 11), P(11, 11), P(11, 12), P(12, 12) } },
		{ "diagonal with a radius", P(10, 10), P(12, 12), 1, { P(10, 10), P(11, 11), P(12, 12) } },
		{ "upwards", P(0, 2), P(2, 0), 0, { P(0, 2), P(0, 1), P(1, 1), P(1, 0), P(2, 0) } },
		{ "one point", P(3, 4), P(3, 4), 0, { P(3, 4) } },
	};
	Tool *stackTool = Model().GetToolFromIdentifier("DEFAULT_UI_STACK");
	ASSERT_NE(stackTool, nullptr);
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		RecordingPropertyTool tool;
		EllipseBrush brush(ui::Point(c.radius, c.radius), false);
		tool.DrawLine(&Sim(), &brush, c.from, c.to, false);
		EXPECT_EQ(tool.centres, c.centres);

		// The stack tool walks the same pixels and selects exactly the particles on them, whatever the brush:
		// with more than one, they all go to the selection's top-left corner, and every other particle stays.
		Sim().ClearSim();
		// The corner is the minimum of each coordinate taken separately and need not be on the
		// line: the upwards case runs from (0, 2) to (2, 0), and its corner is (0, 0).
		ui::Point corner = c.centres.front();
		for (ui::Point centre : c.centres)
		{
			corner = ui::Point(std::min(corner.X, centre.X), std::min(corner.Y, centre.Y));
		}
		std::vector<std::pair<int, ui::Point>> particles;
		// Fills a block of 6 by 5 pixels from the corner. The shallow line ends at (14, 12) while
		// its block reaches (15, 14), so there are also particles beside and below the line that
		// must stay where they are.
		for (int y = corner.Y; y <= corner.Y + 4; y++)
		{
			for (int x = corner.X; x <= corner.X + 5; x++)
			{
				int index = Sim().CreatePartSimple(x, y, PT_METL);
				ASSERT_GE(index, 0);
				particles.emplace_back(index, ui::Point(x, y));
			}
		}
		stackTool->DrawLine(&Sim(), &brush, c.from, c.to, false);
		for (auto [index, pixel] : particles)
		{
			// A single selected particle has nothing to be stacked with, so the one-point case
			// expects no move.
			bool selected = c.centres.size() > 1 &&
				std::find(c.centres.begin(), c.centres.end(), pixel) != c.centres.end();
			ui::Point expected = selected ? corner : pixel;
			EXPECT_EQ(Sim().parts[index].x, float(expected.X)) << pixel.X << ", " << pixel.Y;
			EXPECT_EQ(Sim().parts[index].y, float(expected.Y)) << pixel.X << ", " << pixel.Y;
		}
	}
}

TEST_F(PropertyToolTest, FieldsAreWrittenIntoTheParticlesDrawnOver)
{
	Simulation &sim = Sim();
	int photon = sim.CreatePartSimple(20, 20, PT_PHOT);
	int dust = sim.CreatePartSimple(21, 20, PT_DUST);
	int water = sim.CreatePartSimple(22, 20, PT_WATR);
	ASSERT_GE(photon, 0);
	ASSERT_GE(dust, 0);
	ASSERT_GE(water, 0);
	PropertyTool tool;
	// The corners are given right to left, so the rectangle has to put them in order itself. The
	// brush is null because a rectangle does not need one. Without hasProperty the call must write
	// nothing.
	tool.DrawRect(&sim, nullptr, ui::Point(22, 20), ui::Point(20, 20));
	EXPECT_EQ(sim.parts[dust].ctype, 0) << "nothing accepted yet";

	const PropertyDescriptor &ctype = Field("ctype");
	tool.propType = int(ctype.Type);
	tool.propOffset = int(ctype.Offset);
	// All 32 bits are set, but the photon accepts only the low 30 and brings the value down to
	// 0x3FFFFFFF. The tool keeps the reduced value in propValue, so the dust one pixel further
	// right receives it too. Putting the dust before the photon would change what this test sees.
	tool.propValue = 0xFFFFFFFF;
	tool.hasProperty = true;
	tool.DrawRect(&sim, nullptr, ui::Point(22, 20), ui::Point(20, 20));
	EXPECT_EQ(uint32_t(sim.parts[photon].ctype), 0x3FFFFFFFu);
	EXPECT_EQ(uint32_t(sim.parts[dust].ctype), 0x3FFFFFFFu) << "the reduced value stays for later pixels";
	EXPECT_EQ(tool.propValue, 0x3FFFFFFFu);

	const PropertyDescriptor &temp = Field("temp");
	tool.propType = int(temp.Type);
	tool.propOffset = int(temp.Offset);
	tool.propValue = Bits(500.0f);
	EllipseBrush single(ui::Point(0, 0), false);
	tool.Draw(&sim, &single, ui::Point(22, 20));
	// A point left of the field must be ignored, not turned into an index into the maps.
	tool.Draw(&sim, &single, ui::Point(-1, 20));
	EXPECT_EQ(sim.parts[water].temp, 500.0f);
	EXPECT_NE(sim.parts[dust].temp, 500.0f);

	// A type change takes a path of its own through changeType, because more than the particle's
	// type field has to change: the map cell holds the type beside the index and must agree with
	// it, as the last check shows. The map is indexed by row first, so the pixel (21, 20) is
	// pmap[20][21].
	tool.propType = int(PropertyType::ParticleType);
	tool.propOffset = 0;
	tool.propValue = PT_WATR;
	tool.changeType = true;
	tool.Draw(&sim, &single, ui::Point(21, 20));
	EXPECT_EQ(sim.parts[dust].type, PT_WATR);
	EXPECT_EQ(PmapType(sim.pmap[20][21]), PT_WATR);
}

TEST_F(PropertyToolTest, ThePKeyOpensTheWindowWhoseValueIsDrawnAndRemembered)
{
	Engine().onKeyPress('p', 19, false, false, false, false);
	auto *window = dynamic_cast<PropertyWindow *>(Engine().GetTopWindow());
	ASSERT_NE(window, nullptr);
	// A new window takes input from the next tick on.
	Engine().Tick();
	EXPECT_EQ(window->size, ui::Point(200, 87));
	EXPECT_EQ(window->position, ui::Point((WINDOWW - 200) / 2, (WINDOWH - 87) / 2));
	Engine().Draw();
	// Reads a pixel of the canvas, which is stored row by row, and drops the top byte so that only
	// the colour is compared.
	auto pixel = [this](int x, int y) { return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF; };
	EXPECT_EQ(pixel(window->position.X + 100, window->position.Y), 0xC8C8C8u);
	// The window is 200 wide, so offset 199 is its last column, the right border.
	EXPECT_EQ(pixel(window->position.X + 199, window->position.Y + 40), 0xC8C8C8u);
	EXPECT_EQ(window->property->position, ui::Point(8, 25));
	EXPECT_EQ(window->textField->position, ui::Point(8, 46));
	EXPECT_EQ(window->property->GetOptions().size(), Particle::GetProperties().size());
	EXPECT_EQ(window->GetFocusedComponent(), window->textField);
	EXPECT_EQ(window->property->GetOption().first, String("type"));

	// The first field is already chosen, so Up has nowhere to go and must not wrap round to the
	// last one.
	Engine().onKeyPress(KEY_UP, 82, false, false, false, false);
	EXPECT_EQ(window->property->GetOption().first, String("type"));
	// Seven steps down from index 0 reach index 7, the number expected in Prop.Type below.
	// Inserting a field before temp in the property table would break both checks.
	for (int step = 0; step < 7; step++)
	{
		Engine().onKeyPress(KEY_DOWN, 81, false, false, false, false);
	}
	EXPECT_EQ(window->property->GetOption().first, String("temp"));
	Engine().onTextInput("300K");
	Engine().onKeyPress(KEY_RETURN, 40, false, false, false, false);
	Engine().onKeyRelease(KEY_RETURN, 40, false, false, false, false);
	EXPECT_EQ(Engine().GetTopWindow(), controller->GetView());
	// The fallback of -1 cannot be a real index, so a preference that was not written shows up as
	// a failure.
	EXPECT_EQ(Client::Instance().LookUpPrefInteger("Prop.Type", -1), 7);
	EXPECT_EQ(Client::Instance().LookUpPrefString("Prop.Value", ""), String("300K"));

	int dust = Sim().CreatePartSimple(30, 30, PT_DUST);
	ASSERT_GE(dust, 0);
	EllipseBrush single(ui::Point(0, 0), false);
	// Accepting the window has to hand the parsed value to the tool in the left slot. 300K is
	// already in kelvin, so the particle gets exactly 300 with no offset added.
	controller->GetActiveTool(0)->Draw(&Sim(), &single, ui::Point(30, 30));
	EXPECT_EQ(Sim().parts[dust].temp, 300.0f);

	// Selecting the tool opens a fresh window, which has to read the field and the typed text back
	// from the preferences.
	controller->SetActiveToolByIdentifier(0, "DEFAULT_UI_PROPERTY");
	window = dynamic_cast<PropertyWindow *>(Engine().GetTopWindow());
	ASSERT_NE(window, nullptr);
	// A new window takes input from the next tick on.
	Engine().Tick();
	EXPECT_EQ(window->property->GetOption().first, String("temp"));
	EXPECT_EQ(window->textField->GetText(), String("300K"));
	Engine().onKeyPress(KEY_ESCAPE, 41, false, false, false, false);
	EXPECT_EQ(Engine().GetTopWindow(), controller->GetView());
}

TEST_F(PropertyToolTest, ARefusedValueIsShownAndNeitherAppliedNorRemembered)
{
	controller->SetActiveToolByIdentifier(0, "DEFAULT_UI_PROPERTY");
	auto *window = dynamic_cast<PropertyWindow *>(Engine().GetTopWindow());
	ASSERT_NE(window, nullptr);
	// A new window takes input from the next tick on.
	Engine().Tick();
	// With nothing remembered, the window starts at the type field, for which 600 is out of range.
	// In a plain number field the same text would be accepted.
	Engine().onTextInput("600");
	Engine().onKeyPress(KEY_RETURN, 40, false, false, false, false);
	std::string shown = TopWindowText();
	EXPECT_NE(shown.find("Could not set property"), std::string::npos) << shown;
	EXPECT_NE(shown.find("Invalid particle type"), std::string::npos) << shown;
	// Getting the fallbacks back shows that neither preference was written.
	EXPECT_EQ(Client::Instance().LookUpPrefInteger("Prop.Type", -1), -1);
	EXPECT_EQ(Client::Instance().LookUpPrefString("Prop.Value", "unset"), String("unset"));
	DismissTopWindow();

	int dust = Sim().CreatePartSimple(30, 30, PT_DUST);
	EllipseBrush single(ui::Point(0, 0), false);
	controller->GetActiveTool(0)->Draw(&Sim(), &single, ui::Point(30, 30));
	// The tool is still in the left slot, but no value was accepted, so drawing with it must leave
	// the dust as it was.
	EXPECT_EQ(Sim().parts[dust].type, PT_DUST);
}

// Whatever a user writes into the free fields, the frame, the renderer and the save writer stay inside their maps
// and keep the particles nobody touched.
TEST_F(PropertyToolTest, WildFieldValuesSurviveAFrameARenderAndASave)
{
	struct Case
	{
		const char *field;
		int element;
		uint32_t value;
	};
	const float infinity = std::numeric_limits<float>::infinity();
	// The x and y rows put a particle where no pixel can be computed from its position: not a
	// number, infinite or far too large. The other rows set high bits in fields whose values
	// elements may use as types, shifts or counts, including the sign bit.
	const Case cases[] = {
		{ "x", PT_DUST, Bits(std::numeric_limits<float>::quiet_NaN()) },
		{ "y", PT_DUST, Bits(infinity) },
		{ "x", PT_PHOT, Bits(-infinity) },
		{ "y", PT_WATR, Bits(1e30f) },
		{ "ctype", PT_CLNE, 0x7FFFFFFF },
		{ "ctype", PT_FILT, 0xFFFFFFFF },
		{ "ctype", PT_DUST, 0x80000000 },
		{ "tmp", PT_FILT, 0x80000000 },
		{ "tmp", PT_PHOT, 0x7FFFFFFF },
		{ "tmp2", PT_FILT, 0x7FFFFFFF },
		{ "tmp2", PT_DUST, 0x80000000 },
	};
	Simulation &sim = Sim();
	int bystander = sim.CreatePartSimple(300, 300, PT_STNE);
	ASSERT_GE(bystander, 0);
	EllipseBrush single(ui::Point(0, 0), false);
	// Each case gets a particle of its own, ten pixels from the last, on row 40: eleven cases take
	// x from 20 to 120. The bystander at (300, 300) is well away from them.
	int x = 20;
	for (const Case &c : cases)
	{
		ASSERT_GE(sim.CreatePartSimple(x, 40, c.element), 0);
		PropertyTool tool;
		const PropertyDescriptor &field = Field(c.field);
		tool.propType = int(field.Type);
		tool.propOffset = int(field.Offset);
		tool.propValue = c.value;
		tool.hasProperty = true;
		tool.Draw(&sim, &single, ui::Point(x, 40));
		x += 10;
	}
	// The values have to pass through the update and the renderer more than once, since the first
	// frame may itself change or move the particles.
	for (int frame = 0; frame < 3; frame++)
	{
		controller->Update();
		Model().GetRenderer()->RenderSimulation();
	}
	EXPECT_FALSE(sim.Save(true)->Serialise().empty());
	EXPECT_EQ(sim.parts[bystander].type, PT_STNE);
	// Checks the map as well as the particle: a stray write to this cell would leave the particle
	// intact but make it unreachable from its pixel.
	EXPECT_EQ(PmapIndex(sim.pmap[300][300]), bystander);
}
}
