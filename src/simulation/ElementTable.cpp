// The process-wide element table and the registration list of the element definition functions.
#include <initializer_list>

#include "simulation/Element.h"

namespace
{
struct ElementRegistration
{
	int number;
	void (Element::*define)();
};

// One line per element whose definition function exists, in ascending element number.
// Slots not listed keep the default record of an unused slot.
constexpr std::initializer_list<ElementRegistration> registrations = {
	{PT_NONE, &Element::Element_NONE},
	{PT_DUST, &Element::Element_DUST},
	{PT_WATR, &Element::Element_WATR},
	{PT_FIRE, &Element::Element_FIRE},
	{PT_STNE, &Element::Element_STNE},
	{PT_METL, &Element::Element_METL},
	{PT_SPRK, &Element::Element_SPRK},
	{PT_NEUT, &Element::Element_NEUT},
	{PT_VOID, &Element::Element_VOID},
	{PT_WTRV, &Element::Element_WTRV},
	{PT_SALT, &Element::Element_SALT},
	{PT_SLTW, &Element::Element_SLTW},
	{PT_DMND, &Element::Element_DMND},
	{PT_BMTL, &Element::Element_BMTL},
	{PT_BRMT, &Element::Element_BRMT},
	{PT_PHOT, &Element::Element_PHOT},
	{PT_WAX, &Element::Element_WAX},
	{PT_PSCN, &Element::Element_PSCN},
	{PT_NSCN, &Element::Element_NSCN},
	{PT_INSL, &Element::Element_INSL},
	{PT_WHOL, &Element::Element_WHOL},
	{PT_RBDM, &Element::Element_RBDM},
	{PT_NTCT, &Element::Element_NTCT},
	{PT_SAND, &Element::Element_SAND},
	{PT_PTCT, &Element::Element_PTCT},
	{PT_THDR, &Element::Element_THDR},
	{PT_ETRD, &Element::Element_ETRD},
	{PT_BTRY, &Element::Element_BTRY},
	{PT_LCRY, &Element::Element_LCRY},
	{PT_SWCH, &Element::Element_SWCH},
	{PT_COAL, &Element::Element_COAL},
	{PT_INWR, &Element::Element_INWR},
	{PT_DYST, &Element::Element_DYST},
	{PT_THRM, &Element::Element_THRM},
	{PT_HSWC, &Element::Element_HSWC},
	{PT_MORT, &Element::Element_MORT},
	{PT_DLAY, &Element::Element_DLAY},
	{PT_PVOD, &Element::Element_PVOD},
	{PT_CONV, &Element::Element_CONV},
	{PT_TESC, &Element::Element_TESC},
	{PT_PUMP, &Element::Element_PUMP},
	{PT_INST, &Element::Element_INST},
	{PT_PSTE, &Element::Element_PSTE},
	{PT_PSTS, &Element::Element_PSTS},
	{PT_INVIS, &Element::Element_INVIS},
	{PT_116, &Element::Element_116},
	{PT_WIFI, &Element::Element_WIFI},
	{PT_FILT, &Element::Element_FILT},
	{PT_BRAY, &Element::Element_BRAY},
	{PT_EMP, &Element::Element_EMP},
	{PT_BREC, &Element::Element_BREC},
	{PT_DCEL, &Element::Element_DCEL},
	{PT_146, &Element::Element_146},
	{PT_NBHL, &Element::Element_NBHL},
	{PT_NWHL, &Element::Element_NWHL},
	{PT_WIRE, &Element::Element_WIRE},
	{PT_DTEC, &Element::Element_DTEC},
	{PT_TSNS, &Element::Element_TSNS},
	{PT_PSNS, &Element::Element_PSNS},
	{PT_CRMC, &Element::Element_CRMC},
	{PT_HEAC, &Element::Element_HEAC},
	{PT_SAWD, &Element::Element_SAWD},
	{PT_LSNS, &Element::Element_LSNS},
	{PT_LDTC, &Element::Element_LDTC},
};

constexpr bool InAscendingOrder(std::initializer_list<ElementRegistration> list)
{
	int previous = -1;
	for (const ElementRegistration& registration : list)
	{
		if (registration.number <= previous || registration.number >= DEFINED_ELEMENT_COUNT)
		{
			return false;
		}
		previous = registration.number;
	}
	return true;
}
static_assert(InAscendingOrder(registrations), "element registrations must be unique, defined and ascending");

std::vector<Element> BuildElementTable()
{
	std::vector<Element> table(PT_NUM);
	for (const ElementRegistration& registration : registrations)
	{
		(table[registration.number].*registration.define)();
	}
	return table;
}
}

const std::vector<Element>& GetElementTable()
{
	static const std::vector<Element> table = BuildElementTable();
	return table;
}
