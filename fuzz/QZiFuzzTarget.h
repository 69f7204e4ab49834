// The body of the QZi image reader's fuzz target, shared by its libFuzzer entry point and by the test that replays
// its seed corpus and every crash input kept in fuzz/regressions/QZiFuzz/.
#pragma once

#include <bzlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/PixelBuffer.h"

namespace FuzzTargets
{
// An input whose stream (everything after the 8-byte header) starts like a bzip2 stream is read as it is, which
// reaches the header checks and bzip2. Any other stream is compressed first, so that mutations reach the size
// checks and the planes past bzip2's checksums; as it is, such an input would only ever fail at bzip2's magic.
constexpr size_t qziHeaderSize = 8;

struct FreeDeleter
{
	void operator()(void *pointer) const
	{
		std::free(pointer);
	}
};

template <typename Type>
using Freed = std::unique_ptr<Type, FreeDeleter>;

// An image that reads has a size the format can hold and no top byte in its pixels; written again with the
// program's writer, it must read back as the same pixels. The writer may refuse it (its stream does not fit).
inline void ReadImage(const char *data, size_t size)
{
	int width = -1;
	int height = -1;
	Freed<uint32_t> pixels(PixelBuffer::UnpackQZi(data, static_cast<int>(size), width, height));
	if (!pixels)
	{
		return;
	}
	constexpr int largestSide = 0xFFFF;
	if (width < 0 || height < 0 || width > largestSide || height > largestSide)
	{
		std::abort();
	}
	size_t count = size_t(width) * size_t(height);
	for (size_t i = 0; i < count; i++)
	{
		if (pixels.get()[i] >> 24)
		{
			std::abort();
		}
	}
	unsigned length = 0;
	Freed<char> packed(PixelBuffer::PackQZi(pixels.get(), width, height, length));
	if (!packed)
	{
		return;
	}
	int rereadWidth = -1;
	int rereadHeight = -1;
	Freed<uint32_t> reread(PixelBuffer::UnpackQZi(packed.get(), static_cast<int>(length), rereadWidth, rereadHeight));
	if (!reread || rereadWidth != width || rereadHeight != height ||
		std::memcmp(reread.get(), pixels.get(), count * sizeof(uint32_t)))
	{
		std::abort();
	}
}

inline std::vector<char> CompressedImage(const uint8_t *data, size_t size)
{
	const char *payload = reinterpret_cast<const char *>(data) + qziHeaderSize;
	unsigned int payloadLength = static_cast<unsigned int>(size - qziHeaderSize);
	std::vector<char> image(data, data + qziHeaderSize);
	unsigned int compressedLength = payloadLength + payloadLength / 100 + 600;
	image.resize(qziHeaderSize + compressedLength);
	char nothing = 0;
	// Block size 1: the fastest, and inputs stay far below 100 k.
	int result = BZ2_bzBuffToBuffCompress(image.data() + qziHeaderSize, &compressedLength,
		const_cast<char *>(payloadLength ? payload : &nothing), payloadLength, 1, 0, 0);
	if (result != BZ_OK)
	{
		std::abort();
	}
	image.resize(qziHeaderSize + compressedLength);
	return image;
}

inline void QZiInput(const uint8_t *data, size_t size)
{
	constexpr size_t largestInput = 1 << 24;
	if (size > largestInput)
	{
		return;
	}
	const char *bytes = reinterpret_cast<const char *>(data);
	constexpr size_t minimumImageSize = 16;
	if (size < minimumImageSize || !std::memcmp(bytes + qziHeaderSize, "BZh", 3))
	{
		ReadImage(bytes, size);
		return;
	}
	std::vector<char> image = CompressedImage(data, size);
	ReadImage(image.data(), image.size());
}
}
