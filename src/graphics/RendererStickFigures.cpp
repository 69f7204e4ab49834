// Stick figures in the particle pass: head, legs, rocket boots and the health number under the pointer.
#include "graphics/Renderer.h"

#include "graphics/Pixel.h"
#include "graphics/RendererArithmetic.h"
#include "simulation/Simulation.h"

#include <cstdio>

namespace
{
// Draws one figure of the particle pass at its pixel position. DrawStickFigure picks the state
// record by type, shows the health number, settles the head and leg colours, hands the head colour
// back through the look, and then draws head, legs and boots. Joints come out of the record
// through JointPixel, so a limb without a usable point is left out. False means that nothing was
// drawn, because a fighter's index lies outside the table.
constexpr int HEALTH_REACH = 2;
constexpr uint32_t FAN_HEAD = PixelRgb(128, 128, 255);
constexpr uint32_t PLAYER_LEGS = PixelRgb(255, 255, 255);
constexpr uint32_t SECOND_PLAYER_LEGS = PixelRgb(100, 100, 255);
constexpr uint32_t HIGHLIGHT_RED = PixelRgb(255, 0, 0);
constexpr int DIMMED_DIVISOR = 10;
constexpr int BOOT_SIDE_ALPHA = 223;
constexpr int BOOT_CORNER_ALPHA = 112;
constexpr int CONTROL_LEFT = 1;
constexpr int CONTROL_RIGHT = 2;
constexpr int CONTROL_UP = 4;
// Offsets into StickFigure::joints of the x of each point (y follows it).
constexpr int FIRST_KNEE = 0;
constexpr int FIRST_FOOT = 4;
constexpr int SECOND_KNEE = 8;
constexpr int SECOND_FOOT = 12;

// Integer division cuts each channel down: (128, 128, 255) becomes (12, 12, 25).
uint32_t Dimmed(uint32_t colour)
{
	return PixelRgb(PixelRed(colour) / DIMMED_DIVISOR, PixelGreen(colour) / DIMMED_DIVISOR,
		PixelBlue(colour) / DIMMED_DIVISOR);
}

// The integer parts of a joint's x and y; false when the record holds no usable point there.
bool JointPixel(const StickFigure &figure, int joint, int &x, int &y)
{
	// A failed x skips the y test, so callers use the pair only after a true result.
	return renderer::NearInteger(figure.joints[joint], x) && renderer::NearInteger(figure.joints[joint + 1], y);
}
}

bool Renderer::DrawStickFigure(const Particle &particle, int type, int nx, int ny, ParticleLook &look)
{
	const StickFigure *figure = &simulation->player;
	if (type == PT_STKM2)
	{
		figure = &simulation->player2;
	}
	else if (type == PT_FIGH)
	{
		if (particle.tmp < 0 || particle.tmp >= MAX_FIGHTERS)
		{
			return false;
		}
		figure = &simulation->fighters[particle.tmp];
	}
	DrawFigureHealth(particle, nx, ny);

	uint32_t head, legs;
	// The highlighted type is plain red, even in heat mode.
	if (highlightElement == type)
	{
		head = legs = HIGHLIGHT_RED;
	}
	else
	{
		if (colourMode == COLOUR_HEAT)
		{
			head = legs = PixelRgb(look.colr, look.colg, look.colb);
		}
		else
		{
			int emitted = figure->emitElement;
			// Only 1 to PT_NUM − 1 may index the element table; the fan keeps the plain head
			// whatever element is set.
			bool plainHead = figure->fan == 1 || emitted < 1 || emitted >= PT_NUM;
			head = plainHead ? FAN_HEAD : simulation->elements[emitted].Colour & 0xFFFFFF;
			legs = type == PT_STKM2 ? SECOND_PLAYER_LEGS : PLAYER_LEGS;
		}
		// Here the highlighted element is another one, so this figure fades.
		if (highlightElement)
		{
			head = Dimmed(head);
			legs = Dimmed(legs);
		}
	}
	look.colr = PixelRed(head);
	look.colg = PixelGreen(head);
	look.colb = PixelBlue(head);

	int r = look.colr, g = look.colg, b = look.colb;
	if (type == PT_FIGH)
	{
		DrawLine(nx, ny + 2, nx + 2, ny, r, g, b, 255);
		DrawLine(nx + 2, ny, nx, ny - 2, r, g, b, 255);
		DrawLine(nx, ny - 2, nx - 2, ny, r, g, b, 255);
		DrawLine(nx - 2, ny, nx, ny + 2, r, g, b, 255);
	}
	else
	{
		DrawLine(nx - 2, ny + 2, nx + 2, ny + 2, r, g, b, 255);
		DrawLine(nx - 2, ny - 2, nx + 2, ny - 2, r, g, b, 255);
		DrawLine(nx - 2, ny - 2, nx - 2, ny + 2, r, g, b, 255);
		DrawLine(nx + 2, ny - 2, nx + 2, ny + 2, r, g, b, 255);
	}

	int legR = PixelRed(legs), legG = PixelGreen(legs), legB = PixelBlue(legs);
	for (int knee : { FIRST_KNEE, SECOND_KNEE })
	{
		int kneeX, kneeY, footX, footY;
		bool kneeShown = JointPixel(*figure, knee, kneeX, kneeY);
		if (kneeShown)
		{
			// The legs start one row below the head, whose lowest row is ny + 2.
			DrawLine(nx, ny + 3, kneeX, kneeY, legR, legG, legB, 255);
		}
		// A lower leg needs both ends; the foot lies 4 entries after its knee, so 8 leads to 12.
		if (kneeShown && JointPixel(*figure, knee + (FIRST_FOOT - FIRST_KNEE), footX, footY))
		{
			DrawLine(kneeX, kneeY, footX, footY, legR, legG, legB, 255);
		}
	}

	if (figure->rocketBoots == 1)
	{
		int controls = figure->controls;
		int footX, footY;
		if (JointPixel(*figure, FIRST_FOOT, footX, footY))
		{
			// Up fires both boots, a sideways bit just one: controls 1 gives 1 here and 1 & 6 = 0
			// for the second boot.
			DrawRocketBoot(footX, footY, controls & (CONTROL_UP | CONTROL_LEFT));
		}
		if (JointPixel(*figure, SECOND_FOOT, footX, footY))
		{
			DrawRocketBoot(footX, footY, controls & (CONTROL_UP | CONTROL_RIGHT));
		}
	}
	return true;
}

void Renderer::DrawFigureHealth(const Particle &particle, int nx, int ny)
{
	// The pointer must lie in a 5 × 5 square: for nx = 100, from 98 to 102.
	if (pointerX < nx - HEALTH_REACH || pointerX > nx + HEALTH_REACH || pointerY < ny - HEALTH_REACH ||
		pointerY > ny + HEALTH_REACH)
	{
		return;
	}
	int life = particle.life;
	char digits[16];
	std::snprintf(digits, sizeof(digits), "%03d", life);
	// Small values start further left: for pointerX 100, life 250 starts at 92, 50 at 90 and 5 at
	// 88.
	int x = pointerX - 8 - (life < 100 ? 2 : 0) - (life < 10 ? 2 : 0);
	DrawText(x, pointerY - 12, ByteString(digits).WidenToString(), 255, 255, 255, 255);
}

void Renderer::DrawRocketBoot(int footX, int footY, bool thrusting)
{
	if (thrusting)
	{
		BlendPixel(footX, footY, 0, 255, 0, 255);
	}
	else
	{
		BlendPixel(footX, footY, 255, 0, 0, 255);
	}
	BlendPixel(footX + 1, footY, 255, 0, 255, BOOT_SIDE_ALPHA);
	BlendPixel(footX - 1, footY, 255, 0, 255, BOOT_SIDE_ALPHA);
	BlendPixel(footX, footY + 1, 255, 0, 255, BOOT_SIDE_ALPHA);
	BlendPixel(footX, footY - 1, 255, 0, 255, BOOT_SIDE_ALPHA);
	BlendPixel(footX + 1, footY - 1, 255, 0, 255, BOOT_CORNER_ALPHA);
	BlendPixel(footX - 1, footY - 1, 255, 0, 255, BOOT_CORNER_ALPHA);
	BlendPixel(footX + 1, footY + 1, 255, 0, 255, BOOT_CORNER_ALPHA);
	BlendPixel(footX - 1, footY + 1, 255, 0, 255, BOOT_CORNER_ALPHA);
}
