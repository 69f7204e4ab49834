// The results of the graphics routines that depend on a few of the particle's own fields only, kept for one
// frame by those fields: a full field of fire or plasma takes a couple of hundred looks, each worked out once.
#pragma once

#include "simulation/Element.h"
#include "simulation/Particle.h"
#include "simulation/SimulationConfig.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>

namespace renderer
{
// Which fields a routine's result depends on, beside its element's colour (the starting look, which holds for
// the frame). Any routine not listed here, and any element a script draws, is called for every particle.
enum class RoutineInputs : uint8_t
{
	Unknown,
	Life,
	RuleAndState,
	TemperaturePressureAndSpeed,
};

RoutineInputs InputsOfRoutine(GraphicsCallback routine);

struct RoutineKey
{
	uint32_t first, second, third;

	bool operator==(const RoutineKey &) const = default;
};

inline RoutineKey KeyOf(RoutineInputs inputs, const Particle &particle)
{
	switch (inputs)
	{
	case RoutineInputs::Life:
		return { uint32_t(particle.life), 0, 0 };
	case RoutineInputs::RuleAndState:
		return { uint32_t(particle.ctype), uint32_t(particle.tmp), 0 };
	case RoutineInputs::TemperaturePressureAndSpeed:
		return { std::bit_cast<uint32_t>(particle.temp), uint32_t(particle.ctype), uint32_t(particle.tmp) };
	case RoutineInputs::Unknown:
		break;
	}
	return {};
}

// Look is the renderer's record of a routine's nine outputs, Drawn its record of what it draws of them. One slot per
// hash of type and key: a clash costs only another call of the routine.
template<typename Look, typename Drawn>
class RoutineMemo
{
public:
	// Forgets the last frame's looks and learns which elements' routines it may stand in for.
	template<typename Scripted>
	void BeginFrame(const Element *elements, Scripted scripted)
	{
		if (++frame == 0)
		{
			slots.fill({});
			for (auto &table : byLife)
			{
				if (table)
				{
					std::fill_n(table.get(), LIVES_BY_INDEX, LifeSlot{});
				}
			}
			frame = 1;
		}
		for (int type = 0; type < PT_NUM; ++type)
		{
			GraphicsCallback routine = elements[type].Graphics;
			inputs[type] = routine && !scripted(type) ? InputsOfRoutine(routine) : RoutineInputs::Unknown;
			if (inputs[type] == RoutineInputs::Life && !byLife[type])
			{
				byLife[type] = std::make_unique<LifeSlot[]>(LIVES_BY_INDEX);
			}
		}
	}

	bool Knows(int type) const
	{
		return inputs[type] != RoutineInputs::Unknown;
	}
	// The key that the look of a particle of an element it knows is kept by.
	RoutineKey Key(int type, const Particle &particle) const
	{
		return KeyOf(inputs[type], particle);
	}

	// The routine's look, and what the renderer draws of it when nothing but the frame's modes and one more
	// number of the particle's (its argument) act on it.
	struct Entry
	{
		Look routine;
		Drawn drawn;
		int drawnArgument;
		bool drawnReady;
	};
	// An entry of an element's table by life, which holds this frame's look where frame is the memo's.
	struct LifeSlot
	{
		uint32_t frame;
		Entry entry;
	};

	// The entry of the particle's look, or null when its routine must be called every time; hit says whether
	// the entry already holds the routine's look, else the caller fills it (its drawn look is then not ready).
	// A routine that keeps its look for the whole element gives that look for every key, so its entries hold too.
	Entry *Find(int type, const Particle &particle, bool &hit)
	{
		RoutineInputs kind = inputs[type];
		if (kind == RoutineInputs::Unknown)
		{
			return nullptr;
		}
		if (kind == RoutineInputs::Life && uint32_t(particle.life) < uint32_t(LIVES_BY_INDEX))
		{
			return FindByLife(byLife[type].get(), particle.life, hit);
		}
		return FindByKey(kind, type, particle, hit);
	}

	// The table by life of an element whose routine depends on its life alone, else null: taken once for a run of
	// its particles, it lets Find skip asking which fields the element's routine reads.
	LifeSlot *LifeTable(int type) const
	{
		return inputs[type] == RoutineInputs::Life ? byLife[type].get() : nullptr;
	}
	// Find for a particle of the element whose LifeTable (not null) is table.
	Entry *FindInLifeTable(LifeSlot *table, int type, const Particle &particle, bool &hit)
	{
		if (uint32_t(particle.life) < uint32_t(LIVES_BY_INDEX))
		{
			return FindByLife(table, particle.life, hit);
		}
		return FindByKey(RoutineInputs::Life, type, particle, hit);
	}

private:
	Entry *FindByLife(LifeSlot *table, int life, bool &hit)
	{
		LifeSlot &slot = table[life];
		hit = slot.frame == frame;
		if (!hit)
		{
			slot.frame = frame;
			slot.entry.drawnReady = false;
		}
		return &slot.entry;
	}

	Entry *FindByKey(RoutineInputs kind, int type, const Particle &particle, bool &hit)
	{
		RoutineKey key = KeyOf(kind, particle);
		uint32_t hash = key.first * 0x9E3779B1u ^ key.second * 0x85EBCA77u ^ key.third * 0xC2B2AE3Du ^
			uint32_t(type) * 0x27D4EB2Fu;
		Slot &slot = slots[hash >> (32 - SLOT_BITS)];
		hit = slot.frame == frame && slot.type == type && slot.key == key;
		if (!hit)
		{
			slot.frame = frame;
			slot.type = type;
			slot.key = key;
			slot.entry.drawnReady = false;
		}
		return &slot.entry;
	}

	static constexpr int SLOT_BITS = 10;
	struct Slot
	{
		uint32_t frame;
		int type;
		RoutineKey key;
		Entry entry;
	};
	std::array<Slot, size_t(1) << SLOT_BITS> slots{};
	// A look by life alone, for the lives flames and plasma have, lies in its element's table by life: no hash,
	// no key to compare, and no clash.
	static constexpr int LIVES_BY_INDEX = 1024;
	std::array<std::unique_ptr<LifeSlot[]>, PT_NUM> byLife{};
	std::array<RoutineInputs, PT_NUM> inputs{};
	uint32_t frame = 0;
};
}
