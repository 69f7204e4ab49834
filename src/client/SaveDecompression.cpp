// Bounded bzip2 decompression of save bodies.
#include "client/SaveDecompression.h"

#include <algorithm>
#include <bzlib.h>
#include <new>

namespace
{
// Expands a bzip2 stream into a malloc buffer that starts at 64 KiB or less and doubles up to the
// smaller of the two limits. DecompressStream ties the library state to its scope, so a failed
// Resize or an early return still releases it. DecompressBounded checks after each pass, in this
// order, for a finished stream, an error, exhausted input and a full buffer.
constexpr size_t initialCapacity = 64 * 1024;

class DecompressStream
{
public:
	DecompressStream()
	{
		initResult = BZ2_bzDecompressInit(&stream, 0, 0);
	}
	~DecompressStream()
	{
		if (initResult == BZ_OK)
		{
			BZ2_bzDecompressEnd(&stream);
		}
	}
	DecompressStream(const DecompressStream &) = delete;
	DecompressStream &operator=(const DecompressStream &) = delete;

	bz_stream stream{};
	int initResult;
};

// Room for capacity bytes of output and the terminator.
void Resize(MallocBuffer &buffer, size_t capacity)
{
	auto *grown = static_cast<char *>(std::realloc(buffer.get(), capacity + 1));
	if (!grown)
	{
		throw std::bad_alloc();
	}
	// realloc has already dealt with the old block, so its pointer is given up without being
	// freed.
	buffer.release();
	buffer.reset(grown);
}
}

DecompressedBody DecompressBounded(const char *source, size_t sourceLength, size_t outputLimit, size_t fieldLimit)
{
	DecompressedBody body{ BZ_OK, false, nullptr, 0 };
	size_t limit = std::min(outputLimit, fieldLimit);
	size_t capacity = std::min(limit, initialCapacity);
	Resize(body.data, capacity);

	DecompressStream decompressor;
	if (decompressor.initResult != BZ_OK)
	{
		body.result = decompressor.initResult;
		return body;
	}
	bz_stream &stream = decompressor.stream;
	stream.next_in = const_cast<char *>(source);
	stream.avail_in = static_cast<unsigned int>(sourceLength);
	while (true)
	{
		// Set on each pass because Resize may have moved the block.
		stream.next_out = body.data.get() + body.length;
		stream.avail_out = static_cast<unsigned int>(capacity - body.length);
		int result = BZ2_bzDecompress(&stream);
		body.length = capacity - stream.avail_out;
		if (result == BZ_STREAM_END)
		{
			break;
		}
		if (result != BZ_OK)
		{
			body.result = result;
			break;
		}
		// Output space left over means the input ran out before the stream's end.
		if (stream.avail_out > 0)
		{
			body.result = BZ_UNEXPECTED_EOF;
			break;
		}
		if (capacity == limit)
		{
			// With fieldLimit 100 and outputLimit 200, a full buffer is a truncation with BZ_OK;
			// with equal limits it is BZ_OUTBUFF_FULL.
			body.truncated = limit < outputLimit;
			body.result = body.truncated ? BZ_OK : BZ_OUTBUFF_FULL;
			break;
		}
		capacity = std::min(limit, capacity * 2);
		Resize(body.data, capacity);
	}
	body.data[body.length] = 0;
	return body;
}
