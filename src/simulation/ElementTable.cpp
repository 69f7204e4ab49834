// The process-wide element table and the registration list of the element definition functions.
#include <initializer_list>

#include "simulation/Element.h"

namespace
{
// Builds the element records once and hands the finished vector out as a read-only reference. Each
// row of the list pairs a slot number with a member function of Element, and a compile-time check
// holds those numbers to a strict order. BuildElementTable then makes a full set of default
// records and runs each row's function on the record in its slot. GetElementTable triggers that
// work on its first call, and later calls return the same vector. A new row must stand where its
// number belongs, or the build stops.
struct ElementRegistration
{
	// Index of the record in the built table. It is independent of the row's position in the list,
	// since numbers may be skipped.
	int number;
	// Pointer to a non-static member function, so it needs an Element to run on. It takes no slot
	// number: the caller picks the record, and the function sets up whichever one it is called on.
	void (Element::*define)();
};

// One line per element whose definition function exists, in ascending element number.
// Slots not listed keep the default record of an unused slot.
constexpr std::initializer_list<ElementRegistration> registrations = {
	{PT_NONE, &Element::Element_NONE},
	{PT_DUST, &Element::Element_DUST},
	{PT_WATR, &Element::Element_WATR},
	{PT_OIL, &Element::Element_OIL},
	{PT_FIRE, &Element::Element_FIRE},
	{PT_STNE, &Element::Element_STNE},
	{PT_LAVA, &Element::Element_LAVA},
	{PT_GUNP, &Element::Element_GUNP},
	{PT_NITR, &Element::Element_NITR},
	{PT_CLNE, &Element::Element_CLNE},
	{PT_GAS, &Element::Element_GAS},
	{PT_PLEX, &Element::Element_PLEX},
	{PT_GOO, &Element::Element_GOO},
	{PT_ICEI, &Element::Element_ICEI},
	{PT_METL, &Element::Element_METL},
	{PT_SPRK, &Element::Element_SPRK},
	{PT_SNOW, &Element::Element_SNOW},
	{PT_WOOD, &Element::Element_WOOD},
	{PT_NEUT, &Element::Element_NEUT},
	{PT_PLUT, &Element::Element_PLUT},
	{PT_PLNT, &Element::Element_PLNT},
	{PT_ACID, &Element::Element_ACID},
	{PT_VOID, &Element::Element_VOID},
	{PT_WTRV, &Element::Element_WTRV},
	{PT_CNCT, &Element::Element_CNCT},
	{PT_DSTW, &Element::Element_DSTW},
	{PT_SALT, &Element::Element_SALT},
	{PT_SLTW, &Element::Element_SLTW},
	{PT_DMND, &Element::Element_DMND},
	{PT_BMTL, &Element::Element_BMTL},
	{PT_BRMT, &Element::Element_BRMT},
	{PT_PHOT, &Element::Element_PHOT},
	{PT_URAN, &Element::Element_URAN},
	{PT_WAX, &Element::Element_WAX},
	{PT_MWAX, &Element::Element_MWAX},
	{PT_PSCN, &Element::Element_PSCN},
	{PT_NSCN, &Element::Element_NSCN},
	{PT_LNTG, &Element::Element_LNTG},
	{PT_INSL, &Element::Element_INSL},
	{PT_BHOL, &Element::Element_BHOL},
	{PT_WHOL, &Element::Element_WHOL},
	{PT_RBDM, &Element::Element_RBDM},
	{PT_LRBD, &Element::Element_LRBD},
	{PT_NTCT, &Element::Element_NTCT},
	{PT_SAND, &Element::Element_SAND},
	{PT_GLAS, &Element::Element_GLAS},
	{PT_PTCT, &Element::Element_PTCT},
	{PT_BGLA, &Element::Element_BGLA},
	{PT_THDR, &Element::Element_THDR},
	{PT_PLSM, &Element::Element_PLSM},
	{PT_ETRD, &Element::Element_ETRD},
	{PT_NICE, &Element::Element_NICE},
	{PT_NBLE, &Element::Element_NBLE},
	{PT_BTRY, &Element::Element_BTRY},
	{PT_LCRY, &Element::Element_LCRY},
	{PT_STKM, &Element::Element_STKM},
	{PT_SWCH, &Element::Element_SWCH},
	{PT_SMKE, &Element::Element_SMKE},
	{PT_DESL, &Element::Element_DESL},
	{PT_COAL, &Element::Element_COAL},
	{PT_LO2, &Element::Element_LO2},
	{PT_O2, &Element::Element_O2},
	{PT_INWR, &Element::Element_INWR},
	{PT_YEST, &Element::Element_YEST},
	{PT_DYST, &Element::Element_DYST},
	{PT_THRM, &Element::Element_THRM},
	{PT_GLOW, &Element::Element_GLOW},
	{PT_BRCK, &Element::Element_BRCK},
	{PT_HFLM, &Element::Element_HFLM},
	{PT_FIRW, &Element::Element_FIRW},
	{PT_FUSE, &Element::Element_FUSE},
	{PT_FSEP, &Element::Element_FSEP},
	{PT_AMTR, &Element::Element_AMTR},
	{PT_BCOL, &Element::Element_BCOL},
	{PT_PCLN, &Element::Element_PCLN},
	{PT_HSWC, &Element::Element_HSWC},
	{PT_IRON, &Element::Element_IRON},
	{PT_MORT, &Element::Element_MORT},
	{PT_LIFE, &Element::Element_LIFE},
	{PT_DLAY, &Element::Element_DLAY},
	{PT_CO2, &Element::Element_CO2},
	{PT_DRIC, &Element::Element_DRIC},
	{PT_CBNW, &Element::Element_CBNW},
	{PT_STOR, &Element::Element_STOR},
	{PT_PVOD, &Element::Element_PVOD},
	{PT_CONV, &Element::Element_CONV},
	{PT_CAUS, &Element::Element_CAUS},
	{PT_LIGH, &Element::Element_LIGH},
	{PT_TESC, &Element::Element_TESC},
	{PT_DEST, &Element::Element_DEST},
	{PT_SPNG, &Element::Element_SPNG},
	{PT_RIME, &Element::Element_RIME},
	{PT_FOG, &Element::Element_FOG},
	{PT_BCLN, &Element::Element_BCLN},
	{PT_LOVE, &Element::Element_LOVE},
	{PT_DEUT, &Element::Element_DEUT},
	{PT_WARP, &Element::Element_WARP},
	{PT_PUMP, &Element::Element_PUMP},
	{PT_FWRK, &Element::Element_FWRK},
	{PT_PIPE, &Element::Element_PIPE},
	{PT_FRZZ, &Element::Element_FRZZ},
	{PT_FRZW, &Element::Element_FRZW},
	{PT_GRAV, &Element::Element_GRAV},
	{PT_BIZR, &Element::Element_BIZR},
	{PT_BIZRG, &Element::Element_BIZRG},
	{PT_BIZRS, &Element::Element_BIZRS},
	{PT_INST, &Element::Element_INST},
	{PT_ISOZ, &Element::Element_ISOZ},
	{PT_ISZS, &Element::Element_ISZS},
	{PT_PRTI, &Element::Element_PRTI},
	{PT_PRTO, &Element::Element_PRTO},
	{PT_PSTE, &Element::Element_PSTE},
	{PT_PSTS, &Element::Element_PSTS},
	{PT_ANAR, &Element::Element_ANAR},
	{PT_VINE, &Element::Element_VINE},
	{PT_INVIS, &Element::Element_INVIS},
	{PT_116, &Element::Element_116},
	{PT_SPAWN2, &Element::Element_SPAWN2},
	{PT_SPAWN, &Element::Element_SPAWN},
	{PT_SHLD1, &Element::Element_SHLD1},
	{PT_SHLD2, &Element::Element_SHLD2},
	{PT_SHLD3, &Element::Element_SHLD3},
	{PT_SHLD4, &Element::Element_SHLD4},
	{PT_LOLZ, &Element::Element_LOLZ},
	{PT_WIFI, &Element::Element_WIFI},
	{PT_FILT, &Element::Element_FILT},
	{PT_ARAY, &Element::Element_ARAY},
	{PT_BRAY, &Element::Element_BRAY},
	{PT_STKM2, &Element::Element_STKM2},
	{PT_BOMB, &Element::Element_BOMB},
	{PT_C5, &Element::Element_C5},
	{PT_SING, &Element::Element_SING},
	{PT_QRTZ, &Element::Element_QRTZ},
	{PT_PQRT, &Element::Element_PQRT},
	{PT_EMP, &Element::Element_EMP},
	{PT_BREC, &Element::Element_BREC},
	{PT_ELEC, &Element::Element_ELEC},
	{PT_ACEL, &Element::Element_ACEL},
	{PT_DCEL, &Element::Element_DCEL},
	{PT_BANG, &Element::Element_BANG},
	{PT_IGNT, &Element::Element_IGNT},
	{PT_BOYL, &Element::Element_BOYL},
	{PT_GEL, &Element::Element_GEL},
	{PT_TRON, &Element::Element_TRON},
	{PT_TTAN, &Element::Element_TTAN},
	{PT_EXOT, &Element::Element_EXOT},
	{PT_146, &Element::Element_146},
	{PT_EMBR, &Element::Element_EMBR},
	{PT_H2, &Element::Element_H2},
	{PT_SOAP, &Element::Element_SOAP},
	{PT_NBHL, &Element::Element_NBHL},
	{PT_NWHL, &Element::Element_NWHL},
	{PT_MERC, &Element::Element_MERC},
	{PT_PBCN, &Element::Element_PBCN},
	{PT_GPMP, &Element::Element_GPMP},
	{PT_CLST, &Element::Element_CLST},
	{PT_WIRE, &Element::Element_WIRE},
	{PT_GBMB, &Element::Element_GBMB},
	{PT_FIGH, &Element::Element_FIGH},
	{PT_FRAY, &Element::Element_FRAY},
	{PT_RPEL, &Element::Element_RPEL},
	{PT_PPIP, &Element::Element_PPIP},
	{PT_DTEC, &Element::Element_DTEC},
	{PT_DMG, &Element::Element_DMG},
	{PT_TSNS, &Element::Element_TSNS},
	{PT_VIBR, &Element::Element_VIBR},
	{PT_BVBR, &Element::Element_BVBR},
	{PT_CRAY, &Element::Element_CRAY},
	{PT_PSTN, &Element::Element_PSTN},
	{PT_FRME, &Element::Element_FRME},
	{PT_GOLD, &Element::Element_GOLD},
	{PT_TUNG, &Element::Element_TUNG},
	{PT_PSNS, &Element::Element_PSNS},
	{PT_PROT, &Element::Element_PROT},
	{PT_VIRS, &Element::Element_VIRS},
	{PT_VRSS, &Element::Element_VRSS},
	{PT_VRSG, &Element::Element_VRSG},
	{PT_GRVT, &Element::Element_GRVT},
	{PT_DRAY, &Element::Element_DRAY},
	{PT_CRMC, &Element::Element_CRMC},
	{PT_HEAC, &Element::Element_HEAC},
	{PT_SAWD, &Element::Element_SAWD},
	{PT_POLO, &Element::Element_POLO},
	{PT_RFRG, &Element::Element_RFRG},
	{PT_RFGL, &Element::Element_RFGL},
	{PT_LSNS, &Element::Element_LSNS},
	{PT_LDTC, &Element::Element_LDTC},
};

// Walks the list once and compares each number with the one before it. Being strictly ascending
// also proves the numbers unique, so no second search for duplicates is needed. It is constexpr so
// that the static_assert below can evaluate it during compilation, and an empty list passes.
constexpr bool InAscendingOrder(std::initializer_list<ElementRegistration> list)
{
	// One below the lowest valid index, so a first row numbered 0 passes while a negative number
	// fails the same comparison.
	int previous = -1;
	for (const ElementRegistration& registration : list)
	{
		// The first test uses <= rather than < so that a repeated number fails too: for 0, 1, 1
		// the third row compares 1 <= 1 and is refused. The second test is the upper bound, which
		// a number equal to DEFINED_ELEMENT_COUNT already breaks.
		if (registration.number <= previous || registration.number >= DEFINED_ELEMENT_COUNT)
		{
			return false;
		}
		// Remembering just the last number is enough, because it is the largest one accepted so
		// far.
		previous = registration.number;
	}
	return true;
}
// A misplaced, repeated or out-of-range row stops the build here instead of overwriting another
// slot at run time. Only the numbers are compared, so each row must itself name the function that
// belongs to its number.
static_assert(InAscendingOrder(registrations), "element registrations must be unique, defined and ascending");

// Creates every slot first and fills the listed ones afterwards. Each call builds a separate
// table, which is why GetElementTable keeps the result of a single call.
std::vector<Element> BuildElementTable()
{
	// The vector gets its full size at once, because the loop below assigns by index and never
	// appends. Slots without a row stay as the default constructor leaves them, so a lookup by any
	// number below PT_NUM finds a record.
	std::vector<Element> table(PT_NUM);
	// The definition function is called through its pointer on the record in place. For the
	// PT_DUST row this amounts to table[PT_DUST].Element_DUST(). The subscript does no range check
	// of its own, so it relies on the numbers having been checked at compile time.
	for (const ElementRegistration& registration : registrations)
	{
		(table[registration.number].*registration.define)();
	}
	return table;
}
}

// Never destroyed: an abandoned thumbnail task may still be building its simulation on its own thread while the
// process exits.
const std::vector<Element>& GetElementTable()
{
	// A local static is initialised on the first call, and threads that arrive meanwhile wait
	// until the table is complete, so callers need no lock. The static is only a pointer, so no
	// destructor of the vector runs at exit.
	static const std::vector<Element>* table = new std::vector<Element>(BuildElementTable());
	// The reference stays valid until the process ends, and callers may keep it. The vector is
	// const and never resized, so pointers to its records stay valid as well.
	return *table;
}
