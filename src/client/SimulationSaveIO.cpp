// Loading a GameSave into the Simulation's field and building a GameSave from an area of the field.
// Sections: checks and element renumbering; loading particles; loading signs and cells; saving an area.
#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/GameSave.h"
#include "simulation/AirModel.h"
#include "simulation/Gravity.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"
#include "simulation/elements/FIGH.h"
#include "simulation/elements/STKM.h"

namespace
{
// SOAP's ctype bits: "tmp" names the next bubble of the chain, "tmp2" the previous one.
constexpr int SOAP_LINK_NEXT = 0x2;
constexpr int SOAP_LINK_PREVIOUS = 0x4;

// Saves before these versions gave a figure its fan as an emitted "element" in ctype.
constexpr int FAN_CTYPE_LAST_VERSION = 93;
constexpr int FAN_CTYPE = 256;
constexpr int OLD_FAN_CTYPE_LAST_VERSION = 88;
constexpr int OLD_FAN_CTYPE = 236;

// Wider shifts would leave no element bits, and shifting a 32-bit value by 32 is undefined.
constexpr int MAX_SAVE_PMAPBITS = 31;
const ByteString BUILT_IN_PREFIX = "DEFAULT_PT_";

using ElementMap = std::array<int, PT_NUM>;

// The sizes and counts a save was built with hold for its arrays; a GameSave assembled by hand may break them.
bool IsLoadable(const GameSave& save)
{
	return save.ContentMatchesSize() && save.particlesCount >= 0 && save.particlesCount <= GameSave::MaxParticles &&
		save.pmapbits >= 0 && save.pmapbits <= MAX_SAVE_PMAPBITS;
}

// The pixel of a position when it lies in the field. Positions that are not finite are outside.
bool PixelInField(float x, float y, int& px, int& py)
{
	float shiftedX = x + 0.5f;
	float shiftedY = y + 0.5f;
	// Truncation toward zero puts everything above -1 into row or column 0.
	if (!(shiftedX > -1.0f && shiftedX < float(XRES) && shiftedY > -1.0f && shiftedY < float(YRES)))
	{
		return false;
	}
	px = int(shiftedX);
	py = int(shiftedY);
	return true;
}

bool IsElementNumber(int t)
{
	return t >= 0 && t < PT_NUM;
}

// Save numbers to this simulation's numbers. An identifier that no enabled element here carries keeps its
// number when it is a built-in one and drops its particles otherwise.
ElementMap BuildPartMap(const Simulation& sim, const std::vector<GameSave::PaletteItem>& palette)
{
	std::unordered_map<std::string, int> enabledByIdentifier;
	for (int t = 1; t < PT_NUM; t++)
	{
		if (sim.elements[t].Enabled)
		{
			enabledByIdentifier[sim.elements[t].Identifier] = t;
		}
	}
	ElementMap partMap;
	std::iota(partMap.begin(), partMap.end(), 0);
	for (const auto& [identifier, number] : palette)
	{
		if (number <= 0 || number >= PT_NUM)
		{
			continue;
		}
		auto found = enabledByIdentifier.find(identifier);
		if (found != enabledByIdentifier.end())
		{
			partMap[number] = found->second;
		}
		else if (!identifier.starts_with(BUILT_IN_PREFIX))
		{
			partMap[number] = 0;
		}
	}
	return partMap;
}

// The element fields of a saved particle, from the save's numbering and pmapbits to this simulation's.
class ElementFieldRenumbering
{
public:
	ElementFieldRenumbering(const ElementMap& partMap, int pmapbits) :
		partMap(partMap), pmapbits(pmapbits), mask(int32_t((uint32_t(1) << pmapbits) - 1))
	{
	}

	void Apply(Particle& particle, int element) const
	{
		if (element == PT_CRAY || element == PT_DRAY || element == PT_CONV)
		{
			particle.ctype = Repack(particle.ctype);
		}
		else if (GameSave::CtypeIsElement(element, particle.ctype))
		{
			particle.ctype = partMap[particle.ctype];
		}
		if (GameSave::TmpIsElement(element))
		{
			int low = partMap[particle.tmp & mask & PMAPMASK] & PMAPMASK;
			particle.tmp = Join(particle.tmp >> pmapbits, low);
		}
		if (GameSave::Tmp2IsElement(element, particle.tmp2))
		{
			particle.tmp2 = partMap[particle.tmp2];
		}
	}

private:
	// An element in the low pmapbits bits, another value above them.
	int32_t Repack(int32_t value) const
	{
		int low = value & mask;
		if (low < PT_NUM)
		{
			low = partMap[low];
		}
		return Join(value >> pmapbits, low & PMAPMASK);
	}

	// Shifted as unsigned: the high part may be negative or lose its top bits.
	static int32_t Join(int32_t high, int low)
	{
		return int32_t((uint32_t(high) << PMAPBITS) | uint32_t(low));
	}

	const ElementMap& partMap;
	int pmapbits;
	int32_t mask;
};

bool HasFanCtype(const GameSave& save, int ctype)
{
	return (save.majorVersion < FAN_CTYPE_LAST_VERSION && ctype == FAN_CTYPE) ||
		(save.majorVersion < OLD_FAN_CTYPE_LAST_VERSION && ctype == OLD_FAN_CTYPE);
}

bool IsListed(const std::vector<int32_t>& slots, int slot)
{
	return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

// Loads the particles of one save; the maps stay as they were before the load until Finish rebuilds them.
class ParticleLoader
{
public:
	ParticleLoader(Simulation& sim, const GameSave& save, bool includePressure, int64_t offX, int64_t offY) :
		sim(sim), save(save), includePressure(includePressure), offX(float(offX)), offY(float(offY)),
		partMap(BuildPartMap(sim, save.palette)), renumbering(partMap, save.pmapbits)
	{
	}

	void LoadAll()
	{
		for (int savedIndex = 0; savedIndex < save.particlesCount; savedIndex++)
		{
			if (!LoadOne(savedIndex))
			{
				return;
			}
		}
	}

	void Finish()
	{
		sim.lastParticleIndex = MAX_PARTICLES - 1;
		sim.forceStackingCheck = 1;
		sim.powerStateChanged = 1;
		sim.RecalcParticleMaps(false);
		RelinkSoaps();
	}

private:
	// False once the particle array is full.
	bool LoadOne(int savedIndex)
	{
		Particle particle = save.particles[savedIndex];
		if (!IsElementNumber(particle.type))
		{
			return true;
		}
		int element = partMap[particle.type];
		int px, py;
		particle.x += offX;
		particle.y += offY;
		if (!Admits(element) || !PixelInField(particle.x, particle.y, px, py))
		{
			return true;
		}
		renumbering.Apply(particle, element);
		int i = TakeSlot(px, py, element);
		if (i < 0)
		{
			return false;
		}
		particle.type = element;
		sim.parts[i] = particle;
		FollowUp(i, element, savedIndex);
		return true;
	}

	bool Admits(int element) const
	{
		if (element == 0 || !sim.elements[element].Enabled)
		{
			return false;
		}
		switch (element)
		{
		case PT_STKM:
			return !sim.player.present;
		case PT_STKM2:
			return !sim.player2.present;
		case PT_SPAWN:
		case PT_SPAWN2:
			return sim.elementCount[element] == 0;
		case PT_FIGH:
			return Element_FIGH::hasFreeSlot(sim);
		default:
			return true;
		}
	}

	// The particle already on the pixel gives up its slot; otherwise a free slot is taken. -1 when none is free.
	int TakeSlot(int px, int py, int element)
	{
		uint32_t occupant = sim.pmap[py][px] ? sim.pmap[py][px] : sim.photons[py][px];
		int i;
		if (occupant)
		{
			i = PmapIndex(occupant);
			int previous = sim.parts[i].type;
			if (previous > 0 && previous < PT_NUM)
			{
				sim.elementCount[previous]--;
			}
		}
		else
		{
			i = sim.firstFreeParticle;
			if (i < 0)
			{
				return -1;
			}
			sim.firstFreeParticle = sim.parts[i].life;
			sim.lastParticleIndex = std::max(sim.lastParticleIndex, i);
		}
		sim.elementCount[element]++;
		return i;
	}

	void FollowUp(int i, int element, int savedIndex)
	{
		Particle& particle = sim.parts[i];
		switch (element)
		{
		case PT_STKM:
			SetUpPlayer(sim.player, i, save.rocketBoots1, save.fan1);
			break;
		case PT_STKM2:
			SetUpPlayer(sim.player2, i, save.rocketBoots2, save.fan2);
			break;
		case PT_SPAWN:
			sim.player.spawnIndex = i;
			break;
		case PT_SPAWN2:
			sim.player2.spawnIndex = i;
			break;
		case PT_GLAS:
		case PT_QRTZ:
		case PT_TUNG:
			if (!includePressure)
			{
				particle.pavg0 = 0.0f;
				particle.pavg1 = 0.0f;
			}
			break;
		case PT_SOAP:
			soaps[savedIndex] = i;
			break;
		case PT_FIGH:
			SetUpFighter(i);
			break;
		default:
			break;
		}
	}

	void SetUpPlayer(StickFigure& figure, int i, bool rocketBoots, bool fan)
	{
		Element_STKM::initLegs(sim, figure, i);
		figure.present = 1;
		figure.emitElement = PT_DUST;
		if (HasFanCtype(save, sim.parts[i].ctype))
		{
			figure.fan = 1;
		}
		if (rocketBoots)
		{
			figure.rocketBoots = 1;
		}
		if (fan)
		{
			figure.fan = 1;
		}
	}

	void SetUpFighter(int i)
	{
		Particle& particle = sim.parts[i];
		int slot = Element_FIGH::claimSlot(sim);
		if (slot < 0)
		{
			sim.elementCount[PT_FIGH]--;
			particle.type = 0;
			return;
		}
		int savedSlot = particle.tmp;
		particle.tmp = slot;
		bool fanFromCtype = HasFanCtype(save, particle.ctype);
		if (fanFromCtype)
		{
			particle.ctype = 0;
		}
		StickFigure& fighter = sim.fighters[slot];
		fighter.emitElement = PT_DUST;
		Element_FIGH::setupSlot(sim, slot, i, particle.ctype);
		// Setting up the slot clears its equipment, so the equipment comes after it.
		fighter.fan = fanFromCtype || IsListed(save.fanFigh, savedSlot);
		fighter.rocketBoots = IsListed(save.rocketBootsFigh, savedSlot);
	}

	// Chain references hold saved indices; those of bubbles that were not loaded stay as they were.
	void RelinkSoaps()
	{
		for (const auto& [savedIndex, i] : soaps)
		{
			Particle& soap = sim.parts[i];
			// A later saved particle on the same pixel may have taken the bubble's slot.
			if (soap.type != PT_SOAP)
			{
				continue;
			}
			int links = soap.ctype;
			if (links & SOAP_LINK_NEXT)
			{
				soap.tmp = NewSoapIndex(soap.tmp);
			}
			if (links & SOAP_LINK_PREVIOUS)
			{
				soap.tmp2 = NewSoapIndex(soap.tmp2);
			}
		}
	}

	int NewSoapIndex(int savedIndex) const
	{
		auto found = soaps.find(savedIndex);
		return found == soaps.end() ? savedIndex : found->second;
	}

	Simulation& sim;
	const GameSave& save;
	bool includePressure;
	float offX;
	float offY;
	ElementMap partMap;
	ElementFieldRenumbering renumbering;
	// Saved index to slot, in saved order.
	std::map<int, int> soaps;
};

void LoadSigns(Simulation& sim, const GameSave& save, int64_t offX, int64_t offY)
{
	for (const Sign& sign : save.signs)
	{
		if (sim.signs.size() >= size_t(GameSave::MaxSigns))
		{
			return;
		}
		int64_t x = sign.x + offX;
		int64_t y = sign.y + offY;
		if (sign.text.empty() || x < 0 || x >= XRES || y < 0 || y >= YRES)
		{
			continue;
		}
		sim.signs.emplace_back(sign.text, int(x), int(y), sign.justification);
	}
}

// The saved cells that fall on the grid: [first, last) of the save's rows or columns.
struct CellRange
{
	int first;
	int last;
};

CellRange OverlapWithGrid(int64_t target, int saved, int gridSize)
{
	int64_t first = std::clamp<int64_t>(-target, 0, saved);
	int64_t last = std::clamp<int64_t>(gridSize - target, first, saved);
	return { int(first), int(last) };
}

void LoadCells(Simulation& sim, const GameSave& save, bool includePressure, int64_t blockX, int64_t blockY)
{
	CellRange rows = OverlapWithGrid(blockY, save.blockHeight, YCELLS);
	CellRange columns = OverlapWithGrid(blockX, save.blockWidth, XCELLS);
	for (int by = rows.first; by < rows.last; by++)
	{
		int y = int(blockY + by);
		for (int bx = columns.first; bx < columns.last; bx++)
		{
			int x = int(blockX + bx);
			int wall = save.blockMap[by][bx];
			// Walls beyond the table would index past it wherever walls are looked up.
			if (wall != WL_ERASE && wall < WL_NUM)
			{
				sim.wallMap[y][x] = uint8_t(wall);
				sim.fanVelocityX[y][x] = save.fanVelX[by][bx];
				sim.fanVelocityY[y][x] = save.fanVelY[by][bx];
			}
			if (includePressure && save.hasPressure)
			{
				sim.pressureMap[y][x] = save.pressure[by][bx];
				sim.velocityXMap[y][x] = save.velocityX[by][bx];
				sim.velocityYMap[y][x] = save.velocityY[by][bx];
			}
			if (includePressure && save.hasAmbientHeat)
			{
				sim.ambientHeatMap[y][x] = save.ambientHeat[by][bx];
			}
		}
	}
}

// The area a rectangle of pixels covers, its corners moved into the field and put in order.
struct SavedArea
{
	int left, top, right, bottom;
	int blockX, blockY;

	SavedArea(int x1, int y1, int x2, int y2)
	{
		x1 = std::clamp(x1, 0, XRES - 1);
		x2 = std::clamp(x2, 0, XRES - 1);
		y1 = std::clamp(y1, 0, YRES - 1);
		y2 = std::clamp(y2, 0, YRES - 1);
		left = std::min(x1, x2);
		right = std::max(x1, x2);
		top = std::min(y1, y2);
		bottom = std::max(y1, y2);
		blockX = left / CELL;
		blockY = top / CELL;
	}

	int BlockWidth() const
	{
		return (right + CELL) / CELL - blockX;
	}
	int BlockHeight() const
	{
		return (bottom + CELL) / CELL - blockY;
	}
	int OffsetX() const
	{
		return blockX * CELL;
	}
	int OffsetY() const
	{
		return blockY * CELL;
	}
	bool Contains(int x, int y) const
	{
		return x >= left && x <= right && y >= top && y <= bottom;
	}
};

// A link of a saved bubble becomes the saved index of its target; a link to a bubble outside the area is cut.
void MapSoapLink(Particle& soap, int bit, int32_t& link, const std::vector<int32_t>& indexInSave)
{
	if (!(soap.ctype & bit))
	{
		return;
	}
	int savedIndex = link >= 0 && link < MAX_PARTICLES ? indexInSave[link] : -1;
	if (savedIndex < 0)
	{
		link = 0;
		soap.ctype &= ~bit;
		return;
	}
	link = savedIndex;
}

void CutSoapChains(GameSave& save, const std::vector<int>& soaps, const std::vector<int32_t>& indexInSave)
{
	for (int index : soaps)
	{
		Particle& soap = save.particles[index];
		MapSoapLink(soap, SOAP_LINK_NEXT, soap.tmp, indexInSave);
		MapSoapLink(soap, SOAP_LINK_PREVIOUS, soap.tmp2, indexInSave);
	}
}

void SaveCells(const Simulation& sim, GameSave& save, bool includePressure, const SavedArea& area)
{
	for (int by = 0; by < save.blockHeight; by++)
	{
		int y = area.blockY + by;
		for (int bx = 0; bx < save.blockWidth; bx++)
		{
			int x = area.blockX + bx;
			if (sim.wallMap[y][x])
			{
				save.blockMap[by][bx] = sim.wallMap[y][x];
				save.fanVelX[by][bx] = sim.fanVelocityX[y][x];
				save.fanVelY[by][bx] = sim.fanVelocityY[y][x];
			}
			if (includePressure)
			{
				save.pressure[by][bx] = sim.pressureMap[y][x];
				save.velocityX[by][bx] = sim.velocityXMap[y][x];
				save.velocityY[by][bx] = sim.velocityYMap[y][x];
				save.ambientHeat[by][bx] = sim.ambientHeatMap[y][x];
			}
		}
	}
	save.hasPressure = includePressure;
	save.hasAmbientHeat = includePressure;
}

void SaveStickFigures(const Simulation& sim, GameSave& save)
{
	save.rocketBoots1 = sim.player.rocketBoots;
	save.fan1 = sim.player.fan;
	save.rocketBoots2 = sim.player2.rocketBoots;
	save.fan2 = sim.player2.fan;
	for (int slot = 0; slot < MAX_FIGHTERS; slot++)
	{
		if (sim.fighters[slot].rocketBoots)
		{
			save.rocketBootsFigh.push_back(slot);
		}
		if (sim.fighters[slot].fan)
		{
			save.fanFigh.push_back(slot);
		}
	}
}

// The element numbers a particle carries, for the palette.
void NoteElements(const Particle& particle, std::array<bool, PT_NUM>& used)
{
	used[particle.type] = true;
	if (GameSave::CtypeIsElement(particle.type, particle.ctype))
	{
		used[particle.ctype] = true;
	}
	if (GameSave::TmpIsElement(particle.type))
	{
		used[particle.tmp & PMAPMASK] = true;
	}
	if (GameSave::Tmp2IsElement(particle.type, particle.tmp2))
	{
		used[particle.tmp2] = true;
	}
}
// The particles of the area with their palette; soap chains are cut at the area's edge.
void SaveParticles(const Simulation& sim, GameSave& save, const SavedArea& area)
{
	float offX = float(area.OffsetX());
	float offY = float(area.OffsetY());
	std::vector<int32_t> indexInSave(MAX_PARTICLES, -1);
	std::vector<int> soaps;
	std::array<bool, PT_NUM> used = {};
	for (int i = 0; i < MAX_PARTICLES; i++)
	{
		Particle particle = sim.parts[i];
		int px, py;
		if (particle.type <= 0 || particle.type >= PT_NUM || !PixelInField(particle.x, particle.y, px, py) ||
			!area.Contains(px, py) || !sim.elements[particle.type].Enabled)
		{
			continue;
		}
		particle.x -= offX;
		particle.y -= offY;
		indexInSave[i] = save.particlesCount;
		if (particle.type == PT_SOAP)
		{
			soaps.push_back(save.particlesCount);
		}
		save.AddParticle(particle);
		NoteElements(particle, used);
	}
	for (int t = 0; t < PT_NUM; t++)
	{
		if (used[t])
		{
			save.palette.emplace_back(sim.elements[t].Identifier, t);
		}
	}
	CutSoapChains(save, soaps, indexInSave);
}

void SaveSigns(const Simulation& sim, GameSave& save, const SavedArea& area)
{
	size_t considered = std::min(sim.signs.size(), size_t(GameSave::MaxSigns));
	for (size_t s = 0; s < considered; s++)
	{
		const Sign& sign = sim.signs[s];
		if (!sign.text.empty() && area.Contains(sign.x, sign.y))
		{
			save.AddSign(Sign(sign.text, sign.x - area.OffsetX(), sign.y - area.OffsetY(), sign.justification));
		}
	}
}
}

int Simulation::Load(GameSave* save, bool includePressure)
{
	return LoadAt(save, includePressure, 0, 0);
}

int Simulation::LoadAt(GameSave* save, bool includePressure, int fullX, int fullY)
{
	if (!save)
	{
		return 1;
	}
	try
	{
		save->EnsureExpanded();
	}
	catch (const ParseException&)
	{
		return 1;
	}
	if (!IsLoadable(*save))
	{
		return 1;
	}
	int64_t blockX = (int64_t(fullX) + 2) / CELL;
	int64_t blockY = (int64_t(fullY) + 2) / CELL;
	int64_t offX = blockX * CELL;
	int64_t offY = blockY * CELL;

	RecalcParticleMaps(false);
	ParticleLoader particles(*this, *save, includePressure, offX, offY);
	particles.LoadAll();
	particles.Finish();
	LoadSigns(*this, *save, offX, offY);
	LoadCells(*this, *save, includePressure, blockX, blockY);
	gravWallChanged = 1;
	air->RecalculateBlockAirMaps();
	return 0;
}

std::unique_ptr<GameSave> Simulation::Save(bool includePressure) const
{
	return SaveArea(includePressure, 0, 0, XRES - 1, YRES - 1);
}

std::unique_ptr<GameSave> Simulation::SaveArea(bool includePressure, int x1, int y1, int x2, int y2) const
{
	SavedArea area(x1, y1, x2, y2);
	auto save = std::make_unique<GameSave>(area.BlockWidth(), area.BlockHeight());
	SaveParticles(*this, *save, area);
	SaveSigns(*this, *save, area);
	SaveCells(*this, *save, includePressure, area);
	SaveStickFigures(*this, *save);
	SaveSimOptions(save.get());
	save->pmapbits = PMAPBITS;
	return save;
}

GameSave* Simulation::SaveSimOptions(GameSave* save) const
{
	if (!save)
	{
		return nullptr;
	}
	save->gravityMode = gravityMode;
	save->airMode = air->airMode;
	save->edgeMode = edgeMode;
	save->legacyEnable = legacyEnable != 0;
	save->waterEEnabled = waterEqualisation != 0;
	save->gravityEnable = gravity->IsEnabled();
	save->aheatEnable = aheatEnable != 0;
	return save;
}
