// The configurator and its release tool: the state machine that sets the configurable elements' fields by
// pointing, its live preview, and the guides drawn in place of the brush.
#include "gui/game/InterfaceTools.h"

#include "common/Colour.h"
#include "common/Truncation.h"
#include "graphics/Renderer.h"
#include "graphics/WindowSize.h"
#include "gui/game/Brush.h"
#include "gui/game/FiltConfigWindow.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationConfig.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{
// Sets a particle's tmp, tmp2 or life by pointing. A click in Idle picks a particle and Start
// chooses the first state for its type. In a running state Project turns the cursor into a
// distance, PreviewValue puts it into the copy configPart, and a click lets WriteValue store that
// one field before NextState moves on. Update repeats the preview between clicks without writing,
// and DrawSelection draws from the copy. The simulation may change the real particle meanwhile, so
// Click compares it with the copy first. ReleaseTool cancels a running configuration or otherwise
// erases.
constexpr int CONDUCTS = 1;
constexpr int IS_FILT = 2;
constexpr int SAMPLE_STACK_SEARCHED = 5;
const ui::Colour RAY_END_COLOUR(255, 200, 200, 220);
const ui::Colour RAY_COLOUR(255, 0, 0, 200);
const ui::Colour SQUARE_COLOUR(200, 200, 200, 220);
// A guide longer than this is cut to the screen before it is walked: a field set to a huge value by hand would
// otherwise take billions of steps. Shorter ones are walked whole, pixel for pixel as drawn.
constexpr int64_t LONGEST_WALKED_GUIDE = 4096;

// Halves go up: 10.4 becomes 10 and 10.5 becomes 11.
int Rounded(float coordinate)
{
	return TruncateAsX86(coordinate + 0.5f);
}

ui::Point RoundedPosition(const Particle &particle)
{
	return ui::Point(Rounded(particle.x), Rounded(particle.y));
}

// The 32-bit difference as the x86 computes it, wrapping around.
int32_t WrappingDifference(int32_t a, int32_t b)
{
	return int32_t(uint32_t(a) - uint32_t(b));
}

// What is left of the pointed distance after the offset: 10 with offset 4 gives 6, and pointing
// inside the offset gives 0.
int32_t DistanceBeyond(int32_t distance, int32_t offset)
{
	return std::max(WrappingDifference(distance, offset), 0);
}

int SignOf(int64_t value)
{
	return (value > 0) - (value < 0);
}

// Two 32-bit coordinates can differ by up to 2^32 - 1, whose square fits an unsigned 64-bit
// integer but not a signed one.
uint64_t Squared(int64_t value)
{
	uint64_t magnitude = uint64_t(value < 0 ? -value : value);
	return magnitude * magnitude;
}

struct PixelParticle
{
	int index = -1;
	Particle record = {};
};

// Energy particles first; none, or a point off the field, gives index -1 and a record of zeros.
PixelParticle ParticleAt(const Simulation &simulation, ui::Point position)
{
	if (position.X < 0 || position.X >= XRES || position.Y < 0 || position.Y >= YRES)
	{
		return {};
	}
	uint32_t entry = simulation.photons[position.Y][position.X];
	if (!entry)
	{
		entry = simulation.pmap[position.Y][position.X];
	}
	if (!entry)
	{
		return {};
	}
	return { PmapIndex(entry), simulation.parts[PmapIndex(entry)] };
}

bool SearchedInStack(int type)
{
	switch (type)
	{
	case PT_FILT:
	case PT_DTEC:
	case PT_TSNS:
	case PT_CRAY:
	case PT_DRAY:
	case PT_LSNS:
	case PT_LDTC:
		return true;
	default:
		return false;
	}
}

// Cuts the segment to the part that can reach the screen (Liang-Barsky), false when none can.
bool ClipToScreen(double &x1, double &y1, double &x2, double &y2)
{
	double low = 0.0, high = 1.0;
	double dx = x2 - x1, dy = y2 - y1;
	// Each screen edge is the condition p * t <= q on the position t along the segment. A negative
	// p means the line enters there and raises low, a positive one that it leaves and lowers high.
	// From x1 = -101 to x2 = 99 the left edge gives t = -100 / -200 = 0.5, which moves the start
	// to -1.
	auto edge = [&](double p, double q) {
		if (p == 0.0)
		{
			return q >= 0.0;
		}
		double t = q / p;
		if (p < 0.0)
		{
			low = std::max(low, t);
		}
		else
		{
			high = std::min(high, t);
		}
		return low <= high;
	};
	if (!edge(-dx, x1 + 1.0) || !edge(dx, WINDOWW - x1) || !edge(-dy, y1 + 1.0) || !edge(dy, WINDOWH - y1))
	{
		return false;
	}
	// The far end comes first, because it is measured from the uncut x1 and y1.
	x2 = x1 + high * dx;
	y2 = y1 + high * dy;
	x1 += low * dx;
	y1 += low * dy;
	return true;
}

void DrawGuideLine(Renderer *renderer, int64_t x1, int64_t y1, int64_t x2, int64_t y2, ui::Colour colour)
{
	// A start within INT32_MAX / 2 and a length of at most 4096 keep both ends inside int, so the
	// casts below do not change them.
	if (std::max(std::llabs(x2 - x1), std::llabs(y2 - y1)) <= LONGEST_WALKED_GUIDE &&
		std::max({ std::llabs(x1), std::llabs(y1) }) <= INT32_MAX / 2)
	{
		renderer->DrawLine(int(x1), int(y1), int(x2), int(y2), colour.Red, colour.Green, colour.Blue, colour.Alpha);
		return;
	}
	double fx1 = double(x1), fy1 = double(y1), fx2 = double(x2), fy2 = double(y2);
	if (!ClipToScreen(fx1, fy1, fx2, fy2))
	{
		return;
	}
	renderer->DrawLine(int(fx1), int(fy1), int(fx2), int(fy2), colour.Red, colour.Green, colour.Blue, colour.Alpha);
}
}

ConfigTool::ConfigTool(GameModel *model)
	: ModelTool(model, "CNFG", "Configurator.", 255, 204, 0, "DEFAULT_UI_CONFIG"), releaseTool(this)
{
}

// PT_CONV is added here and not in SearchedInStack: it can be configured when sampled directly,
// but UpdateFromSample does not look for it deeper in a stack.
bool ConfigTool::IsConfigurableType(int type)
{
	return SearchedInStack(type) || type == PT_CONV;
}

bool ConfigTool::IsConfiguringLife() const
{
	return configState == LdtcLife;
}

bool ConfigTool::IsConfiguringTmp() const
{
	return configState == DrayTmp || configState == CrayTmp || configState == ConvTmp || configState == LdtcTmp;
}

bool ConfigTool::IsConfiguringTmp2() const
{
	return configState == DrayTmp2 || configState == CrayTmp2 || configState == DtecTmp2 ||
		configState == TsnsTmp2 || configState == LsnsTmp2;
}

// The index alone would not show that another particle now occupies the slot, so type and rounded
// position must agree too. PreviewValue alters only tmp, tmp2 and life in the copy and so never
// disturbs this comparison.
bool ConfigTool::IsSameParticle(const Simulation &simulation) const
{
	if (configPartId < 0 || configPartId >= MAX_PARTICLES)
	{
		return false;
	}
	const Particle &particle = simulation.parts[configPartId];
	return particle.type == configPart.type && RoundedPosition(particle) == RoundedPosition(configPart);
}

// Drops only the unfinished step; a field written by an earlier click keeps its new value.
void ConfigTool::Reset()
{
	configState = Idle;
}

// The nearer of the axis and the diagonal through the particle (the axis alone for the sensors' radius).
int32_t ConfigTool::Project(ui::Point point)
{
	// Besides returning the distance, this sets dirX and dirY for the guides. For an offset of
	// (10, 8) the axis misses by 8 squared = 64 and the diagonal point (9, 9) by 1 + 1 = 2, so the
	// result is 9 along (1, 1). For (10, 2) the axis misses by 4 and (6, 6) by 32, so it is 10
	// along (1, 0). A tie goes to the diagonal.
	ui::Point origin = RoundedPosition(configPart);
	int64_t dx = int64_t(point.X) - origin.X, dy = int64_t(point.Y) - origin.Y;
	bool alongX = std::llabs(dy) < std::llabs(dx);
	int64_t candidateX = alongX ? dx : 0, candidateY = alongX ? 0 : dy;
	uint64_t axisError = alongX ? Squared(dy) : Squared(dx);
	bool signsDiffer = (dx <= 0 && dy > 0) || (dx > 0 && dy <= 0);
	int64_t d = signsDiffer ? (dx - dy) / 2 : (dx + dy) / 2;
	int64_t diagonalY = signsDiffer ? -d : d;
	bool radiusOnly = configState == DtecTmp2 || configState == TsnsTmp2 || configState == LsnsTmp2;
	if (!radiusOnly && Squared(dx - d) + Squared(dy - diagonalY) <= axisError)
	{
		candidateX = d;
		candidateY = diagonalY;
	}
	dirX = SignOf(candidateX);
	dirY = SignOf(candidateY);
	// On a diagonal both parts have the same size, so either is the distance, counted in pixel
	// steps.
	return int32_t(uint32_t(std::llabs(candidateX ? candidateX : candidateY)));
}

void ConfigTool::PreviewValue(int32_t distance, int sampledType)
{
	switch (configState)
	{
	case DrayTmp:
		configPart.tmp = distance;
		break;
	case DrayTmp2:
		// The second field counts from where the first one ends: with tmp at 4, pointing 10 pixels
		// away gives tmp2 = 6.
		configPart.tmp2 = DistanceBeyond(distance, configPart.tmp);
		break;
	case CrayTmp:
		configPart.tmp = DistanceBeyond(distance, configPart.tmp2);
		break;
	case CrayTmp2:
	case DtecTmp2:
	case TsnsTmp2:
	case LsnsTmp2:
		configPart.tmp2 = distance;
		break;
	case ConvTmp:
		// ParticleAt reports an empty pixel as type 0, so clicking one sets tmp to 0.
		configPart.tmp = sampledType;
		break;
	case LdtcTmp:
		configPart.tmp = DistanceBeyond(distance, configPart.life);
		break;
	case LdtcLife:
		configPart.life = distance;
		break;
	default:
		break;
	}
}

// Stores only the field of the current state, so it has to run before NextState. The rest of the
// copy dates from when the particle was picked, and writing it back would undo what the simulation
// did since.
void ConfigTool::WriteValue(Simulation *simulation) const
{
	if (configPartId < 0 || configPartId >= MAX_PARTICLES)
	{
		return;
	}
	Particle &particle = simulation->parts[configPartId];
	if (IsConfiguringTmp())
	{
		particle.tmp = configPart.tmp;
	}
	else if (IsConfiguringTmp2())
	{
		particle.tmp2 = configPart.tmp2;
	}
	else if (IsConfiguringLife())
	{
		particle.life = configPart.life;
	}
}

// Particles with two fields set the one nearer to them first, because PreviewValue subtracts it
// from the second distance. The other states end after one click.
void ConfigTool::NextState()
{
	switch (configState)
	{
	case DrayTmp:
		configState = DrayTmp2;
		break;
	case CrayTmp2:
		configState = CrayTmp;
		break;
	case LdtcLife:
		configState = LdtcTmp;
		break;
	default:
		configState = Idle;
		break;
	}
}

void ConfigTool::Start(Simulation *simulation)
{
	switch (configPart.type)
	{
	case PT_DRAY:
		configState = DrayTmp;
		break;
	case PT_CRAY:
		configState = CrayTmp2;
		break;
	case PT_DTEC:
		configState = DtecTmp2;
		break;
	case PT_TSNS:
		configState = TsnsTmp2;
		break;
	case PT_LSNS:
		configState = LsnsTmp2;
		break;
	case PT_CONV:
		configState = ConvTmp;
		break;
	case PT_LDTC:
		configState = LdtcLife;
		break;
	case PT_FILT:
		// Opens a window instead of entering a state, so configState stays Idle and Update goes on
		// following the cursor.
		new FiltConfigWindow(this, simulation);
		break;
	default:
		break;
	}
}

void ConfigTool::Update(ui::Point cursor, const Particle &sampledPart, int sampledId)
{
	cursorPos = cursor;
	int32_t distance = Project(cursor);
	// In Idle the copy follows whatever is under the cursor; in the other states it stays with the
	// chosen particle and only the field being set changes.
	if (configState == Idle)
	{
		configPartId = sampledPart.type ? sampledId : -1;
		configPart = sampledPart;
		return;
	}
	PreviewValue(distance, sampledPart.type);
}

// The last configurable particle among the stored ones of the pixel's stack wins over the plain sample.
void ConfigTool::UpdateFromSample(const SimulationSample &frameSample)
{
	// Update overwrites configPart while Idle, so a pick made here lasts only if this is called
	// after it.
	if (configState != Idle)
	{
		return;
	}
	int count = frameSample.stackSize;
	// Searches at most five entries from the end: a stack of 7 is searched from position 6 down to
	// 2. Positions without a stored copy are skipped.
	for (int position = count - 1; position >= std::max(count - SAMPLE_STACK_SEARCHED, 0); position--)
	{
		if (position >= SAMPLE_STACK_COPIES)
		{
			continue;
		}
		if (SearchedInStack(frameSample.stackParticles[position].type))
		{
			configPartId = frameSample.stackIndices[position];
			configPart = frameSample.stackParticles[position];
			break;
		}
	}
	sample = frameSample;
}

void ConfigTool::Click(Simulation *simulation, Brush *, ui::Point position)
{
	if (configState != Idle)
	{
		if (!IsSameParticle(*simulation))
		{
			// No return here: with the chosen particle gone, the click goes on below as a fresh
			// one and may pick another at once.
			configState = Idle;
		}
		else if (position == RoundedPosition(configPart) && configPart.type)
		{
			// The particle itself fixes what the preview shows.
			WriteValue(simulation);
			NextState();
			return;
		}
		else
		{
			// Measured again from the clicked point, which need not be the position the last
			// Update saw.
			int32_t distance = Project(position);
			cursorPos = position;
			PreviewValue(distance, ParticleAt(*simulation, position).record.type);
			WriteValue(simulation);
			NextState();
			return;
		}
	}
	// Keeps the copy already held, which UpdateFromSample may have found further down the stack;
	// ParticleAt below would return the pixel's photon or pmap entry instead.
	if (configPart.type && IsSameParticle(*simulation) && RoundedPosition(configPart) == position)
	{
		Start(simulation);
		return;
	}
	PixelParticle under = ParticleAt(*simulation, position);
	configPartId = under.index;
	configPart = under.record;
	cursorPos = position;
	// The distance is not needed here; the call points dirX and dirY from the new particle, so
	// that its first guides do not use the old direction.
	Project(position);
	Start(simulation);
}

void ConfigTool::DrawSelection(Renderer *renderer)
{
	// While a first field is being set, its ray starts at the particle with a = 0. For the second,
	// the field already set becomes a, the stretch before the ray.
	switch (configState)
	{
	case Idle:
		renderer->ContrastLine(cursorPos.X, cursorPos.Y, cursorPos.X, cursorPos.Y);
		DrawIdleGuides(renderer);
		break;
	case DrayTmp:
		DrawRays(renderer, 0, configPart.tmp, false, false);
		break;
	case DrayTmp2:
		DrawRays(renderer, configPart.tmp, configPart.tmp2, true, true);
		break;
	case CrayTmp:
		DrawRays(renderer, configPart.tmp2, configPart.tmp, true, false);
		break;
	case CrayTmp2:
		DrawRays(renderer, 0, configPart.tmp2, false, false);
		break;
	case DtecTmp2:
	case TsnsTmp2:
	case LsnsTmp2:
		DrawRadiusSquare(renderer);
		break;
	case ConvTmp: {
		ui::Point origin = RoundedPosition(configPart);
		// Equal ends mark just the particle's own pixel; the cursor pixel below shows where the
		// type is taken from.
		DrawGuideLine(renderer, origin.X, origin.Y, origin.X, origin.Y, RAY_COLOUR);
		renderer->ContrastLine(cursorPos.X, cursorPos.Y, cursorPos.X, cursorPos.Y);
		break;
	}
	case LdtcTmp:
		DrawRays(renderer, configPart.life, configPart.tmp, true, false);
		break;
	case LdtcLife:
		DrawRays(renderer, 0, configPart.life, false, false);
		break;
	default:
		break;
	}
}

// Each direction in which the neighbour on the other side could drive the ray shows where it would reach.
void ConfigTool::DrawIdleGuides(Renderer *renderer)
{
	if (configPartId == -1)
	{
		return;
	}
	int type = configPart.type;
	if (type == PT_DTEC || type == PT_TSNS || type == PT_LSNS)
	{
		DrawRadiusSquare(renderer);
		return;
	}
	if (type != PT_DRAY && type != PT_CRAY && type != PT_LDTC)
	{
		return;
	}
	for (int y = -1; y <= 1; y++)
	{
		for (int x = -1; x <= 1; x++)
		{
			if (!x && !y)
			{
				continue;
			}
			// DrawRays reads the direction from these members; the next Update sets them from the
			// cursor again.
			dirX = x;
			dirY = y;
			// The index is mirrored through the centre, 4: direction (1, 0) reads cell 3 and (-1,
			// 0) cell 5.
			int flags = sample.conduction[(1 - y) * 3 + (1 - x)];
			if (flags & CONDUCTS)
			{
				if (type == PT_DRAY)
				{
					DrawRays(renderer, configPart.tmp, configPart.tmp2, true, true);
				}
				else if (type == PT_CRAY)
				{
					DrawRays(renderer, configPart.tmp2, configPart.tmp, true, false);
				}
				else
				{
					DrawRays(renderer, configPart.life, configPart.tmp, true, false);
				}
			}
			else if ((flags & IS_FILT) && type == PT_LDTC)
			{
				DrawRays(renderer, configPart.life, configPart.tmp, true, false);
			}
		}
	}
}

void ConfigTool::DrawRadiusSquare(Renderer *renderer) const
{
	int32_t radius = configPart.tmp2;
	int x = TruncateAsX86(configPart.x - float(radius));
	int y = TruncateAsX86(configPart.y - float(radius));
	// Radius 3 around x = 50 gives a corner at 47 and side 7, covering 47 to 53. Unsigned
	// arithmetic lets a huge radius wrap instead of overflowing a signed integer.
	int side = int32_t(uint32_t(radius) * 2u + 1u);
	renderer->DrawRect(x, y, side, side, SQUARE_COLOUR.Red, SQUARE_COLOUR.Green, SQUARE_COLOUR.Blue,
		SQUARE_COLOUR.Alpha);
}

// a pixels that the ray skips (or, for a detector, the range before it), then b pixels of the ray, then, with
// third, a pixels more.
void ConfigTool::DrawRays(Renderer *renderer, int32_t a, int32_t b, bool first, bool third) const
{
	float px = configPart.x, py = configPart.y;
	// With a = 4, b = 6, direction (1, 0) and the particle at x = 100, q1x is 104 and q2x is 110.
	// The first part covers 101 to 104, the ray 105 to 110 and the third part 111 to 114, so the
	// particle's own pixel stays free. The ends are 64-bit because adding two large 32-bit fields
	// could overflow.
	int64_t q1x = TruncateAsX86(float(a) * float(dirX) + px);
	int64_t q1y = TruncateAsX86(float(a) * float(dirY) + py);
	int64_t q2x = q1x + int64_t(b) * dirX, q2y = q1y + int64_t(b) * dirY;
	if (a > 0 && first)
	{
		DrawGuideLine(renderer, TruncateAsX86(float(dirX) + px), TruncateAsX86(float(dirY) + py), q1x, q1y,
			RAY_END_COLOUR);
	}
	if (b > 0)
	{
		DrawGuideLine(renderer, q1x + dirX, q1y + dirY, q2x, q2y, RAY_COLOUR);
	}
	if (a > 0 && third)
	{
		DrawGuideLine(renderer, q2x + dirX, q2y + dirY, q2x + int64_t(a) * dirX, q2y + int64_t(a) * dirY,
			RAY_END_COLOUR);
	}
}

// ConfigTool passes itself while it is still being constructed, so this may only store the pointer
// and not call through it.
ConfigTool::ReleaseTool::ReleaseTool(ConfigTool *owner)
	: Tool(0, "", "", 0, 0, 0, "DEFAULT_UI_CONFIG_RELEASE"), configTool(owner)
{
}

// Runs the operation with the caller's own brush set to radius 0, then puts the radius back.
// GetRadius returns an already clamped copy, so the old size comes back exactly. Without a clear
// tool or a brush nothing happens.
template<class Operation>
void ConfigTool::ReleaseTool::Erase(Brush *brush, Operation &&operation)
{
	if (!clearTool || !brush)
	{
		return;
	}
	ui::Point radius = brush->GetRadius();
	brush->SetRadius(ui::Point(0, 0));
	operation(brush);
	brush->SetRadius(radius);
}

void ConfigTool::ReleaseTool::Click(Simulation *simulation, Brush *brush, ui::Point position)
{
	if (configTool->IsConfiguring())
	{
		// Such a click only cancels; the drawing methods below do nothing at all during a
		// configuration.
		configTool->Reset();
		return;
	}
	// Capturing by reference is enough, because Erase calls the operation before it returns.
	Erase(brush, [&](Brush *single) { clearTool->Click(simulation, single, position); });
}

void ConfigTool::ReleaseTool::Draw(Simulation *simulation, Brush *brush, ui::Point position)
{
	if (!configTool->IsConfiguring())
	{
		Erase(brush, [&](Brush *single) { clearTool->Draw(simulation, single, position); });
	}
}

void ConfigTool::ReleaseTool::DrawLine(Simulation *simulation, Brush *brush, ui::Point position1,
	ui::Point position2, bool dragging)
{
	if (!configTool->IsConfiguring())
	{
		Erase(brush,
			[&](Brush *single) { clearTool->DrawLine(simulation, single, position1, position2, dragging); });
	}
}

void ConfigTool::ReleaseTool::DrawRect(Simulation *simulation, Brush *brush, ui::Point position1,
	ui::Point position2)
{
	if (!configTool->IsConfiguring())
	{
		Erase(brush, [&](Brush *single) { clearTool->DrawRect(simulation, single, position1, position2); });
	}
}

void ConfigTool::ReleaseTool::DrawFill(Simulation *simulation, Brush *brush, ui::Point position)
{
	if (!configTool->IsConfiguring())
	{
		Erase(brush, [&](Brush *single) { clearTool->DrawFill(simulation, single, position); });
	}
}
