// The element numbers: one entry (identifier tail, number) per defined element, in number order.
#pragma once

// QUARZEL_ELEMENTS(X) expands X(tail, number) for every defined element, so that the numbers and the
// definition functions of the element record come from this one list.
#define QUARZEL_ELEMENTS(X) \
  X(NONE, 0) \
  X(DUST, 1) \
  X(WATR, 2) \
  X(OIL, 3) \
  X(FIRE, 4) \
  X(STNE, 5) \
  X(LAVA, 6) \
  X(GUNP, 7) \
  X(NITR, 8) \
  X(CLNE, 9) \
  X(GAS, 10) \
  X(PLEX, 11) \
  X(GOO, 12) \
  X(ICEI, 13) \
  X(METL, 14) \
  X(SPRK, 15) \
  X(SNOW, 16) \
  X(WOOD, 17) \
  X(NEUT, 18) \
  X(PLUT, 19) \
  X(PLNT, 20) \
  X(ACID, 21) \
  X(VOID, 22) \
  X(WTRV, 23) \
  X(CNCT, 24) \
  X(DSTW, 25) \
  X(SALT, 26) \
  X(SLTW, 27) \
  X(DMND, 28) \
  X(BMTL, 29) \
  X(BRMT, 30) \
  X(PHOT, 31) \
  X(URAN, 32) \
  X(WAX, 33) \
  X(MWAX, 34) \
  X(PSCN, 35) \
  X(NSCN, 36) \
  X(LNTG, 37) \
  X(INSL, 38) \
  X(BHOL, 39) \
  X(WHOL, 40) \
  X(RBDM, 41) \
  X(LRBD, 42) \
  X(NTCT, 43) \
  X(SAND, 44) \
  X(GLAS, 45) \
  X(PTCT, 46) \
  X(BGLA, 47) \
  X(THDR, 48) \
  X(PLSM, 49) \
  X(ETRD, 50) \
  X(NICE, 51) \
  X(NBLE, 52) \
  X(BTRY, 53) \
  X(LCRY, 54) \
  X(STKM, 55) \
  X(SWCH, 56) \
  X(SMKE, 57) \
  X(DESL, 58) \
  X(COAL, 59) \
  X(LO2, 60) \
  X(O2, 61) \
  X(INWR, 62) \
  X(YEST, 63) \
  X(DYST, 64) \
  X(THRM, 65) \
  X(GLOW, 66) \
  X(BRCK, 67) \
  X(HFLM, 68) \
  X(FIRW, 69) \
  X(FUSE, 70) \
  X(FSEP, 71) \
  X(AMTR, 72) \
  X(BCOL, 73) \
  X(PCLN, 74) \
  X(HSWC, 75) \
  X(IRON, 76) \
  X(MORT, 77) \
  X(LIFE, 78) \
  X(DLAY, 79) \
  X(CO2, 80) \
  X(DRIC, 81) \
  X(CBNW, 82) \
  X(STOR, 83) \
  X(PVOD, 84) \
  X(CONV, 85) \
  X(CAUS, 86) \
  X(LIGH, 87) \
  X(TESC, 88) \
  X(DEST, 89) \
  X(SPNG, 90) \
  X(RIME, 91) \
  X(FOG, 92) \
  X(BCLN, 93) \
  X(LOVE, 94) \
  X(DEUT, 95) \
  X(WARP, 96) \
  X(PUMP, 97) \
  X(FWRK, 98) \
  X(PIPE, 99) \
  X(FRZZ, 100) \
  X(FRZW, 101) \
  X(GRAV, 102) \
  X(BIZR, 103) \
  X(BIZRG, 104) \
  X(BIZRS, 105) \
  X(INST, 106) \
  X(ISOZ, 107) \
  X(ISZS, 108) \
  X(PRTI, 109) \
  X(PRTO, 110) \
  X(PSTE, 111) \
  X(PSTS, 112) \
  X(ANAR, 113) \
  X(VINE, 114) \
  X(INVIS, 115) \
  X(116, 116) \
  X(SPAWN2, 117) \
  X(SPAWN, 118) \
  X(SHLD1, 119) \
  X(SHLD2, 120) \
  X(SHLD3, 121) \
  X(SHLD4, 122) \
  X(LOLZ, 123) \
  X(WIFI, 124) \
  X(FILT, 125) \
  X(ARAY, 126) \
  X(BRAY, 127) \
  X(STKM2, 128) \
  X(BOMB, 129) \
  X(C5, 130) \
  X(SING, 131) \
  X(QRTZ, 132) \
  X(PQRT, 133) \
  X(EMP, 134) \
  X(BREC, 135) \
  X(ELEC, 136) \
  X(ACEL, 137) \
  X(DCEL, 138) \
  X(BANG, 139) \
  X(IGNT, 140) \
  X(BOYL, 141) \
  X(GEL, 142) \
  X(TRON, 143) \
  X(TTAN, 144) \
  X(EXOT, 145) \
  X(146, 146) \
  X(EMBR, 147) \
  X(H2, 148) \
  X(SOAP, 149) \
  X(NBHL, 150) \
  X(NWHL, 151) \
  X(MERC, 152) \
  X(PBCN, 153) \
  X(GPMP, 154) \
  X(CLST, 155) \
  X(WIRE, 156) \
  X(GBMB, 157) \
  X(FIGH, 158) \
  X(FRAY, 159) \
  X(RPEL, 160) \
  X(PPIP, 161) \
  X(DTEC, 162) \
  X(DMG, 163) \
  X(TSNS, 164) \
  X(VIBR, 165) \
  X(BVBR, 166) \
  X(CRAY, 167) \
  X(PSTN, 168) \
  X(FRME, 169) \
  X(GOLD, 170) \
  X(TUNG, 171) \
  X(PSNS, 172) \
  X(PROT, 173) \
  X(VIRS, 174) \
  X(VRSS, 175) \
  X(VRSG, 176) \
  X(GRVT, 177) \
  X(DRAY, 178) \
  X(CRMC, 179) \
  X(HEAC, 180) \
  X(SAWD, 181) \
  X(POLO, 182) \
  X(RFRG, 183) \
  X(RFGL, 184) \
  X(LSNS, 185) \
  X(LDTC, 186)

#define QUARZEL_ELEMENT_NUMBER(tail, number) constexpr int PT_##tail = number;
QUARZEL_ELEMENTS(QUARZEL_ELEMENT_NUMBER)
#undef QUARZEL_ELEMENT_NUMBER

// The stick figures: the two players and the fighters. The range test first, as most elements lie outside it.
constexpr bool IsStickFigure(int t)
{
	static_assert(PT_STKM < PT_STKM2 && PT_STKM2 < PT_FIGH);
	return t >= PT_STKM && t <= PT_FIGH && (t == PT_STKM || t == PT_STKM2 || t == PT_FIGH);
}

// Element numbers 0 to DEFINED_ELEMENT_COUNT - 1 are defined; the slots above hold disabled default records.
constexpr int DEFINED_ELEMENT_COUNT = 187;
