// UrlEncode: makes bytes safe as a value in a URL query.
#pragma once

#include "common/String.h"

// ASCII letters and digits stay; every other byte becomes "%" and two upper-case hexadecimal digits.
// A zero byte ends the text.
ByteString UrlEncode(const ByteString &text);
