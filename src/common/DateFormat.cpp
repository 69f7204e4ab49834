// Date formatting through the C library's local time and strftime.
#include "common/DateFormat.h"

namespace
{
constexpr size_t DateBufferSize = 128;

std::tm BreakDownUtc(std::time_t time)
{
	std::tm brokenDown{};
	gmtime_r(&time, &brokenDown);
	return brokenDown;
}

const char *ShortDatePattern(std::time_t time)
{
	std::tm now = BreakDownUtc(std::time(nullptr));
	std::tm then = BreakDownUtc(time);
	if (now.tm_year != then.tm_year)
	{
		return "%d %b %Y";
	}
	if (now.tm_mon != then.tm_mon || now.tm_mday != then.tm_mday)
	{
		return "%d %B";
	}
	return "%H:%M:%S";
}
}

ByteString FormatDate(std::time_t time, const ByteString &format)
{
	// localtime_r need not look at TZ again; tzset makes a changed zone count.
	tzset();
	std::tm local{};
	localtime_r(&time, &local);
	char buffer[DateBufferSize];
	size_t length = std::strftime(buffer, sizeof(buffer), format.c_str(), &local);
	return ByteString(buffer, length);
}

ByteString FormatShortDate(std::time_t time)
{
	return FormatDate(time, ShortDatePattern(time));
}
