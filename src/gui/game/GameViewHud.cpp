// The heads-up display: the recording indicator or the lines about the particles under the mouse with their
// spectrum bars, the debug line, and the status line at the top left.
#include "gui/game/GameView.h"

#include "graphics/Canvas.h"
#include "graphics/Renderer.h"
#include "gui/game/GameController.h"
#include "gui/game/InterfaceTools.h"
#include "gui/toolkit/Engine.h"
#include "simulation/ElementNumbers.h"
#include "simulation/FilterModeNames.h"

#include <algorithm>
#include <bit>

namespace
{
// Draws the heads-up display from the sample under the mouse. DrawHud picks the parts: a recording
// in progress replaces the particle lines, while the status line is decided separately. Each
// particle becomes one line of text in a box against the right edge, with a strip of coloured
// pixels when its type and ctype carry a wavelength. The height of the last particle line is
// passed on so that the debug line lands just below it. The lines on the right fade for a tooltip
// near the top, and the status line fades with the intro countdown.
constexpr float CELSIUS_ZERO = 273.15f;
constexpr int DECIMALS = 2;
constexpr int TEXT_RIGHT = 596;
constexpr int BOX_RIGHT = 592;
constexpr int BOX_PADDING = 8;
constexpr int LINE_BOX_HEIGHT = 15;
constexpr int LINE_SPACING = 16;
constexpr int SHOWN_PARTICLES = 5;
constexpr int OMITTED_LINE_Y = 96;
constexpr int INTRO_SHORTENED = 50;
constexpr int TIP_NEAR_TOP = 120;
constexpr int LEAST_HUD_ALPHA = 50;
constexpr char32_t RECORDING_MARK = 0xE00E;
constexpr int WAVELENGTH_BITS = 0x3FFFFFFF;
constexpr int WAVELENGTH_BIT_COUNT = 30;
constexpr int BIT_28 = 0x10000000;
// The bands of the spectrum whose bits count towards red, green and blue.
constexpr uint32_t RED_BITS = 0x3FFC0000;
constexpr uint32_t GREEN_BITS = 0x003FFE00;
constexpr uint32_t BLUE_BITS = 0x00000FFF;
constexpr int SPECTRUM_SCALE = 624;
constexpr int TYPE_BITS = 9;
constexpr int TYPE_MASK = 0x1FF;

// Governs both the wavelength text in the long form and the spectrum strip, so adding a type here
// affects the two together.
bool IsWavelengthElement(int type)
{
	switch (type)
	{
	case PT_PHOT:
	case PT_BIZR:
	case PT_BIZRG:
	case PT_BIZRS:
	case PT_FILT:
	case PT_BRAY:
	case PT_C5:
		return true;
	default:
		return false;
	}
}

// A type missing from this list shows no Tmp2 field, not even while a config tool is setting that
// value.
bool ShowsTmp2(int type)
{
	switch (type)
	{
	case PT_LCRY:
	case PT_CBNW:
	case PT_LIGH:
	case PT_WARP:
	case PT_TRON:
	case PT_EXOT:
	case PT_SOAP:
	case PT_DTEC:
	case PT_TSNS:
	case PT_VIBR:
	case PT_CRAY:
	case PT_PSTN:
	case PT_VIRS:
	case PT_DRAY:
	case PT_LSNS:
	case PT_LDTC:
		return true;
	default:
		return false;
	}
}

// Elements whose ctype packs an element number with a rule or variant above its low 9 bits.
bool PacksElement(int type)
{
	return type == PT_CRAY || type == PT_DRAY || type == PT_CONV;
}

// Boxes take half of the HUD's alpha and text three quarters, truncated: 255 gives 127 and 191,
// and the faded minimum of 50 gives 25 and 37.
int BoxAlpha(int hudAlpha)
{
	return int(0.5f * float(hudAlpha));
}

int TextAlpha(int hudAlpha)
{
	return int(0.75f * float(hudAlpha));
}

// Lines start from this builder so that temperatures, pressures and the frame rate share the same
// two decimals.
StringBuilder HudBuilder()
{
	StringBuilder builder;
	builder << Format::Precision(DECIMALS);
	return builder;
}

void DrawRightAligned(const String &text, int boxY, int textY, int boxHeight, int hudAlpha)
{
	Canvas *canvas = ui::Window::GetCanvas();
	int width = Canvas::TextWidth(text);
	// The right edge stays fixed and the text width moves the left one: at width 100 the box runs
	// from 492 to 600 and the text starts at 496, leaving 4 pixels on either side.
	canvas->FillRect(BOX_RIGHT - width, boxY, width + BOX_PADDING, boxHeight, 0, 0, 0, BoxAlpha(hudAlpha));
	canvas->DrawText(TEXT_RIGHT - width, textY, text, 255, 255, 255, TextAlpha(hudAlpha));
}
}

void GameView::FormatWavelength(StringBuilder &builder, int value) const
{
	switch (wavelengthGfx)
	{
	case 0:
		builder << "0x" << Format::Uppercase(Format::Hex(value));
		break;
	case 1:
		// Bit 28 acts as a sign bit: when it is set, the three bits above are filled in, so
		// 0x1FFFFFFF prints as -1. Otherwise bit 29 is masked off and 0x20000005 prints as 5.
		builder << ((value & BIT_28) ? int(uint32_t(value) | 0xE0000000u) : value & 0x1FFFFFFF);
		break;
	case 2:
		builder << value;
		break;
	default:
		break;
	}
}

void GameView::DrawHud()
{
	int h = 255;
	// A tooltip near the top would overlap these lines, so they dim as it appears: a presence of
	// 40 gives 135, and from 69 on the floor of 50 holds.
	if (toolTipPosition.Y < TIP_NEAR_TOP)
	{
		h = std::max(255 - 3 * toolTipPresence, LEAST_HUD_ALPHA);
	}
	if (recording)
	{
		DrawRecordingIndicator(h);
	}
	else if (showHud)
	{
		int y0 = DrawParticleLines(h);
		if (showDebug)
		{
			DrawDebugLine(y0, h);
		}
	}
	// The status line waits until the intro is in its last 50 steps. DrawStatusLine relies on
	// this, since a larger countdown would push its alpha to zero and below.
	if (showHud && introText <= INTRO_SHORTENED)
	{
		DrawStatusLine();
	}
}

void GameView::DrawRecordingIndicator(int hudAlpha)
{
	String text = String::Build("#", screenshotIndex, " ", RECORDING_MARK, " REC");
	Canvas *canvas = GetCanvas();
	int width = Canvas::TextWidth(text);
	// The box keeps a fixed alpha here, so a tooltip dims only the text.
	canvas->FillRect(BOX_RIGHT - width, 12, width + BOX_PADDING, LINE_BOX_HEIGHT, 0, 0, 0, 127);
	canvas->DrawText(TEXT_RIGHT - width, 16, text, 255, 50, 20, TextAlpha(hudAlpha));
}

// Returns the y of the lowest line drawn, which DrawDebugLine builds on. The branches without a
// stack therefore return the height of their single line.
int GameView::DrawParticleLines(int hudAlpha)
{
	ConfigTool *configTool = ActiveConfigTool();
	// The particle held by the config tool takes the place of the whole sampled stack until
	// configuring ends.
	if (configTool && configTool->IsConfiguring())
	{
		DrawParticleLine(configTool->GetPart(), LINE_SPACING, hudAlpha, true);
		return LINE_SPACING;
	}
	int count = sample.stackSize;
	if (count == 0)
	{
		StringBuilder text = HudBuilder();
		// A wall is named before emptiness is considered, and outside the field no pressure is
		// given.
		if (sample.wallType)
		{
			text << c->WallName(sample.wallType) << ", Pressure: " << sample.airPressure;
		}
		else if (sample.insideField)
		{
			text << "Empty, Pressure: " << sample.airPressure;
		}
		else
		{
			text << "Empty";
		}
		DrawRightAligned(text.Build(), 12, 16, LINE_BOX_HEIGHT, hudAlpha);
		return LINE_SPACING;
	}
	int y = 0;
	for (int k = 0; k < std::min(count, SHOWN_PARTICLES); k++)
	{
		y = LINE_SPACING * (k + 1);
		DrawParticleLine(sample.stackParticles[k], y, hudAlpha);
	}
	// Five lines end at y 80, so this one takes the sixth place at 96. With seven particles it
	// reads "... 2 particles omitted ...".
	if (count > SHOWN_PARTICLES)
	{
		int omitted = count - SHOWN_PARTICLES;
		String text = String::Build("... ", omitted, " particle", omitted == 1 ? "" : "s", " omitted ...");
		DrawRightAligned(text, OMITTED_LINE_Y - 4, OMITTED_LINE_Y, LINE_BOX_HEIGHT, hudAlpha);
		y = OMITTED_LINE_Y;
	}
	return y;
}

void GameView::DrawParticleLine(const Particle &particle, int y, int hudAlpha, bool configuring)
{
	String text = ParticleText(particle, configuring);
	DrawRightAligned(text, y - 4, y, LINE_BOX_HEIGHT, hudAlpha);
	// A ctype with none of its low 30 bits set has nothing to plot, so even the grey background is
	// left out.
	if (IsWavelengthElement(particle.type) && (particle.ctype & WAVELENGTH_BITS))
	{
		DrawSpectrum(particle.ctype & WAVELENGTH_BITS, Canvas::TextWidth(text), y, hudAlpha);
	}
}

String GameView::ParticleText(const Particle &particle, bool configuring) const
{
	StringBuilder text = HudBuilder();
	float celsius = particle.temp - CELSIUS_ZERO;
	ConfigTool *configTool = ActiveConfigTool();
	// An active config tool brings the long form even with the debug HUD off, because its fields
	// are the ones being set.
	if (!showDebug && !configTool)
	{
		text << c->BasicParticleInfo(particle) << ", Temp: " << celsius << " C" << ", Pressure: "
			 << sample.airPressure;
		return text.Build();
	}
	// While it is being configured, the particle's name and the field being set are bracketed.
	auto label = [configuring](const char *name, bool edited) {
		String shown = ByteString(name).WidenToString();
		return configuring && edited ? "[" + shown + "]" : shown;
	};
	// The tool pointer is read only behind the configuring flag, so a caller that passes true must
	// have an active config tool.
	bool editsTemp = configuring && configTool->IsConfiguringTemp();
	bool editsLife = configuring && configTool->IsConfiguringLife();
	bool editsTmp = configuring && configTool->IsConfiguringTmp();
	bool editsTmp2 = configuring && configTool->IsConfiguringTmp2();
	int type = particle.type;
	String name = DebugNamePart(particle);
	text << (configuring ? "[" + name + "]" : name) << ", " << label("Temp", editsTemp) << ": " << celsius << " C"
		 << ", " << label("Life", editsLife) << ": " << particle.life;
	if (type != PT_RFRG && type != PT_RFGL)
	{
		text << ", " << label("Tmp", editsTmp) << ": ";
		// For PT_CONV the tmp value is split like a packed ctype: 515 is element 3 with 1 above
		// the low 9 bits. If that resolves to no name, the plain number is printed.
		String packed = type == PT_CONV ? c->ElementResolve(particle.tmp & TYPE_MASK, particle.tmp >> TYPE_BITS)
										: String();
		if (packed.empty())
		{
			text << particle.tmp;
		}
		else
		{
			text << packed;
		}
	}
	if (ShowsTmp2(type))
	{
		text << ", " << label("Tmp2", editsTmp2) << ": " << particle.tmp2;
	}
	text << ", Pressure: " << sample.airPressure;
	return text.Build();
}

// The special cases come first and return, so their order matters: PT_FILT is also a wavelength
// element and would lose its mode name in the general case at the end.
String GameView::DebugNamePart(const Particle &particle) const
{
	int type = particle.type;
	int ctype = particle.ctype;
	auto name = [this](int element) { return c->ElementResolve(element, -1); };
	StringBuilder text = HudBuilder();
	bool validCtype = c->IsValidElement(ctype);
	if (type == PT_LAVA && validCtype)
	{
		text << "Molten " << name(ctype);
		return text.Build();
	}
	if ((type == PT_PIPE || type == PT_PPIP) && validCtype)
	{
		// The content's own second value is kept in pavg1, a float, hence the cast. For molten
		// content it is an element number; otherwise it goes to ElementResolve as the variant.
		int inner = int(particle.pavg1);
		if (ctype == PT_LAVA && c->IsValidElement(inner))
		{
			text << name(type) << " with molten " << name(inner);
		}
		else
		{
			text << name(type) << " with " << c->ElementResolve(ctype, inner);
		}
		return text.Build();
	}
	if (type == PT_LIFE)
	{
		return c->ElementResolve(type, ctype);
	}
	if (type == PT_FILT)
	{
		text << c->ElementResolve(type, ctype);
		// tmp indexes the name table, so a value outside it must be caught here. Unlike the other
		// wavelength elements, PT_FILT prints its wavelength even when it is zero.
		if (particle.tmp >= 0 && particle.tmp < FILTER_MODE_COUNT)
		{
			text << " (" << FilterModeNames[particle.tmp];
		}
		else
		{
			text << " (unknown mode";
		}
		text << ", ";
		FormatWavelength(text, ctype & WAVELENGTH_BITS);
		text << ")";
		return text.Build();
	}
	text << c->ElementResolve(type, ctype);
	if (IsWavelengthElement(type) && (ctype & WAVELENGTH_BITS))
	{
		text << " (";
		FormatWavelength(text, ctype & WAVELENGTH_BITS);
		text << ")";
	}
	else if (PacksElement(type))
	{
		// A ctype of 1026 splits into element 2 and variant 2, since 1026 = 2 * 512 + 2.
		text << " (" << c->ElementResolve(ctype & TYPE_MASK, ctype >> TYPE_BITS) << ")";
	}
	else
	{
		// An invalid ctype leaves empty brackets rather than a number.
		text << " (" << (validCtype ? name(ctype) : String()) << ")";
	}
	return text.Build();
}

void GameView::DrawSpectrum(int bits, int width, int y, int alpha)
{
	Canvas *canvas = GetCanvas();
	canvas->FillRect(593 - width, y - 6, 30, 3, 64, 64, 64, alpha);
	for (int i = 0; i < WAVELENGTH_BIT_COUNT; i++)
	{
		if (!(bits & (1 << i)))
		{
			continue;
		}
		// Each set bit is coloured by the five-bit window centred on it, cut off at the low end.
		// Bit 8 covers bits 6 to 10: five count as blue and two as green, the scale is 624 / 8 =
		// 78, and the pixel becomes (0, 156, 255) after clamping.
		uint32_t band = i < 3 ? 0x1Fu >> (2 - i) : 0x1Fu << (i - 2);
		int red = std::popcount(band & RED_BITS);
		int green = std::popcount(band & GREEN_BITS);
		int blue = std::popcount(band & BLUE_BITS);
		int scale = SPECTRUM_SCALE / (red + green + blue + 1);
		// Bit 0 is the rightmost column and bit 29 the leftmost, which exactly fills the 30-pixel
		// background.
		int x = 622 - width - i;
		for (int row = y - 6; row <= y - 4; row++)
		{
			canvas->BlendPixel(x, row, std::min(255, red * scale), std::min(255, green * scale),
				std::min(255, blue * scale), alpha);
		}
	}
}

void GameView::DrawDebugLine(int y0, int hudAlpha)
{
	StringBuilder text = HudBuilder();
	if (sample.particle.type)
	{
		text << "#" << sample.particleIndex << ", ";
	}
	text << "X:" << sample.positionX << " Y:" << sample.positionY;
	if (sample.gravityValue != 0.0f)
	{
		text << ", GX: " << sample.gravityX << " GY: " << sample.gravityY;
	}
	if (c->GetAHeatEnable())
	{
		text << ", AHeat: " << (sample.airTemperature - CELSIUS_ZERO) << " C";
	}
	// With one particle line at y 16, its box covers rows 12 to 26 and this one begins at 27, so
	// the two join without a gap.
	DrawRightAligned(text.Build(), y0 + 11, y0 + 14, 14, hudAlpha);
}

void GameView::DrawStatusLine()
{
	StringBuilder text = HudBuilder();
	text << "FPS: " << ui::Engine::Instance().measuredFps;
	if (showDebug)
	{
		text << " Parts: ";
		// With a highlighted element the count reads as found/total.
		if (ren && ren->highlightElement)
		{
			text << ren->highlightCount << "/";
		}
		text << sample.particleCount;
	}
	if (c->GetActiveConfigTool())
	{
		text << " [CONFIG TOOL]";
	}
	int flags = c->GetReplaceModeFlags();
	if (flags & GameController::REPLACE_MODE)
	{
		text << " [REPLACE MODE]";
	}
	if (flags & GameController::SPECIFIC_DELETE)
	{
		text << " [SPECIFIC DELETE]";
	}
	if (flags & GameController::STACK_MODE)
	{
		text << " [STACK MODE]";
	}
	if (ren && ren->gridSize)
	{
		text << " [GRID: " << ren->gridSize << "]";
	}
	if (ren && ren->highlightElement)
	{
		text << " [FIND]";
	}
	String status = text.Build();
	// Fades in as the intro runs out: a countdown of 50 gives 5, and 0 gives the full 255.
	float a = 255.0f - 5.0f * float(introText);
	int width = Canvas::TextWidth(status);
	Canvas *canvas = GetCanvas();
	canvas->FillRect(12, 12, width + BOX_PADDING, LINE_BOX_HEIGHT, 0, 0, 0, int(0.5f * a));
	canvas->DrawText(16, 16, status, 32, 216, 255, int(0.75f * a));
}
