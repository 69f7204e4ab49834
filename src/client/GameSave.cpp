// The in-memory save: construction, copying, the collapsed and expanded states, appending content, exceptions.
#include "client/GameSave.h"

#include <algorithm>
#include <iostream>
#include <iterator>

#include "simulation/ElementNumbers.h"
#include "simulation/SimulationConfig.h"

// A save either holds its content in the particle array, the cell maps and the signs, or is
// collapsed to the raw bytes it was built from. The byte constructors store the bytes and parse
// them through EnsureExpanded, Collapse drops the content again, and the next EnsureExpanded
// rebuilds it from rawData. The flags expanded and hasRawData steer this: a save built from a size
// has no bytes, so both calls leave it alone. Code that touches the content must expand the save
// first.
static_assert(GameSave::MaxParticles == MAX_PARTICLES);
static_assert(GameSave::MaxBlockWidth == XCELLS && GameSave::MaxBlockHeight == YCELLS);

// Inside the initialiser message.EncodeUtf8() means the parameter, while what() returns the
// member, so the returned pointer lives as long as the exception.
ParseException::ParseException(int code, const String &message) : message(message.EncodeUtf8()), code(code)
{
}

const char *ParseException::what() const noexcept
{
	return message.c_str();
}

BuildException::BuildException(const String &message) : message(message.EncodeUtf8())
{
}

const char *BuildException::what() const noexcept
{
	return message.c_str();
}

GameSave::GameSave(int blockWidth, int blockHeight)
{
	SetSize(blockWidth, blockHeight);
}

// The maps are vectors and copy themselves; only the particle array needs a deep copy. A collapsed source holds
// no content, so the copy holds none either.
GameSave::GameSave(const GameSave &other)
	: blockWidth(other.blockWidth), blockHeight(other.blockHeight), majorVersion(other.majorVersion),
	  minorVersion(other.minorVersion), hasPressure(other.hasPressure), hasAmbientHeat(other.hasAmbientHeat),
	  particlesCount(other.particlesCount), blockMap(other.blockMap), fanVelX(other.fanVelX),
	  fanVelY(other.fanVelY), pressure(other.pressure), velocityX(other.velocityX), velocityY(other.velocityY),
	  ambientHeat(other.ambientHeat), waterEEnabled(other.waterEEnabled), legacyEnable(other.legacyEnable),
	  gravityEnable(other.gravityEnable), aheatEnable(other.aheatEnable), paused(other.paused),
	  gravityMode(other.gravityMode), airMode(other.airMode), edgeMode(other.edgeMode), signs(other.signs),
	  rocketBoots1(other.rocketBoots1), rocketBoots2(other.rocketBoots2), fan1(other.fan1), fan2(other.fan2),
	  rocketBootsFigh(other.rocketBootsFigh), fanFigh(other.fanFigh), palette(other.palette),
	  authors(other.authors), pmapbits(other.pmapbits), expanded(other.expanded), hasRawData(other.hasRawData),
	  translated(other.translated), rawData(other.rawData)
{
	if (other.particles)
	{
		// The copy gets the full capacity and not just the records in use, because AddParticle
		// checks only against MaxParticles.
		particles.reset(new Particle[MaxParticles]);
		std::copy(other.particles.get(), other.particles.get() + MaxParticles, particles.get());
	}
}

GameSave::GameSave(const char *data, int size) : expanded(false), hasRawData(true)
{
	// Null or empty input leaves rawData empty, and Read then rejects it as "No data" before
	// looking at a byte.
	if (data && size > 0)
	{
		rawData.assign(data, data + size);
	}
	InitialiseFromBytes();
}

GameSave::GameSave(std::vector<char> data) : expanded(false), hasRawData(true), rawData(std::move(data))
{
	InitialiseFromBytes();
	Collapse();
}

GameSave::GameSave(std::vector<unsigned char> data) : expanded(false), hasRawData(true)
{
	rawData.assign(data.begin(), data.end());
	InitialiseFromBytes();
	Collapse();
}

GameSave::~GameSave() = default;

void GameSave::InitialiseFromBytes()
{
	try
	{
		EnsureExpanded();
	}
	catch (const ParseException &error)
	{
		std::cout << error.what() << std::endl;
		FreeContent();
		throw;
	}
}

bool GameSave::Collapsed() const
{
	return !expanded;
}

void GameSave::Collapse()
{
	// Without raw bytes the content could not be rebuilt, so it is kept. Changes made since the
	// parse are not written back to rawData here and are lost with the content.
	if (!expanded || !hasRawData)
	{
		return;
	}
	expanded = false;
	FreeContent();
	signs.clear();
}

void GameSave::EnsureExpanded()
{
	if (!hasRawData || expanded)
	{
		return;
	}
	// These fields are reset because the reader sets many of them only when the save mentions
	// them; values from earlier use would otherwise survive a new parse.
	majorVersion = 0;
	minorVersion = 0;
	waterEEnabled = false;
	legacyEnable = false;
	gravityEnable = false;
	aheatEnable = false;
	paused = false;
	gravityMode = 0;
	airMode = 0;
	edgeMode = 0;
	translated = { 0, 0 };
	pmapbits = 8;
	// The readers append to the fighter lists, so every parse of the same bytes would add them again.
	rocketBootsFigh.clear();
	fanFigh.clear();
	// Set before reading, so if Read throws, the save still counts as expanded and a second call
	// does not parse again.
	expanded = true;
	Read(rawData.data(), static_cast<int>(std::min<size_t>(rawData.size(), INT32_MAX)));
}

void GameSave::SetSize(int newBlockWidth, int newBlockHeight)
{
	blockWidth = newBlockWidth;
	blockHeight = newBlockHeight;
	particlesCount = 0;
	// The new array is allocated before reset releases an old one, so content still present would
	// briefly take twice the memory.
	particles.reset(new Particle[MaxParticles]);
	blockMap.assign(blockHeight, std::vector<unsigned char>(blockWidth, 0));
	for (CellMap<float> *map : { &fanVelX, &fanVelY, &pressure, &velocityX, &velocityY, &ambientHeat })
	{
		map->assign(blockHeight, std::vector<float>(blockWidth, 0.0f));
	}
}

void GameSave::FreeContent()
{
	// The size fields and particlesCount keep their values, so a count above zero does not prove
	// that the array exists. Assigning fresh maps gives their memory back, which clear() would
	// not.
	particles.reset();
	blockMap = CellMap<unsigned char>();
	for (CellMap<float> *map : { &fanVelX, &fanVelY, &pressure, &velocityX, &velocityY, &ambientHeat })
	{
		*map = CellMap<float>();
	}
}

bool GameSave::ContentMatchesSize() const
{
	if (!particles || blockWidth < 0 || blockHeight < 0)
	{
		return false;
	}
	auto matches = [this](const auto &map) {
		return map.size() == static_cast<size_t>(blockHeight) &&
			std::all_of(map.begin(), map.end(),
				[this](const auto &row) { return row.size() == static_cast<size_t>(blockWidth); });
	};
	return matches(blockMap) && matches(fanVelX) && matches(fanVelY) && matches(pressure) && matches(velocityX) &&
		matches(velocityY) && matches(ambientHeat);
}

void GameSave::AddParticle(Particle particle)
{
	// A particle of type 0 or one beyond the capacity is dropped without notice. The negative test
	// is needed because the count is a public field.
	if (!particles || particle.type == 0 || particlesCount < 0 || particlesCount >= MaxParticles)
	{
		return;
	}
	particles[particlesCount++] = particle;
}

void GameSave::AddSign(const Sign &sign)
{
	if (signs.size() >= MaxSigns || sign.text.empty())
	{
		return;
	}
	signs.push_back(sign);
}

bool GameSave::CtypeIsElement(int type, int ctype)
{
	static constexpr int elementCtypes[] = {
		PT_LAVA, PT_CLNE, PT_SPRK, PT_STKM, PT_PCLN, PT_STOR, PT_CONV, PT_BCLN, PT_PIPE,
		PT_STKM2, PT_PBCN, PT_FIGH, PT_PPIP, PT_DTEC, PT_CRAY, PT_PSTN, PT_DRAY, PT_LDTC,
	};
	// A value outside the element table is never taken for an element, even for a type in the
	// list.
	if (ctype < 0 || ctype >= PT_NUM)
	{
		return false;
	}
	return std::find(std::begin(elementCtypes), std::end(elementCtypes), type) != std::end(elementCtypes);
}

bool GameSave::TmpIsElement(int type)
{
	return type == PT_STOR;
}

bool GameSave::Tmp2IsElement(int type, int tmp2)
{
	return (type == PT_VIRS || type == PT_VRSS || type == PT_VRSG) && tmp2 >= 0 && tmp2 < PT_NUM;
}
