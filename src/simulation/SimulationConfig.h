// Constants of the field: its size, the particle capacity, position-map encoding, transition and property bits.
#pragma once

#include <bit>
#include <cstdint>

constexpr int XRES = 612;
constexpr int YRES = 384;
constexpr int CELL = 4;
constexpr int XCELLS = XRES / CELL;
constexpr int YCELLS = YRES / CELL;
constexpr int MAX_PARTICLES = XRES * YRES;
constexpr int PT_NUM = 512;

constexpr int PMAPBITS = 9;
constexpr int PMAPMASK = (1 << PMAPBITS) - 1;

constexpr int NT = -1;
constexpr int ST = PT_NUM;
constexpr float ITH = 10000.0f;
constexpr float ITL = -1.0f;
constexpr float IPH = 257.0f;
constexpr float IPL = -257.0f;

constexpr float MAX_TEMP = 9999.0f;
constexpr float MIN_TEMP = 0.0f;
constexpr float R_TEMP = 22.0f;

// Bits of Element::Properties.
constexpr int TYPE_PART = 0x1;
constexpr int TYPE_LIQUID = 0x2;
constexpr int TYPE_SOLID = 0x4;
constexpr int TYPE_GAS = 0x8;
constexpr int TYPE_ENERGY = 0x10;
constexpr int PROP_CONDUCTS = 0x20;
constexpr int PROP_BLACK = 0x40;
constexpr int PROP_NEUTPENETRATE = 0x80;
constexpr int PROP_NEUTABSORB = 0x100;
constexpr int PROP_NEUTPASS = 0x200;
constexpr int PROP_DEADLY = 0x400;
constexpr int PROP_HOT_GLOW = 0x800;
constexpr int PROP_LIFE = 0x1000;
constexpr int PROP_RADIOACTIVE = 0x2000;
constexpr int PROP_LIFE_DEC = 0x4000;
constexpr int PROP_LIFE_KILL = 0x8000;
constexpr int PROP_LIFE_KILL_DEC = 0x10000;
constexpr int PROP_SPARKSETTLE = 0x20000;
constexpr int PROP_NOAMBHEAT = 0x40000;
constexpr int PROP_NOCTYPEDRAW = 0x100000;
// Published to scripts for compatibility; no code tests them.
constexpr int PROP_DRAWONCTYPE = 0;
constexpr int ST_NONE = 0;
constexpr int ST_SOLID = 0;
constexpr int ST_LIQUID = 0;
constexpr int ST_GAS = 0;

// Bits of Particle::flags.
constexpr uint32_t FLAG_STAGNANT = 0x1;
constexpr uint32_t FLAG_SKIPMOVE = 0x2;
constexpr uint32_t FLAG_MOVABLE = 0x8;
constexpr uint32_t FLAG_PHOTDECO = 0x8;

// Replace-mode flags of the drawing operations.
constexpr int REPLACE_MODE = 0x1;
constexpr int SPECIFIC_DELETE = 0x2;

// A position-map entry: (particle index << PMAPBITS) | element number; 0 is an empty pixel.
constexpr uint32_t PmapEntry(int index, int type)
{
	return (uint32_t(index) << PMAPBITS) | uint32_t(type & PMAPMASK);
}

constexpr int PmapIndex(uint32_t entry)
{
	return int(entry >> PMAPBITS);
}

constexpr int PmapType(uint32_t entry)
{
	return int(entry & PMAPMASK);
}

// Zero of either sign, as == 0.0f says (NaN is not zero), from the bits: an integer test that leaves out the
// unordered case of a float compare.
constexpr bool IsZero(float value)
{
	return (std::bit_cast<uint32_t>(value) << 1) == 0;
}

// The pixel of a particle position: truncation after adding 0.5.
constexpr int PixelOf(float coordinate)
{
	return int(coordinate + 0.5f);
}

// PixelOf converted straight to 64 bits, so that it indexes the maps without widening; a position whose pixel is
// off the field stays off it, as an unsigned value.
constexpr uint64_t WidePixelOf(float coordinate)
{
	return uint64_t(int64_t(coordinate + 0.5f));
}

// A cell map read as one run of cells, row after row, so that one index serves every map.
template <typename T>
T* Cells(T (*map)[XCELLS])
{
	return reinterpret_cast<T*>(map);
}
