// The per-thread text streams, fixed to the classic locale whatever the user's locale.
#include "common/ThreadStreams.h"

#include <locale>

ThreadStreams::ThreadStreams()
{
	narrow.imbue(std::locale::classic());
	wide.imbue(std::locale::classic());
}

ThreadStreams &ThreadStreams::ForThisThread()
{
	thread_local ThreadStreams streams;
	return streams;
}
