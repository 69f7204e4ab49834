// The number character table, built before main and only read afterwards.
#include "common/NumberCharacters.h"

const NumberCharacterSet NumberCharacters = { "-.+0123456789ABCDEFXabcdefx", "-.+0123456789ABCDEFXabcdefx" };
