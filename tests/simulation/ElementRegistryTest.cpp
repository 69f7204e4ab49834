// Walks every record of the element table: identifiers, enabling, transitions and callbacks, each slot
// against its element's own definition.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "simulation/Element.h"
#include "simulation/MenuSection.h"
#include "simulation/SimulationConfig.h"

namespace
{
// Compares the shared element table with two independent descriptions of it: a handwritten array
// of expected records and a map of identifier tails generated from the list behind the PT_
// constants. Two parameterized tests run for each slot, one checking rules that hold for any
// record, the other comparing fields with the expected row. The remaining tests look at the table,
// the array and the map as wholes, which closes gaps the slot tests leave, such as a defined
// number without a row. Everything here only reads the table, so the tests may run in any order.
enum class GraphicsKind
{
	// Graphics points to Element::defaultGraphics, as the constructor leaves it.
	Default,
	// Graphics is set to some other routine. Which one is not recorded, so two elements with
	// swapped routines would still match.
	Own,
	// Graphics is null, which a definition has to set explicitly because the constructor's value
	// is the default routine. PT_DUST is an example.
	None,
};

// What a definition function is expected to leave in its slot.
struct DefinedRecord
{
	// The PT_ constant, which is also the index of the slot in the table. Rows are found by this
	// value and not by their position, and it must occur once in the array.
	int number;
	// The name shown to the player, which can differ from the identifier tail: PT_PLEX is shown as
	// C-4 and PT_GUNP as GUN. It may be empty, as for PT_NONE, but not null, because AsciiName
	// reads through it at once.
	const char* name;
	// Red, green and blue in the low 24 bits, with the top byte zero. The whole value is compared,
	// so a definition that also set alpha bits would not match.
	uint32_t colour;
	// Independent of enabled: PT_DYST has 0 here and is still an enabled element.
	int32_t menuVisible;
	// Kept as a plain integer because some rows give a bare number instead of an SC_ constant,
	// such as 17 for PT_MORT.
	int32_t menuSection;
	// Zero in the row of PT_146 alone. An enabled record is also what IsTransitionTarget demands
	// of a slot that others change into.
	int32_t enabled;
	// The TYPE_ and PROP_ flags ORed together and compared as a whole, so an extra flag fails just
	// like a missing one. Zero is a real expectation: PT_NONE has to end up without the TYPE_SOLID
	// that the constructor sets. A row need not hold a TYPE_ flag either, as PT_STKM shows.
	int32_t properties;
	// The starting temperature in kelvin, so 295.15 is 22 degrees Celsius. It is compared with a
	// small tolerance, which absorbs the rounding of a definition that adds 273.15 to a Celsius
	// value.
	float temperature;
	// Like the other callback flags below, this tells only whether the pointer is set, not which
	// function it holds.
	bool update;
	// Three states instead of a flag, because a null routine and the default routine are different
	// expectations.
	GraphicsKind graphics;
	// Not tied to createAllowed: PT_FIRE has only this callback of the two, PT_FIGH only the
	// other.
	bool create;
	bool createAllowed;
	// The rows with createAllowed set also set this one, but not the reverse: PT_ETRD and PT_SOAP
	// have changeType alone.
	bool changeType;
	// Separate from PROP_NOCTYPEDRAW, which concerns being drawn into another element: PT_RPEL has
	// the callback without the flag, PT_STKM the flag without the callback, and PT_CLNE both.
	bool ctypeDraw;
	// Set in the row of PT_NONE and in no other.
	bool iconDraw;
};

// Each row is positional and must follow the field order of DefinedRecord. The five bools at the
// end need care: two swapped ones still compile, and omitted ones silently become false. A
// misplaced graphics column, by contrast, does not compile, because the scoped enum does not
// convert to or from bool. As an example, the PT_FIRE row expects 695.15 kelvin (422 degrees
// Celsius), an update callback, a graphics routine of its own and a create callback, with the last
// four callbacks unset. A new element needs a row here, or
// EveryDefinedNumberHasItsOwnExpectedRecord fails.
const DefinedRecord definedRecords[] = {
	// The empty element keeps the constructor's TYPE_SOLID: the wall rules read the Properties of an empty pixel.
	{PT_NONE, "", 0x000000, 1, SC_SPECIAL, 1, 0, 295.15f, false, GraphicsKind::Default, false, false, false, false, true},
	{PT_DUST, "DUST", 0xFFE0A0, 1, SC_VUZIDOS, 1, TYPE_PART, 295.15f, false, GraphicsKind::None, false, false, false, false, false},
	{PT_WATR, "WATR", 0x2030D0, 1, SC_LIQUID, 1, TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_LIFE_DEC, 293.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_OIL, "OIL", 0x404010, 1, SC_LIQUID, 1, TYPE_LIQUID | PROP_NEUTPASS, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_FIRE, "FIRE", 0xFF1000, 1, SC_EXPLOSIVE, 1, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 695.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_STNE, "STNE", 0xA0A0A0, 1, SC_VUZIDOS, 1, TYPE_PART, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_LAVA, "LAVA", 0xE05010, 1, SC_LIQUID, 1, TYPE_LIQUID | PROP_LIFE_DEC, 1795.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_GUNP, "GUN", 0xC0C0D0, 1, SC_EXPLOSIVE, 1, TYPE_PART, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_NITR, "NITR", 0x20E010, 1, SC_EXPLOSIVE, 1, TYPE_LIQUID, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_CLNE, "CLNE", 0xFFD010, 1, SC_SPECIAL, 1, TYPE_SOLID | PROP_NOCTYPEDRAW, 295.15f, true, GraphicsKind::Default, false, false, false, true, false},
	{PT_GAS, "GAS", 0xE0FF20, 1, SC_GAS, 1, TYPE_GAS | PROP_NEUTPASS, 297.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_PLEX, "C-4", 0xD080E0, 1, SC_EXPLOSIVE, 1, TYPE_SOLID | PROP_NEUTPENETRATE, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_GOO, "GOO", 0x804000, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_ICEI, "ICE", 0xA0C0FF, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_NEUTPASS | PROP_LIFE_DEC, 245.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_METL, "METL", 0x404060, 1, SC_ELEC, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_SPRK, "SPRK", 0xFFFF80, 1, SC_ELEC, 1, TYPE_SOLID | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_SNOW, "SNOW", 0xC0E0FF, 1, SC_VUZIDOS, 1, TYPE_PART | PROP_NEUTPASS, 265.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_WOOD, "WOOD", 0xC0A040, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_NEUTPENETRATE, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_NEUT, "NEUT", 0x20E0FF, 1, SC_NUCLEAR, 1, TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 299.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_PLUT, "PLUT", 0x407020, 1, SC_NUCLEAR, 1, TYPE_PART | PROP_NEUTPASS | PROP_RADIOACTIVE, 299.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_PLNT, "PLNT", 0x0CAC00, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_ACID, "ACID", 0xED55FF, 1, SC_LIQUID, 1, TYPE_LIQUID | PROP_DEADLY, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_VOID, "VOID", 0x790B0B, 1, SC_SPECIAL, 1, TYPE_SOLID, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_WTRV, "WTRV", 0xA0A0FF, 1, SC_GAS, 1, TYPE_GAS, 395.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_CNCT, "CNCT", 0xC0C0C0, 1, SC_VUZIDOS, 1, TYPE_PART | PROP_HOT_GLOW, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_DSTW, "DSTW", 0x1020C0, 1, SC_LIQUID, 1, TYPE_LIQUID | PROP_NEUTPASS, 293.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_SALT, "SALT", 0xFFFFFF, 1, SC_VUZIDOS, 1, TYPE_PART, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_SLTW, "SLTW", 0x4050F0, 1, SC_LIQUID, 1, TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_DMND, "DMND", 0xCCFFFF, 1, SC_SPECIAL, 1, TYPE_SOLID, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_BMTL, "BMTL", 0x505070, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_BRMT, "BRMT", 0x705060, 1, SC_VUZIDOS, 1, TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_PHOT, "PHOT", 0xFFFFFF, 1, SC_NUCLEAR, 1, TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 1195.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_URAN, "URAN", 0x707020, 1, SC_NUCLEAR, 1, TYPE_PART | PROP_RADIOACTIVE, 325.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_WAX, "WAX", 0xF0F0BB, 1, SC_SOLIDS, 1, TYPE_SOLID, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_MWAX, "MWAX", 0xE0E0AA, 1, SC_LIQUID, 1, TYPE_LIQUID, 323.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_PSCN, "PSCN", 0x805050, 1, SC_ELEC, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_NSCN, "NSCN", 0x505080, 1, SC_ELEC, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_LNTG, "LN2", 0x80A0DF, 1, SC_LIQUID, 1, TYPE_LIQUID, 70.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_INSL, "INSL", 0x9EA3B6, 1, SC_ELEC, 1, TYPE_SOLID, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_BHOL, "VACU", 0x303030, 1, SC_SPECIAL, 1, TYPE_SOLID, 365.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_WHOL, "VENT", 0xEFEFEF, 1, SC_SPECIAL, 1, TYPE_SOLID, 279.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_RBDM, "RBDM", 0xCCCCCC, 1, SC_EXPLOSIVE, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_LRBD, "LRBD", 0xAAAAAA, 1, SC_EXPLOSIVE, 1, TYPE_LIQUID | PROP_CONDUCTS | PROP_LIFE_DEC, 340.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_NTCT, "NTCT", 0x505040, 1, SC_ELEC, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_SAND, "SAND", 0xFFD090, 1, SC_VUZIDOS, 1, TYPE_PART, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_GLAS, "GLAS", 0x404040, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_SPARKSETTLE, 295.15f, true, GraphicsKind::Default, true, false, false, false, false},
	{PT_PTCT, "PTCT", 0x405050, 1, SC_ELEC, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_BGLA, "BGLA", 0x606060, 1, SC_VUZIDOS, 1, TYPE_PART | PROP_HOT_GLOW, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_THDR, "THDR", 0xFFFFA0, 1, SC_EXPLOSIVE, 1, TYPE_PART, 9273.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_PLSM, "PLSM", 0xBB99FF, 1, SC_GAS, 1, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 9999.0f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_ETRD, "ETRD", 0x404040, 1, SC_ELEC, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 295.15f, false, GraphicsKind::Default, false, false, true, false, false},
	{PT_NICE, "NICE", 0xC0E0FF, 1, SC_SOLIDS, 1, TYPE_SOLID, 35.0f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_NBLE, "NBLE", 0xEB4917, 1, SC_GAS, 1, TYPE_GAS | PROP_CONDUCTS | PROP_LIFE_DEC, 297.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_BTRY, "BTRY", 0x858505, 1, SC_ELEC, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_LCRY, "LCRY", 0x505050, 1, SC_POWERED, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_STKM, "STKM", 0xFFE0A0, 1, SC_SPECIAL, 1, PROP_NOCTYPEDRAW, 309.75f, true, GraphicsKind::Own, true, true, true, false, false},
	{PT_SWCH, "SWCH", 0x103B11, 1, SC_ELEC, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_SMKE, "SMKE", 0x222222, 1, SC_GAS, 1, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 615.15f, false, GraphicsKind::Own, false, false, false, false, false},
	{PT_DESL, "DESL", 0x440000, 1, SC_LIQUID, 1, TYPE_LIQUID, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_COAL, "COAL", 0x222222, 1, SC_SOLIDS, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_LO2, "LOXY", 0x80A0EF, 1, SC_LIQUID, 1, TYPE_LIQUID, 80.0f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_O2, "OXYG", 0x80A0FF, 1, SC_GAS, 1, TYPE_GAS, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_INWR, "INWR", 0x544141, 1, SC_ELEC, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_YEST, "YEST", 0xEEE0C0, 1, SC_VUZIDOS, 1, TYPE_PART, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_DYST, "DYST", 0xBBB0A0, 0, SC_VUZIDOS, 1, TYPE_PART, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_THRM, "THRM", 0xA08090, 1, SC_EXPLOSIVE, 1, TYPE_PART, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_GLOW, "GLOW", 0x445464, 1, SC_LIQUID, 1, TYPE_LIQUID | PROP_LIFE_DEC, 315.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_BRCK, "BRCK", 0x808080, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_HOT_GLOW, 295.15f, false, GraphicsKind::Own, false, false, false, false, false},
	{PT_HFLM, "CFLM", 0x8080FF, 1, SC_EXPLOSIVE, 1, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 0.0f, false, GraphicsKind::Own, true, false, false, false, false},
	{PT_FIRW, "FIRW", 0xFFA040, 1, SC_EXPLOSIVE, 1, TYPE_PART | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_FUSE, "FUSE", 0x0A5706, 1, SC_EXPLOSIVE, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_FSEP, "FSEP", 0x63AD5F, 1, SC_EXPLOSIVE, 1, TYPE_PART, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_AMTR, "AMTR", 0x808080, 1, SC_NUCLEAR, 1, TYPE_GAS, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_BCOL, "BCOL", 0x333333, 1, SC_VUZIDOS, 1, TYPE_PART, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_PCLN, "PCLN", 0x3B3B0A, 1, SC_POWERED, 1, TYPE_SOLID | PROP_NOCTYPEDRAW, 295.15f, true, GraphicsKind::Own, false, false, false, true, false},
	{PT_HSWC, "HSWC", 0x3B0A0A, 1, SC_POWERED, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_IRON, "IRON", 0x707070, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_MORT, "MORT", 0xE0E0E0, 1, 17, 1, TYPE_GAS, 299.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_LIFE, "LIFE", 0x0CAC00, 0, SC_LIFE, 1, TYPE_SOLID | PROP_LIFE, 9000.0f, false, GraphicsKind::Own, true, false, false, false, false},
	{PT_DLAY, "DLAY", 0x753590, 1, SC_POWERED, 1, TYPE_SOLID, 277.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_CO2, "CO2", 0x666666, 1, SC_GAS, 1, TYPE_GAS, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_DRIC, "DRIC", 0xE0E0E0, 1, SC_SOLIDS, 1, TYPE_SOLID, 172.65f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_CBNW, "BUBW", 0x2030D0, 1, SC_LIQUID, 1, TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 293.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_STOR, "STOR", 0x50DFDF, 1, SC_POWERED, 1, TYPE_SOLID | PROP_NOCTYPEDRAW, 295.15f, true, GraphicsKind::Own, false, false, false, true, false},
	{PT_PVOD, "PVOD", 0x792020, 1, SC_POWERED, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_CONV, "CONV", 0x0AAB0A, 1, SC_SPECIAL, 1, TYPE_SOLID | PROP_NOCTYPEDRAW, 295.15f, true, GraphicsKind::Default, false, false, false, true, false},
	{PT_CAUS, "CAUS", 0x80FFA0, 1, SC_GAS, 1, TYPE_GAS | PROP_DEADLY, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_LIGH, "LIGH", 0xFFFFC0, 1, SC_EXPLOSIVE, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_TESC, "TESC", 0x707040, 1, SC_ELEC, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 295.15f, false, GraphicsKind::Default, true, false, false, false, false},
	{PT_DEST, "DEST", 0xFF3311, 1, SC_EXPLOSIVE, 1, TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_SPNG, "SPNG", 0xFFBE30, 1, SC_SOLIDS, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_RIME, "RIME", 0xCCCCCC, 1, SC_SOLIDS, 1, TYPE_SOLID, 243.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_FOG, "FOG", 0xAAAAAA, 1, SC_GAS, 1, TYPE_GAS | PROP_LIFE_DEC, 243.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_BCLN, "BCLN", 0xFFD040, 1, SC_SPECIAL, 1, TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC | PROP_NOCTYPEDRAW, 295.15f, true, GraphicsKind::Default, false, false, false, true, false},
	{PT_LOVE, "LOVE", 0xFF30FF, 1, 17, 1, TYPE_SOLID, 373.0f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_DEUT, "DEUT", 0x00153F, 1, SC_NUCLEAR, 1, TYPE_LIQUID | PROP_NEUTPASS, 293.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_WARP, "WARP", 0x101010, 1, SC_NUCLEAR, 1, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 295.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_PUMP, "PUMP", 0x0A0A3B, 1, SC_POWERED, 1, TYPE_SOLID, 273.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_FWRK, "FWRK", 0x666666, 1, SC_EXPLOSIVE, 1, TYPE_PART | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_PIPE, "PIPE", 0x444444, 1, SC_FORCE, 1, TYPE_SOLID | PROP_LIFE_DEC, 273.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_FRZZ, "FRZZ", 0xC0E0FF, 1, SC_VUZIDOS, 1, TYPE_PART, 253.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_FRZW, "FRZW", 0x1020C0, 1, 17, 1, TYPE_LIQUID | PROP_LIFE_DEC, 120.0f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_GRAV, "GRAV", 0x202020, 1, SC_VUZIDOS, 1, TYPE_PART | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_BIZR, "BIZR", 0x00FF77, 1, SC_LIQUID, 1, TYPE_LIQUID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_BIZRG, "BIZG", 0x00FFBB, 1, 17, 1, TYPE_GAS, 95.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_BIZRS, "BIZS", 0x00E455, 1, 17, 1, TYPE_SOLID, 595.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_INST, "INST", 0x404039, 1, SC_ELEC, 1, TYPE_SOLID | PROP_LIFE_DEC, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_ISOZ, "ISOZ", 0xAA30D0, 1, SC_NUCLEAR, 1, TYPE_LIQUID | PROP_NEUTPENETRATE, 293.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_ISZS, "ISZS", 0x662089, 1, SC_NUCLEAR, 1, TYPE_SOLID, 140.0f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_PRTI, "PRTI", 0xEB5917, 1, SC_SPECIAL, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_PRTO, "PRTO", 0x0020EB, 1, SC_SPECIAL, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_PSTE, "PSTE", 0xAA99AA, 1, SC_LIQUID, 1, TYPE_LIQUID, 293.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_PSTS, "PSTS", 0x776677, 0, 16, 1, TYPE_SOLID, 293.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_ANAR, "ANAR", 0xFFFFEE, 1, SC_VUZIDOS, 1, TYPE_PART, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_VINE, "VINE", 0x079A00, 1, SC_SOLIDS, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_INVIS, "INVS", 0x00CCCC, 1, SC_SENSOR, 1, TYPE_SOLID | PROP_NEUTPASS, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_116, "EQVE", 0xFFE0A0, 0, 17, 1, TYPE_PART, 295.15f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_SPAWN2, "SPWN2", 0xAAAAAA, 0, SC_SOLIDS, 1, TYPE_SOLID, 295.15f, false, GraphicsKind::Default, false, true, true, false, false},
	{PT_SPAWN, "SPWN", 0xAAAAAA, 0, SC_SOLIDS, 1, TYPE_SOLID, 295.15f, false, GraphicsKind::Default, false, true, true, false, false},
	{PT_SHLD1, "SHLD", 0xAAAAAA, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_SHLD2, "SHD2", 0x777777, 0, 17, 1, TYPE_SOLID | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_SHLD3, "SHD3", 0x444444, 0, 17, 1, TYPE_SOLID | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_SHLD4, "SHD4", 0x212121, 0, 17, 1, TYPE_SOLID | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_LOLZ, "LOLZ", 0x569212, 1, 17, 1, TYPE_SOLID, 373.0f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_WIFI, "WIFI", 0x40A060, 1, SC_ELEC, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_FILT, "FILT", 0x000056, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_LIFE_DEC | PROP_NOAMBHEAT, 295.15f, false, GraphicsKind::Own, true, false, false, false, false},
	{PT_ARAY, "ARAY", 0xFFBB00, 1, SC_ELEC, 1, TYPE_SOLID | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_BRAY, "BRAY", 0xFFFFFF, 0, SC_ELEC, 1, TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL, 295.15f, false, GraphicsKind::Own, false, false, false, false, false},
	{PT_STKM2, "STK2", 0x6464FF, 1, SC_SPECIAL, 1, PROP_NOCTYPEDRAW, 309.75f, true, GraphicsKind::Own, true, true, true, false, false},
	{PT_BOMB, "BOMB", 0xFFF288, 1, SC_EXPLOSIVE, 1, TYPE_PART | PROP_SPARKSETTLE, 293.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_C5, "C-5", 0x2050E0, 1, SC_EXPLOSIVE, 1, TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_SING, "SING", 0x242424, 1, SC_NUCLEAR, 1, TYPE_PART | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, true, false, false, false, false},
	{PT_QRTZ, "QRTZ", 0xAADDDD, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_HOT_GLOW | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_PQRT, "PQRT", 0x88BBBB, 1, SC_VUZIDOS, 1, TYPE_PART | PROP_HOT_GLOW, 295.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_EMP, "EMP", 0x66AAFF, 1, SC_ELEC, 1, TYPE_SOLID | PROP_LIFE_DEC, 295.15f, false, GraphicsKind::Own, false, false, false, false, false},
	{PT_BREC, "BREL", 0x707060, 1, SC_VUZIDOS, 1, TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_ELEC, "ELEC", 0xDFEFFF, 1, SC_NUCLEAR, 1, TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 495.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_ACEL, "ACEL", 0x0099CC, 1, SC_FORCE, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_DCEL, "DCEL", 0x99CC00, 1, SC_FORCE, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_BANG, "TNT", 0xC05050, 1, SC_EXPLOSIVE, 1, TYPE_SOLID | PROP_NEUTPENETRATE, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_IGNT, "IGNC", 0xC0B050, 1, SC_EXPLOSIVE, 1, TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_KILL | PROP_SPARKSETTLE, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_BOYL, "BOYL", 0x0A3200, 1, SC_GAS, 1, TYPE_GAS, 297.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_GEL, "GEL", 0xFF9900, 1, SC_LIQUID, 1, TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 293.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_TRON, "TRON", 0xA9FF00, 1, SC_SPECIAL, 1, TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL, 0.0f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_TTAN, "TTAN", 0x909090, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_EXOT, "EXOT", 0x247BFE, 1, SC_NUCLEAR, 1, TYPE_LIQUID | PROP_NEUTPASS, 293.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_146, "BRAN", 0xCCCC00, 0, SC_LIFE, 0, TYPE_SOLID | PROP_LIFE, 9000.0f, false, GraphicsKind::Default, false, false, false, false, false},
	{PT_EMBR, "EMBR", 0xFFF288, 0, SC_EXPLOSIVE, 1, TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL | PROP_SPARKSETTLE, 773.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_H2, "HYGN", 0x5070FF, 1, SC_GAS, 1, TYPE_GAS, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_SOAP, "SOAP", 0xF5F5DC, 1, SC_LIQUID, 1, TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 293.15f, true, GraphicsKind::Own, false, false, true, false, false},
	{PT_NBHL, "BHOL", 0x202020, 1, SC_SPECIAL, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_NWHL, "WHOL", 0xFFFFFF, 1, SC_SPECIAL, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_MERC, "MERC", 0x736B6D, 1, SC_LIQUID, 1, TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTABSORB | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_PBCN, "PBCN", 0x3B1D0A, 1, SC_POWERED, 1, TYPE_SOLID | PROP_NOCTYPEDRAW, 295.15f, true, GraphicsKind::Own, false, false, false, true, false},
	{PT_GPMP, "GPMP", 0x0A3B3B, 1, SC_POWERED, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_CLST, "CLST", 0xE4A4A4, 1, SC_VUZIDOS, 1, TYPE_PART, 295.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_WIRE, "WWLD", 0xFFCC00, 1, SC_ELEC, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_GBMB, "GBMB", 0x1144BB, 1, SC_FORCE, 1, TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 293.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_FIGH, "FIGH", 0xFFE0A0, 1, SC_SPECIAL, 1, PROP_NOCTYPEDRAW, 309.75f, true, GraphicsKind::Own, false, true, true, false, false},
	{PT_FRAY, "FRAY", 0x00BBFF, 1, SC_FORCE, 1, TYPE_SOLID, 293.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_RPEL, "RPEL", 0x99CC00, 1, SC_FORCE, 1, TYPE_SOLID, 293.15f, true, GraphicsKind::Default, false, false, false, true, false},
	{PT_PPIP, "PPIP", 0x444466, 1, SC_POWERED, 1, TYPE_SOLID | PROP_LIFE_DEC, 273.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_DTEC, "DTEC", 0xFE720F, 1, SC_SENSOR, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Default, false, false, false, true, false},
	{PT_DMG, "DMG", 0x88FF88, 1, SC_FORCE, 1, TYPE_PART | PROP_SPARKSETTLE, 293.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_TSNS, "TSNS", 0xFD00D5, 1, SC_SENSOR, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_VIBR, "VIBR", 0x005000, 1, SC_NUCLEAR, 1, TYPE_SOLID | PROP_LIFE_DEC, 273.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_BVBR, "BVBR", 0x005000, 1, SC_NUCLEAR, 1, TYPE_PART | PROP_LIFE_DEC, 273.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_CRAY, "CRAY", 0xBBFF00, 1, SC_ELEC, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Default, false, false, false, true, false},
	{PT_PSTN, "PSTN", 0xAA9999, 1, SC_FORCE, 1, TYPE_SOLID, 283.15f, true, GraphicsKind::Own, false, false, false, true, false},
	{PT_FRME, "FRME", 0x999988, 1, SC_FORCE, 1, TYPE_SOLID, 295.15f, false, GraphicsKind::Own, false, false, false, false, false},
	{PT_GOLD, "GOLD", 0xDCAD2C, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_TUNG, "TUNG", 0x505050, 1, SC_ELEC, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_PSNS, "PSNS", 0xDB2020, 1, SC_SENSOR, 1, TYPE_SOLID, 277.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_PROT, "PROT", 0x990000, 1, SC_NUCLEAR, 1, TYPE_ENERGY, 295.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_VIRS, "VIRS", 0xFE11F6, 1, SC_LIQUID, 1, TYPE_LIQUID | PROP_DEADLY, 345.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_VRSS, "VRSS", 0xD408CD, 0, SC_SOLIDS, 1, TYPE_SOLID | PROP_DEADLY, 295.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_VRSG, "VRSG", 0xFE68FE, 0, SC_GAS, 1, TYPE_GAS | PROP_DEADLY, 795.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_GRVT, "GRVT", 0x00EE76, 1, SC_NUCLEAR, 1, TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 295.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_DRAY, "DRAY", 0xFFFF00, 1, SC_ELEC, 1, TYPE_SOLID | PROP_LIFE_DEC, 295.15f, true, GraphicsKind::None, false, false, false, true, false},
	{PT_CRMC, "CRMC", 0xD6D1D4, 1, SC_SOLIDS, 1, TYPE_SOLID | PROP_NEUTPASS, 295.15f, true, GraphicsKind::Own, true, false, false, false, false},
	{PT_HEAC, "HEAC", 0xCB6351, 1, SC_SOLIDS, 1, TYPE_SOLID, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_SAWD, "SAWD", 0xF0F0A0, 1, SC_VUZIDOS, 1, TYPE_PART | PROP_NEUTPASS, 295.15f, false, GraphicsKind::None, false, false, false, false, false},
	{PT_POLO, "POLO", 0x506030, 1, SC_NUCLEAR, 1, TYPE_PART | PROP_NEUTPASS | PROP_DEADLY | PROP_RADIOACTIVE | PROP_LIFE_DEC, 388.15f, true, GraphicsKind::Own, false, false, false, false, false},
	{PT_RFRG, "RFRG", 0x72D2D4, 1, SC_GAS, 1, TYPE_GAS | PROP_DEADLY, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_RFGL, "RFGL", 0x84C2CF, 0, SC_LIQUID, 1, TYPE_LIQUID | PROP_DEADLY, 295.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_LSNS, "LSNS", 0x336699, 1, SC_SENSOR, 1, TYPE_SOLID, 277.15f, true, GraphicsKind::Default, false, false, false, false, false},
	{PT_LDTC, "LDTC", 0x66FF66, 1, SC_SENSOR, 1, TYPE_SOLID | PROP_NOCTYPEDRAW, 295.15f, true, GraphicsKind::Default, false, false, false, true, false},
};

// Searches the array from the front, so the rows may stand in any order. With two rows for one
// number the first would win and the second would go unchecked;
// EveryDefinedNumberHasItsOwnExpectedRecord rules that out. The result points into the constant
// array and stays valid for the whole run.
const DefinedRecord* DefinedRecordOf(int number)
{
	for (const DefinedRecord& record : definedRecords)
	{
		if (record.number == number)
		{
			// The loop variable is a reference, so this is the address of the array element. With
			// a by-value loop variable it would dangle after the return.
			return &record;
		}
	}
	// Null means that the number has no row, which MatchesItsDefinition takes as the sign of an
	// unused slot.
	return nullptr;
}

// Shown names are plain ASCII, so each byte is one character.
String AsciiName(const char* name)
{
	String result;
	// The loop stops at the terminating zero, so an empty name gives an empty String, as the
	// PT_NONE row needs.
	for (const char* character = name; *character; ++character)
	{
		// One char becomes one code point, so C-4 turns into the three characters C, hyphen and 4.
		// This holds for ASCII only: a UTF-8 name would be split into its bytes, and where char is
		// signed, those bytes would widen to huge values.
		result.push_back(char32_t(*character));
	}
	return result;
}

// Reduces the pointer to the three states that a row can express, so that the slot test can
// compare them with a single equality.
GraphicsKind GraphicsKindOf(const Element& element)
{
	// Null has to be sorted out first; it also differs from defaultGraphics and would otherwise be
	// counted as the element's own routine.
	if (element.Graphics == nullptr)
	{
		return GraphicsKind::None;
	}
	return element.Graphics == &Element::defaultGraphics ? GraphicsKind::Default : GraphicsKind::Own;
}
// The identifier tail of every defined element number, from the same list as the PT_ constants.
const std::map<int, ByteString>& DefinedTails()
{
	// Built on the first call and shared by later ones. The macro turns each list entry into a
	// pair of number and tail text, the # operator making a string of the tail as written. If two
	// entries had the same number, the map would keep just one of them and come out smaller than
	// the list.
	static const std::map<int, ByteString> tails = {
#define QUARZEL_ELEMENT_TAIL(tail, number) {number, #tail},
		QUARZEL_ELEMENTS(QUARZEL_ELEMENT_TAIL)
#undef QUARZEL_ELEMENT_TAIL
	};
	return tails;
}

// Looks at the identifier alone. That is enough to tell the two kinds of slot apart, since the
// constructor sets DEFAULT_INVALID and a defined element must carry DEFAULT_PT_ followed by its
// tail.
bool IsDefaultRecord(const Element& element)
{
	return element.Identifier == "DEFAULT_INVALID";
}

// Decides whether a transition field holds something usable: one of the two special values NT and
// ST, or the number of an enabled element. Zero passes too, because PT_NONE is an enabled record,
// whereas PT_146 is refused although it is defined.
bool IsTransitionTarget(int target)
{
	// NT and ST are accepted before the range test, so they pass whether or not their values are
	// valid slot numbers. NT is also the constructor's default for all four transitions, so an
	// element that sets none of them passes.
	if (target == NT || target == ST)
	{
		return true;
	}
	// The order matters: the two range checks short-circuit, so a negative number or one from
	// PT_NUM upwards gives false without indexing the table.
	return target >= 0 && target < PT_NUM && GetElementTable()[target].Enabled;
}

// The parameter is a slot number. The class holds no state of its own; it ties the two tests below
// to the range of slots given in INSTANTIATE_TEST_SUITE_P, which is what makes them run.
class ElementRecordOfSlot : public testing::TestWithParam<int>
{
};

// Covers used and unused slots in one test. The tail map decides which rules apply: without a tail
// the slot must look untouched by any definition, and with one it must have the matching
// identifier, usable transitions and sane defaults. The expected array is not consulted, so these
// rules hold even for an element whose row is wrong.
TEST_P(ElementRecordOfSlot, IsConsistent)
{
	const int number = GetParam();
	const Element& element = GetElementTable()[number];
	auto tail = DefinedTails().find(number);
	// The map alone decides whether a slot counts as defined. A definition that wrote to a number
	// absent from the list would therefore fail in this branch.
	if (tail == DefinedTails().end())
	{
		EXPECT_TRUE(IsDefaultRecord(element));
		EXPECT_EQ(element.Enabled, 0);
		EXPECT_TRUE(element.Name.empty());
		EXPECT_EQ(element.Update, nullptr);
		EXPECT_EQ(element.Graphics, &Element::defaultGraphics);
		// Leaving here is required, not just quicker: tail is the end iterator and must not be
		// dereferenced below.
		return;
	}
	// Ties the definition to its slot. For PT_STNE the tail STNE gives DEFAULT_PT_STNE, so a
	// definition stored under another element's number shows up as a wrong identifier.
	EXPECT_EQ(element.Identifier, "DEFAULT_PT_" + tail->second);
	// The targets are looked up in the finished table, so this also catches a transition into an
	// element that exists but is disabled.
	EXPECT_TRUE(IsTransitionTarget(element.LowPressureTransition));
	EXPECT_TRUE(IsTransitionTarget(element.HighPressureTransition));
	EXPECT_TRUE(IsTransitionTarget(element.LowTemperatureTransition));
	EXPECT_TRUE(IsTransitionTarget(element.HighTemperatureTransition));
	// The limit is 2^30 - 1, the 30 low bits all set. Being no larger than that is the same as
	// having the two top bits of the 32-bit mask clear.
	EXPECT_LE(element.PhotonReflectWavelengths, 0x3FFFFFFFu);
	EXPECT_EQ(element.DefaultProperties.type, 0) << "the type of a new particle is set by its creation";
}

// Compares the slot field by field with its expected row. The checks are non-fatal EXPECTs, so one
// run reports all the differing fields of an element and not just the first.
TEST_P(ElementRecordOfSlot, MatchesItsDefinition)
{
	const int number = GetParam();
	const Element& element = GetElementTable()[number];
	const DefinedRecord* expected = DefinedRecordOf(number);
	// A slot without a row only has to be disabled here, because IsConsistent checks the rest of
	// an unused slot. A defined but disabled element that lacks a row would slip through this
	// branch; EveryDefinedNumberHasItsOwnExpectedRecord catches it.
	if (expected == nullptr)
	{
		EXPECT_EQ(element.Enabled, 0);
		return;
	}
	// The name is held as a String of code points while the row has a char pointer, so the row is
	// converted before the comparison.
	EXPECT_EQ(element.Name, AsciiName(expected->name));
	EXPECT_EQ(element.Colour, expected->colour);
	EXPECT_EQ(element.MenuVisible, expected->menuVisible);
	EXPECT_EQ(element.MenuSection, expected->menuSection);
	EXPECT_EQ(element.Enabled, expected->enabled);
	EXPECT_EQ(element.Properties, expected->properties);
	// EXPECT_FLOAT_EQ allows a difference of a few units in the last place; exact equality would
	// fail on harmless rounding.
	EXPECT_FLOAT_EQ(element.DefaultProperties.temp, expected->temperature);
	// The pointer is reduced to set or unset before the comparison, here and for the five
	// callbacks after graphics.
	EXPECT_EQ(element.Update != nullptr, expected->update);
	EXPECT_EQ(GraphicsKindOf(element), expected->graphics);
	EXPECT_EQ(element.Create != nullptr, expected->create);
	EXPECT_EQ(element.CreateAllowed != nullptr, expected->createAllowed);
	EXPECT_EQ(element.ChangeType != nullptr, expected->changeType);
	EXPECT_EQ(element.CtypeDraw != nullptr, expected->ctypeDraw);
	EXPECT_EQ(element.IconDraw != nullptr, expected->iconDraw);
}

// Shows that the array and the list cover exactly the same numbers. The rows have distinct
// numbers, each of them is in the tail map, and both collections have the same size, so no defined
// element can be without a row. MatchesItsDefinition relies on this, since it accepts a disabled
// slot that has none.
TEST(ElementRegistry, EveryDefinedNumberHasItsOwnExpectedRecord)
{
	std::set<int> numbers;
	for (const DefinedRecord& record : definedRecords)
	{
		// insert returns false in second when the number is already in the set, so a repeated row
		// is reported with its number.
		EXPECT_TRUE(numbers.insert(record.number).second) << record.number;
		EXPECT_TRUE(DefinedTails().count(record.number)) << record.number;
	}
	// The two checks in the loop find surplus rows; only this one finds a missing row.
	EXPECT_EQ(numbers.size(), DefinedTails().size());
}

// Counts over the whole table, unused slots included, so a stray enabled slot above the defined
// elements would upset the total as well.
TEST(ElementRegistry, AllDefinedElementsButOneAreEnabled)
{
	int enabled = 0;
	for (const Element& element : GetElementTable())
	{
		// Reduced to 0 or 1 so that an Enabled value other than 1 still counts as a single
		// element.
		enabled += element.Enabled ? 1 : 0;
	}
	// With 187 defined elements, numbered 0 to 186, this expects 186 enabled ones. The total alone
	// would also fit if a different element were off, which is why the next check names the one
	// that is.
	EXPECT_EQ(enabled, DEFINED_ELEMENT_COUNT - 1);
	EXPECT_EQ(GetElementTable()[PT_146].Enabled, 0);
}

// Range excludes its upper end, so the parameters are 0 to PT_NUM - 1, each slot of the table
// once. Both tests run for every one of them, and the slot number appears in the failure output as
// the parameter.
INSTANTIATE_TEST_SUITE_P(AllSlots, ElementRecordOfSlot, testing::Range(0, PT_NUM));

// The slot test compares each identifier with its own tail, but it would not notice two list
// entries with the same tail under different numbers. This test does.
TEST(ElementRegistry, IdentifiersOfDefinedRecordsAreUnique)
{
	std::set<ByteString> seen;
	for (const Element& element : GetElementTable())
	{
		// Unused slots are skipped because they all share the identifier DEFAULT_INVALID; the
		// second of them would already count as a duplicate.
		if (!IsDefaultRecord(element))
		{
			EXPECT_TRUE(seen.insert(element.Identifier).second) << element.Identifier;
		}
	}
}

// Proves that there are no gaps without visiting each number. The map's keys are distinct and
// sorted, so if there are 187 of them, the smallest is 0 and the largest is 186, then every number
// in between must be present.
TEST(ElementRegistry, NumbersRunFromZeroToTheLastDefinedElementWithoutGaps)
{
	const std::map<int, ByteString>& tails = DefinedTails();
	// Fatal on purpose: begin and rbegin may not be dereferenced on an empty map, so the test must
	// not go on with a wrong size.
	ASSERT_EQ(tails.size(), size_t(DEFINED_ELEMENT_COUNT));
	EXPECT_EQ(tails.begin()->first, 0);
	EXPECT_EQ(tails.rbegin()->first, DEFINED_ELEMENT_COUNT - 1);
	// The checks above would still pass if two elements exchanged numbers. These fixed values pin
	// one number in the middle of the range and the last one.
	EXPECT_EQ(PT_SPRK, 15);
	EXPECT_EQ(PT_LDTC, 186);
	// The tail here consists of digits only, which shows that it is kept as text and not
	// evaluated. at throws if the number is missing, which also fails the test.
	EXPECT_EQ(tails.at(PT_116), "116");
}

// Approaches the unused slots from the count, whereas the slot test goes by the tail map. A
// definition written past the last defined number is found here even if the list had an entry for
// it.
TEST(ElementRegistry, SlotsAboveTheDefinedElementsHoldDefaultRecords)
{
	for (int number = DEFINED_ELEMENT_COUNT; number < PT_NUM; number++)
	{
		// The number is added to the message because the loop covers many slots in one test, and
		// the bare expression would not tell which of them failed.
		EXPECT_TRUE(IsDefaultRecord(GetElementTable()[number])) << number;
	}
}
}
