// Bounded bzip2 decompression of save bodies into a buffer that grows with the output actually produced.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

struct FreeDeleter
{
	void operator()(char *data) const
	{
		std::free(data);
	}
};

// Allocated with malloc, so that the BSON module can take it over.
using MallocBuffer = std::unique_ptr<char[], FreeDeleter>;

struct DecompressedBody
{
	// A bzip2 result code as buffer-to-buffer decompression reports it: BZ_OK, BZ_OUTBUFF_FULL when the stream
	// holds more than outputLimit bytes, BZ_UNEXPECTED_EOF when it ends early, or the stream's own error.
	int result;
	// The stream went on past fieldLimit (below outputLimit): the data holds the first fieldLimit bytes only.
	bool truncated;
	// length bytes of output followed by one zero byte, so that the data always ends in a terminator.
	MallocBuffer data;
	size_t length;
};

// The buffer starts small and doubles as output arrives, so a header that announces a large body costs memory
// only when the stream really produces it. outputLimit is the limit the format announces; fieldLimit is the
// most a save of its area can use, and decompression stops there. Throws std::bad_alloc when memory runs out.
DecompressedBody DecompressBounded(const char *source, size_t sourceLength, size_t outputLimit, size_t fieldLimit);
