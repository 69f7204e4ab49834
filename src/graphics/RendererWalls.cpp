// Walls of the Renderer: the 4 × 4 cell patterns of each drawing style, their halos and glow, the streamline
// trace, and the wall icons of the wall menu.
#include "graphics/Renderer.h"

#include "graphics/Pixel.h"
#include "graphics/PixelBuffer.h"
#include "graphics/RendererArithmetic.h"
#include "graphics/WindowSize.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int STYLE_SPARSE_DOTS = 1;
constexpr int STYLE_DOT_GRID = 2;
constexpr int STYLE_SOLID = 3;
constexpr int STYLE_STRIPES = 4;

constexpr uint32_t STRIPE_DARK = 0x202020;
constexpr uint32_t CONDUCTOR_GREY = 0x808080;
constexpr uint32_t EHOLE_GREY = 0x242424;
constexpr uint32_t BLACK = 0x000000;
constexpr int HIGHLIGHT_DIMMING = 10;

// A cell pattern: bit (4j + i) set for pixel (i, j). Walked in bit order, that is rows outer, columns inner.
using CellMask = uint16_t;
constexpr CellMask SPARSE_DOTS = (1 << 0) | (1 << 2) | (1 << 9) | (1 << 11);
constexpr CellMask EVEN_PIXELS = (1 << 0) | (1 << 2) | (1 << 8) | (1 << 10);
constexpr CellMask ODD_PIXELS = (1 << 5) | (1 << 7) | (1 << 13) | (1 << 15);
constexpr CellMask ALL_PIXELS = 0xFFFF;
// Rows 0 and 2 whole, rows 1 and 3 in their even columns.
constexpr CellMask CLOSED_GATE = 0x0F0F | (1 << 4) | (1 << 6) | (1 << 12) | (1 << 14);

constexpr int STREAMLINE_STEPS = 1024;
constexpr float STREAMLINE_SPEED = 0.125f;
constexpr uint32_t STREAMLINE_GLYPH = 0xE00D;
constexpr int STREAMLINE_TRACE_ALPHA = 64;
constexpr int STREAMLINE_GLYPH_ALPHA = 128;

constexpr int ICON_BORDER_GREY = 160;
constexpr int ICON_STRIPE_DARK = 32;
constexpr float ICON_WAVE_FREQUENCY = 0.3f;
constexpr double ICON_WAVE_AMPLITUDE = 3.9000000953674316;
constexpr int ICON_WAVE_ROW = 7;
constexpr int ICON_CROSS_FIRST_ROW = 3;

bool MaskHas(CellMask mask, int i, int j)
{
	return (mask >> (4 * j + i)) & 1;
}

uint32_t Dimmed(uint32_t colour)
{
	return PixelRgb(PixelRed(colour) / HIGHLIGHT_DIMMING, PixelGreen(colour) / HIGHLIGHT_DIMMING,
		PixelBlue(colour) / HIGHLIGHT_DIMMING);
}

// The stripe pattern of style 4, on cell or icon coordinates taken modulo 4.
enum class Stripe
{
	Main,
	Second,
	Dark,
};

Stripe StripeAt(int i, int j)
{
	if (i == j)
	{
		return Stripe::Main;
	}
	return (i == j + 1 || (i == 0 && j == 3)) ? Stripe::Second : Stripe::Dark;
}

// One walled cell of the frame: its pixels in the renderer's target, its colours and its state.
struct WallCell
{
	Renderer &renderer;
	uint32_t *pixels;
	int type;
	int style;
	int cellX, cellY;
	int x, y;          // the cell's top-left pixel
	uint32_t colour;   // the record's colours, dimmed while an element is highlighted
	uint32_t second;
	bool powered;
	bool halos;

	void Set(int i, int j, uint32_t value) const
	{
		pixels[(y + j) * WINDOWW + x + i] = value;
	}
	void Paint(CellMask mask, uint32_t value) const
	{
		for (int j = 0; j < CELL; ++j)
		{
			for (int i = 0; i < CELL; ++i)
			{
				if (MaskHas(mask, i, j))
				{
					Set(i, j, value);
				}
			}
		}
	}
	void Blob(int i, int j, uint32_t value) const
	{
		renderer.DrawBlob(x + i, y + j, PixelRed(value), PixelGreen(value), PixelBlue(value));
	}
	void Blobs(CellMask mask, uint32_t value) const
	{
		for (int j = 0; j < CELL; ++j)
		{
			for (int i = 0; i < CELL; ++i)
			{
				if (MaskHas(mask, i, j))
				{
					Blob(i, j, value);
				}
			}
		}
	}
	void GreyBlobs(CellMask mask) const
	{
		for (int j = 0; j < CELL; ++j)
		{
			for (int i = 0; i < CELL; ++i)
			{
				if (MaskHas(mask, i, j))
				{
					renderer.DrawBlob(x + i, y + j);
				}
			}
		}
	}
	uint32_t StripeColour(int i, int j) const
	{
		switch (StripeAt(i, j))
		{
		case Stripe::Main:
			return colour;
		case Stripe::Second:
			return second;
		default:
			return STRIPE_DARK;
		}
	}
};

void DrawStripes(const WallCell &cell)
{
	for (int j = 0; j < CELL; ++j)
	{
		for (int i = 0; i < CELL; ++i)
		{
			cell.Set(i, j, cell.StripeColour(i, j));
		}
	}
	if (!cell.halos)
	{
		return;
	}
	// The diagonal keeps its own (halo-tinted) pixels; the rest are painted again after each halo.
	for (int j = 0; j < CELL; ++j)
	{
		for (int i = 0; i < CELL; ++i)
		{
			if (i == j)
			{
				cell.Blob(i, j, cell.colour);
			}
			else
			{
				cell.Set(i, j, cell.StripeColour(i, j));
			}
		}
	}
}

void DrawPattern(const WallCell &cell, CellMask mask)
{
	cell.Paint(mask, cell.colour);
	if (cell.halos)
	{
		cell.Blobs(mask, cell.colour);
	}
}

// An E-wall is open while powered, a stasis wall while unpowered.
void DrawGate(const WallCell &cell)
{
	bool open = (cell.type == WL_STASIS) != cell.powered;
	DrawPattern(cell, open ? ODD_PIXELS : CLOSED_GATE);
}

void DrawConductiveWall(const WallCell &cell)
{
	for (int j = 0; j < CELL; ++j)
	{
		for (int i = 0; i < CELL; ++i)
		{
			cell.Set(i, j, MaskHas(EVEN_PIXELS, i, j) ? cell.colour : CONDUCTOR_GREY);
		}
	}
	if (!cell.halos)
	{
		return;
	}
	for (int j = 0; j < CELL; ++j)
	{
		for (int i = 0; i < CELL; ++i)
		{
			cell.Blob(i, j, MaskHas(EVEN_PIXELS, i, j) ? cell.colour : CONDUCTOR_GREY);
		}
	}
}

// Fixed colours, not dimmed by a highlighted element.
void DrawElectricHole(const WallCell &cell)
{
	if (!cell.powered)
	{
		cell.Paint(EVEN_PIXELS, EHOLE_GREY);
		if (cell.halos)
		{
			cell.GreyBlobs(EVEN_PIXELS);
		}
		return;
	}
	cell.Paint(ALL_PIXELS, EHOLE_GREY);
	cell.Paint(EVEN_PIXELS, BLACK);
	if (cell.halos)
	{
		cell.GreyBlobs(ALL_PIXELS);
		cell.Paint(EVEN_PIXELS, BLACK);
	}
}

void AddWhite(Renderer &renderer, int x, int y, int alpha)
{
	renderer.AddPixel(x, y, 255, 255, 255, alpha);
}

// Follows the air flow from the cell's centre. False in still air, which shows only the glyph and one dot.
bool DrawStreamline(const WallCell &cell)
{
	const Simulation &simulation = *cell.renderer.simulation;
	float vx = simulation.velocityXMap[cell.cellY][cell.cellX] * STREAMLINE_SPEED;
	float vy = simulation.velocityYMap[cell.cellY][cell.cellX] * STREAMLINE_SPEED;
	int centreX = cell.x + 2, centreY = cell.y + 2;
	if (vx == 0.0f && vy == 0.0f)
	{
		cell.renderer.DrawChar(cell.x, cell.y - 2, STREAMLINE_GLYPH, 255, 255, 255, STREAMLINE_GLYPH_ALPHA);
		AddWhite(cell.renderer, centreX, centreY, 255);
		return false;
	}
	float fx = float(centreX), fy = float(centreY);
	int previousX = centreX, previousY = centreY;
	bool moved = false;
	for (int step = 0; step < STREAMLINE_STEPS; ++step)
	{
		int px = 0, py = 0;
		// A position too far (or NaN) to convert has left the field.
		bool nearby = renderer::NearPixel(fx, px) && renderer::NearPixel(fy, py);
		if (!nearby || px != previousX || py != previousY || moved)
		{
			if (!nearby || !Simulation::InBounds(px, py))
			{
				break;
			}
			previousX = px;
			previousY = py;
			moved = true;
			AddWhite(cell.renderer, px, py, STREAMLINE_TRACE_ALPHA);
			int cx = px / CELL, cy = py / CELL;
			vx = simulation.velocityXMap[cy][cx] * STREAMLINE_SPEED;
			vy = simulation.velocityYMap[cy][cx] * STREAMLINE_SPEED;
			if (cx != cell.cellX && cy != cell.cellY && simulation.wallMap[cy][cx] == WL_STRM)
			{
				break;
			}
		}
		else
		{
			AddWhite(cell.renderer, px, py, STREAMLINE_TRACE_ALPHA);
		}
		fx += vx;
		fy += vy;
	}
	cell.renderer.DrawChar(cell.x, cell.y - 2, STREAMLINE_GLYPH, 255, 255, 255, STREAMLINE_GLYPH_ALPHA);
	return true;
}

// The pattern of style 0, which depends on the wall type; false when the cell must not glow.
bool DrawTypePattern(const WallCell &cell)
{
	switch (cell.type)
	{
	case WL_EWALL:
	case WL_STASIS:
		DrawGate(cell);
		return true;
	case WL_CNDTW:
		DrawConductiveWall(cell);
		return true;
	case WL_EHOLE:
		DrawElectricHole(cell);
		return true;
	case WL_STRM:
		return DrawStreamline(cell);
	default:
		return true;
	}
}

// False when the cell must not glow.
bool DrawCellPattern(const WallCell &cell)
{
	switch (cell.style)
	{
	case STYLE_SPARSE_DOTS:
		DrawPattern(cell, SPARSE_DOTS);
		return true;
	case STYLE_DOT_GRID:
		DrawPattern(cell, EVEN_PIXELS);
		return true;
	case STYLE_SOLID:
		DrawPattern(cell, ALL_PIXELS);
		return true;
	case STYLE_STRIPES:
		DrawStripes(cell);
		return true;
	case 0:
		return DrawTypePattern(cell);
	default:
		return true;
	}
}

// Powered walls light up through the fire planes when a fire mode is on.
void FeedWallGlow(Renderer &renderer, int cx, int cy, uint32_t glow)
{
	renderer.fireRed[cy][cx] = uint8_t((PixelRed(glow) * 255) >> 8);
	renderer.fireGreen[cy][cx] = uint8_t((PixelGreen(glow) * 255) >> 8);
	renderer.fireBlue[cy][cx] = uint8_t((PixelBlue(glow) * 255) >> 8);
}

// An icon under construction: every write goes through the buffer's set-pixel rule, (c × 255) >> 8.
struct IconPainter
{
	PixelBuffer &icon;

	int Width() const
	{
		return icon.Width();
	}
	int Height() const
	{
		return icon.Height();
	}
	void Set(int i, int j, int r, int g, int b) const
	{
		if (i < 0 || j < 0 || i >= icon.Width() || j >= icon.Height())
		{
			return;
		}
		icon.Pixels()[j * icon.Width() + i] = PixelRgb((r * 255) >> 8, (g * 255) >> 8, (b * 255) >> 8);
	}
	void Set(int i, int j, uint32_t colour) const
	{
		Set(i, j, PixelRed(colour), PixelGreen(colour), PixelBlue(colour));
	}
	void Red(int i, int j) const
	{
		Set(i, j, 255, 0, 0);
	}
};

bool BothOdd(int i, int j)
{
	return (i & 1) && (j & 1);
}

bool BothEven(int i, int j)
{
	return !(i & 1) && !(j & 1);
}

void PaintIconStyle(const IconPainter &painter, const WallRecord &record)
{
	int w = painter.Width(), h = painter.Height();
	switch (record.DrawStyle)
	{
	case STYLE_SPARSE_DOTS:
		for (int j = 0; j < h; j += 2)
		{
			for (int i = (j >> 1) & 1; i < w; i += 2)
			{
				painter.Set(i, j, record.Colour);
			}
		}
		return;
	case STYLE_DOT_GRID:
		for (int j = 0; j < h; j += 2)
		{
			for (int i = 0; i < w; i += 2)
			{
				painter.Set(i, j, record.Colour);
			}
		}
		return;
	case STYLE_SOLID:
		for (int j = 0; j < h; ++j)
		{
			for (int i = 0; i < w; ++i)
			{
				painter.Set(i, j, record.Colour);
			}
		}
		return;
	case STYLE_STRIPES:
		for (int j = 0; j < h; ++j)
		{
			for (int i = 0; i < w; ++i)
			{
				Stripe stripe = StripeAt(i & 3, j & 3);
				if (stripe == Stripe::Main)
				{
					painter.Set(i, j, record.Colour);
				}
				else if (stripe == Stripe::Second)
				{
					painter.Set(i, j, record.GlowColour);
				}
				else
				{
					painter.Set(i, j, ICON_STRIPE_DARK, ICON_STRIPE_DARK, ICON_STRIPE_DARK);
				}
			}
		}
		return;
	default:
		return;
	}
}

// Closed on the left, open on the right, the border running down a diagonal from a quarter of the width.
void PaintOpeningGate(const IconPainter &painter, uint32_t colour)
{
	for (int j = 0; j < painter.Height(); ++j)
	{
		int split = painter.Width() / 4 + j;
		for (int i = 0; i < painter.Width(); ++i)
		{
			if ((i < split) != BothOdd(i, j))
			{
				painter.Set(i, j, colour);
			}
		}
	}
}

// The mirror image, open on the left (from column 1) and closed on the right.
void PaintClosingGate(const IconPainter &painter, uint32_t colour)
{
	for (int j = 0; j < painter.Height(); ++j)
	{
		int split = painter.Width() / 4 + j;
		for (int i = 0; i < painter.Width(); ++i)
		{
			bool paint = i < split ? (i >= 1 && BothOdd(i, j)) : !BothOdd(i, j);
			if (paint)
			{
				painter.Set(i, j, colour);
			}
		}
	}
}

void PaintConductiveWallIcon(const IconPainter &painter, uint32_t colour)
{
	for (int j = 0; j < painter.Height(); ++j)
	{
		for (int i = 0; i < painter.Width(); ++i)
		{
			if (BothEven(i, j))
			{
				painter.Set(i, j, colour);
			}
			else
			{
				painter.Set(i, j, CONDUCTOR_GREY);
			}
		}
	}
}

// The cross rows start at 3 and end before (width − 4) / 2; a narrow icon has none.
int CrossRowsEnd(int width)
{
	return (width - 4) / 2;
}

void PaintEraserIcon(const IconPainter &painter, uint32_t colour)
{
	int w = painter.Width(), h = painter.Height();
	for (int j = 0; j < h; j += 2)
	{
		for (int i = ((j >> 1) & 1) + 1; i < w / 2; i += 2)
		{
			painter.Set(i, j, colour);
		}
	}
	for (int j = 0; j < h; ++j)
	{
		for (int i = w / 2; i < w; ++i)
		{
			painter.Set(i, j, colour);
		}
	}
	int end = CrossRowsEnd(w);
	if (end <= ICON_CROSS_FIRST_ROW)
	{
		return;
	}
	for (int j = ICON_CROSS_FIRST_ROW; j < end; ++j)
	{
		painter.Red(j + 6, j);
		painter.Red(j + 7, j);
		painter.Red(19 - j, j);
		painter.Red(20 - j, j);
	}
}

void PaintStreamlineIcon(const IconPainter &painter)
{
	int w = painter.Width(), h = painter.Height();
	for (int j = 0; j < h; ++j)
	{
		for (int i = 0; i < w; ++i)
		{
			bool border = i == 0 || j == 0 || i == w - 1 || j == h - 1;
			int grey = border ? ICON_BORDER_GREY : 0;
			painter.Set(i, j, grey, grey, grey);
		}
	}
	painter.icon.AddCharacter(4, 2, STREAMLINE_GLYPH, 255, 255, 255, 255);
	for (int i = w / 3; i < w; ++i)
	{
		int row = int(std::cos(double(float(i) * ICON_WAVE_FREQUENCY)) * ICON_WAVE_AMPLITUDE) + ICON_WAVE_ROW;
		if (row >= 0)
		{
			painter.Set(i, row, 255, 255, 255);
		}
	}
}

// One channel of the erase-all rainbow: a step of 15, turning at the limits 14 and 201.
struct RainbowChannel
{
	int value;
	int direction;
	int ceiling;

	int Step()
	{
		value += 15 * direction;
		if (value >= 201)
		{
			direction = -1;
		}
		else if (value <= 14)
		{
			direction = 1;
		}
		return std::clamp(value, 0, ceiling);
	}
};

void PaintEraseAllIcon(const IconPainter &painter)
{
	int w = painter.Width(), h = painter.Height();
	RainbowChannel red{ 100, 1, 150 }, green{ 150, -1, 200 }, blue{ 50, -1, 200 };
	for (int i = 0; i < w; ++i)
	{
		int r = red.Step(), g = green.Step(), b = blue.Step();
		for (int j = 0; j < h; ++j)
		{
			painter.Set(i, j, r, g, b);
		}
	}
	int end = CrossRowsEnd(w);
	if (end <= ICON_CROSS_FIRST_ROW)
	{
		return;
	}
	for (int j = ICON_CROSS_FIRST_ROW; j < end; ++j)
	{
		for (int i : { j, j + 1, 13 - j, 14 - j, j + 11, j + 12, 24 - j, 25 - j })
		{
			painter.Red(i, j);
		}
	}
}

void PaintIconType(const IconPainter &painter, int wallType, const WallRecord &record)
{
	switch (wallType)
	{
	case WL_EWALL:
		PaintOpeningGate(painter, record.Colour);
		return;
	case WL_CNDTW:
		PaintConductiveWallIcon(painter, record.Colour);
		return;
	case WL_EHOLE:
	case WL_STASIS:
		PaintClosingGate(painter, record.Colour);
		return;
	case WL_ERASE:
		PaintEraserIcon(painter, record.Colour);
		return;
	case WL_STRM:
		PaintStreamlineIcon(painter);
		return;
	case WL_ERASEA:
		PaintEraseAllIcon(painter);
		return;
	default:
		return;
	}
}
}

void Renderer::DrawWalls()
{
	const std::vector<WallRecord> &walls = simulation->wallTypes;
	int known = std::min(int(walls.size()), WL_NUM);
	bool halos = (renderFlags & uint32_t(PMODE_BLOB)) != 0;
	uint32_t *pixels = TargetPixels();
	for (int cy = 0; cy < YCELLS; ++cy)
	{
		for (int cx = 0; cx < XCELLS; ++cx)
		{
			int type = simulation->wallMap[cy][cx];
			if (type == WL_ERASE || type >= known)
			{
				continue;
			}
			const WallRecord &record = walls[type];
			WallCell cell{ *this, pixels, type, record.DrawStyle, cx, cy, cx * CELL, cy * CELL, record.Colour,
				record.GlowColour, simulation->electricityMap[cy][cx] != 0, halos };
			if (highlightElement)
			{
				cell.colour = Dimmed(cell.colour);
				cell.second = Dimmed(cell.second);
			}
			if (DrawCellPattern(cell) && record.GlowColour && cell.powered)
			{
				FeedWallGlow(*this, cx, cy, record.GlowColour);
			}
		}
	}
}

std::unique_ptr<PixelBuffer> Renderer::WallIcon(int wallType, int width, int height)
{
	if (wallType < 0 || size_t(wallType) >= RendererWallTable.size())
	{
		return nullptr;
	}
	const WallRecord &record = RendererWallTable[wallType];
	auto icon = std::make_unique<PixelBuffer>(width, height);
	IconPainter painter{ *icon };
	PaintIconStyle(painter, record);
	PaintIconType(painter, wallType, record);
	return icon;
}

// What the wall records hold (a weak reference of the simulation library). The frame pass calls DrawWalls, so
// this file is part of every program that draws.
std::unique_ptr<PixelBuffer> RendererWallIcon(int wallId, int width, int height)
{
	return Renderer::WallIcon(wallId, width, height);
}
