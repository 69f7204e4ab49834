// Particle creation, removal and type change, and the element-name services of the Simulation.
#include <algorithm>

#include "common/RandomGenerator.h"
#include "common/StringBuilder.h"
#include "simulation/MovementSupport.h"
#include "simulation/Simulation.h"
#include "simulation/SparkWarming.h"

namespace
{
constexpr int SPARK_LIFE = 4;

int ClampColourByte(double value)
{
	return std::clamp(int(value), 0, 255);
}

bool IsValidElementNumber(int t)
{
	return t >= 0 && t < PT_NUM;
}

char LowerAscii(char c)
{
	return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(const ByteString& left, const ByteString& right)
{
	return left.size() == right.size() &&
		std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

// Whether the move matrix alone refuses a plain creation of t (within the table) at the pixel (x, y) on the field,
// as TakeSlot finds through EvalMove: the pixel is taken, its cell has no wall, and the meeting neither shares the
// pixel nor is left to move time.
bool OccupantRefusesCreation(const Simulation& sim, int x, int y, int t)
{
	if (!sim.pmap[y][x] || movement::WallAt(sim, uint64_t(x), uint64_t(y)))
	{
		return false;
	}
	int moveClass = sim.can_move[t][movement::OccupantElement(sim, uint64_t(x), uint64_t(y))];
	return moveClass == movement::BLOCKED || moveClass == movement::SWAP;
}
}

int Simulation::CreatePartSimple(int x, int y, int t, int v)
{
	return CreatePart(-1, x, y, t, v);
}

int Simulation::CreatePart(int p, int x, int y, int t, int v)
{
	particlesChanged = 1;
	if (!InBounds(x, y) || t <= 0 || t >= PT_NUM || !elements[t].Enabled)
	{
		return -1;
	}
	if (t == PT_SPRK)
	{
		return SparkAt(p, x, y, v);
	}
	// Elements that make their own matter every frame mostly aim at a taken pixel: refused before anything else
	// is looked at, where no creation callback of the element would have been asked first.
	if (p == -1 && !elements[t].CreateAllowed && OccupantRefusesCreation(*this, x, y, t))
	{
		return -1;
	}
	if (p == -2)
	{
		uint32_t occupant = pmap[y][x];
		if (occupant)
		{
			if (CtypeDrawCallback ctypeDraw = elements[PmapType(occupant)].CtypeDraw)
			{
				ctypeDraw(this, PmapIndex(occupant), t, v);
			}
			return -1;
		}
		if (IsWallBlocking(x, y, t) || ((elements[t].Properties & TYPE_ENERGY) && photons[y][x]))
		{
			return -1;
		}
	}
	if (elements[t].CreateAllowed && !elements[t].CreateAllowed(this, p, x, y, t))
	{
		return -1;
	}

	int previousType = 0;
	int i = TakeSlot(p, x, y, t, previousType);
	if (i < 0)
	{
		return -1;
	}
	lastParticleIndex = std::max(lastParticleIndex, i);

	Particle& particle = parts[i];
	particle = elements[t].DefaultProperties;
	particle.type = t;
	particle.x = float(x);
	particle.y = float(y);
	if (elements[t].Properties & TYPE_ENERGY)
	{
		photons[y][x] = PmapEntry(i, t);
	}
	// Stick figures are entered in pmap by the next map rebuild, not at creation.
	else if (!IsStickFigure(t))
	{
		pmap[y][x] = PmapEntry(i, t);
	}
	if ((elements[t].Properties & TYPE_PART) && prettyVuzidos)
	{
		GiveRandomDecoration(particle, t);
	}
	if (elements[t].Create)
	{
		elements[t].Create(this, i, x, y, t, v);
	}
	if (elements[t].ChangeType)
	{
		elements[t].ChangeType(this, i, x, y, previousType, t);
	}
	elementCount[t]++;
	return i;
}

// The slot for a new particle: the head of the free list, or slot p itself when p names a particle to
// convert, in which case the old particle leaves its maps and its element's count first.
int Simulation::TakeSlot(int p, int x, int y, int t, int& previousType)
{
	if (p == -1)
	{
		bool admitted = pmap[y][x] ? EvalMove(t, x, y) == 2 : (!wallMap[y / CELL][x / CELL] || EvalMove(t, x, y) != 0);
		if (!admitted)
		{
			return -1;
		}
	}
	if (p < 0)
	{
		int i = firstFreeParticle;
		if (i == -1)
		{
			return -1;
		}
		firstFreeParticle = parts[i].life;
		previousType = 0;
		return i;
	}

	int px = PixelOf(parts[p].x);
	int py = PixelOf(parts[p].y);
	if (InBounds(px, py))
	{
		if (pmap[py][px] && PmapIndex(pmap[py][px]) == p)
		{
			pmap[py][px] = 0;
		}
		if (photons[py][px] && PmapIndex(photons[py][px]) == p)
		{
			photons[py][px] = 0;
		}
	}
	int oldType = parts[p].type;
	if (IsValidElementNumber(oldType) && elements[oldType].ChangeType)
	{
		elements[oldType].ChangeType(this, p, px, py, oldType, t);
	}
	if (oldType > 0 && oldType < PT_NUM)
	{
		elementCount[oldType]--;
	}
	previousType = oldType;
	return p;
}

// Sparking changes the conductor at the pixel in place; no slot is taken and the element counts are left
// to the periodic recount.
int Simulation::SparkAt(int p, int x, int y, int v)
{
	uint32_t occupant = pmap[y][x];
	int k = PmapIndex(occupant);
	int e = occupant ? PmapType(occupant) : 0;
	if (p == -2 && occupant && elements[e].CtypeDraw)
	{
		elements[e].CtypeDraw(this, k, PT_SPRK, v);
		return -1;
	}
	if (e == PT_WIRE)
	{
		parts[k].ctype = 1;
		return k;
	}
	if (e == PT_INST)
	{
		if (parts[k].life != 0)
		{
			return -1;
		}
		if (p == -2)
		{
			FloodINST(x, y);
			return k;
		}
	}
	else if (!occupant || !(elements[e].Properties & PROP_CONDUCTS) || parts[k].life != 0)
	{
		return -1;
	}

	Particle& spark = parts[k];
	spark.type = PT_SPRK;
	spark.life = SPARK_LIFE;
	spark.ctype = e;
	pmap[y][x] = PmapEntry(k, PT_SPRK);
	if (spark.temp < SPARK_WARMING_LIMIT && !legacyEnable && WarmsWhenSparked(e))
	{
		spark.temp += SPARK_WARMING;
	}
	return k;
}

// Each channel varies the element colour by two random offsets and follows the sand-colour phase.
void Simulation::GiveRandomDecoration(Particle& particle, int t)
{
	RandomGenerator& random = RandomGenerator::Instance();
	int a1 = random.Between(-20, 20);
	int a2 = random.Between(-15, 15);
	int b1 = random.Between(-20, 20);
	int b2 = random.Between(-15, 15);
	int c1 = random.Between(-20, 20);
	int c2 = random.Between(-15, 15);
	int alpha = random.Between(0, 149);
	uint32_t colour = elements[t].Colour;
	double sandShift = 1.3 * sandColour;
	int red = ClampColourByte(a1 + a2 + (int((colour >> 16) & 0xFF) + sandShift));
	int green = ClampColourByte(b1 + b2 + (int((colour >> 8) & 0xFF) + sandShift));
	int blue = ClampColourByte(c1 + c2 + (int(colour & 0xFF) + sandShift));
	particle.dcolour = uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}

void Simulation::KillPart(int i)
{
	Particle& particle = parts[i];
	int t = particle.type;
	int px = PixelOf(particle.x);
	int py = PixelOf(particle.y);
	if (t > 0 && t < PT_NUM && elements[t].ChangeType)
	{
		elements[t].ChangeType(this, i, px, py, t, 0);
	}
	if (InBounds(px, py))
	{
		if (pmap[py][px] && PmapIndex(pmap[py][px]) == i)
		{
			pmap[py][px] = 0;
		}
		else if (photons[py][px] && PmapIndex(photons[py][px]) == i)
		{
			photons[py][px] = 0;
		}
	}
	if (t == 0)
	{
		return;
	}
	if (t > 0 && t < PT_NUM)
	{
		elementCount[t]--;
	}
	particle.type = 0;
	particle.life = firstFreeParticle;
	firstFreeParticle = i;
}

void Simulation::DeletePartAt(int x, int y)
{
	particlesChanged = 1;
	if (!InBounds(x, y))
	{
		return;
	}
	if (photons[y][x])
	{
		KillPart(PmapIndex(photons[y][x]));
	}
	else if (pmap[y][x])
	{
		KillPart(PmapIndex(pmap[y][x]));
	}
}

bool Simulation::ChangePartType(int i, int x, int y, int t)
{
	particlesChanged = 1;
	if (!InBounds(x, y) || i < 0 || i >= MAX_PARTICLES || !IsValidElementNumber(t))
	{
		return false;
	}
	if (!parts[i].type)
	{
		return false;
	}
	if (t == 0 || !elements[t].Enabled)
	{
		KillPart(i);
		return true;
	}
	if (elements[t].CreateAllowed && !elements[t].CreateAllowed(this, i, x, y, t))
	{
		return false;
	}

	int oldType = parts[i].type;
	if (IsValidElementNumber(oldType) && elements[oldType].ChangeType)
	{
		elements[oldType].ChangeType(this, i, x, y, oldType, t);
	}
	if (elements[t].ChangeType)
	{
		elements[t].ChangeType(this, i, x, y, parts[i].type, t);
	}
	int currentType = parts[i].type;
	if (currentType > 0 && currentType < PT_NUM && elementCount[currentType] > 0)
	{
		elementCount[currentType]--;
	}
	elementCount[t]++;
	parts[i].type = t;

	uint32_t entry = PmapEntry(i, t);
	if (elements[t].Properties & TYPE_ENERGY)
	{
		photons[y][x] = entry;
		if (pmap[y][x] && PmapIndex(pmap[y][x]) == i)
		{
			pmap[y][x] = 0;
		}
	}
	else
	{
		pmap[y][x] = entry;
		if (photons[y][x] && PmapIndex(photons[y][x]) == i)
		{
			photons[y][x] = 0;
		}
	}
	return false;
}

int Simulation::ElementIdByName(const ByteString& name) const
{
	if (EqualIgnoringAsciiCase(name, "C4"))
	{
		return PT_PLEX;
	}
	if (EqualIgnoringAsciiCase(name, "C5"))
	{
		return PT_C5;
	}
	if (EqualIgnoringAsciiCase(name, "NONE"))
	{
		return PT_NONE;
	}
	for (int t = 1; t < PT_NUM; t++)
	{
		const Element& element = elements[t];
		if (element.Enabled && !element.Name.empty() && EqualIgnoringAsciiCase(element.Name.EncodeUtf8(), name))
		{
			return t;
		}
	}
	return -1;
}

String Simulation::ElementName(int t, int v) const
{
	if (t == PT_LIFE && unsigned(v) < unsigned(lifeTypes.size()))
	{
		return lifeTypes[v].Name;
	}
	if (IsValidElementNumber(t))
	{
		return elements[t].Name;
	}
	return "Empty";
}

String Simulation::DescribeParticle(const Particle& p) const
{
	int t = p.type;
	int c = p.ctype;
	auto isEnabledElement = [this](int number) { return number >= 1 && number < PT_NUM && elements[number].Enabled; };
	StringBuilder description;
	if (t == PT_LAVA && c != 0)
	{
		if (unsigned(c) < unsigned(PT_NUM) && elements[c].Enabled)
		{
			description << "Molten " << ElementName(c, -1);
		}
		else
		{
			description << ElementName(t, c);
		}
	}
	else if ((t == PT_PIPE || t == PT_PPIP) && isEnabledElement(c))
	{
		int carriedCtype = int(p.pavg1);
		if (c == PT_LAVA && isEnabledElement(carriedCtype))
		{
			description << ElementName(t, -1) << " with molten " << ElementName(carriedCtype, -1);
		}
		else
		{
			description << ElementName(t, -1) << " with " << ElementName(c, carriedCtype);
		}
	}
	else
	{
		description << ElementName(t, c);
	}
	return description.Build();
}
