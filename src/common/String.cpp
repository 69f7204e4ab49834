// Splitting, splitting into pieces, replace-all and widening of String and ByteString.
#include "common/String.h"

#include <algorithm>

namespace
{
// The test comes first because with from past to, to - from would wrap to a huge count and substr
// would run on to the end; such a range, like an empty one, gives an empty string.
template<class StringType>
StringType Run(const StringType &text, size_t from, size_t to)
{
	if (from >= to)
	{
		return StringType();
	}
	return text.substr(from, to - from);
}

// A start equal to the size gives an empty string, while a start beyond it makes substr throw
// std::out_of_range.
template<class StringType>
StringType Rest(const StringType &text, size_t from)
{
	return text.substr(from);
}

// A missing separator keeps npos in both positions, since adding 1 to npos would wrap to 0 and
// look like a real position. Searching "a=b" for '=' gives before 1 and after 2.
template<class StringType, class Separator>
SplitRecord<StringType> SplitForward(const StringType &text, Separator separator, size_t from)
{
	size_t before = text.find(separator, from);
	size_t after = before == StringType::npos ? StringType::npos : before + 1;
	return { text, from, before, after, false };
}

// Takes the last separator instead of the first; the reverse flag in the record then makes Before
// and After measure their pieces from the other side.
template<class StringType, class Separator>
SplitRecord<StringType> SplitBackward(const StringType &text, Separator separator, size_t from)
{
	size_t before = text.rfind(separator, from);
	size_t after = before == StringType::npos ? StringType::npos : before + 1;
	return { text, from, before, after, true };
}

// Finder(text, position) gives the next separator's position and length, or npos.
template<class StringType, class Finder>
std::vector<StringType> SplitPieces(const StringType &text, bool includeEmpty, Finder find)
{
	// Cuts from position up to each separator and then takes the rest, so there is one more piece
	// than there are separators: "a,,b" gives "a", "" and "b", or just "a" and "b" without
	// includeEmpty. An empty text gives one empty piece, or none. A found separator lies inside
	// the text, so position never passes its size and Rest cannot throw.
	std::vector<StringType> pieces;
	size_t position = 0;
	while (true)
	{
		auto [found, length] = find(text, position);
		StringType piece = found == StringType::npos ? Rest(text, position) : Run(text, position, found);
		if (includeEmpty || !piece.empty())
		{
			pieces.push_back(std::move(piece));
		}
		if (found == StringType::npos)
		{
			return pieces;
		}
		position = found + length;
	}
}

template<class StringType>
std::vector<StringType> SplitAllByString(const StringType &text, const StringType &separator, bool includeEmpty)
{
	// An empty separator would never advance: there is nothing to cut at, so the text stays whole.
	if (separator.empty())
	{
		// Reporting npos at once makes SplitPieces take the whole text as its last piece, still
		// subject to includeEmpty.
		return SplitPieces(text, includeEmpty, [](const StringType &, size_t) {
			return std::pair{ StringType::npos, size_t(0) };
		});
	}
	return SplitPieces(text, includeEmpty, [&separator](const StringType &searched, size_t position) {
		return std::pair{ searched.find(separator, position), separator.size() };
	});
}

template<class StringType>
std::vector<StringType> SplitAllByUnit(const StringType &text, typename StringType::value_type separator,
	bool includeEmpty)
{
	return SplitPieces(text, includeEmpty, [separator](const StringType &searched, size_t position) {
		return std::pair{ searched.find(separator, position), size_t(1) };
	});
}

// Each unit of separators cuts on its own, with length 1, so "a, b" split by ", " has an empty
// piece between the comma and the space.
template<class StringType>
std::vector<StringType> SplitAllByAnyUnit(const StringType &text, const StringType &separators, bool includeEmpty)
{
	return SplitPieces(text, includeEmpty, [&separators](const StringType &searched, size_t position) {
		return std::pair{ searched.find_first_of(separators, position), size_t(1) };
	});
}

// Replacing "a" by "aa" in "aa" steps by 2 and gives "aaaa". Replacing the empty pattern by "-" in
// "ab" inserts at 0, 2 and 4 and gives "-a-b-"; the next search starts past the end and returns
// npos, which ends the loop. Both patterns are read again on each round, so neither may be the
// text being changed.
template<class StringType>
StringType &ReplaceAllIn(StringType &text, const StringType &from, const StringType &to)
{
	// The search goes on after the inserted text, so a replacement is never searched again; an empty
	// pattern also steps over the unit it was inserted before.
	size_t step = to.size() + (from.empty() ? 1 : 0);
	for (size_t position = text.find(from); position != StringType::npos; position = text.find(from, position + step))
	{
		text.replace(position, std::min(from.size(), text.size() - position), to);
	}
	return text;
}
}

// A forward record without a separator gives everything from posFrom on, a reverse one gives
// nothing, because there the text counts as lying after the missing separator. For "a.b.c" split
// from the end by '.', posBefore is 3 and posAfter 4, so the result is "a.b", or "a.b." with the
// separator included.
template<class StringType>
StringType SplitRecord<StringType>::Before(bool includeSeparator) const
{
	size_t end = includeSeparator ? posAfter : posBefore;
	if (reverse)
	{
		if (posBefore == StringType::npos)
		{
			return StringType();
		}
		return end == StringType::npos ? parent : Run(parent, 0, end);
	}
	if (posBefore == StringType::npos || end == StringType::npos)
	{
		return Rest(parent, posFrom);
	}
	return Run(parent, posFrom, end);
}

// The mirror of Before: without a separator the forward record gives nothing and the reverse one
// the text up to posFrom. A reverse record also ends its piece at posFrom, where npos stands for
// the end of the parent.
template<class StringType>
StringType SplitRecord<StringType>::After() const
{
	if (reverse)
	{
		if (posBefore == StringType::npos)
		{
			return Run(parent, 0, std::min(posFrom, parent.size()));
		}
		return posFrom == StringType::npos ? Rest(parent, posAfter) : Run(parent, posAfter, posFrom);
	}
	if (posBefore == StringType::npos)
	{
		return StringType();
	}
	return Rest(parent, posAfter);
}

// The header declares these two instantiations extern and the member bodies exist just here, so a
// record over another string type would not link without a line of its own.
template struct SplitRecord<ByteString>;
template struct SplitRecord<String>;

String ByteString::WidenToString() const
{
	String wide(size(), U'\0');
	// The cast to unsigned char keeps a byte such as 0xE9 at 0xE9 where char is signed; widened
	// directly it would become 0xFFFFFFE9.
	std::transform(begin(), end(), wide.begin(), [](char byte) { return char32_t(static_cast<unsigned char>(byte)); });
	return wide;
}

ByteString::Split ByteString::SplitBy(char separator, size_t from) const
{
	return SplitForward(*this, separator, from);
}

ByteString::Split ByteString::SplitFromEndBy(char separator, size_t from) const
{
	return SplitBackward(*this, separator, from);
}

std::vector<ByteString> ByteString::SplitAll(const ByteString &separator, bool includeEmpty) const
{
	return SplitAllByString(*this, separator, includeEmpty);
}

std::vector<ByteString> ByteString::SplitAll(char separator, bool includeEmpty) const
{
	return SplitAllByUnit(*this, separator, includeEmpty);
}

std::vector<ByteString> ByteString::SplitAllByAny(const ByteString &separators, bool includeEmpty) const
{
	return SplitAllByAnyUnit(*this, separators, includeEmpty);
}

ByteString &ByteString::ReplaceAll(const ByteString &from, const ByteString &to)
{
	return ReplaceAllIn(*this, from, to);
}

String::Split String::SplitBy(value_type separator, size_t from) const
{
	return SplitForward(*this, separator, from);
}

String::Split String::SplitFromEndBy(value_type separator, size_t from) const
{
	return SplitBackward(*this, separator, from);
}

std::vector<String> String::SplitAll(const String &separator, bool includeEmpty) const
{
	return SplitAllByString(*this, separator, includeEmpty);
}

std::vector<String> String::SplitAll(value_type separator, bool includeEmpty) const
{
	return SplitAllByUnit(*this, separator, includeEmpty);
}

std::vector<String> String::SplitAllByAny(const String &separators, bool includeEmpty) const
{
	return SplitAllByAnyUnit(*this, separators, includeEmpty);
}

String &String::ReplaceAll(const String &from, const String &to)
{
	return ReplaceAllIn(*this, from, to);
}

String operator+(const char *literal, const String &text)
{
	// String's own narrow constructor needs the array's size, which a pointer no longer carries,
	// so the literal goes through ByteString, which finds its length by the NUL.
	return ByteString(literal).WidenToString() + text;
}

String operator+(const String &text, const char *literal)
{
	return text + ByteString(literal).WidenToString();
}
