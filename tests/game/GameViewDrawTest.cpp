// The game view's frame: the HUD's texts over particles and wavelength modes, where its lines and boxes are
// drawn, the tips' placement and fading, the log, the overlays over the field, the intro and the timers.
#include "GameTestSupport.h"
#include "GameViewScreenTestAccess.h"

#include "graphics/Renderer.h"
#include "gui/game/Brush.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Sign.h"

#include <cstring>

namespace
{
using Access = GameViewScreenTestAccess;

// Most tests put the view into a known state, draw one frame on the fixture's canvas and compare a
// region of it with a reference canvas painted by hand. Others read the view's counters and texts
// through the access class.
class GameViewDrawTest : public ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		// The intro would darken the window and hold back the status line, so it is switched off
		// unless a test asks for it.
		View().SetIntroText(0);
		// Off the field, so that no brush outline is drawn.
		View().SetMousePosition(ui::Point(620, 200));
	}
	GameView &View()
	{
		return *controller->GetView();
	}
	String Name(int type)
	{
		return Sim().elements[type].Name;
	}
	// Fields that are not given are zero. The default temperature of 295.15 K is what the texts
	// show as 22.00 C.
	static Particle Make(int type, int ctype = 0, float temp = 295.15f)
	{
		Particle particle = {};
		particle.type = type;
		particle.ctype = ctype;
		particle.temp = temp;
		return particle;
	}
	String Text(const Particle &particle)
	{
		return Access::ParticleText(View(), particle);
	}
	uint32_t PixelAt(int x, int y) const
	{
		// The mask drops the top byte, leaving only the three colour channels to compare.
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}
	// What the HUD should have drawn, on a canvas of its own: black, with the given drawing on it.
	template<class Drawing>
	static std::unique_ptr<Canvas> Reference(Drawing drawing)
	{
		auto reference = std::make_unique<Canvas>();
		reference->Clear();
		drawing(*reference);
		return reference;
	}
	// A right-aligned HUD line: the box behind it and the white text, both at full HUD alpha.
	static void HudLine(Canvas &reference, const String &text, int boxY, int textY, int boxHeight)
	{
		// The box leaves four pixels on each side of the text. A text 100 pixels wide starts at
		// 496 and its box covers 492 to 599, so lines of different widths all end at the same
		// column.
		int width = Canvas::TextWidth(text);
		reference.FillRect(592 - width, boxY, width + 8, boxHeight, 0, 0, 0, 127);
		reference.DrawText(596 - width, textY, text, 255, 255, 255, 191);
	}
	// Every pixel of the rectangle as on the reference, or within one step per channel when roughly; the first
	// difference is reported.
	void ExpectRegion(const Canvas &reference, int x0, int y0, int x1, int y1, bool roughly = false)
	{
		// Both corners belong to the region.
		for (int y = y0; y <= y1; y++)
		{
			for (int x = x0; x <= x1; x++)
			{
				uint32_t expected = reference.Pixels()[y * WINDOWW + x] & 0xFFFFFF;
				if (roughly ? !Near(PixelAt(x, y), expected) : PixelAt(x, y) != expected)
				{
					ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << PixelAt(x, y) << ", not "
								  << expected;
					return;
				}
			}
		}
	}
	// Each channel times keep / 255: black blended over the colour at alpha 255 - keep.
	static uint32_t Scaled(uint32_t colour, int keep)
	{
		uint32_t result = 0;
		for (int shift : { 0, 8, 16 })
		{
			// The division drops the remainder: a channel of 200 with keep 155 becomes 31000 / 255
			// = 121.
			result |= (((colour >> shift) & 0xFF) * uint32_t(keep) / 255) << shift;
		}
		return result;
	}
	// Blending rounds: one step either way is the same colour.
	static bool Near(uint32_t a, uint32_t b)
	{
		for (int shift : { 0, 8, 16 })
		{
			// The channels are turned into int before subtracting, since an unsigned difference
			// would wrap round when b is the larger.
			if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
			{
				return false;
			}
		}
		return true;
	}
	// Every copy slot is filled whatever the count, and only stackSize carries the number of
	// particles. The count may therefore be larger than the number of copies that a sample holds.
	void StackAtMouse(int count)
	{
		SimulationSample sample;
		sample.stackSize = count;
		for (int k = 0; k < SAMPLE_STACK_COPIES; k++)
		{
			sample.stackParticles[k] = Make(PT_DUST);
		}
		sample.particle = sample.stackParticles[0];
		sample.particle.type = PT_DUST;
		View().SetSample(sample);
	}
};

// Plain mode gives the name, temperature and pressure. Debug mode adds the ctype in brackets,
// which stay empty for 0, and the life and tmp fields. Lava is named after its ctype in both
// modes.
TEST_F(GameViewDrawTest, ParticleTextsInPlainAndDebugMode)
{
	String temp = ", Temp: 22.00 C";
	String pressure = ", Pressure: 0.00";
	EXPECT_EQ(Text(Make(PT_DUST)), Name(PT_DUST) + temp + pressure);
	EXPECT_EQ(Text(Make(PT_LAVA, PT_STNE)), "Molten " + Name(PT_STNE) + temp + pressure);

	View().SetDebugHUD(true);
	String tail = ", Life: 0, Tmp: 0";
	Particle pipe = Make(PT_PIPE, PT_LAVA);
	// A pipe that carries lava names the molten material from pavg1, here iron; with any other
	// ctype shown here the carried element is the ctype itself.
	pipe.pavg1 = float(PT_IRON);
	Particle carrying = Make(PT_PIPE, PT_WATR);
	Particle filter = Make(PT_FILT, 0x3FFFFFFF);
	// The filter's tmp selects the name of its mode: 1 reads as AND, while 20 has no name and
	// reads as unknown mode. Its ctype is printed in hexadecimal rather than as an element.
	filter.tmp = 1;
	Particle oddFilter = Make(PT_FILT, 0x10);
	oddFilter.tmp = 20;
	Particle converter = Make(PT_CONV, PT_SAND);
	// The converter's tmp is an element number too, so the text shows a name where other particles
	// show a plain number.
	converter.tmp = PT_WATR;
	Particle crystal = Make(PT_LCRY);
	crystal.tmp2 = 3;
	struct Case
	{
		Particle particle;
		String expected;
	};
	const Case cases[] = {
		{ Make(PT_DUST), Name(PT_DUST) + " ()" + temp + tail + pressure },
		{ Make(PT_DUST, PT_WATR), Name(PT_DUST) + " (" + Name(PT_WATR) + ")" + temp + tail + pressure },
		{ Make(PT_LAVA, PT_STNE), "Molten " + Name(PT_STNE) + temp + tail + pressure },
		{ pipe, Name(PT_PIPE) + " with molten " + Name(PT_IRON) + temp + tail + pressure },
		{ carrying, Name(PT_PIPE) + " with " + Name(PT_WATR) + temp + tail + pressure },
		{ filter, Name(PT_FILT) + " (AND, 0x3FFFFFFF)" + temp + ", Life: 0, Tmp: 1" + pressure },
		{ oddFilter, Name(PT_FILT) + " (unknown mode, 0x10)" + temp + ", Life: 0, Tmp: 20" + pressure },
		{ converter, Name(PT_CONV) + " (" + Name(PT_SAND) + ")" + temp + ", Life: 0, Tmp: " + Name(PT_WATR) + pressure },
		{ Make(PT_RFRG), Name(PT_RFRG) + " ()" + temp + ", Life: 0" + pressure },
		{ crystal, Name(PT_LCRY) + " ()" + temp + tail + ", Tmp2: 3" + pressure },
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ(Text(c.particle), c.expected) << c.expected.EncodeUtf8();
	}
}

// Mode 0 prints hexadecimal, mode 2 plain decimal, and 3 leaves the brackets empty. Mode 1 reads
// the low 29 bits as a signed number: 0x1FFFFFFF is 2^29 - 1, and subtracting 2^29 gives -1. In
// 0x2FFFFFFF bit 29 is ignored and bit 28 is clear, so it stays positive at 268435455.
TEST_F(GameViewDrawTest, WavelengthsInEachMode)
{
	View().SetDebugHUD(true);
	struct Case
	{
		unsigned mode;
		int ctype;
		const char *shown;
	};
	const Case cases[] = {
		{ 0, 0x10000000, " (0x10000000)" },
		{ 1, 0x10000000, " (-268435456)" },
		{ 2, 0x10000000, " (268435456)" },
		{ 1, 0x1FFFFFFF, " (-1)" },
		{ 1, 0x2FFFFFFF, " (268435455)" },
		{ 1, 0x0000FF00, " (65280)" },
		{ 0, 0x3FFFFFFF, " (0x3FFFFFFF)" },
		{ 3, 0x3FFFFFFF, " ()" },
	};
	for (const Case &c : cases)
	{
		Access::SetWavelengthMode(View(), c.mode);
		String text = Text(Make(PT_PHOT, c.ctype));
		// Only the part before the first comma is compared, which keeps temperature, life and
		// pressure out of this test.
		EXPECT_EQ(text.substr(0, text.find(U',')), Name(PT_PHOT) + c.shown) << c.mode << " " << c.ctype;
	}
}

// Counts of 6 and 7 leave one and two particles beyond the five lines, which covers both the
// singular and the plural wording.
TEST_F(GameViewDrawTest, StackedParticlesGiveFiveLinesAndTheOmittedCount)
{
	struct Case
	{
		int count;
		const char *omitted;
	};
	for (Case c : { Case{ 6, "... 1 particle omitted ..." }, Case{ 7, "... 2 particles omitted ..." } })
	{
		StackAtMouse(c.count);
		canvas->Clear();
		View().OnDraw();
		String line = Text(Make(PT_DUST));
		auto reference = Reference([&](Canvas &canvas) {
			for (int k = 0; k < 5; k++)
			{
				// Lines are 16 pixels apart, with each box starting 4 above its text. The first
				// text is at 16 and the fifth at 80, so the note about the omitted particles
				// follows at 96 with its box at 92.
				HudLine(canvas, line, 16 * (k + 1) - 4, 16 * (k + 1), 15);
			}
			HudLine(canvas, String::Build(c.omitted), 92, 96, 15);
		});
		ExpectRegion(*reference, 300, 0, 611, 110);
	}
}

// Inside the field, wall number 0 reads as Empty with the pressure after it. Outside the field the
// pressure is left out. The coordinates read 0, 0 although the mouse stands at 620, 200, so they
// are not the raw window position.
TEST_F(GameViewDrawTest, EmptyPixelsNameTheWallOrThePressure)
{
	SimulationSample sample;
	sample.wallType = 0;
	View().SetSample(sample);
	canvas->Clear();
	View().OnDraw();
	ExpectRegion(*Reference([](Canvas &canvas) { HudLine(canvas, "Empty, Pressure: 0.00", 12, 16, 15); }), 300, 0,
		611, 40);

	sample.insideField = false;
	View().SetSample(sample);
	View().SetDebugHUD(true);
	canvas->Clear();
	View().OnDraw();
	// The debug line sits under the first line, its box one pixel lower than the lines' boxes.
	ExpectRegion(*Reference([](Canvas &canvas) {
		HudLine(canvas, "Empty", 12, 16, 15);
		HudLine(canvas, "X:0 Y:0", 27, 30, 14);
	}),
		300, 0, 611, 50);
}

// The HUD is switched off and the indicator is still expected, in the place of the first particle
// line.
TEST_F(GameViewDrawTest, TheRecordingIndicatorReplacesTheParticleLines)
{
	StackAtMouse(1);
	Access::SetRecording(View(), true, 12);
	View().SetHudEnable(false);
	canvas->Clear();
	View().OnDraw();
	// The recording state lasts for this one draw only, so nothing later in the test runs with it
	// on.
	Access::SetRecording(View(), false, 12);
	String text = String::Build("#12 ", char32_t(0xE00E), " REC");
	int width = Canvas::TextWidth(text);
	auto reference = Reference([&](Canvas &canvas) {
		// The measurements are those of HudLine, but the text is red, so that helper cannot draw
		// it.
		canvas.FillRect(592 - width, 12, width + 8, 15, 0, 0, 0, 127);
		canvas.DrawText(596 - width, 16, text, 255, 50, 20, 191);
	});
	ExpectRegion(*reference, 300, 0, 611, 60);
}

TEST_F(GameViewDrawTest, TheStatusLineFadesInAfterTheIntroAndNamesTheModes)
{
	// The frame rate is set by hand, because a measured one would change the text and its width
	// from run to run.
	ui::Engine::Instance().measuredFps = 60;
	controller->SetReplaceModeFlags(GameController::REPLACE_MODE | GameController::STACK_MODE);
	String status = "FPS: 60.00 [REPLACE MODE] [STACK MODE]";
	int width = Canvas::TextWidth(status);
	struct Case
	{
		int intro;
		int boxAlpha, textAlpha;
	};
	// a = 255 - 5 x the intro's counter: the box at half of it, the text at three quarters; the intro's own
	// darkening (twice its counter) lies over them, its text from row 20 on.
	for (Case c : { Case{ 0, 127, 191 }, Case{ 10, 102, 153 } })
	{
		// For a counter of 10, a is 255 - 50 = 205, giving 102 for the box and 153 for the text
		// after rounding down. With the counter at 0 the same sums give 127 and 191.
		View().SetIntroText(c.intro);
		canvas->Clear();
		View().OnDraw();
		auto reference = Reference([&](Canvas &canvas) {
			canvas.FillRect(12, 12, width + 8, 15, 0, 0, 0, c.boxAlpha);
			canvas.DrawText(16, 16, status, 32, 216, 255, c.textAlpha);
			if (c.intro)
			{
				canvas.FillRect(0, 0, WINDOWW, WINDOWH, 0, 0, 0, 2 * c.intro);
			}
		});
		// The second case blends twice over the same pixels, so it allows one step per channel;
		// without the intro the match must be exact.
		ExpectRegion(*reference, 0, 0, 299, c.intro ? 19 : 40, c.intro != 0);
	}
	// At 51 the alpha is 255 - 5 x 51 = 0, so no status line is left. The intro's darkening does
	// not show on black, and the reference stays empty.
	View().SetIntroText(51);
	canvas->Clear();
	View().OnDraw();
	ExpectRegion(*Reference([](Canvas &) {}), 0, 0, 299, 19);
}

// The tip's row is the source's plus 3, but never below 374: 370 gives 373, 371 gives 374, and 376
// stays at 374. Its column does not depend on the source, as the text is aligned to the right.
TEST_F(GameViewDrawTest, TipsBesideTheColumnAboveTheBottomRowOrOverTheField)
{
	const String tip = "Some tip";
	int x = WINDOWW - Canvas::TextWidth(tip) - 27;
	struct Case
	{
		ui::Point from;
		ui::Point at;
	};
	const Case cases[] = {
		{ { 613, 100 }, { x, 103 } },
		{ { 613, 376 }, { x, 374 } },
		{ { 613, 371 }, { x, 374 } },
		{ { 613, 370 }, { x, 373 } },
		{ { 300, 385 }, { x, 374 } },
	};
	for (const Case &c : cases)
	{
		View().ToolTip(c.from, tip);
		EXPECT_EQ(Access::ToolTipPosition(View()), c.at) << c.from.Y;
	}
	// A source this low in the window fills the separate button tip. The field's own tip must keep
	// its earlier text, which the second check makes sure of.
	View().ToolTip(ui::Point(1, 408), "bottom");
	EXPECT_EQ(View().GetButtonTip(), String("bottom"));
	EXPECT_EQ(Access::ToolTip(View()), tip);
	// While an area is being chosen, the selection's own hint keeps the bottom line.
	View().BeginStampSelection();
	String hint = View().GetButtonTip();
	View().ToolTip(ui::Point(1, 408), "bottom");
	EXPECT_EQ(View().GetButtonTip(), hint);
}

// Links to a save, a thread and a search each give a tip; the {b|...} sign and plain text give
// none.
TEST_F(GameViewDrawTest, LinkSignsUnderTheMouseSayWhereTheyLead)
{
	struct Case
	{
		const char *text;
		const char *tip;
	};
	const Case cases[] = {
		{ "{c:123|Bridge}", "Go to save ID:123" },
		{ "{t:77|Forum}", "Open forum thread 77 in browser" },
		{ "{s:dam|Dams}", "Search for dam" },
		{ "{b|Spark}", "" },
		{ "Plain", "" },
	};
	ui::Engine::Instance().Tick();
	for (const Case &c : cases)
	{
		Sim().signs.clear();
		Sim().signs.emplace_back(String::Build(c.text), 200, 200, Sign::Middle);
		int left, top, width, height;
		// The call fills in the sign's box, whose size depends on the text, so that the mouse can
		// be put at its middle.
		Sim().signs[0].GetDisplayText(&Sim(), left, top, width, height, true, nullptr, Canvas::TextWidth);
		ui::Engine::Instance().onMouseMove(left + width / 2, top + height / 2);
		// Clears the tip of the previous case, which would otherwise remain and spoil the cases
		// that expect none. The tick that follows looks up the sign under the mouse.
		View().ToolTip(ui::Point(1, 408), "");
		View().OnTick(1);
		EXPECT_EQ(View().GetButtonTip(), String::Build(c.tip)) << c.text;
	}
}

// The first tick brings the counter to 2. Seventy more at that pace would make 142, so the value
// of 120 shows the upper limit. A tick without a new ToolTip call lowers it by the whole part of
// the step: 3.5 takes 3, from 119 to 116.
TEST_F(GameViewDrawTest, TipsFadeInWhileRenewedAndOutOtherwise)
{
	View().ToolTip(ui::Point(300, 100), "tip");
	View().OnTick(1);
	EXPECT_EQ(Access::ToolTipPresence(View()), 2);
	for (int frame = 0; frame < 70; frame++)
	{
		// The tip has to be given again before each tick, since one call keeps it rising for a
		// single tick only.
		View().ToolTip(ui::Point(300, 100), "tip");
		View().OnTick(1);
	}
	EXPECT_EQ(Access::ToolTipPresence(View()), 120);
	View().OnTick(1);
	EXPECT_EQ(Access::ToolTipPresence(View()), 119);
	View().OnTick(3.5f);
	EXPECT_EQ(Access::ToolTipPresence(View()), 116);

	// Drawn opaque above 51, then at five times the counter, outlined on the row above the strip.
	canvas->Clear();
	View().OnDraw();
	ui::Point at = Access::ToolTipPosition(View());
	auto reference = Reference([&](Canvas &canvas) { canvas.DrawTextOutlined(at.X, at.Y, "tip", 255, 255, 255, 255); });
	ExpectRegion(*reference, at.X - 2, at.Y - 2, 611, at.Y + 12);
	// Eighty-six ticks take the counter from 116 to 30, below the point where the tip is opaque,
	// and 5 x 30 gives the alpha of 150 used below.
	for (int frame = 0; frame < 86; frame++)
	{
		View().OnTick(1);
	}
	EXPECT_EQ(Access::ToolTipPresence(View()), 30);
	canvas->Clear();
	View().OnDraw();
	reference = Reference([&](Canvas &canvas) { canvas.DrawTextOutlined(at.X, at.Y, "tip", 255, 255, 255, 150); });
	ExpectRegion(*reference, at.X - 2, at.Y - 2, 611, at.Y + 12);
}

// Setting the tip on the model starts the view's counter at 120. Only the whole part of a step
// counts, so 2.5 leaves 118. The text is centred on the field's 612 columns, not on the whole
// window.
TEST_F(GameViewDrawTest, TheInfoTipShowsCentredForItsFrames)
{
	Model().SetInfoTip("Air: Normal");
	EXPECT_EQ(Access::InfoTipPresence(View()), 120);
	View().OnTick(2.5f);
	EXPECT_EQ(Access::InfoTipPresence(View()), 118);
	canvas->Clear();
	View().OnDraw();
	int x = (612 - Canvas::TextWidth("Air: Normal")) / 2;
	auto reference = Reference([&](Canvas &canvas) { canvas.DrawTextOutlined(x, 190, "Air: Normal", 255, 255, 255, 250); });
	ExpectRegion(*reference, x - 2, 185, x + 80, 205);
}

TEST_F(GameViewDrawTest, TheLogKeepsTwentyLinesThatFadeAndGo)
{
	for (int k = 0; k < 21; k++)
	{
		Model().Log(String::Build("line ", k), false);
	}
	EXPECT_EQ(Access::LogSize(View()), 20u);
	View().SetHudEnable(false);
	canvas->Clear();
	View().OnDraw();
	auto reference = Reference([](Canvas &canvas) {
		int y = 364;
		for (int k = 20; k > 0; k--)
		{
			y -= 14;
			String text = String::Build("line ", k);
			canvas.FillRect(17, y - 3, Canvas::TextWidth(text) + 6, 14, 0, 0, 0, 100);
			canvas.DrawText(20, y, text, 255, 255, 255, 255);
		}
	});
	ExpectRegion(*reference, 0, 60, 200, 383);
	// These 199 draws and the one above make 200. The fading counts draws, not ticks, so no OnTick
	// is needed.
	for (int frame = 1; frame < 200; frame++)
	{
		View().OnDraw();
	}
	// Two hundred draws bring the counters to 0; the next draw drops the lines.
	EXPECT_EQ(Access::LogSize(View()), 20u);
	View().OnDraw();
	EXPECT_EQ(Access::LogSize(View()), 0u);
}

TEST_F(GameViewDrawTest, SelectionsDarkenTheFieldAroundTheChosenArea)
{
	// A row of dust across the whole field gives coloured pixels both inside and outside the area,
	// as darkening cannot be seen on black.
	for (int x = 0; x < 612; x++)
	{
		Sim().CreatePart(-1, x, 100, PT_DUST);
	}
	View().SetHudEnable(false);
	canvas->Clear();
	View().OnDraw();
	uint32_t dust = PixelAt(50, 100);
	// If the dust were black, the comparisons with its darkened colour would prove nothing.
	ASSERT_NE(dust, 0u);
	// Keeping 155 of 255 corresponds to black laid over the field at alpha 100.
	auto darkened = [](uint32_t colour) { return Scaled(colour, 155); };
	// Points of -1 stand for an area that has not been started, so the whole field is darkened.
	Access::SetSelection(View(), 2, { -1, -1 }, { -1, -1 });
	// The canvas is not cleared between these draws. The view repaints the field itself, otherwise
	// the darkening would add up and the last draw could not show the full dust colour.
	View().OnDraw();
	EXPECT_TRUE(Near(PixelAt(50, 100), darkened(dust))) << std::hex << PixelAt(50, 100);
	EXPECT_TRUE(Near(PixelAt(400, 100), darkened(dust)));

	// The corners are given in reverse order and must be sorted by the view. Column 201 is the
	// first one outside the area, and 150 lies within it.
	Access::SetSelection(View(), 2, { 200, 150 }, { 100, 50 });
	View().OnDraw();
	EXPECT_TRUE(Near(PixelAt(50, 100), darkened(dust)));
	EXPECT_TRUE(Near(PixelAt(201, 100), darkened(dust)));
	EXPECT_EQ(PixelAt(150, 100), dust);
	EXPECT_EQ(PixelAt(150, 75), 0u);
	// The rectangle's dotted outline runs along its edges.
	EXPECT_NE(PixelAt(100, 50), 0u);
	EXPECT_NE(PixelAt(200, 150), 0u);
}

TEST_F(GameViewDrawTest, TheBrushOutlineFollowsTheMouseOverTheField)
{
	View().SetHudEnable(false);
	Brush *brush = Model().GetBrush();
	ui::Point radius = brush->GetRadius();
	View().SetMousePosition(ui::Point(200, 200));
	canvas->Clear();
	View().OnDraw();
	// Only the edge of the brush is drawn, so the pixel under the mouse stays black.
	EXPECT_EQ(PixelAt(200, 200), 0u);
	EXPECT_NE(PixelAt(200 + radius.X, 200), 0u);
	EXPECT_NE(PixelAt(200, 200 - radius.Y), 0u);

	// A wall tool outlines whole cells around the cell under the mouse.
	controller->SetLastTool(Model().GetToolFromIdentifier("DEFAULT_WL_WALL"));
	View().SetMousePosition(ui::Point(202, 203));
	canvas->Clear();
	View().OnDraw();
	// The whole-number division rounds the radius down to full cells of 4 pixels; a radius of 5,
	// for example, reaches one cell.
	ui::Point cells(radius.X / 4 * 4, radius.Y / 4 * 4);
	// The mouse at 202, 203 is in the cell from 200 to 203 in both directions. The outline
	// therefore counts from 200 towards the top left and from 203 towards the bottom right.
	EXPECT_NE(PixelAt(200 - cells.X, 200 - cells.Y), 0u);
	EXPECT_NE(PixelAt(203 + cells.X, 203 + cells.Y), 0u);
	EXPECT_NE(PixelAt(203 + cells.X, 201), 0u);
	EXPECT_EQ(PixelAt(202, 203), 0u);

	// Outside the field, and while a selection is made, there is none.
	View().SetMousePosition(ui::Point(620, 203));
	canvas->Clear();
	View().OnDraw();
	EXPECT_EQ(PixelAt(611, 203), 0u);
}

TEST_F(GameViewDrawTest, TheIntroDarkensTheWindowAndTheStripsUnderTheButtonsAreBlack)
{
	Sim().CreatePart(-1, 300, 300, PT_DUST);
	View().SetHudEnable(false);
	canvas->Clear();
	View().OnDraw();
	uint32_t dust = PixelAt(300, 300);
	ASSERT_NE(dust, 0u);
	// Twice this counter would be far above 255, yet 153 of 255 is kept, so the darkening stops at
	// alpha 102. That is the value reached at a counter of 51.
	View().SetIntroText(2048);
	canvas->Clear();
	View().OnDraw();
	EXPECT_TRUE(Near(PixelAt(300, 300), Scaled(dust, 153))) << std::hex << PixelAt(300, 300);
	// Every thirteenth row is sampled, from just below the field down to the bottom of the window.
	for (int y = 384; y < WINDOWH; y += 13)
	{
		EXPECT_EQ(PixelAt(100, y), 0u) << y;
	}
	EXPECT_EQ(PixelAt(620, 100), 0u);
}

// A broken step counts as the next whole one, unlike for the tips: 0.5 takes 1 and 2.5 takes 3.
// One tick takes at most 5, so a step of 7 leads from 2048 to 2043, and the countdown stops at 0
// instead of going negative.
TEST_F(GameViewDrawTest, TheIntroCountdownFollowsTheFrameTime)
{
	struct Case
	{
		int from;
		float step;
		int to;
	};
	const Case cases[] = {
		{ 2048, 0.5f, 2047 },
		{ 2048, 1.0f, 2047 },
		{ 2048, 2.5f, 2045 },
		{ 2048, 7.0f, 2043 },
		{ 3, 7.0f, 0 },
		{ 0, 1.0f, 0 },
	};
	for (const Case &c : cases)
	{
		View().SetIntroText(c.from);
		View().OnTick(c.step);
		EXPECT_EQ(View().GetIntroText(), c.to) << c.from << " " << c.step;
	}
}
}
